#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/server/InProcessServer.h"

// The in-process tavelo-server with the app's settings pointed at it (server, cloud store,
// token, a fresh app data folder) plus a camera and an album folder of the test's own. The
// server's method table also holds "test.Session.signIn", which signs in the user 7.
class MediaServer : public orvo::tests::InProcessServer {
 public:
  static constexpr char kToken[] = "media-test-upload-token-0123456789";

  MediaServer();

  const std::filesystem::path& cameraFolder() const { return camera_; }
  const std::filesystem::path& albumFolder() const { return album_; }

  // Installs the settings again with another camera source ("" for none).
  void setCamera(const std::string& source);

 private:
  std::filesystem::path camera_;
  std::filesystem::path album_;
  std::vector<std::string> args_;
};

using orvo::tests::pngOf;
