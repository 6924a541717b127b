#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orvo::server::files {

// Paths a client names, confined to one folder.
class SafePath {
 public:
  // The relative path `text` names, with empty and "." segments dropped, or nullopt when it
  // could leave the folder or mean something else on some system: empty, absolute, with a
  // ".." segment, a NUL or a backslash. `text` is already fully decoded.
  static std::optional<std::filesystem::path> confine(std::string_view text);
  // The existing regular file `text` names inside `root`, after symbolic links are
  // resolved: a link that leads out of `root` gives nullopt, as does a missing file or a
  // folder.
  static std::optional<std::filesystem::path> resolve(const std::filesystem::path& root,
                                                      std::string_view text);
};

}  // namespace orvo::server::files
