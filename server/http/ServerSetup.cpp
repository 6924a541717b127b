/*
 * Prepares an httplib server before it listens: worker threads, socket options, time-outs and a
 * body limit, then hooks that refuse some requests before routing and turn a handler's exception
 * into a 500.
 */
#include "server/http/ServerSetup.h"

#include <httplib.h>
#include <sys/socket.h>

#include "server/http/RequestLog.h"

namespace orvo::server::http {

// The hooks keep a reference to `log`, so it must outlive the server.
void ServerSetup::apply(httplib::Server& server, size_t payloadLimit, RequestLog& log) {
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a
  // second server bind the same port and silently take part of the requests.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_read_timeout(kReadTimeoutSeconds, 0);
  server.set_write_timeout(kWriteTimeoutSeconds, 0);
  server.set_payload_max_length(payloadLimit);

  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    RequestLog::begin();
    // A Transfer-Encoding is refused whatever its value, even with a Content-Length beside it.
    if (req.has_header("Transfer-Encoding")) {
      res.status = 411;
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    const std::string encoding = req.get_header_value("Content-Encoding");
    // A missing header reads as empty and passes, as does "identity"; the comparison is exact, so
    // "gzip, identity" is refused.
    if (!encoding.empty() && encoding != "identity") {
      res.status = 415;
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_exception_handler(
      [&log](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
          // An exception_ptr can be read only by rethrowing it; what is not a std::exception keeps
          // the text "unknown error".
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        log.note("handler failed: " + RequestLog::printable(what));
        res.status = 500;
        // Drops what the handler had put in the body before it threw; the error text goes to the
        // log, not to the client.
        res.body.clear();
      });
  server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
    log.requestDone(req.method, req.path, res.status);
  });
}

}  // namespace orvo::server::http
