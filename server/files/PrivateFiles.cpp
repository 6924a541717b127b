/*
 * Makes folders that only their owner can enter and clears out temporary files left in one.
 * makeFolder changes the mode only of folders it creates itself and leaves existing ones as they
 * are. removeTemporaries goes by the name pattern alone, without looking at age or content.
 */
#include "server/files/PrivateFiles.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace orvo::server::files {

void PrivateFiles::makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return;
  // Parents first, so that each one made gets the private mode too.
  std::vector<std::filesystem::path> missing;
  // Collects from the inside out: for /srv/a/b with only /srv present the list is b, a, and the
  // loop below makes a before b.
  for (auto p = folder; !p.empty() && !std::filesystem::exists(p, error); p = p.parent_path()) {
    missing.push_back(p);
    // The root is its own parent, so without this stop the walk might not end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // False when the folder has appeared in the meantime; its mode is then left alone.
    if (std::filesystem::create_directory(*it))
      std::filesystem::permissions(*it, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace);
  }
  // Also catches a plain file standing at that path.
  if (!std::filesystem::is_directory(folder))
    throw std::filesystem::filesystem_error("cannot make the folder", folder,
                                            std::make_error_code(std::errc::not_a_directory));
}

bool PrivateFiles::isTemporaryName(std::string_view name) {
  // ".NAME.tmp-XXXXXX", the form AtomicFile writes through.
  constexpr std::string_view kMark = ".tmp-";
  // For ".x.tmp-Ab12Cd", 13 characters long, the tail is "Ab12Cd" and the mark is read from
  // position 2. The length check keeps both positions from falling below zero.
  if (name.size() < 1 + kMark.size() + 6 || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - 6);
  return name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark &&
         std::all_of(tail.begin(), tail.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

size_t PrivateFiles::removeTemporaries(const std::filesystem::path& folder) {
  size_t removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!isTemporaryName(entry.path().filename().string())) continue;
    if (entry.is_regular_file(error) && std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

}  // namespace orvo::server::files
