/*
 * Answers HTTP requests on a loopback socket from one background thread, with registered bytes
 * sent whole, by range or wrong on purpose. The constructor binds the socket and starts the
 * thread; run accepts one connection at a time, and answer reads the request head, records its
 * range and sends the reply. Tests call serve and ranges while that thread works, so a mutex
 * guards the two maps they share with it.
 */
#include "MediaServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

// Loops because send may take only part of the data. An error ends it silently, as a client may
// hang up early, and MSG_NOSIGNAL keeps that from raising SIGPIPE, which would end the test
// process.
void sendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void sendText(int fd, const std::string& s) { sendAll(fd, s.data(), s.size()); }

}  // namespace

MediaServer::MediaServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port stays 0 and the system picks a free one; getsockname then writes that port
  // back into this struct.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("the media server could not listen on loopback");
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and the port are in place. Nothing may throw after this, since
  // destroying a joinable thread ends the program.
  thread_ = std::thread([this] { run(); });
}

MediaServer::~MediaServer() {
  // An idle thread sees the flag within about 20 ms. It has to be joined before the listener is
  // closed, or it could poll a descriptor number that has been given to something else.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

void MediaServer::serve(const std::string& path, std::vector<uint8_t> bytes, Mode mode,
                        int status) {
  std::lock_guard lock(mutex_);
  // Replaces what the path served before; the ranges recorded for it stay.
  files_[path] = Entry{std::move(bytes), mode, status};
}

std::string MediaServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> MediaServer::ranges(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = ranges_.find(path);
  // A copy, so the caller can look through it after the lock is gone while further requests are
  // recorded.
  return it == ranges_.end() ? std::vector<std::string>{} : it->second;
}

// Lets the system pick a port and gives it up without ever listening, so connections to it are
// refused as long as nothing else takes the port in the meantime.
int MediaServer::closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free loopback port");
  ::close(fd);
  return ntohs(address.sin_port);
}

void MediaServer::run() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // Waits in short steps and does not block in accept, so that stopping_ is looked at again and
    // again.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // answer returns from several places, so the connection is closed here, once for all of them.
    answer(connection);
    ::close(connection);
  }
}

void MediaServer::answer(int fd) {
  std::string head;
  char buffer[1024];
  // A request head may arrive in several reads, so this goes on until the blank line that ends it.
  // The limit stops a head that never ends; the last read can carry it at most 1023 bytes past
  // 16384.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    // A client silent for 2 s is dropped, because the single thread can serve nobody else
    // meanwhile.
    if (::poll(&p, 1, 2000) <= 0) return;
    const ssize_t r = ::recv(fd, buffer, sizeof buffer, 0);
    if (r <= 0) return;
    head.append(buffer, static_cast<size_t>(r));
  }
  std::istringstream lines(head);
  std::string method, target;
  lines >> method >> target;
  std::string range;
  for (std::string line; std::getline(lines, line);) {
    // "Range:" has 6 characters, so the value starts after them. getline leaves the carriage
    // return on the line, and "Range: bytes=0-0\r" becomes "bytes=0-0".
    if (line.size() > 6 && (line.rfind("Range:", 0) == 0 || line.rfind("range:", 0) == 0)) {
      range = line.substr(6);
      range.erase(0, range.find_first_not_of(' '));
      if (!range.empty() && range.back() == '\r') range.pop_back();
    }
  }
  Entry entry;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests answered with 404 count too.
    ranges_[target].push_back(range);
    auto it = files_.find(target);
    if (it == files_.end()) {
      sendText(fd,
               "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
      return;
    }
    // Copied, so that the lock is not held while the body is sent and serve may replace the entry
    // meanwhile.
    entry = it->second;
  }
  if (entry.status != 200) {
    sendText(fd, "HTTP/1.1 " + std::to_string(entry.status) +
                     " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  const int64_t total = static_cast<int64_t>(entry.bytes.size());
  int64_t first = 0, last = total - 1;
  bool ranged = false;
  if (entry.mode != Mode::Whole && range.rfind("bytes=", 0) == 0) {
    // For bytes=4097-8192 of a file of 5000 bytes, first is 4097 and last is held to 4999, which
    // makes a length of 903. Without an end the range runs to the last byte.
    const std::string spec = range.substr(6);
    const size_t dash = spec.find('-');
    first = static_cast<int64_t>(std::stoll(spec.substr(0, dash)));
    const std::string end = spec.substr(dash + 1);
    last = end.empty() ? total - 1 : std::min<int64_t>(std::stoll(end), total - 1);
    ranged = true;
    if (first >= total) {
      sendText(fd, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                       std::to_string(total) +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
  }
  // Both ends are inclusive. An empty file has last = -1 and so gets a length of 0.
  const int64_t length = last - first + 1;
  std::string reply;
  if (ranged) {
    // Both stated ends move by one while the length and the body stay as asked, so the
    // Content-Range header alone is wrong.
    const int64_t said = entry.mode == Mode::BadRange ? first + 1 : first;
    reply = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(said) + "-" +
            std::to_string(said + length - 1) + "/" + std::to_string(total) + "\r\n";
  } else {
    reply = "HTTP/1.1 200 OK\r\n";
  }
  reply += "Content-Type: video/mp4\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
  sendText(fd, reply);
  // A single byte is sent whole, so a client that first asks for bytes=0-0 gets its answer and
  // meets the cut only on a later, longer piece.
  const int64_t sent = entry.mode == Mode::Cut && length > 1 ? length / 2 : length;
  sendAll(fd, reinterpret_cast<const char*>(entry.bytes.data() + first), static_cast<size_t>(sent));
}
