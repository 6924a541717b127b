#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::server::security {

// Handling of secret texts: comparison, one-way hashing and secret files.
class Secrets {
 public:
  // Compares in time that depends only on the lengths, so a guesser learns nothing from
  // how fast a wrong token is refused.
  static bool equal(std::string_view a, std::string_view b);
  // SHA-256 of the text, as 64 lower-case hex digits.
  static std::string sha256Hex(std::string_view text);
  // The secret kept in `file` (its first line), creating the file with a new random token
  // when it does not exist. The file is written whole or not at all (a temporary file with
  // mode 0600, flushed, renamed into place); one that is empty or has no line end was cut
  // short by a crash and is made anew, never trusted. A symbolic link is not followed; a
  // file readable by others is narrowed to 0600. Throws std::runtime_error when it cannot
  // be read or written.
  static std::string readOrCreate(const std::filesystem::path& file);
  // The same, creating the file with `fresh` instead of a random token.
  static std::string readOrCreate(const std::filesystem::path& file, const std::string& fresh);
  // A login salt: 13 random lower-case letters and digits.
  static std::string newSalt();
};

}  // namespace orvo::server::security
