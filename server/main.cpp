// tavelo-server: the local back end of Tavelo. Runs until SIGINT or SIGTERM, then lets the
// requests in hand finish and exits.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/memory/Allocator.h"
#include "server/Settings.h"
#include "server/TaveloServer.h"
#include "server/account/ManagerApproval.h"

int main(int argc, char** argv) {
  orvo::platform::memory::Allocator::keepFreedMemory();
  using orvo::server::Settings;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const orvo::server::ParsedSettings parsed = Settings::parse(args, Settings::processEnvironment());
  if (parsed.help) {
    std::fputs(Settings::helpText().c_str(), stdout);
    return 0;
  }
  if (!parsed.settings) {
    std::fprintf(stderr, "tavelo-server: %s\n%s", parsed.error.c_str(),
                 "Try 'tavelo-server --help'.\n");
    return 2;
  }

  if (!parsed.settings->approveManager.empty()) {
    try {
      const auto outcome = orvo::server::account::ManagerApproval::run(
          parsed.settings->database(), parsed.settings->approveManager);
      std::fprintf(outcome.approved ? stdout : stderr, "tavelo-server: %s\n",
                   outcome.message.c_str());
      return outcome.approved ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tavelo-server: %s\n", e.what());
      return 1;
    }
  }

  // The stop signals are taken by sigwait below; every thread the server starts inherits
  // the blocked mask, so none of them is interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  orvo::server::TaveloServer server(*parsed.settings);
  try {
    server.start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavelo-server: %s\n", e.what());
    return 1;
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.log().note(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
  server.stop();
  return 0;
}
