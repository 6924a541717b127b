#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/http/HttpLimits.h"
#include "server/http/Response.h"

namespace orvo::server::http {

class ConnectionHub;
class Router;

// What one listening port serves.
struct Site {
  const Router* router = nullptr;
  HttpLimits limits;
};

// One client connection: reads a request (headers first, so that every limit is answered
// before a body byte is read), hands it to its route's work pool, writes the answer and
// waits for the next one. All of its work runs on the one thread of its context; no thread
// waits for the client.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(boost::asio::ip::tcp::socket socket, const Site& site, ConnectionHub& hub);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void start();
  // Closes the connection unless a request is being answered (which closes it once out).
  void closeIfIdle();

 private:
  enum class State { Waiting, Reading, Handling, Writing, Closed };

  void waitForRequest();
  void readHeader();
  void readHeaderBytes();
  void onHeader(boost::beast::error_code ec);
  void readBody();
  void onBody(boost::beast::error_code ec);
  void dispatch();
  void refuse(int status);
  // Makes the answer's message (out_, or head_ and file_ for a file) and what goes with it.
  void prepare(Response response);
  void send(Response response);
  // On the worker that made the answer: sends what the socket takes at once, without waiting,
  // and leaves the rest (and what follows the answer) to the connection's thread.
  void sendFromWorker(std::string call, Response response);
  // On the connection's thread: writes the part of out_ after the first `sent` bytes.
  void sendRest(size_t sent);
  void writeFilePiece();
  void onWritten(boost::beast::error_code ec);
  void closeNow();
  // Whether the raw header in the buffer names a Transfer-Encoding.
  bool namesTransferEncoding() const;

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  const Site& site_;
  ConnectionHub& hub_;
  std::string remote_;
  State state_ = State::Waiting;

  // The request in hand, for the log line.
  std::string method_;
  std::string path_;
  std::string call_;
  std::chrono::steady_clock::time_point started_;
  bool keepAlive_ = true;

  // The answer being written.
  std::optional<boost::beast::http::response<boost::beast::http::string_body>> out_;
  std::string outHead_;  // out_'s status line and fields, when a worker sent it
  std::optional<boost::beast::http::response<boost::beast::http::empty_body>> head_;
  std::optional<FileBody> file_;
  std::vector<char> piece_;
  int status_ = 0;
  bool closeAfter_ = false;
};

}  // namespace orvo::server::http
