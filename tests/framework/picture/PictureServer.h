#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "support/server/InProcessServer.h"

// The in-process tavelo-server with the app's settings pointed at it (server, upload host,
// download root, a test token) and a fresh app data folder, and the app signed in as a user
// of its own (server files are read with a session only); the tests drive the app's HTTP
// client on its loop.
class PictureServer : public orvo::tests::InProcessServer {
 public:
  static constexpr char kToken[] = "picture-test-upload-token-0123456789";

  PictureServer();

  // Puts a file of the signed-in user into the server's file table and answers its id.
  int64_t storeFile(const std::vector<uint8_t>& bytes, const std::string& extension);

 private:
  void signIn();
};

using orvo::tests::pngOf;
