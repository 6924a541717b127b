#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvo::server::db {
class Connection;
}

namespace orvo::server::files {

// A file the server can hand out.
struct StoredFile {
  int64_t id = 0;              // 0 for a file found by path that the files table does not list
  std::filesystem::path path;  // absolute, inside the file folder
  std::string contentType;
  bool inUploads = false;  // inside the upload folder
};

// The files the server keeps: one folder, and the files table mapping each id to its
// stored name (a path inside the folder) and content type.
class FileStore {
 public:
  // How old an upload without a row must be before removeLeftovers takes it: younger ones may
  // belong to an upload whose row is being written.
  static constexpr std::chrono::hours kOrphanAge{1};

  // Creates the folder and its upload folder (mode 0700) when missing.
  explicit FileStore(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // Stores an uploaded file under a new name and answers its id (positive). `extension`
  // (".png", ".jpeg", ...) is kept when it is a dot and up to ten letters or digits and
  // dropped otherwise. The file is complete on disk before its row exists; should the row
  // not be written the file is removed again.
  int64_t store(db::Connection& db, std::span<const uint8_t> bytes, std::string_view extension,
                std::string_view contentType, std::optional<int64_t> ownerUserId);

  // The file with an id, or nullopt when there is none (or it is gone from the disk).
  std::optional<StoredFile> byId(db::Connection& db, int64_t id) const;
  // The file a client path names inside the folder (see SafePath::resolve), or nullopt.
  std::optional<StoredFile> byPath(db::Connection& db, std::string_view path) const;

  // Removes, from the upload folder, the temporary files of writes a crash cut short and the
  // uploads older than kOrphanAge that no row names (a crash between the file and its row).
  // Answers how many files went. Run at start, before any upload.
  size_t removeLeftovers(db::Connection& db) const;

  // The content type a file name's extension suggests.
  static std::string contentTypeFor(const std::filesystem::path& name);

 private:
  std::filesystem::path folder_;
};

}  // namespace orvo::server::files
