#include "PictureServer.h"

#include <stdlib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/image/ImageCodec.h"
#include "platform/storage/AppStorage.h"
#include "server/db/Database.h"
#include "server/files/FileStore.h"

using orvo::platform::system::Settings;

namespace {

std::filesystem::path makeTempFolder() {
  char pattern[] = "/tmp/tavelo-picture-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

}  // namespace

PictureServer::PictureServer()
    : root_(makeTempFolder()),
      appData_(root_ / "app"),
      previous_(Settings::defaults(Settings::processEnvironment())) {
  orvo::server::Settings s;
  s.host = "127.0.0.1";
  s.port = 0;
  s.cloudPort = 0;
  s.dataFolder = root_ / "server";
  s.uploadToken = kToken;
  auto log = log_;
  auto mutex = mutex_;
  server_ = std::make_unique<orvo::server::TaveloServer>(
      s, orvo::server::TaveloServer::defaultMethods(), [log, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        log->push_back(line);
      });
  server_->start();

  const std::string cloud = "127.0.0.1:" + std::to_string(server_->cloudPort());
  const std::vector<std::string> args = {
      "--server=127.0.0.1:" + std::to_string(server_->port()),
      "--upload-host=" + cloud,
      "--download-root=http://" + cloud + "/",
      std::string("--upload-token=") + kToken,
      "--data-dir=" + appData_.string(),
  };
  auto parsed = Settings::parse(args, [](std::string_view) { return std::nullopt; });
  if (!parsed.ok()) throw std::runtime_error(parsed.error);
  previous_ = Settings::install(parsed.settings);
  std::filesystem::create_directories(appData_);
  orvo::platform::storage::AppStorage::setDataFolder(appData_);
}

PictureServer::~PictureServer() {
  loopOwner.reset();
  orvo::platform::storage::AppStorage::setDataFolder({});
  Settings::install(previous_);
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

int64_t PictureServer::storeFile(const std::vector<uint8_t>& bytes, const std::string& ext) {
  int64_t id = 0;
  server_->database().transaction([&](orvo::server::db::Connection& c) {
    id = server_->files().store(c, bytes, ext, "image/png", std::nullopt);
  });
  return id;
}

int PictureServer::countLog(const std::string& needle) const {
  std::lock_guard lock(*mutex_);
  int n = 0;
  for (const auto& line : *log_) n += line.find(needle) != std::string::npos;
  return n;
}

bool PictureServer::runUntil(const std::function<bool()>& done, double limitMs) {
  const double end = clock.monotonicMs() + limitMs;
  while (!done() && clock.monotonicMs() < end) {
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
