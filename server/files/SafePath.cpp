/*
 * Turns a path sent by a client into a file below one folder in two stages: a check on the text
 * alone, then a check on the disk. resolve() runs confine() first, so text that fails never
 * reaches the file system.
 */
#include "server/files/SafePath.h"

#include <system_error>

namespace orvo::server::files {

std::optional<std::filesystem::path> SafePath::confine(std::string_view text) {
  if (text.empty() || text.front() == '/') return std::nullopt;
  if (text.find('\0') != std::string_view::npos || text.find('\\') != std::string_view::npos)
    return std::nullopt;
  std::filesystem::path result;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view segment = text.substr(start, end - start);
    start = end + 1;
    // Makes "a//./b" into "a/b"; text such as "." adds nothing and is refused after the loop as an
    // empty result.
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return std::nullopt;
    result /= std::filesystem::path(std::string(segment));
  }
  if (result.empty()) return std::nullopt;
  return result;
}

std::optional<std::filesystem::path> SafePath::resolve(const std::filesystem::path& root,
                                                       std::string_view text) {
  const auto relative = confine(text);
  if (!relative) return std::nullopt;
  std::error_code error;
  const auto base = std::filesystem::canonical(root, error);
  if (error) return std::nullopt;
  const auto target = std::filesystem::canonical(base / *relative, error);
  if (error) return std::nullopt;
  // Inside means below: the base itself is a folder, not a file to serve.
  auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  // Whole path components are compared, so with base /srv/www the target /srv/www2/x does not
  // match as it would by string prefix.
  if (baseEnd != base.end() || targetAt == target.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(target, error) || error) return std::nullopt;
  return target;
}

}  // namespace orvo::server::files
