/*
 * Drives one client connection as a chain of callbacks: wait, read and check the header, read the
 * body, run the handler on its route's work pool, write the answer, log it and wait again. Each
 * callback holds a shared_ptr to the connection, which keeps it alive while a step is pending.
 * state_ tells a stop whether the connection may be closed at once. While a worker handles a
 * request no socket operation is pending, which lets the worker begin sending the answer itself.
 */
#include "server/http/HttpConnection.h"

#include <malloc.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/write.hpp>
#include <cerrno>

#include "server/http/ConnectionHub.h"
#include "server/http/Request.h"
#include "server/http/RequestLog.h"
#include "server/http/Router.h"
#include "server/http/WorkPool.h"

namespace orvo::server::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kFirstRead = 8 * 1024;
constexpr size_t kFilePiece = 64 * 1024;
// A request whose body or answer is at least this large gives the memory it took back to
// the system once it is answered; the allocator would keep it for the worker thread.
constexpr size_t kTrimAfter = 256 * 1024;

bool caseEqual(std::string_view a, std::string_view b) { return Request::sameName(a, b); }

// The status line and header fields of a message, as Beast writes them.
template <class Message>
std::string headerText(Message& message) {
  bhttp::serializer<false, typename Message::body_type, typename Message::fields_type> serializer(
      message);
  // Split makes the serializer hand out the header apart from the body. Each piece must be
  // consumed, or the loop would get the same one again.
  serializer.split(true);
  std::string text;
  beast::error_code ec;
  while (!serializer.is_header_done()) {
    serializer.next(ec, [&](beast::error_code&, const auto& buffers) {
      for (const auto& piece : beast::buffers_range_ref(buffers))
        text.append(static_cast<const char*>(piece.data()), piece.size());
      serializer.consume(beast::buffer_bytes(buffers));
    });
    if (ec) throw beast::system_error(ec);
  }
  return text;
}

bool plainNumber(std::string_view text) {
  return !text.empty() && text.size() <= 19 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The connection must already be counted in by ConnectionHub::admit(), since the destructor's
// remove() lowers that count. A header read starts only while fewer than headerBytes bytes are
// buffered, so prepare(kFirstRead) stays within the buffer's maximum: with a limit of 16384, at
// most 16383 + 8192 of 24576 bytes are needed.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, const Site& site, ConnectionHub& hub)
    : stream_(std::move(socket)),
      // Room for the largest header and a little of what follows it.
      buffer_(site.limits.headerBytes + kFirstRead),
      site_(site),
      hub_(hub) {
  beast::error_code ec;
  const auto endpoint = stream_.socket().remote_endpoint(ec);
  if (!ec) remote_ = endpoint.address().to_string();
  stream_.socket().set_option(asio::ip::tcp::no_delay(true), ec);
}

HttpConnection::~HttpConnection() { hub_.remove(this); }

// Kept out of the constructor because shared_from_this() needs a shared_ptr that already owns the
// object.
void HttpConnection::start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
}

// The post makes the connection's own thread read state_, whichever thread calls this. A
// connection in Handling or Writing is left alone and closes later, as prepare() and
// waitForRequest() both look at the hub's stopping flag.
void HttpConnection::closeIfIdle() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    if (self->state_ == State::Waiting || self->state_ == State::Reading) self->closeNow();
  });
}

void HttpConnection::waitForRequest() {
  state_ = State::Waiting;
  if (hub_.stopping()) return closeNow();
  if (buffer_.size() > 0) return readHeader();  // the next request is already here
  // An idle connection waits for its next request's first byte; the request's own deadline
  // starts with that byte.
  stream_.expires_after(site_.limits.idleTimeout);
  stream_.async_read_some(buffer_.prepare(kFirstRead),
                          [self = shared_from_this()](beast::error_code ec, size_t n) {
                            if (ec || n == 0) return self->closeNow();
                            self->buffer_.commit(n);
                            self->readHeader();
                          });
}

// Sets one deadline for the whole request, header and body together. Later reads do not renew it,
// so a client that sends a byte now and then gains no time.
void HttpConnection::readHeader() {
  state_ = State::Reading;
  started_ = Clock::now();
  // Cleared so that a request refused before it is parsed is logged as "-" and not under the
  // previous request's name.
  method_.clear();
  path_.clear();
  call_.clear();
  stream_.expires_after(site_.limits.requestDeadline);
  readHeaderBytes();
}

void HttpConnection::readHeaderBytes() {
  // The header is read whole before it is parsed, so that its raw text can be judged too.
  const auto data = buffer_.cdata();
  const std::string_view raw(static_cast<const char*>(data.data()), data.size());
  if (raw.find("\r\n\r\n") != std::string_view::npos) return onHeader({});
  if (raw.size() >= site_.limits.headerBytes) return refuse(431);
  stream_.async_read_some(buffer_.prepare(kFirstRead),
                          [self = shared_from_this()](beast::error_code ec, size_t n) {
                            if (ec) return self->onHeader(ec);
                            self->buffer_.commit(n);
                            self->readHeaderBytes();
                          });
}

// Looks for the name right after a line feed, so the request line and text inside a field's value
// do not match.
bool HttpConnection::namesTransferEncoding() const {
  const auto data = buffer_.cdata();
  const std::string_view raw(static_cast<const char*>(data.data()), data.size());
  const std::string_view head = raw.substr(0, raw.find("\r\n\r\n"));  // read whole: it is there
  constexpr std::string_view kName = "\ntransfer-encoding:";
  for (size_t at = head.find('\n'); at != std::string_view::npos; at = head.find('\n', at + 1))
    if (caseEqual(head.substr(at, kName.size()), kName)) return true;
  return false;
}

void HttpConnection::onHeader(beast::error_code ec) {
  if (ec) return closeNow();  // the deadline passed or the client went away
  const auto raw = buffer_.cdata();
  const std::string_view text(static_cast<const char*>(raw.data()), raw.size());
  // The end of the header can arrive in the same read that passes the limit, so the size is
  // checked again. The blank line counts, and a header of exactly headerBytes passes.
  if (text.find("\r\n\r\n") + 4 > site_.limits.headerBytes) return refuse(431);
  // A length-less body (chunked, or any other coding) is 411 however it is spelled, even
  // where the parser would refuse the header for it.
  if (namesTransferEncoding()) return refuse(411);
  parser_.emplace();
  parser_->header_limit(static_cast<uint32_t>(site_.limits.headerBytes));
  parser_->body_limit(site_.limits.bodyBytes);
  const size_t used = parser_->put(buffer_.data(), ec);
  // Removes only what the parser used; body bytes or a following request stay in the buffer for
  // the next step.
  buffer_.consume(used);
  if (ec == bhttp::error::header_limit) return refuse(431);
  if (ec == bhttp::error::body_limit) return refuse(413);
  if (ec || !parser_->is_header_done()) return refuse(400);
  const auto& head = parser_->get();
  // Copied because the parser is gone by the time the log line is written. The path is kept
  // without its query: "/a?b=1" is logged as "/a".
  method_ = std::string(head.method_string());
  path_ = std::string(head.target().substr(0, head.target().find('?')));
  keepAlive_ = head.keep_alive();

  if (head.find(bhttp::field::transfer_encoding) != head.end()) return refuse(411);
  const auto encoding = head.find(bhttp::field::content_encoding);
  if (encoding != head.end() && !caseEqual(encoding->value(), "identity")) return refuse(415);
  bool hasLength = false;
  // Every Content-Length field is judged as text, so "+5" or "5, 5" is answered 400.
  for (auto it = head.find(bhttp::field::content_length);
       it != head.end() && it->name() == bhttp::field::content_length; ++it) {
    if (!plainNumber(it->value())) return refuse(400);
    hasLength = true;
  }
  if (!hasLength && (head.method() == bhttp::verb::post || head.method() == bhttp::verb::put))
    return refuse(411);
  const auto length = parser_->content_length();
  if (length && *length > site_.limits.bodyBytes) return refuse(413);

  if (parser_->is_done()) return dispatch();
  // Comes after the header checks, so a client that holds its body back gets a refusal before it
  // sends any of it. The text is static and so outlives the write.
  const auto expect = head.find(bhttp::field::expect);
  if (expect != head.end() && caseEqual(expect->value(), "100-continue")) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](beast::error_code writeError, size_t) {
                        if (writeError) return self->closeNow();
                        self->readBody();
                      });
    return;
  }
  readBody();
}

void HttpConnection::readBody() {
  bhttp::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onBody(ec); });
}

void HttpConnection::onBody(beast::error_code ec) {
  if (ec == bhttp::error::body_limit) return refuse(413);
  if (ec) return closeNow();  // the deadline passed or the client went away mid-body
  dispatch();
}

void HttpConnection::dispatch() {
  state_ = State::Handling;
  // The handler's time is not limited here; writing the answer sets a new deadline.
  stream_.expires_never();
  auto message = parser_->release();
  parser_.reset();
  Request request;
  request.method = method_;
  request.target = std::string(message.target());
  for (const auto& field : message)
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  request.body = std::move(message.body());
  request.remoteAddress = remote_;

  const auto route = site_.router->find(request);
  if (!route) {
    Response missing;
    missing.status = 404;
    return send(std::move(missing));
  }
  // The work guard keeps the connection threads running until the answer is back.
  route->pool->post([self = shared_from_this(), request = std::move(request),
                     handler = route->handler,
                     guard = asio::make_work_guard(stream_.get_executor())]() mutable {
    Response response;
    try {
      (*handler)(request, response);
    } catch (const std::exception& e) {
      self->hub_.log().note("handler failed: " + RequestLog::printable(e.what()));
      // A fresh response keeps anything the handler had already set out of the 500; the
      // exception's text goes to the log alone.
      response = Response{};
      response.status = 500;
    } catch (...) {
      self->hub_.log().note("handler failed: an exception");
      response = Response{};
      response.status = 500;
    }
    std::string call = RequestLog::takeCallName();
    // The request's memory goes before the answer is written.
    const bool large = request.body.size() >= kTrimAfter || response.body.size() >= kTrimAfter;
    request = Request{};
    if (large) ::malloc_trim(0);
    if (!response.file) return self->sendFromWorker(std::move(call), std::move(response));
    asio::post(self->stream_.get_executor(),
               [self, call = std::move(call), response = std::move(response)]() mutable {
                 self->call_ = std::move(call);
                 self->send(std::move(response));
               });
  });
}

// Expects an answer without a file, since it reads out_, which prepare() fills only in that case.
void HttpConnection::sendFromWorker(std::string call, Response response) {
  // The connection's thread leaves the socket and the answer's members alone while a request
  // is handled, and the post below hands them back to it.
  prepare(std::move(response));
  outHead_ = headerText(*out_);
  const std::string& body = out_->body();
  iovec parts[2] = {{outHead_.data(), outHead_.size()},
                    {const_cast<char*>(body.data()), body.size()}};
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = body.empty() ? 1 : 2;
  ssize_t n;
  do {
    // MSG_DONTWAIT keeps a slow client from holding up the worker, and MSG_NOSIGNAL makes a closed
    // peer an error instead of a SIGPIPE.
    n = ::sendmsg(stream_.socket().native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // A client that takes the answer at once has it now; the rest (or all of it, after an
  // error the connection's own write will meet again) goes out from the connection's thread.
  const size_t sent = n > 0 ? static_cast<size_t>(n) : 0;
  asio::post(stream_.get_executor(), [self = shared_from_this(), call = std::move(call), sent] {
    self->call_ = call;
    self->sendRest(sent);
  });
}

void HttpConnection::sendRest(size_t sent) {
  if (state_ == State::Closed) return;
  state_ = State::Writing;
  const std::string& body = out_->body();
  if (sent == outHead_.size() + body.size()) {
    out_.reset();
    outHead_.clear();
    return onWritten({});
  }
  stream_.expires_after(site_.limits.writeTimeout);
  // Splits the count over both parts: with a 120-byte head and a 1000-byte body, sent 300 gives
  // fromHead 120, so no head is left and the body goes on from byte 180. The buffers point into
  // outHead_ and out_, so both must stay until the write completes.
  const size_t fromHead = std::min(sent, outHead_.size());
  const std::array<asio::const_buffer, 2> rest = {
      asio::buffer(outHead_.data() + fromHead, outHead_.size() - fromHead),
      asio::buffer(body.data() + (sent - fromHead), body.size() - (sent - fromHead))};
  asio::async_write(stream_, rest, [self = shared_from_this()](beast::error_code ec, size_t) {
    self->out_.reset();
    self->outHead_.clear();
    self->onWritten(ec);
  });
}

// Closes after the answer, because unread body bytes may still be on their way and would be taken
// for the next request.
void HttpConnection::refuse(int status) {
  parser_.reset();
  Response refusal;
  refusal.status = status;
  refusal.close = true;
  send(std::move(refusal));
}

// Fills either head_ and file_ or out_, and send() picks its path by whether head_ is set. The
// connection closes afterwards if the response asks for it, the request does not allow keeping it
// open or the server is stopping.
void HttpConnection::prepare(Response response) {
  status_ = response.status;
  closeAfter_ = response.close || !keepAlive_ || hub_.stopping();
  const auto status = static_cast<bhttp::status>(response.status);
  const auto fill = [&](auto& message) {
    for (auto& [name, value] : response.headers) message.set(name, value);
    message.keep_alive(!closeAfter_);
  };
  if (response.file) {
    head_.emplace(status, 11);
    fill(*head_);
    // Set after the handler's own headers, so the real length replaces any Content-Length among
    // them.
    head_->content_length(response.file->length);
    file_ = std::move(response.file);
    return;
  }
  out_.emplace(status, 11);
  fill(*out_);
  out_->body() = std::move(response.body);
  out_->prepare_payload();
}

void HttpConnection::send(Response response) {
  if (state_ == State::Closed) return;
  state_ = State::Writing;
  prepare(std::move(response));
  stream_.expires_after(site_.limits.writeTimeout);
  if (head_) {
    bhttp::async_write(stream_, *head_, [self = shared_from_this()](beast::error_code ec, size_t) {
      // Must be emptied, or the next answer through send() would be taken for a file.
      self->head_.reset();
      if (ec) return self->onWritten(ec);
      self->writeFilePiece();
    });
    return;
  }
  bhttp::async_write(stream_, *out_, [self = shared_from_this()](beast::error_code ec, size_t) {
    self->out_.reset();
    self->onWritten(ec);
  });
}

// Sends one piece and runs again once it is written, so one piece at a time is in memory: with
// full reads, 150000 bytes go out as 65536, 65536 and 18928.
void HttpConnection::writeFilePiece() {
  if (file_->length == 0) {
    file_.reset();
    piece_ = {};
    return onWritten({});
  }
  piece_.resize(static_cast<size_t>(std::min<uint64_t>(file_->length, kFilePiece)));
  ssize_t n;
  do {
    n = ::pread(file_->file->fd(), piece_.data(), piece_.size(), static_cast<off_t>(file_->offset));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {  // the file shrank or failed: the answer cannot be completed
    // The header has already promised the full length, so closing early is how the client learns
    // that the content is cut short.
    file_.reset();
    closeAfter_ = true;
    return onWritten(asio::error::broken_pipe);
  }
  file_->offset += static_cast<uint64_t>(n);
  file_->length -= static_cast<uint64_t>(n);
  // Renewed for each piece, so a large file may take longer than writeTimeout in all.
  stream_.expires_after(site_.limits.writeTimeout);
  asio::async_write(stream_, asio::buffer(piece_.data(), static_cast<size_t>(n)),
                    [self = shared_from_this()](beast::error_code ec, size_t) {
                      if (ec) return self->onWritten(ec);
                      self->writeFilePiece();
                    });
}

// Written answers end here, refusals and failed writes included, and are logged before the
// connection closes or waits again.
void HttpConnection::onWritten(beast::error_code ec) {
  hub_.log().requestDone(method_.empty() ? "-" : method_, path_.empty() ? "-" : path_, call_,
                         status_, Clock::now() - started_);
  file_.reset();
  if (ec || closeAfter_) return closeNow();
  waitForRequest();
}

// May run more than once: closing makes pending operations complete with an error, and their
// callbacks come back here. The object itself goes when the last shared_ptr to it is dropped.
void HttpConnection::closeNow() {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  // The parser stays: a read still pending on it completes (with an error) after the close.
  beast::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace orvo::server::http
