#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::platform::storage {

// A store of named records (opaque bytes) in a folder of the data folder, one file per
// record. Writes are atomic (AtomicFile): a failed write leaves the previous record. Each file
// carries a check value, so a truncated or damaged file reads as absent, with a line in the
// debug trace, rather than as wrong data. Record contents never reach the trace.
//
// A record name is any text; it is mapped to a file name that cannot leave the folder (see
// fileNameFor), so no name reaches another file.
class RecordStore {
 public:
  // Largest record, in bytes, either way.
  static constexpr size_t kMaxRecordBytes = 64 * 1024 * 1024;
  // Longest file name a record name may map to (file systems allow 255 bytes, and the
  // temporary file of a write adds a few).
  static constexpr size_t kMaxFileNameBytes = 200;

  // The ordinary store of local records: <data folder>/records.
  static const RecordStore& local();
  // The protected store, for secrets such as the cached sign-in: <data folder>/protected, a
  // folder only its owner may enter (0700, narrowed if found wider), holding files only the
  // owner may read or write (0600 from their creation). Nothing is encrypted: the device
  // offers no key store to hold a key, and a key kept beside the data would protect nothing.
  static const RecordStore& protectedStore();

  // The record stored under `name`; nullopt when there is none, or when the file cannot be
  // read or fails its check (then with a trace line).
  std::optional<std::vector<uint8_t>> read(std::u16string_view name) const;
  // Replaces the record under `name`; false (and a trace line) when it could not be stored,
  // in which case the previous record is kept.
  bool write(std::u16string_view name, std::span<const uint8_t> bytes) const;

  // The folder of this store under the current data folder; empty when there is none.
  std::filesystem::path folder() const;

  // The file name of a record name: ASCII letters, digits, "_", "-" and "." stay (except a
  // leading "."), every other UTF-16 unit becomes "%HH" (below 0x80) or "%uHHHH", and ".rec"
  // is appended. The mapping is one-to-one and never yields "/", "..", NUL or a hidden file.
  // Empty for an empty name or one that maps past kMaxFileNameBytes.
  static std::string fileNameFor(std::u16string_view name);

 private:
  RecordStore(const char* subfolder, bool ownerOnly)
      : subfolder_(subfolder), ownerOnly_(ownerOnly) {}

  const char* subfolder_;
  bool ownerOnly_;
};

}  // namespace orvo::platform::storage
