#include "server/TaveloServer.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <span>
#include <stdexcept>
#include <system_error>

#include "server/account/AccountService.h"
#include "server/cloud/CloudEndpoint.h"
#include "server/cloud/CloudStore.h"
#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoVideo.h"
#include "server/files/DownloadEndpoint.h"
#include "server/files/FileStore.h"
#include "server/http/ServerSetup.h"
#include "server/rpc/CallEndpoint.h"
#include "server/rpc/MethodTable.h"
#include "server/security/Secrets.h"
#include "server/sms/SmsOutbox.h"

namespace orvo::server {

namespace {

// Binds `server` to the port asked for (0: any free one) and answers the bound port.
int bindPort(httplib::Server& server, const std::string& host, int port, const char* what) {
  const int bound =
      port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0)
    throw std::runtime_error(std::string("cannot listen for ") + what + " on " + host + ":" +
                             std::to_string(port));
  return bound;
}

}  // namespace

const rpc::MethodTable& TaveloServer::defaultMethods() { return rpc::MethodTable::global(); }

TaveloServer::TaveloServer(Settings settings, const rpc::MethodTable& methods,
                           http::RequestLog::Sink logSink)
    : settings_(std::move(settings)), methods_(methods), log_(std::move(logSink)) {}

TaveloServer::~TaveloServer() { stop(); }

void TaveloServer::start() {
  if (api_) throw std::logic_error("the server is already started");
  // A client that goes away mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  const auto& data = settings_.dataFolder;
  // A folder the server makes is private; one it is given keeps the mode its owner chose.
  if (std::filesystem::create_directories(data))
    std::filesystem::permissions(data, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  const std::string token = settings_.uploadToken.empty()
                                ? security::Secrets::readOrCreate(data / "upload-token")
                                : settings_.uploadToken;

  const std::string salt =
      settings_.loginSalt.empty()
          ? security::Secrets::readOrCreate(data / "login-salt", security::Secrets::newSalt())
          : settings_.loginSalt;
  accounts_ = std::make_unique<account::AccountService>(
      security::PasswordVault(security::PasswordVault::keyFromSecret(
          security::Secrets::readOrCreate(data / "password-key"))),
      account::AccountSettings{salt, settings_.androidVersion, settings_.androidUpdate});

  database_ = std::make_unique<db::Database>(settings_.database());
  const auto applied = db::Migrator::migrate(*database_, db::Schema::steps());
  if (!applied.empty()) log_.note("schema brought to version " + std::to_string(applied.back()));
  files_ = std::make_unique<files::FileStore>(data / "files");
  if (settings_.demo)
    database_->transaction([this](db::Connection& c) {
      demo::DemoData::seed(c, accounts_.get(), settings_.demoPassword);
      demo::DemoVideo::seed(c, *files_);
    });

  sms_ = std::make_unique<sms::SmsOutbox>(data / "sms-outbox.txt", log_);
  cloud_ = std::make_unique<cloud::CloudStore>(data / "cloud", token);
  calls_ = std::make_unique<rpc::CallEndpoint>(
      *database_, methods_, rpc::CallServices{files_.get(), sms_.get(), accounts_.get()}, log_,
      settings_.callLimit);
  downloads_ = std::make_unique<files::DownloadEndpoint>(*database_, *files_);

  auto api = std::make_unique<httplib::Server>();
  http::ServerSetup::apply(*api, settings_.callLimit, log_);
  api->Post("/amf3", [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& read) { calls_->serve(req, res, read); });
  api->Post("/download", [this](const httplib::Request& req, httplib::Response& res) {
    downloads_->post(req, res);
  });
  api->Get("/download", [this](const httplib::Request& req, httplib::Response& res) {
    downloads_->get(req, res);
  });

  auto cloudServer = std::make_unique<httplib::Server>();
  http::ServerSetup::apply(*cloudServer, settings_.uploadLimit, log_);
  cloud::CloudEndpoint::install(*cloudServer, *cloud_);

  port_ = bindPort(*api, settings_.host, settings_.port, "remote calls");
  cloudPort_ = bindPort(*cloudServer, settings_.host, settings_.cloudPort, "the cloud store");
  api_ = std::move(api);
  cloudServer_ = std::move(cloudServer);
  apiThread_ = std::thread([this] {
    api_->listen_after_bind();
    ++loopsEnded_;
  });
  cloudThread_ = std::thread([this] {
    cloudServer_->listen_after_bind();
    ++loopsEnded_;
  });
  // stop() only reaches a server whose loop is running; until then it would be missed and
  // the loop would wait for connections for ever.
  while ((!api_->is_running() || !cloudServer_->is_running()) && loopsEnded_ == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  log_.note("listening on http://" + settings_.host + ":" + std::to_string(port_) +
            "/ (cloud store on port " + std::to_string(cloudPort_) + ")");
}

void TaveloServer::stop() {
  if (api_) api_->stop();
  if (cloudServer_) cloudServer_->stop();
  if (apiThread_.joinable()) apiThread_.join();
  if (cloudThread_.joinable()) cloudThread_.join();
}

}  // namespace orvo::server
