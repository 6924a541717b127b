#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/system/Settings.h"
#include "platform/value/Value.h"
#include "server/TaveloServer.h"
#include "server/rpc/MethodTable.h"

namespace orvo::tests {

// A tavelo-server run inside the test program on free 127.0.0.1 ports, over a fresh temporary
// folder (its data under ROOT/server), with its request log kept for the test, and a loop on
// real time to drive the app's HTTP client. The app's settings and storage folder are the
// test's to point (installSettings, useAppData); whatever was there before is put back when
// the helper goes, the loop ended first so that no kept-alive connection holds the server up.
class InProcessServer {
 public:
  struct Options {
    // Names the temporary folder: /tmp/tavelo-<name>-test-XXXXXX.
    std::string name;
    std::string uploadToken;
    // When set, the server answers a table of its own that this fills; else the global one.
    std::function<void(server::rpc::MethodTable&)> methods;
    // Seeds the demo data, whose accounts sign in with kDemoPassword.
    bool demo = false;
  };

  // The demo accounts' password, and the login salt the server and signIn share.
  static constexpr const char* kDemoPassword = "tavelo123";
  static constexpr const char* kLoginSalt = "in-process-test-salt";

  explicit InProcessServer(const Options& options);
  ~InProcessServer();
  InProcessServer(const InProcessServer&) = delete;
  InProcessServer& operator=(const InProcessServer&) = delete;

  server::TaveloServer& server() { return *server_; }
  // The temporary folder; gone with the helper.
  const std::filesystem::path& root() const { return root_; }
  // ROOT/app, the app's data folder once useAppData() made it.
  const std::filesystem::path& appData() const { return appData_; }

  // The app's command line that points it at this server: the call server, the upload host
  // and download root on the cloud port, the upload token and the app data folder.
  std::vector<std::string> appArguments() const;
  // Parses `args` as the app's command line (no environment) and installs the settings.
  // Throws std::runtime_error with the parser's message when they do not parse.
  void installSettings(const std::vector<std::string>& args);
  // Makes the app data folder and points the app's storage at it.
  void useAppData();

  // Request lines of the server log (both ports) that contain `needle`.
  int countLog(const std::string& needle) const;

  // Signs the app's HTTP client in as the demo account `mobile` (the login call through the
  // service bus on the current loop, so the session cookie stays with that loop's client) and
  // answers the user record, null when the sign-in failed. Needs the demo data.
  platform::value::Value signIn(const std::string& mobile);

  // SQL on the server's database: statements, and the rows of a query, each its first
  // `columns` columns as texts joined by "|" ("NULL" for null).
  void execute(const std::string& sql);
  std::vector<std::string> rows(const std::string& sql, int columns);

  // Runs the loop until the app's HTTP client has no transfer left, then a little longer.
  void settle();
  // Runs the loop until `done` holds or `limitMs` pass; answers `done()`.
  bool runUntil(const std::function<bool()>& done, double limitMs = 10000);
  // Runs the loop for `ms`.
  void runFor(double ms);

  platform::loop::SystemClock clock;
  // Ends before the server stops, so that no kept-alive connection holds the server up.
  std::unique_ptr<platform::loop::MainLoop> loopOwner =
      std::make_unique<platform::loop::MainLoop>(clock);
  platform::loop::MainLoop& loop = *loopOwner;

 private:
  std::filesystem::path root_;
  std::filesystem::path appData_;
  // Declared before the server, which holds on to it.
  std::unique_ptr<server::rpc::MethodTable> methods_;
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::mutex> logMutex_ = std::make_shared<std::mutex>();
  std::unique_ptr<server::TaveloServer> server_;
  std::optional<platform::system::Settings> previousSettings_;
  bool storageSet_ = false;
};

// A picture of w x h pixels in one colour, PNG-encoded.
std::vector<uint8_t> pngOf(int w, int h, uint32_t argb);

}  // namespace orvo::tests
