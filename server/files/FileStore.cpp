/*
 * Keeps uploaded files on disk and their rows in the database in step. store writes the bytes
 * under a random name first and inserts the row second, so a crash in between leaves a file
 * without a row, which removeLeftovers later collects. byId and byPath go the other way, from an
 * id or a client's path to a resolved place in the folder. Stored names have the form
 * "uploads/NAME", and store, byPath and removeLeftovers must agree on it, since rows are found by
 * that text.
 */
#include "server/files/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/file/AtomicFile.h"
#include "server/db/Database.h"
#include "server/files/PrivateFiles.h"
#include "server/files/SafePath.h"
#include "server/security/Random.h"

namespace orvo::server::files {

namespace {

constexpr std::string_view kUploads = "uploads";

// ".png" passes; "." is too short and ".tar.gz" fails on its second dot.
bool plainExtension(std::string_view ext) {
  return ext.size() >= 2 && ext.size() <= 11 && ext.front() == '.' &&
         std::all_of(ext.begin() + 1, ext.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Replaces `target` whole and atomically: a reader meets the previous file or the new one.
void writeWhole(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  std::string why;
  if (!platform::file::AtomicFile::write(target, bytes, &why))
    throw std::runtime_error("cannot write a file in the file folder: " + why);
}

}  // namespace

FileStore::FileStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  PrivateFiles::makeFolder(folder_);
  PrivateFiles::makeFolder(folder_ / kUploads);
}

int64_t FileStore::store(db::Connection& db, std::span<const uint8_t> bytes,
                         std::string_view extension, std::string_view contentType,
                         std::optional<int64_t> ownerUserId) {
  // The caller has no say in the name beyond its extension, which is added in lower case.
  std::string name = security::Random::urlSafeToken(18);
  if (plainExtension(extension)) {
    std::string ext(extension);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    name += ext;
  }
  const std::string storedName = std::string(kUploads) + "/" + name;
  const auto path = folder_ / storedName;
  writeWhole(path, bytes);
  try {
    auto insert = db.prepare(
        "INSERT INTO files (stored_name, content_type, size, owner_user_id, created_at)"
        " VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, storedName)
        .bind(2, contentType.empty() ? contentTypeFor(path) : std::string(contentType))
        .bind(3, static_cast<int64_t>(bytes.size()))
        .bind(5, static_cast<int64_t>(std::time(nullptr)));
    if (ownerUserId)
      insert.bind(4, *ownerUserId);
    else
      insert.bindNull(4);
    insert.run();
  } catch (...) {
    // Takes the file away again when the insert throws, then passes the same exception on.
    std::remove(path.c_str());
    throw;
  }
  return db.lastInsertId();
}

std::optional<StoredFile> FileStore::byId(db::Connection& db, int64_t id) const {
  if (id <= 0) return std::nullopt;
  auto query = db.prepare("SELECT stored_name, content_type FROM files WHERE id = ?");
  query.bind(1, id);
  if (!query.step()) return std::nullopt;
  // Stored names are the server's own, but they pass the same confinement as a client's.
  const auto path = SafePath::resolve(folder_, query.text(0));
  if (!path) return std::nullopt;
  // inUploads stays false here even for an upload. FileAccess reads that flag only for files with
  // id 0, which this method does not return.
  return StoredFile{id, *path, query.text(1)};
}

std::optional<StoredFile> FileStore::byPath(db::Connection& db, std::string_view text) const {
  const auto path = SafePath::resolve(folder_, text);
  if (!path) return std::nullopt;
  // Dereferenced below without a check, which relies on confine accepting each text that resolve
  // has accepted.
  const auto relative = SafePath::confine(text);
  auto query = db.prepare("SELECT id, content_type FROM files WHERE stored_name = ?");
  query.bind(1, relative->generic_string());
  // Compares the first part of the path: true for "uploads/a.png", false for
  // "images/register/head.png".
  const bool inUploads = *relative->begin() == kUploads;
  if (query.step()) return StoredFile{query.int64(0), *path, query.text(1), inUploads};
  return StoredFile{0, *path, contentTypeFor(*path), inUploads};
}

size_t FileStore::removeLeftovers(db::Connection& db) const {
  const auto uploads = folder_ / kUploads;
  // Temporary files go whatever their age, so a write still in progress would lose its file; hence
  // the rule to run this before any upload.
  size_t removed = PrivateFiles::removeTemporaries(uploads);
  const auto oldest = std::filesystem::file_time_type::clock::now() - kOrphanAge;
  // Passing an error code makes a folder that cannot be opened an empty listing instead of an
  // exception.
  std::error_code error;
  auto query = db.prepare("SELECT 1 FROM files WHERE stored_name = ?");
  for (const auto& entry : std::filesystem::directory_iterator(uploads, error)) {
    // The last test matters: a failed time query yields the earliest possible time, which would
    // otherwise count as old enough to remove.
    if (!entry.is_regular_file(error) || entry.last_write_time(error) > oldest || error) continue;
    query.reset();
    query.bind(1, std::string(kUploads) + "/" + entry.path().filename().string());
    if (!query.step() && std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

std::string FileStore::contentTypeFor(const std::filesystem::path& name) {
  static const std::map<std::string, std::string, std::less<>> kTypes = {
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".mp4", "video/mp4"},
      {".pdf", "application/pdf"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // The extension is lowered before the lookup, so "A.PNG" gives image/png; a name without an
  // extension gets the general binary type.
  std::string ext = name.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto it = kTypes.find(ext);
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

}  // namespace orvo::server::files
