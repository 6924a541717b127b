#include "platform/system/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/value/Utf.h"

namespace orvo::platform::system {

namespace {

using Key = Settings::Key;

// The one table of settings. Secrets have no defaults.
constexpr Settings::Info kTable[] = {
    {Key::ServerAddress, "--server", "TAVELO_SERVER", "HOST:PORT", "127.0.0.1:8686",
     "the server the app talks to (remote calls and file requests)", false},
    {Key::Https, "--https", "TAVELO_HTTPS", "", "false",
     "reach the server over https instead of http", false},
    {Key::DataFolder, "--data-dir", "TAVELO_DATA_DIR", "DIR", "{data}/tavelo",
     "the folder where the app keeps its files", false},
    {Key::UploadHost, "--upload-host", "TAVELO_UPLOAD_HOST", "HOST[:PORT][/PATH]", "{host}:8687",
     "the cloud store's upload endpoint, without the scheme", false},
    {Key::DownloadRoot, "--download-root", "TAVELO_DOWNLOAD_ROOT", "URL", "http://{host}:8687/",
     "the cloud store's download root, ending in \"/\"", false},
    // No built-in token: the run command generates one per data folder and hands it to the
    // app and the local server.
    {Key::UploadToken, "--upload-token", "TAVELO_UPLOAD_TOKEN", "TOKEN", "",
     "the cloud store's upload token", true},
    // No built-in salt either: the run command hands the app the one the local server keeps.
    {Key::LoginSalt, "--login-salt", "TAVELO_LOGIN_SALT", "SALT", "",
     "the salt of the sign-in digest; must equal the server's", true},
    {Key::HttpTimeout, "--http-timeout", "TAVELO_HTTP_TIMEOUT", "SECONDS", "30",
     "how long an HTTP request may take, in seconds", false},
    // Printed pages may hold personal data, so by default they stay with the app's files.
    {Key::PrintFolder, "--print-dir", "TAVELO_PRINT_DIR", "DIR", "{dataFolder}",
     "the folder where print jobs write their PDF files", false},
    // This machine has no camera: it "takes" existing pictures. Without a source the app
    // behaves as on a device without a camera.
    {Key::Camera, "--camera", "TAVELO_CAMERA", "PATH", "",
     "the camera's picture: a picture file, or a folder whose pictures it takes in turn", false},
    {Key::Album, "--album", "TAVELO_ALBUM", "DIR", "{pictures}",
     "the folder of pictures the album offers", false},
    // What the sign-up form's scan button looks up, standing in for a parent's code.
    {Key::ScanMobile, "--scan-mobile", "TAVELO_SCAN_MOBILE", "MOBILE", "",
     "the parent's mobile number the sign-up form's scan button looks up", false},
    {Key::ScanChild, "--scan-child", "TAVELO_SCAN_CHILD", "NUMBER", "493",
     "the child number the sign-up form's scan button looks up", false},
    // The window stands for the phone the screens were designed on, so physical sizes (the
    // title bar's height) keep their proportion to the design at any window size.
    {Key::Dpi, "--dpi", "TAVELO_DPI", "DOTS_PER_INCH", "320",
     "on a desktop: the dots per inch of the 720-pixel-wide phone the window stands for", false},
    {Key::Verbose, "--verbose", "TAVELO_VERBOSE", "", "false",
     "also write the debug trace (the developers' diagnostics) to the terminal", false},
    // The operator's contact values on the about page; the defaults are reserved examples.
    {Key::ContactEmail, "--contact-email", "TAVELO_CONTACT_EMAIL", "ADDRESS",
     "contact@tavelo.example", "the operator's e-mail address shown on the about page", false},
    {Key::ContactWebsite, "--contact-website", "TAVELO_CONTACT_WEBSITE", "ADDRESS",
     "www.tavelo.example", "the operator's web address shown on the about page", false},
    {Key::ContactPhone, "--contact-phone", "TAVELO_CONTACT_PHONE", "NUMBER", "000-0000-0000",
     "the operator's telephone number shown on the about page", false},
};
static_assert(std::size(kTable) == Settings::kCount);

constexpr size_t index(Key key) { return static_cast<size_t>(key); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<bool> readBoolean(std::string_view s) {
  const std::string v = lower(s);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return std::nullopt;
}

// A host name or IPv4 address (letters, digits, "-" and "." with no empty label), or an
// IPv6 address in brackets.
bool validHost(std::string_view h) {
  if (h.empty()) return false;
  if (h.front() == '[') {
    if (h.size() < 4 || h.back() != ']') return false;
    for (char c : h.substr(1, h.size() - 2))
      if (!isHex(c) && c != ':' && c != '.') return false;
    return true;
  }
  if (h.front() == '.' || h.back() == '.' || h.front() == '-') return false;
  char previous = 0;
  for (char c : h) {
    if (!isAlnum(c) && c != '-' && c != '.') return false;
    if (c == '.' && previous == '.') return false;
    previous = c;
  }
  return true;
}

bool validPort(std::string_view p) {
  if (p.empty() || p.size() > 5) return false;
  unsigned value = 0;
  for (char c : p) {
    if (!isDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

// "host:port", or "host" alone when the port is optional.
bool validAuthority(std::string_view a, bool portRequired) {
  const size_t colon = a.rfind(':');
  const bool bracketed = !a.empty() && a.front() == '[';
  const bool hasPort =
      colon != std::string_view::npos && (!bracketed || (colon > 0 && a[colon - 1] == ']'));
  if (!hasPort) return !portRequired && validHost(a);
  return validHost(a.substr(0, colon)) && validPort(a.substr(colon + 1));
}

// A path of printable characters that a URL carries unescaped, starting with "/".
bool validPath(std::string_view p) {
  if (p.empty() || p.front() != '/') return false;
  for (char c : p) {
    if (c <= ' ' || c >= 0x7F) return false;
    if (std::string_view("\"<>\\^`{|}#?").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool validHostAndPath(std::string_view s) {
  const size_t slash = s.find('/');
  if (slash == std::string_view::npos) return validAuthority(s, false);
  return validAuthority(s.substr(0, slash), false) && validPath(s.substr(slash));
}

bool validToken(std::string_view s) {
  if (s.empty() || s.size() > 4096) return false;
  for (char c : s)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

bool digitsOnly(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A line of text to show: 1 to 200 bytes of valid UTF-8 without control characters.
bool validShownText(const std::string& s) {
  if (s.empty() || s.size() > 200) return false;
  for (unsigned char c : s)
    if (c < ' ' || c == 0x7F) return false;
  const std::u16string wide = value::fromUtf8(s);
  return wide.find(u'\uFFFD') == std::u16string::npos;
}

// A number written in full, inside (0, most].
std::optional<double> readPositive(const std::string& s, double most) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0 || v > most) return std::nullopt;
  return v;
}

// Checks `value` for the row `key` and answers it in its stored form, or nullopt with
// `why` set.
std::optional<std::string> check(Key key, const std::string& value, std::string& why) {
  switch (key) {
    case Key::ServerAddress:
      if (validAuthority(value, true)) return value;
      why = "expected HOST:PORT with a port from 1 to 65535";
      return std::nullopt;
    case Key::Https:
    case Key::Verbose:
      if (auto b = readBoolean(value)) return std::string(*b ? "true" : "false");
      why = "expected true or false (also 1/0, yes/no, on/off)";
      return std::nullopt;
    case Key::DataFolder:
    case Key::PrintFolder:
    case Key::Camera:
    case Key::Album:
      if (!value.empty()) return value;
      why = "expected a folder";
      return std::nullopt;
    case Key::UploadHost:
      if (validHostAndPath(value)) return value;
      why = "expected HOST[:PORT][/PATH] without a scheme";
      return std::nullopt;
    case Key::DownloadRoot: {
      for (std::string_view scheme : {"http://", "https://"}) {
        if (value.compare(0, scheme.size(), scheme) != 0) continue;
        const std::string_view rest = std::string_view(value).substr(scheme.size());
        const size_t slash = rest.find('/');
        if (slash != std::string_view::npos && validAuthority(rest.substr(0, slash), false) &&
            validPath(rest.substr(slash)) && rest.back() == '/')
          return value;
      }
      why = "expected an http:// or https:// address ending in \"/\"";
      return std::nullopt;
    }
    case Key::UploadToken:
    case Key::LoginSalt:
      if (validToken(value)) return value;
      why = "expected printable characters without spaces";
      return std::nullopt;
    case Key::HttpTimeout:
      if (readPositive(value, 3600)) return value;
      why = "expected a number of seconds above 0 and at most 3600";
      return std::nullopt;
    case Key::ScanMobile:
      if (value.size() == 11 && value[0] == '1' && digitsOnly(value)) return value;
      why = "expected a mobile number of 11 digits beginning with 1";
      return std::nullopt;
    case Key::ScanChild:
      if (!value.empty() && value.size() <= 9 && digitsOnly(value)) return value;
      why = "expected a child number of up to 9 digits";
      return std::nullopt;
    case Key::Dpi:
      if (auto v = readPositive(value, 2000); v && *v >= 50) return value;
      why = "expected dots per inch from 50 to 2000";
      return std::nullopt;
    case Key::ContactEmail:
    case Key::ContactWebsite:
    case Key::ContactPhone:
      if (validShownText(value)) return value;
      why = "expected one line of text of at most 200 bytes";
      return std::nullopt;
  }
  why = "unknown setting";
  return std::nullopt;
}

// The user's data folder of the XDG base directory rules: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share.
std::string homeFolder(const Settings::Environment& env) {
  std::optional<std::string> home = env("HOME");
  if (!home || home->empty()) {
    // Without HOME, the account's home folder; without that, the working folder.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != 0)
      home = found->pw_dir;
    else
      home = ".";
  }
  if (home->size() > 1 && home->back() == '/') home->pop_back();
  return *home;
}

std::string userDataFolder(const Settings::Environment& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  return homeFolder(env) + "/.local/share";
}

// The user's pictures folder: $XDG_PICTURES_DIR when it is an absolute path, else
// $HOME/Pictures.
std::string userPicturesFolder(const Settings::Environment& env) {
  if (auto xdg = env("XDG_PICTURES_DIR"); xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  return homeFolder(env) + "/Pictures";
}

// The default of `row` given the settings resolved so far (the server address, the https
// switch and the data folder come before the rows derived from them). The placeholders are
// expanded in one pass over the pattern, so that a value put in never has placeholders of its
// own expanded.
std::string defaultOf(const Settings::Info& row, const std::array<std::string, Settings::kCount>& v,
                      const Settings::Environment& env) {
  const std::string_view pattern = row.defaultValue;
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos) {
      const std::string_view name = pattern.substr(i + 1, close - i - 1);
      if (name == "data") {
        out += userDataFolder(env);
      } else if (name == "pictures") {
        out += userPicturesFolder(env);
      } else if (name == "dataFolder") {
        out += v[index(Key::DataFolder)];
      } else if (name == "server") {
        out += v[index(Key::ServerAddress)];
      } else if (name == "host") {
        // The server's host without its port: the local cloud store runs beside the server.
        const std::string& server = v[index(Key::ServerAddress)];
        const size_t bracket = server.rfind(']');
        const size_t colon = server.rfind(':');
        out += colon != std::string::npos && (bracket == std::string::npos || colon > bracket)
                   ? server.substr(0, colon)
                   : server;
      } else if (name == "scheme") {
        out += v[index(Key::Https)] == "true" ? "https" : "http";
      }
      i = close + 1;
      continue;
    }
    out += pattern[i++];
  }
  return out;
}

std::optional<std::string> readVariable(const Settings::Environment& env, std::string_view name) {
  std::optional<std::string> v = env(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::optional<Settings>& installed() {
  static std::optional<Settings> s;
  return s;
}

}  // namespace

std::span<const Settings::Info> Settings::table() { return kTable; }

Settings::Environment Settings::processEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

ParsedSettings Settings::parse(std::span<const std::string> args, const Environment& env) {
  ParsedSettings out;
  auto fail = [&out](std::string message) {
    if (out.error.empty()) out.error = std::move(message);
  };

  // What the command line sets, then what the environment sets for the rest.
  std::array<std::optional<std::string>, kCount> given;
  std::array<std::string, kCount> source;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      continue;
    }
    if (arg.compare(0, 2, "--") != 0) {
      fail("unexpected argument '" + arg + "'");
      continue;
    }
    const size_t eq = arg.find('=');
    const std::string_view flag = std::string_view(arg).substr(0, eq);
    const Info* row = nullptr;
    for (const Info& r : kTable)
      if (r.flag == flag) row = &r;
    if (row == nullptr) {
      fail("unknown option '" + std::string(flag) + "'");
      continue;
    }
    std::optional<std::string> value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (row->valueName.empty()) {
      value = "true";  // a switch given alone
    } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
      value = args[++i];
    }
    if (!value || value->empty()) {
      fail("option " + std::string(row->flag) + " needs a value (" +
           std::string(row->valueName.empty() ? "BOOLEAN" : row->valueName) + ")");
      continue;
    }
    given[index(row->key)] = std::move(value);
    source[index(row->key)] = "option " + std::string(row->flag);
  }
  for (const Info& row : kTable) {
    if (given[index(row.key)]) continue;
    if (auto v = readVariable(env, row.variable)) {
      given[index(row.key)] = std::move(v);
      source[index(row.key)] = "variable " + std::string(row.variable);
    }
  }

  // Resolve in table order, so that derived defaults see the server in force.
  auto& values = out.settings.values_;
  for (const Info& row : kTable) {
    const size_t k = index(row.key);
    if (given[k]) {
      std::string why;
      if (auto v = check(row.key, *given[k], why)) {
        values[k] = std::move(*v);
        continue;
      }
      // A secret's value is never repeated; the others help the user find the typo.
      fail("invalid value " + (row.secret ? std::string() : "'" + *given[k] + "' ") + "for " +
           source[k] + ": " + why);
    }
    values[k] = defaultOf(row, values, env);
  }
  return out;
}

Settings Settings::defaults(const Environment& env) {
  Settings s;
  for (const Info& row : kTable) s.values_[index(row.key)] = defaultOf(row, s.values_, env);
  return s;
}

std::string Settings::helpText(const Environment& env) {
  const Settings d = defaults(env);
  std::string out =
      "Usage: tavelo [OPTION]...\n"
      "Runs the Tavelo app. Each setting is taken from its option, else from its environment\n"
      "variable, else from its default. Give secrets through the environment: options are\n"
      "visible to other users of the machine.\n\n";
  for (const Info& row : kTable) {
    std::string flag(row.flag);
    flag += row.valueName.empty() ? "[=BOOLEAN]" : "=" + std::string(row.valueName);
    out += "  " + flag;
    out += flag.size() < 30 ? std::string(30 - flag.size(), ' ') : "  ";
    out += "$" + std::string(row.variable) + "\n";
    out += "      " + std::string(row.description) + "\n";
    out += "      default: ";
    if (row.defaultValue.empty()) {
      out += "none";
    } else if (row.secret) {
      out += "******** (a development value shared with the local tavelo-server)";
    } else {
      out += d.text(row.key);
      const std::string_view pattern = row.defaultValue;
      if (pattern.find("{scheme}") != std::string_view::npos)
        out += " (follows --server and --https)";
      else if (pattern.find("{server}") != std::string_view::npos ||
               pattern.find("{host}") != std::string_view::npos)
        out += " (follows --server)";
      if (pattern.find("{data}") != std::string_view::npos)
        out += " ($XDG_DATA_HOME/tavelo, else ~/.local/share/tavelo)";
      if (pattern.find("{dataFolder}") != std::string_view::npos) out += " (follows --data-dir)";
      if (pattern.find("{pictures}") != std::string_view::npos)
        out += " ($XDG_PICTURES_DIR, else ~/Pictures)";
    }
    out += "\n";
  }
  out += "  --help, -h                    show this help and exit\n";
  return out;
}

const Settings& Settings::current() {
  auto& s = installed();
  if (!s) {
    ParsedSettings p = parse({}, processEnvironment());
    if (!p.ok()) debug::Trace::write("settings: " + p.error + "; its default is used");
    s = std::move(p.settings);
  }
  return *s;
}

Settings Settings::install(Settings settings) {
  Settings previous = current();
  installed() = std::move(settings);
  return previous;
}

std::u16string Settings::contactEmail() const { return value::fromUtf8(text(Key::ContactEmail)); }
std::u16string Settings::contactWebsite() const {
  return value::fromUtf8(text(Key::ContactWebsite));
}
std::u16string Settings::contactPhone() const { return value::fromUtf8(text(Key::ContactPhone)); }

std::u16string Settings::serverAddress() const { return value::fromUtf8(text(Key::ServerAddress)); }

bool Settings::https() const { return text(Key::Https) == "true"; }

std::u16string Settings::uploadHost() const { return value::fromUtf8(text(Key::UploadHost)); }

std::u16string Settings::downloadRoot() const { return value::fromUtf8(text(Key::DownloadRoot)); }

std::u16string Settings::uploadToken() const { return value::fromUtf8(text(Key::UploadToken)); }

std::u16string Settings::loginSalt() const { return value::fromUtf8(text(Key::LoginSalt)); }

std::u16string Settings::scanMobile() const { return value::fromUtf8(text(Key::ScanMobile)); }

std::u16string Settings::scanChild() const { return value::fromUtf8(text(Key::ScanChild)); }

double Settings::httpTimeout() const {
  // Validated when it was read: a number of seconds above 0.
  return std::strtod(text(Key::HttpTimeout).c_str(), nullptr);
}

double Settings::dpi() const { return std::strtod(text(Key::Dpi).c_str(), nullptr); }

bool Settings::verbose() const { return text(Key::Verbose) == "true"; }

}  // namespace orvo::platform::system
