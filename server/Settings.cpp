/*
 * Turns environment variables and command-line arguments into checked server settings. One table
 * describes the options, and parse looks up each value's row there and hands both to apply, which
 * checks and stores it. Variables go first and arguments second, so a flag overrides its variable
 * and a repeated flag overrides the earlier one. The first error, or a request for help, ends
 * parsing before any settings are handed over. The help text is built from the same table.
 */
#include "server/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orvo::server {

namespace {

// A new option needs a key here, a row in the table and a case in apply. The switch has no
// default, so a key without a case would be accepted and change nothing.
enum class Key {
  Host,
  Port,
  CloudPort,
  Data,
  Db,
  UploadToken,
  UploadLimit,
  CallLimit,
  HeaderLimit,
  RequestTimeout,
  IdleTimeout,
  MaxConnections,
  Demo,
  DemoPassword,
  LoginSalt,
  AndroidVersion,
  AndroidUpdate,
  ApproveManager
};

// The views point at string literals, which live as long as the program.
struct Row {
  Key key;
  std::string_view flag;
  std::string_view variable;   // empty: the option has no variable
  std::string_view valueName;  // empty for a switch
  std::string_view description;
  // Keeps the value itself out of error texts.
  bool secret;
};

// The order of the rows is the order of the help text and also the order in which variables are
// applied. Defaults appear here only as wording; changing one in a description does not change the
// setting.
constexpr Row kRows[] = {
    {Key::Host, "--host", "TAVELO_SERVER_HOST", "ADDRESS",
     "address to listen on (default 127.0.0.1)", false},
    {Key::Port, "--port", "TAVELO_SERVER_PORT", "PORT",
     "port of remote calls and file requests (default 8686; 0 picks a free one)", false},
    {Key::CloudPort, "--cloud-port", "TAVELO_CLOUD_PORT", "PORT",
     "port of the cloud-store stand-in (default 8687; 0 picks a free one)", false},
    {Key::Data, "--data", "TAVELO_SERVER_DATA", "DIR", "data folder (default ./tavelo-server-data)",
     false},
    {Key::Db, "--db", "TAVELO_SERVER_DB", "FILE", "database file (default DIR/tavelo.db)", false},
    {Key::UploadToken, "--upload-token", "TAVELO_UPLOAD_TOKEN", "TOKEN",
     "the cloud store's upload token (default: the one kept in DIR/upload-token, made on "
     "first start; prefer the variable or the file, a flag shows in process lists)",
     true},
    {Key::UploadLimit, "--upload-limit", "TAVELO_UPLOAD_LIMIT", "MIB",
     "largest cloud upload in MiB (default 20)", false},
    {Key::CallLimit, "--call-limit", "TAVELO_CALL_LIMIT", "MIB",
     "largest remote-call or file-request body in MiB (default 8)", false},
    {Key::HeaderLimit, "--header-limit", "TAVELO_HEADER_LIMIT", "KIB",
     "largest request line and headers in KiB (default 16)", false},
    {Key::RequestTimeout, "--request-timeout", "TAVELO_REQUEST_TIMEOUT", "SECONDS",
     "time a whole request may take to arrive (default 10)", false},
    {Key::IdleTimeout, "--idle-timeout", "TAVELO_IDLE_TIMEOUT", "SECONDS",
     "time an idle kept-alive connection stays open (default 5)", false},
    {Key::MaxConnections, "--max-connections", "TAVELO_MAX_CONNECTIONS", "COUNT",
     "most open connections; more are closed at once (default 10000)", false},
    {Key::Demo, "--demo", "TAVELO_DEMO", "", "seed the demo data", false},
    {Key::DemoPassword, "--demo-password", "TAVELO_DEMO_PASSWORD", "TEXT",
     "password of the demo accounts (default tavelo123)", true},
    {Key::LoginSalt, "--login-salt", "TAVELO_LOGIN_SALT", "SALT",
     "salt of the sign-in digest, shared with the app (default: the one kept in "
     "DIR/login-salt, made on first start)",
     true},
    {Key::AndroidVersion, "--android-version", "TAVELO_ANDROID_VERSION", "VERSION",
     "newest app version the sign-in announces (default 1.0.4)", false},
    {Key::AndroidUpdate, "--android-update", "TAVELO_ANDROID_UPDATE", "",
     "updating to that version is compulsory", false},
    {Key::ApproveManager, "--approve-manager", "", "MOBILE",
     "approve the pending manager application of that account, then exit", false},
};

// A decimal number from 0 to `max` (at most 999999999), digits only.
std::optional<int> wholeNumber(std::string_view text, int max) {
  // Nine digits always fit an int, so the conversion below cannot overflow. Signs and spaces are
  // refused, while leading zeros pass: "080" is 80.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  const int value = std::stoi(std::string(text));
  if (value > max) return std::nullopt;
  return value;
}

// Only these lower-case spellings count. Anything else, such as "True", gives no value, which the
// caller can tell apart from false.
std::optional<bool> boolean(std::string_view text) {
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  if (text == "0" || text == "false" || text == "no" || text == "off") return false;
  return std::nullopt;
}

// Applies one value; answers an error text, or empty.
std::string apply(Settings& s, const Row& row, const std::string& value) {
  const auto bad = [&row, &value]() {
    return "invalid value " + (row.secret ? std::string("(hidden)") : "\"" + value + "\"") +
           " for " + std::string(row.flag);
  };
  // Each case checks first and stores afterwards, so a refused value leaves the settings as they
  // were.
  switch (row.key) {
    case Key::Host:
      if (value.empty()) return bad();
      s.host = value;
      break;
    case Key::Port:
    case Key::CloudPort: {
      // Zero is allowed here, unlike in the limits below, because it asks for a free port.
      const auto p = wholeNumber(value, 65535);
      if (!p) return bad();
      (row.key == Key::Port ? s.port : s.cloudPort) = *p;
      break;
    }
    case Key::Data:
      if (value.empty()) return bad();
      s.dataFolder = value;
      break;
    case Key::Db:
      if (value.empty()) return bad();
      s.databaseFile = value;
      break;
    case Key::UploadToken:
      // A line break anywhere in the token is refused.
      if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return bad();
      s.uploadToken = value;
      break;
    case Key::UploadLimit: {
      const auto mib = wholeNumber(value, 1024);
      // The range is 1 to 1024 MiB, stored in bytes: 20 becomes 20971520.
      if (!mib || *mib < 1) return bad();
      s.uploadLimit = static_cast<size_t>(*mib) * 1024 * 1024;
      break;
    }
    case Key::CallLimit: {
      const auto mib = wholeNumber(value, 1024);
      if (!mib || *mib < 1) return bad();
      s.callLimit = static_cast<size_t>(*mib) * 1024 * 1024;
      break;
    }
    case Key::HeaderLimit: {
      const auto kib = wholeNumber(value, 1024);
      if (!kib || *kib < 1) return bad();
      // Counted in KiB, not MiB: 16 becomes 16384 bytes.
      s.headerLimit = static_cast<size_t>(*kib) * 1024;
      break;
    }
    case Key::RequestTimeout:
    case Key::IdleTimeout: {
      // Both timeouts lie between one second and one hour.
      const auto seconds = wholeNumber(value, 3600);
      if (!seconds || *seconds < 1) return bad();
      (row.key == Key::RequestTimeout ? s.requestTimeout : s.idleTimeout) =
          std::chrono::seconds(*seconds);
      break;
    }
    case Key::MaxConnections: {
      const auto count = wholeNumber(value, 1000000);
      if (!count || *count < 1) return bad();
      s.maxConnections = static_cast<size_t>(*count);
      break;
    }
    case Key::Demo:
    case Key::AndroidUpdate: {
      // A switch can also be turned off, so --demo=off overrides a variable that turned it on.
      const auto on = boolean(value);
      if (!on) return bad();
      (row.key == Key::Demo ? s.demo : s.androidUpdate) = *on;
      break;
    }
    case Key::DemoPassword:
      // The length is counted in bytes, so a character outside ASCII uses up more than one of the
      // 64.
      if (value.empty() || value.size() > 64) return bad();
      s.demoPassword = value;
      break;
    case Key::LoginSalt:
      if (value.empty() || value.size() > 64 ||
          !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isalnum(c); }))
        return bad();
      s.loginSalt = value;
      break;
    case Key::AndroidVersion:
      if (value.empty() || value.size() > 32 ||
          !std::all_of(value.begin(), value.end(),
                       [](unsigned char c) { return std::isdigit(c) || c == '.'; }))
        return bad();
      s.androidVersion = value;
      break;
    case Key::ApproveManager:
      if (value.empty() || value.size() > 32) return bad();
      s.approveManager = value;
      break;
  }
  // An empty text means that the value was accepted.
  return {};
}

}  // namespace

// The default is worked out on each call, so it follows the data folder. A database file that was
// given is used as it stands, not placed inside that folder.
std::filesystem::path Settings::database() const {
  return databaseFile.empty() ? dataFolder / "tavelo.db" : databaseFile;
}

Settings::Environment Settings::processEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // A string view need not end in a null character, which getenv requires, hence the copy.
    const char* v = std::getenv(std::string(name).c_str());
    // A variable set to nothing counts as unset, so it leaves the default alone instead of failing
    // a check for empty values.
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
  };
}

// The arguments must come without the program name, which would be reported as an unknown option.
ParsedSettings Settings::parse(std::span<const std::string> args, const Environment& env) {
  ParsedSettings parsed;
  Settings s;
  // Variables are checked before any argument is read, so an invalid one is reported even when a
  // flag would have replaced it.
  for (const Row& row : kRows) {
    if (row.variable.empty()) continue;
    if (auto value = env(row.variable)) {
      if (std::string error = apply(s, row, *value); !error.empty()) {
        parsed.error = error + " (from " + std::string(row.variable) + ")";
        return parsed;
      }
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments are handled from left to right, so an error in an earlier one is reported instead
    // of the help.
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return parsed;
    }
    const size_t equals = arg.find('=');
    // Splits at the first equals sign only, so --upload-token=a=b has the value "a=b". Without
    // one, the whole argument is the name.
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                  [name](const Row& r) { return r.flag == name; });
    if (row == std::end(kRows)) {
      parsed.error = "unknown option " + std::string(name);
      return parsed;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (row->valueName.empty()) {
      // A bare switch never takes the next argument: in "--demo off" the "off" is read as an
      // option of its own and refused.
      value = "true";
    } else if (i + 1 < args.size()) {
      // Steps over the argument used as the value. It is taken whatever it looks like, even with
      // leading dashes.
      value = args[++i];
    } else {
      parsed.error = std::string(row->flag) + " needs a value";
      return parsed;
    }
    if (std::string error = apply(s, *row, value); !error.empty()) {
      parsed.error = error;
      return parsed;
    }
  }
  // Reached only when every value was accepted, so a caller never gets half-applied settings.
  parsed.settings = std::move(s);
  return parsed;
}

std::string Settings::helpText() {
  std::string text =
      "Usage: tavelo-server [options]\n"
      "The local back end of Tavelo: remote calls (AMF3 over HTTP), file downloads, a\n"
      "stand-in for the cloud picture store and an SMS outbox (DIR/sms-outbox.txt).\n\n";
  for (const Row& row : kRows) {
    std::string left = "  " + std::string(row.flag);
    if (!row.valueName.empty()) left += " " + std::string(row.valueName);
    // Descriptions start at column 28, with at least one space before them: "  --host ADDRESS" has
    // 16 characters and gets 12 spaces.
    left.resize(std::max<size_t>(left.size() + 1, 28), ' ');
    text += left + std::string(row.description);
    if (!row.variable.empty()) text += " [$" + std::string(row.variable) + "]";
    text += "\n";
  }
  // Help has no row in the table because parse handles it directly, so its line is aligned by
  // hand.
  text += "  --help                    this text\n";
  return text;
}

}  // namespace orvo::server
