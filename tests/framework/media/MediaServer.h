#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/system/Settings.h"
#include "server/TaveloServer.h"

// A tavelo-server on free 127.0.0.1 ports over a fresh folder, the app's settings pointed at
// it (server, cloud store, token, a fresh app data folder) plus a camera and an album folder
// of the test's own, and a loop on real time for the app's HTTP client. The server's method
// table also holds "test.Session.signIn", which signs in the user 7.
class MediaServer {
 public:
  static constexpr char kToken[] = "media-test-upload-token-0123456789";

  MediaServer();
  ~MediaServer();

  orvo::server::TaveloServer& server() { return *server_; }
  const std::filesystem::path& appData() const { return appData_; }
  const std::filesystem::path& cameraFolder() const { return camera_; }
  const std::filesystem::path& albumFolder() const { return album_; }

  // Installs the settings again with another camera source ("" for none).
  void setCamera(const std::string& source);

  bool runUntil(const std::function<bool()>& done, double limitMs = 10000);

  orvo::platform::loop::SystemClock clock;
  std::unique_ptr<orvo::platform::loop::MainLoop> loopOwner =
      std::make_unique<orvo::platform::loop::MainLoop>(clock);
  orvo::platform::loop::MainLoop& loop = *loopOwner;

 private:
  std::filesystem::path root_;
  std::filesystem::path appData_;
  std::filesystem::path camera_;
  std::filesystem::path album_;
  std::vector<std::string> args_;
  std::unique_ptr<orvo::server::TaveloServer> server_;
  orvo::platform::system::Settings previous_;
};

// A picture of w x h pixels in one colour, PNG-encoded.
std::vector<uint8_t> pngOf(int w, int h, uint32_t argb);
