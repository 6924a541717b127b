/*
 * Brings the server up from its settings and takes it down again. start() works in dependency
 * order: the data folder and its secrets, the migrated database and the stores, the endpoints that
 * borrow them, the worker pools and routes, and then the two ports. From there a request passes
 * from the HTTP server through a router to an endpoint on a worker, while a separate thread sweeps
 * expired sessions. stop() ends the sweeper, the HTTP server and the pools in that order and
 * leaves the database and stores in place.
 */
#include "server/TaveloServer.h"

#include <csignal>
#include <ctime>
#include <stdexcept>

#include "server/account/AccountService.h"
#include "server/cloud/CloudEndpoint.h"
#include "server/cloud/CloudStore.h"
#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoVideo.h"
#include "server/files/DownloadEndpoint.h"
#include "server/files/FileStore.h"
#include "server/files/PrivateFiles.h"
#include "server/http/HttpServer.h"
#include "server/http/Request.h"
#include "server/http/Response.h"
#include "server/http/Router.h"
#include "server/http/WorkPool.h"
#include "server/rpc/CallEndpoint.h"
#include "server/rpc/MethodTable.h"
#include "server/security/LoginThrottle.h"
#include "server/security/Secrets.h"
#include "server/session/SessionStore.h"
#include "server/sms/SmsOutbox.h"

namespace orvo::server {

namespace {

// Connection threads: one per core, at most this many.
constexpr int kMostConnectionThreads = 8;
// Workers for calls, file requests and uploads. Database work takes turns at one
// connection, so more would only wait; a few let file reads overlap it.
constexpr int kMostWorkers = 8;

}  // namespace

const rpc::MethodTable& TaveloServer::defaultMethods() { return rpc::MethodTable::global(); }

// Keeps references to `methods` and `clock`, so both must outlive the server. No folder, database
// or port is touched before start().
TaveloServer::TaveloServer(Settings settings, const rpc::MethodTable& methods,
                           http::RequestLog::Sink logSink, const ServerClock& clock)
    : settings_(std::move(settings)), methods_(methods), log_(std::move(logSink)), clock_(clock) {}

TaveloServer::~TaveloServer() { stop(); }

void TaveloServer::start() {
  // http_ is assigned only after both ports are bound, and stop() does not clear it, so a server
  // that has been stopped cannot be started again.
  if (http_) throw std::logic_error("the server is already started");
  // A client that goes away mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  const auto& data = settings_.dataFolder;
  files::PrivateFiles::makeFolder(data);
  // Before the secrets are read: a crash may have left their temporary files.
  const size_t leftovers = files::PrivateFiles::removeTemporaries(data);
  const std::string token = settings_.uploadToken.empty()
                                ? security::Secrets::readOrCreate(data / "upload-token")
                                : settings_.uploadToken;

  const std::string salt =
      settings_.loginSalt.empty()
          ? security::Secrets::readOrCreate(data / "login-salt", security::Secrets::newSalt())
          : settings_.loginSalt;
  // The vault key must stay the same from run to run, because sign-in opens password digests that
  // earlier runs sealed with it.
  accounts_ = std::make_unique<account::AccountService>(
      security::PasswordVault(security::PasswordVault::keyFromSecret(
          security::Secrets::readOrCreate(data / "password-key"))),
      account::AccountSettings{salt, settings_.androidVersion, settings_.androidUpdate});
  throttle_ = std::make_unique<security::LoginThrottle>(clock_);

  database_ = std::make_unique<db::Database>(settings_.database());
  // Runs before the seeds, the leftover removal and the sweeper, which all work on the database.
  // An empty result means no step was applied; otherwise the last entry is the version reached.
  const auto applied = db::Migrator::migrate(*database_, db::Schema::steps());
  if (!applied.empty()) log_.note("schema brought to version " + std::to_string(applied.back()));
  files_ = std::make_unique<files::FileStore>(data / "files");
  if (settings_.demo)
    database_->transaction([this](db::Connection& c) {
      demo::DemoData::seed(c, accounts_.get(), settings_.demoPassword, files_.get());
      demo::DemoVideo::seed(c, *files_);
    });

  sms_ = std::make_unique<sms::SmsOutbox>(data / "sms-outbox.txt", log_);
  cloud_ = std::make_unique<cloud::CloudStore>(data / "cloud", token);
  // Needs the database and both stores, and comes before the ports open, so no request of this
  // server can be adding files meanwhile.
  removeLeftovers(leftovers);
  // The endpoint gets bare pointers to services this object owns. calls_ is declared after them in
  // the class and is therefore destroyed before them.
  calls_ = std::make_unique<rpc::CallEndpoint>(
      *database_, methods_,
      rpc::CallServices{files_.get(), sms_.get(), accounts_.get(), throttle_.get()}, log_);
  downloads_ = std::make_unique<files::DownloadEndpoint>(*database_, *files_);

  // The pools exist before the routes because each route is registered with the pool its handler
  // runs on.
  work_ = std::make_unique<http::WorkPool>(http::WorkPool::coresUpTo(kMostWorkers));
  thumbnails_ = std::make_unique<http::WorkPool>(http::WorkPool::cores());
  apiRoutes_ = std::make_unique<http::Router>();
  apiRoutes_->add(
      "POST", "/amf3",
      [this](const http::Request& req, http::Response& res) { calls_->serve(req, res); }, *work_);
  apiRoutes_->add(
      "POST", "/download",
      [this](const http::Request& req, http::Response& res) { downloads_->post(req, res); },
      *work_);
  apiRoutes_->add(
      "GET", "/download",
      [this](const http::Request& req, http::Response& res) { downloads_->get(req, res); }, *work_);
  cloudRoutes_ = std::make_unique<http::Router>();
  cloud::CloudEndpoint::install(*cloudRoutes_, *cloud_, *work_, *thumbnails_);

  http::HttpLimits limits;
  limits.headerBytes = settings_.headerLimit;
  limits.requestDeadline = settings_.requestTimeout;
  limits.idleTimeout = settings_.idleTimeout;
  // Copied after the shared header and time limits are set and before the body limit, so the ports
  // differ only there: by default 8 MiB for a call and 20 MiB for an upload.
  http::HttpLimits cloudLimits = limits;
  limits.bodyBytes = settings_.callLimit;
  cloudLimits.bodyBytes = settings_.uploadLimit;
  auto httpServer = std::make_unique<http::HttpServer>(
      http::WorkPool::coresUpTo(kMostConnectionThreads), settings_.maxConnections, log_);
  try {
    port_ = httpServer->listen(settings_.host, settings_.port, *apiRoutes_, limits);
    cloudPort_ =
        httpServer->listen(settings_.host, settings_.cloudPort, *cloudRoutes_, cloudLimits);
  } catch (...) {
    // httpServer is declared outside the try and is still alive here, so the pools go first and
    // the rethrow then destroys it.
    thumbnails_.reset();
    work_.reset();
    // If the second listen failed, port_ already held the first port; zero again means not
    // started.
    port_ = cloudPort_ = 0;
    throw;
  }
  httpServer->start();
  http_ = std::move(httpServer);
  sweeper_ = std::thread([this] {
    std::unique_lock lock(sweepMutex_);
    // wait_for returns false when the interval passes with stopping_ unset, which leads to a
    // sweep, and true once stopping_ is set, which ends the thread. The first sweep thus comes
    // five minutes after the start.
    while (!sweepWake_.wait_for(lock, kSweepInterval, [this] { return stopping_; })) {
      // The sweep runs unlocked so that stop() can set its flag without waiting for the database.
      lock.unlock();
      sweepSessions();
      lock.lock();
    }
  });
  log_.note("listening on http://" + settings_.host + ":" + std::to_string(port_) +
            "/ (cloud store on port " + std::to_string(cloudPort_) + ")");
}

void TaveloServer::removeLeftovers(size_t removedBefore) {
  size_t removed = removedBefore + cloud_->removeLeftovers();
  database_->transaction([&](db::Connection& c) { removed += files_->removeLeftovers(c); });
  if (removed > 0)
    log_.note("removed " + std::to_string(removed) + " files left over by an interrupted run");
}

void TaveloServer::sweepSessions() {
  // An exception leaving the sweeper thread would end the process, so a failure is logged and the
  // next interval tries again.
  try {
    int removed = 0;
    database_->transaction([&](db::Connection& c) {
      removed = session::SessionStore::removeExpired(c, static_cast<int64_t>(std::time(nullptr)));
    });
    if (removed > 0) log_.note("swept " + std::to_string(removed) + " expired sessions");
  } catch (const std::exception& e) {
    log_.note(std::string("session sweep failed: ") + e.what());
  }
}

// Each step tolerates having been done already or never: the thread is joined only if joinable,
// http_ may be null and resetting an empty pool does nothing. That makes it fit for a second call
// or for a start() that threw early.
void TaveloServer::stop() {
  {
    // Setting the flag under the mutex keeps the sweeper from missing the wake-up between testing
    // stopping_ and going to sleep.
    std::lock_guard lock(sweepMutex_);
    stopping_ = true;
  }
  sweepWake_.notify_all();
  if (sweeper_.joinable()) sweeper_.join();
  if (http_) http_->stop();
  thumbnails_.reset();
  work_.reset();
}

size_t TaveloServer::openConnections() const { return http_ ? http_->openConnections() : 0; }

size_t TaveloServer::connectionCap() const { return http_ ? http_->connectionCap() : 0; }

}  // namespace orvo::server
