#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvo::server {

struct ParsedSettings;

// What tavelo-server runs with. Each setting comes from its flag ("--port 8686" or
// "--port=8686"), else from its environment variable, else from its default. No secret has
// a default: without an upload token the server keeps a generated one in its data folder.
struct Settings {
  std::string host = "127.0.0.1";
  int port = 8686;       // 0 picks a free port
  int cloudPort = 8687;  // the cloud-store stand-in; 0 picks a free port
  std::filesystem::path dataFolder = "tavelo-server-data";
  std::filesystem::path databaseFile;     // empty: "tavelo.db" in the data folder
  std::string uploadToken;                // empty: the data folder's "upload-token" file
  size_t callLimit = 8 * 1024 * 1024;     // bytes of one remote call's body
  size_t uploadLimit = 20 * 1024 * 1024;  // bytes of one cloud upload's body
  size_t headerLimit = 16 * 1024;         // bytes of a request's line and headers
  // A whole request (headers and body) must arrive within this time, whatever its pace.
  std::chrono::milliseconds requestTimeout{10000};
  // A kept-alive connection with no request begun closes after this time.
  std::chrono::milliseconds idleTimeout{5000};
  size_t maxConnections = 10000;           // open connections over both ports
  bool demo = false;                       // seed the demo data
  std::string demoPassword = "tavelo123";  // the demo accounts' password
  std::string loginSalt;                   // empty: the data folder's "login-salt" file
  std::string androidVersion = "1.0.4";    // the newest app version the sign-in announces
  bool androidUpdate = false;              // whether updating to it is compulsory
  std::string approveManager;  // a mobile number: approve its manager application and exit

  std::filesystem::path database() const;

  using Environment = std::function<std::optional<std::string>(std::string_view name)>;
  static Environment processEnvironment();

  // Reads the command line (without the program's name) over the environment.
  static ParsedSettings parse(std::span<const std::string> args, const Environment& env);
  static std::string helpText();
};

struct ParsedSettings {
  std::optional<Settings> settings;  // set unless help was asked for or an error found
  bool help = false;
  std::string error;  // never repeats a secret
};

}  // namespace orvo::server
