#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Main.h"
#include "platform/system/Settings.h"
#include "platform/value/Utf.h"

using orvo::platform::system::Settings;

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto env = Settings::processEnvironment();
    auto parsed = Settings::parse(args, env);
    if (!parsed.ok()) {
      std::fprintf(stderr, "tavelo: %s\nTry 'tavelo --help' for the settings.\n",
                   parsed.error.c_str());
      return 2;
    }
    if (parsed.help) {
      std::fputs(Settings::helpText(env).c_str(), stdout);
      return 0;
    }
    Settings::install(std::move(parsed.settings));
    const std::string name = orvo::platform::value::toUtf8(orvo::Main::APP_NAME);
    const std::string version = orvo::platform::value::toUtf8(orvo::Main::APP_VERSION);
    std::printf("%s %s\n", name.c_str(), version.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavelo: %s\n", e.what());
    return 1;
  }
}
