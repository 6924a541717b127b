#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Settings.h"
#include "server/TaveloServer.h"

// A tavelo-server on free 127.0.0.1 ports over a fresh temporary folder and database, the
// app's settings pointed at it (server, upload host, download root, a test token), a fresh
// app data folder, and a loop on real time to drive the app's HTTP client.
class PictureServer {
 public:
  static constexpr char kToken[] = "picture-test-upload-token-0123456789";

  PictureServer();
  ~PictureServer();

  orvo::server::TaveloServer& server() { return *server_; }
  const std::filesystem::path& appData() const { return appData_; }
  // Puts a file into the server's file table and answers its id.
  int64_t storeFile(const std::vector<uint8_t>& bytes, const std::string& extension);
  // Request lines of the server log (both ports) that contain `needle`.
  int countLog(const std::string& needle) const;

  bool runUntil(const std::function<bool()>& done, double limitMs = 10000);

  orvo::platform::loop::SystemClock clock;
  // Ends before the server stops, so that no kept-alive connection holds the server up.
  std::unique_ptr<orvo::platform::loop::MainLoop> loopOwner =
      std::make_unique<orvo::platform::loop::MainLoop>(clock);
  orvo::platform::loop::MainLoop& loop = *loopOwner;

 private:
  std::filesystem::path root_;
  std::filesystem::path appData_;
  std::unique_ptr<orvo::server::TaveloServer> server_;
  orvo::platform::system::Settings previous_;
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
};

// A small picture of w x h pixels in one colour, PNG-encoded.
std::vector<uint8_t> pngOf(int w, int h, uint32_t argb);
