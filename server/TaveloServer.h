#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/Settings.h"
#include "server/http/RequestLog.h"

namespace httplib {
class Server;
}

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
namespace rpc {
class MethodTable;
class CallEndpoint;
}  // namespace rpc

// tavelo-server: the remote-call endpoint (POST /amf3) and the file requests (/download) on
// one port, the cloud-store stand-in on another, over one SQLite file and one data folder:
//   DIR/tavelo.db (unless --db), DIR/files/ (the server's files), DIR/cloud/ (objects and
//   thumbnails), DIR/sms-outbox.txt, DIR/upload-token (when no token is given).
class TaveloServer {
 public:
  // `methods` is the table of remote methods (the global one unless a test brings its own);
  // log lines go to `logSink`, or to stderr.
  explicit TaveloServer(Settings settings, const rpc::MethodTable& methods = defaultMethods(),
                        http::RequestLog::Sink logSink = {});
  ~TaveloServer();
  TaveloServer(const TaveloServer&) = delete;
  TaveloServer& operator=(const TaveloServer&) = delete;

  // Opens (creating and migrating) the database, seeds the demo data when asked, binds both
  // ports and starts serving on threads of its own. Throws std::runtime_error (a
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

  static const rpc::MethodTable& defaultMethods();

 private:
  Settings settings_;
  const rpc::MethodTable& methods_;
  http::RequestLog log_;
  std::unique_ptr<account::AccountService> accounts_;
  std::unique_ptr<db::Database> database_;
  std::unique_ptr<files::FileStore> files_;
  std::unique_ptr<sms::SmsOutbox> sms_;
  std::unique_ptr<cloud::CloudStore> cloud_;
  std::unique_ptr<rpc::CallEndpoint> calls_;
  std::unique_ptr<files::DownloadEndpoint> downloads_;
  std::unique_ptr<httplib::Server> api_;
  std::unique_ptr<httplib::Server> cloudServer_;
  std::thread apiThread_;
  std::thread cloudThread_;
  std::atomic<int> loopsEnded_{0};
  int port_ = 0;
  int cloudPort_ = 0;
};

}  // namespace orvo::server
