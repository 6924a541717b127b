/*
 * Runs a real server inside the test process and points the app's settings at it. The constructor
 * starts the server first, because the ports it ends up with go into the option strings, then
 * installs the parsed settings and the app data folder. The strings stay in args_, so setCamera
 * can install them again with one option changed. Tests drive the app's loop through runUntil, and
 * the destructor puts the earlier settings back and removes the folder.
 */
#include "MediaServer.h"

#include <stdlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/image/ImageCodec.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Array.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

using orvo::platform::system::Settings;

namespace {

std::filesystem::path makeTempFolder() {
  char pattern[] = "/tmp/tavelo-media-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

const orvo::server::rpc::MethodRegistration signIn{
    {u"test.Session",
     u"signIn",
     false,
     {},
     [](orvo::server::rpc::CallContext& ctx, const orvo::platform::value::Array&) {
       // OR IGNORE lets a repeated sign-in pass over the row that the first one inserted.
       ctx.db().execute(
           "INSERT OR IGNORE INTO users (id, mobile, name, created_at) VALUES (7, '139', 'a', 0)");
       ctx.signIn(7);
       return orvo::server::rpc::CallAnswer::ok(orvo::platform::value::Value(true));
     }}};

}  // namespace

MediaServer::MediaServer()
    : root_(makeTempFolder()),
      appData_(root_ / "app"),
      camera_(root_ / "camera"),
      album_(root_ / "album"),
      previous_(Settings::defaults(Settings::processEnvironment())) {
  orvo::server::Settings s;
  s.host = "127.0.0.1";
  s.port = 0;
  s.cloudPort = 0;
  s.dataFolder = root_ / "server";
  s.uploadToken = kToken;
  server_ = std::make_unique<orvo::server::TaveloServer>(
      s, orvo::server::TaveloServer::defaultMethods(), [](const std::string&) {});
  server_->start();
  std::filesystem::create_directories(camera_);
  std::filesystem::create_directories(album_);
  std::filesystem::create_directories(appData_);

  const std::string cloud = "127.0.0.1:" + std::to_string(server_->cloudPort());
  args_ = {
      "--server=127.0.0.1:" + std::to_string(server_->port()),
      "--upload-host=" + cloud,
      "--download-root=http://" + cloud + "/",
      std::string("--upload-token=") + kToken,
      "--data-dir=" + appData_.string(),
      "--camera=" + camera_.string(),
      "--album=" + album_.string(),
  };
  auto parsed = Settings::parse(args_, [](std::string_view) { return std::nullopt; });
  if (!parsed.ok()) throw std::runtime_error(parsed.error);
  previous_ = Settings::install(parsed.settings);
  orvo::platform::storage::AppStorage::setDataFolder(appData_);
}

void MediaServer::setCamera(const std::string& source) {
  std::vector<std::string> args;
  // The constructor's own camera option is left out of the copy, so an empty source ends up with
  // no camera option at all.
  for (const auto& a : args_)
    if (a.rfind("--camera=", 0) != 0) args.push_back(a);
  if (!source.empty()) args.push_back("--camera=" + source);
  Settings::install(Settings::parse(args, [](std::string_view) { return std::nullopt; }).settings);
}

MediaServer::~MediaServer() {
  // The loop goes first, while the server and the installed settings still exist.
  loopOwner.reset();
  orvo::platform::storage::AppStorage::setDataFolder({});
  Settings::install(previous_);
  server_.reset();
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool MediaServer::runUntil(const std::function<bool()>& done, double limitMs) {
  const double end = clock.monotonicMs() + limitMs;
  while (!done() && clock.monotonicMs() < end) {
    // A wait of 250 ms from runDue is cut to 1 ms so that done() is asked again soon; one of 0.4
    // ms is kept.
    const double wait = loop.runDue();
    if (done()) break;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(wait, 1.0)));
  }
  return done();
}

std::vector<uint8_t> pngOf(int w, int h, uint32_t argb) {
  return orvo::platform::image::ImageCodec::encodePng(orvo::platform::image::Bitmap(w, h, argb))
      .bytes;
}
