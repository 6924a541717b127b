/*
 * Runs a real server inside the test process and drives the app's side of the conversation against
 * it. The constructor makes the folder, starts the server and collects its log lines; appArguments
 * then turns the ports into a command line that installSettings can parse and install. Waiting
 * means running a main loop on the calling thread: runUntil is the base of runFor and settle,
 * while signIn runs whichever loop is current.
 */
#include "support/server/InProcessServer.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "framework/esb/ESB.h"
#include "framework/tools/MD5.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "server/Settings.h"
#include "server/db/Database.h"
#include "server/db/Statement.h"

namespace orvo::tests {

using platform::system::Settings;

namespace {

std::filesystem::path makeTempFolder(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("tavelo-" + name + "-test-XXXXXX")).string();
  // mkdtemp writes the final name over the XXXXXX in pattern itself, so made points into that
  // string and is copied into the returned path before pattern goes.
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

}  // namespace

InProcessServer::InProcessServer(const Options& options)
    : root_(makeTempFolder(options.name)), appData_(root_ / "app") {
  if (options.methods) {
    methods_ = std::make_unique<server::rpc::MethodTable>();
    options.methods(*methods_);
  }
  server::Settings s;
  s.host = "127.0.0.1";
  // Port 0 lets the system pick a free one, so parallel tests do not collide; appArguments asks
  // the running server for the real numbers.
  s.port = 0;
  s.cloudPort = 0;
  s.dataFolder = root_ / "server";
  s.uploadToken = options.uploadToken;
  s.demo = options.demo;
  s.demoPassword = kDemoPassword;
  s.loginSalt = kLoginSalt;
  auto log = log_;
  auto mutex = logMutex_;
  server_ = std::make_unique<server::TaveloServer>(
      s, methods_ ? *methods_ : server::TaveloServer::defaultMethods(),
      [log, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        log->push_back(line);
      });
  try {
    server_->start();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the server and the folder are cleared
    // up here.
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    throw;
  }
}

InProcessServer::~InProcessServer() {
  // Left to itself, member destruction runs in reverse order and would take server_ before
  // loopOwner, so the loop is ended by hand first. The folder goes after the server that keeps its
  // data there.
  loopOwner.reset();
  if (storageSet_) platform::storage::AppStorage::setDataFolder({});
  if (previousSettings_) Settings::install(*previousSettings_);
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> InProcessServer::appArguments() const {
  const std::string cloud = "127.0.0.1:" + std::to_string(server_->cloudPort());
  return {
      "--server=127.0.0.1:" + std::to_string(server_->port()),
      "--upload-host=" + cloud,
      "--download-root=http://" + cloud + "/",
      "--upload-token=" + server_->settings().uploadToken,
      "--data-dir=" + appData_.string(),
  };
}

void InProcessServer::installSettings(const std::vector<std::string>& args) {
  auto parsed = Settings::parse(args, Settings::processEnvironment());
  if (!parsed.ok()) throw std::runtime_error(parsed.error);
  Settings previous = Settings::install(parsed.settings);
  // The first install's predecessor is what the test found; later ones replace the test's own.
  if (!previousSettings_) previousSettings_ = std::move(previous);
}

void InProcessServer::useAppData() {
  std::filesystem::create_directories(appData_);
  platform::storage::AppStorage::setDataFolder(appData_);
  storageSet_ = true;
}

int InProcessServer::countLog(const std::string& needle) const {
  std::lock_guard lock(*logMutex_);
  int n = 0;
  // A line counts once however often it contains needle.
  for (const auto& line : *log_) n += line.find(needle) != std::string::npos;
  return n;
}

platform::value::Value InProcessServer::signIn(const std::string& mobile) {
  using framework::tools::MD5;
  using platform::value::Value;
  const Value name(mobile);
  const Value password = MD5::getMD5(Value(kDemoPassword));
  // The digest is MD5 over the mobile, the salt and the already hashed password, so the plain
  // password is not among the call's arguments.
  const Value digest =
      MD5::getMD5(Value(name.toString() + Value(kLoginSalt).toString() + password.toString()));
  // Outlives a reply that comes after the wait.
  auto reply = std::make_shared<std::optional<Value>>();
  framework::esb::ESB::send4(
      u"orvo.teacher.user.UserService", u"login",
      platform::value::Array::of({name, digest, Value::null()}),
      Value(platform::value::makeFunction([reply](Value user) { *reply = user; })));
  // The call goes out on the current loop, whose client keeps the session cookie: a headless
  // stage's loop when the test made one after this helper.
  platform::loop::MainLoop& current = *platform::loop::MainLoop::current();
  const double end = clock.monotonicMs() + 10000;
  while (!reply->has_value() && clock.monotonicMs() < end) {
    current.runDue();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return reply->value_or(Value::null());
}

void InProcessServer::execute(const std::string& sql) {
  server_->database().transaction([&](server::db::Connection& c) { c.execute(sql); });
}

std::vector<std::string> InProcessServer::rows(const std::string& sql, int columns) {
  std::vector<std::string> out;
  server_->database().transaction([&](server::db::Connection& c) {
    auto q = c.prepare(sql);
    while (q.step()) {
      // With columns = 3, the values 7, null and a give "7|NULL|a"; a stored text NULL looks the
      // same as a null.
      std::string row;
      for (int i = 0; i < columns; ++i)
        row += (i ? "|" : "") + (q.isNull(i) ? std::string("NULL") : q.text(i));
      out.push_back(std::move(row));
    }
  });
  return out;
}

void InProcessServer::settle() {
  auto& http = platform::net::HttpClient::forLoop(loop);
  // The wait ends after runUntil's default ten seconds even if transfers remain, and the caller is
  // not told which of the two happened.
  runUntil([&] { return http.activeCount() == 0; });
  runFor(20);
}

bool InProcessServer::runUntil(const std::function<bool()>& done, double limitMs) {
  const double end = clock.monotonicMs() + limitMs;
  while (!done() && clock.monotonicMs() < end) {
    const double wait = loop.runDue();
    if (done()) break;
    // The sleep is at most 1 ms even if the loop's next work is 250 ms off, so done and the
    // deadline are soon looked at again.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(wait, 1.0)));
  }
  return done();
}

void InProcessServer::runFor(double ms) {
  const double end = clock.monotonicMs() + ms;
  // The extra second keeps the limit out of play: for ms = 20 the condition ends the run at 20,
  // well before 1020.
  runUntil([&] { return clock.monotonicMs() >= end; }, ms + 1000);
}

std::vector<uint8_t> pngOf(int w, int h, uint32_t argb) {
  return platform::image::ImageCodec::encodePng(platform::image::Bitmap(w, h, argb)).bytes;
}

}  // namespace orvo::tests
