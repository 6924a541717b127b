#pragma once

#include <filesystem>

namespace orvo::platform::storage {

// Where the app keeps its files between runs: the data folder, the data-folder setting unless
// set here.
class AppStorage {
 public:
  // The data folder in use: the one set, else defaultDataFolder(). Empty when neither is
  // known (then nothing can be stored).
  static std::filesystem::path dataFolder();
  // Sets the data folder (a relative path is taken from the current folder now); an empty
  // path returns to the default.
  static void setDataFolder(const std::filesystem::path& folder);
  // The data-folder setting of the current settings (by default $XDG_DATA_HOME/tavelo, else
  // ~/.local/share/tavelo).
  static std::filesystem::path defaultDataFolder();

  // Makes `folder` and any missing parent; folders made here are mode 0700. With `ownerOnly`
  // the folder itself must be a real folder (not a link) owned by this user, and a wider mode
  // is narrowed to 0700. False when the folder cannot be had so.
  static bool ensureFolder(const std::filesystem::path& folder, bool ownerOnly);
};

}  // namespace orvo::platform::storage
