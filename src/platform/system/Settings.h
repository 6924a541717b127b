#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvo::platform::system {

struct ParsedSettings;

// The app's settings. There is no configuration file: each setting is taken from its
// command-line flag, else from its environment variable, else from its default, and the
// defaults point at the local tavelo-server. All of them, secrets included, are rows of one
// table (Settings.cpp); no other code holds a server address, token or salt.
class Settings {
 public:
  enum class Key {
    ServerAddress,   // host and port of the server: remote calls and file requests
    Https,           // whether the server is reached over https
    DataFolder,      // where the app keeps its files
    UploadHost,      // the cloud store's upload endpoint: host[:port][/path], no scheme
    DownloadRoot,    // the cloud store's download root: an address ending in "/"
    UploadToken,     // the cloud store's upload token (secret)
    LoginSalt,       // the salt of the sign-in digest, shared with the server (secret)
    HttpTimeout,     // seconds an HTTP request may take
    PrintFolder,     // where print jobs write their PDF files
    Camera,          // what the camera takes: a picture file, or a folder taken in turn
    Album,           // the folder of pictures the album shows
    ScanMobile,      // the sign-up form's scan button: the parent's mobile number it looks up
    ScanChild,       // the sign-up form's scan button: the child number it looks up
    Dpi,             // on a desktop: the dots per inch of the phone the window stands for
    Verbose,         // whether the debug trace also goes to the terminal
    ContactEmail,    // the operator's e-mail address, shown on the about page
    ContactWebsite,  // the operator's web address, shown on the about page
    ContactPhone,    // the operator's telephone number, shown on the about page
  };
  static constexpr size_t kCount = 18;

  // One row of the settings table.
  struct Info {
    Key key;
    std::string_view flag;       // "--server"; given as "--server=V" or "--server V"
    std::string_view variable;   // "TAVELO_SERVER"
    std::string_view valueName;  // how --help names the value; empty for a switch, which
                                 // is given as "--https" or "--https=BOOLEAN"
    // The default. "{server}", "{scheme}" and "{data}" stand for the server address in
    // force, "http" or "https", and the user's data folder ($XDG_DATA_HOME, else
    // ~/.local/share), so that defaults derived from the server follow it; "{dataFolder}"
    // stands for the app's data folder in force and "{pictures}" for the user's pictures
    // folder ($XDG_PICTURES_DIR, else ~/Pictures).
    std::string_view defaultValue;
    std::string_view description;
    bool secret;  // never shown, logged or repeated in an error message
  };
  static std::span<const Info> table();

  // A variable of the environment, nullopt when it is unset. An empty variable counts as
  // unset.
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;
  static Environment processEnvironment();

  // Reads the command line (without the program's name) over the environment. The flags
  // beat the environment, which beats the defaults.
  static ParsedSettings parse(std::span<const std::string> args, const Environment& env);
  // The settings when no flag and no variable of ours is set.
  static Settings defaults(const Environment& env);
  // The usage text of the program: every setting with its flag, variable and default
  // (secret defaults masked), the defaults resolved in `env`.
  static std::string helpText(const Environment& env);

  // The settings the app runs with: those installed by the program's entry, else, at first
  // use, those of the process environment (an invalid variable is reported on the debug
  // trace and its default used).
  static const Settings& current();
  // Makes `settings` the current ones and answers the previous current ones.
  static Settings install(Settings settings);

  // The value as text, as the table's row validated it.
  const std::string& text(Key key) const { return values_[static_cast<size_t>(key)]; }

  std::u16string serverAddress() const;  // "host:port"
  bool https() const;
  const std::string& dataFolder() const { return text(Key::DataFolder); }
  std::u16string uploadHost() const;
  std::u16string downloadRoot() const;
  std::u16string uploadToken() const;
  std::u16string loginSalt() const;
  double httpTimeout() const;  // seconds, above 0
  const std::string& printFolder() const { return text(Key::PrintFolder); }
  // Empty: the device has no camera.
  const std::string& camera() const { return text(Key::Camera); }
  const std::string& album() const { return text(Key::Album); }
  // Empty: the scan button looks up no number.
  std::u16string scanMobile() const;
  std::u16string scanChild() const;
  // Dots per inch of a 720-pixel-wide phone screen, above 0; the window is drawn as that
  // phone at whatever width it has.
  double dpi() const;
  bool verbose() const;
  // The operator's contact values.
  std::u16string contactEmail() const;
  std::u16string contactWebsite() const;
  std::u16string contactPhone() const;

 private:
  friend struct ParsedSettings;
  Settings() = default;

  std::array<std::string, kCount> values_;
};

// What Settings::parse read.
struct ParsedSettings {
  Settings settings;  // complete: a row that could not be read holds its default
  bool help = false;  // --help or -h was given: show Settings::helpText and stop
  std::string error;  // the first fault, naming the flag or variable; empty when none
  bool ok() const { return error.empty(); }
};

}  // namespace orvo::platform::system
