#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ServerClock.h"
#include "server/Settings.h"
#include "server/http/RequestLog.h"

namespace orvo::server {

namespace account {
class AccountService;
}
namespace db {
class Database;
}
namespace files {
class FileStore;
class DownloadEndpoint;
}  // namespace files
namespace cloud {
class CloudStore;
}
namespace sms {
class SmsOutbox;
}
namespace security {
class LoginThrottle;
}
namespace http {
class HttpServer;
class Router;
class WorkPool;
}  // namespace http
namespace rpc {
class MethodTable;
class CallEndpoint;
}  // namespace rpc

// tavelo-server: the remote-call endpoint (POST /amf3) and the file requests (/download) on
// one port, the cloud-store stand-in on another, over one SQLite file and one data folder:
//   DIR/tavelo.db (unless --db), DIR/files/ (the server's files), DIR/cloud/ (objects and
//   thumbnails), DIR/sms-outbox.txt, DIR/upload-token (when no token is given), and the
//   secrets DIR/password-key and DIR/login-salt. Connections are served asynchronously on
//   a few threads; calls, file requests and uploads run on a pool of workers, thumbnails on a
//   pool of their own.
class TaveloServer {
 public:
  // How often expired sessions are swept.
  static constexpr std::chrono::minutes kSweepInterval{5};

  // `methods` is the table of remote methods (the global one unless a test brings its own);
  // log lines go to `logSink`, or to stderr; durations of the sign-in throttle are read from
  // `clock`.
  explicit TaveloServer(Settings settings, const rpc::MethodTable& methods = defaultMethods(),
                        http::RequestLog::Sink logSink = {},
                        const ServerClock& clock = ServerClock::system());
  ~TaveloServer();
  TaveloServer(const TaveloServer&) = delete;
  TaveloServer& operator=(const TaveloServer&) = delete;

  // Opens (creating and migrating) the database, seeds the demo data when asked, removes the
  // leftovers of a crash (temporary files, uploads without a row older than an hour), binds
  // both ports and starts serving on threads of its own. Throws std::runtime_error (a
  // DatabaseError for the database) when any of it fails; nothing is left running then.
  void start();
  // Stops accepting, lets the requests being handled finish and joins the threads.
  // Idempotent; the destructor calls it.
  void stop();

  // The bound ports (the chosen ones when the settings asked for 0); 0 before start.
  int port() const { return port_; }
  int cloudPort() const { return cloudPort_; }

  const Settings& settings() const { return settings_; }
  db::Database& database() { return *database_; }
  files::FileStore& files() { return *files_; }
  sms::SmsOutbox& sms() { return *sms_; }
  http::RequestLog& log() { return log_; }
  // Open connections over both ports, and the cap in force (0 before start).
  size_t openConnections() const;
  size_t connectionCap() const;

  static const rpc::MethodTable& defaultMethods();

 private:
  // Removes what an interrupted run left in the file folders; `removedBefore` files of the
  // data folder itself went already. Logs the count.
  void removeLeftovers(size_t removedBefore);
  void sweepSessions();

  Settings settings_;
  const rpc::MethodTable& methods_;
  http::RequestLog log_;
  const ServerClock& clock_;
  std::unique_ptr<account::AccountService> accounts_;
  std::unique_ptr<security::LoginThrottle> throttle_;
  std::unique_ptr<db::Database> database_;
  std::unique_ptr<files::FileStore> files_;
  std::unique_ptr<sms::SmsOutbox> sms_;
  std::unique_ptr<cloud::CloudStore> cloud_;
  std::unique_ptr<rpc::CallEndpoint> calls_;
  std::unique_ptr<files::DownloadEndpoint> downloads_;
  std::unique_ptr<http::Router> apiRoutes_;
  std::unique_ptr<http::Router> cloudRoutes_;
  std::unique_ptr<http::HttpServer> http_;
  // The pools go (their threads joined) before the HTTP server whose connections they hold.
  std::unique_ptr<http::WorkPool> work_;
  std::unique_ptr<http::WorkPool> thumbnails_;
  std::thread sweeper_;
  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  bool stopping_ = false;
  int port_ = 0;
  int cloudPort_ = 0;
};

}  // namespace orvo::server
