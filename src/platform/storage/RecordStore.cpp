/*
 * Stores each named record as one file with a checked header. A write maps the name to a file
 * name, makes the folder, frames the bytes with length and CRC-32 and hands them to AtomicFile. A
 * read undoes this and checks magic, format, length and CRC in turn, so a caller gets a whole
 * record or nothing. The two stores differ only in subfolder and in whether the folder must be the
 * owner's alone.
 */
#include "platform/storage/RecordStore.h"

#include <algorithm>
#include <array>

#include "platform/debug/Trace.h"
#include "platform/storage/AppStorage.h"
#include "platform/file/AtomicFile.h"
#include "platform/value/Utf.h"

namespace orvo::platform::storage {

using file::AtomicFile;

namespace {

// File layout: "TVLR", a format byte (1), three zero bytes, the record's length and its
// CRC-32, both 32-bit little-endian, then the record.
constexpr std::array<uint8_t, 4> kMagic = {'T', 'V', 'L', 'R'};
constexpr uint8_t kFormat = 1;
constexpr size_t kHeaderBytes = 16;

// The table holds the result of eight bit steps for each byte value, so the main loop needs one
// lookup per byte. Empty input skips the loop and gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
uint32_t crc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Lowest byte first on every machine: 0x12345678 is stored as 78 56 34 12. The caller makes sure
// that four bytes exist at the offset.
void putUint32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

uint32_t getUint32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t v = 0;
  // The cast comes before the shift because a byte would otherwise widen to a signed int, and 0x80
  // or more shifted by 24 does not fit there.
  for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + i]) << (8 * i);
  return v;
}

void trace(std::u16string_view name, std::string_view what) {
  debug::Trace::write(u"RecordStore: \"" + std::u16string(name) + u"\" " + value::fromUtf8(what));
}

}  // namespace

const RecordStore& RecordStore::local() {
  static const RecordStore store("records", false);
  return store;
}

const RecordStore& RecordStore::protectedStore() {
  static const RecordStore store("protected", true);
  return store;
}

// Worked out at each call, so the static stores follow a later change of the data folder.
std::filesystem::path RecordStore::folder() const {
  std::filesystem::path data = AppStorage::dataFolder();
  return data.empty() ? data : data / subfolder_;
}

// "a/b" becomes "a%2Fb.rec", ".x" becomes "%2Ex.rec" and U+00E9 becomes "%u00E9.rec". A "%" in the
// name is itself written as "%25", so an escape cannot be confused with plain text.
std::string RecordStore::fileNameFor(std::u16string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                 c == u'_' || c == u'-' || (c == u'.' && i > 0);
    if (plain) {
      out += char(c);
    } else if (c < 0x80) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += "%u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
    // Checked inside the loop so that a very long name stops early.
    if (out.size() > kMaxFileNameBytes) return {};
  }
  if (out.empty()) return {};
  out += ".rec";
  return out.size() > kMaxFileNameBytes ? std::string() : out;
}

std::optional<std::vector<uint8_t>> RecordStore::read(std::u16string_view name) const {
  std::string file = fileNameFor(name);
  std::filesystem::path dir = folder();
  if (file.empty() || dir.empty()) return std::nullopt;
  AtomicFile::ReadResult got = AtomicFile::read(dir / file, kHeaderBytes + kMaxRecordBytes);
  if (got.status == AtomicFile::Status::Missing) return std::nullopt;
  if (got.status == AtomicFile::Status::Failed) {
    trace(name, "cannot be read (" + got.error + "); it reads as absent");
    return std::nullopt;
  }
  const auto& bytes = got.bytes;
  // The size test must come first: the magic, the format byte and both header numbers are read
  // without further bounds checks, and the subtraction below cannot wrap.
  if (bytes.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
      bytes[4] != kFormat) {
    trace(name, "is not a stored record; it reads as absent");
    return std::nullopt;
  }
  uint32_t length = getUint32(bytes, 8);
  if (length != bytes.size() - kHeaderBytes) {
    trace(name, "is truncated or overlong; it reads as absent");
    return std::nullopt;
  }
  std::vector<uint8_t> record(bytes.begin() + kHeaderBytes, bytes.end());
  if (crc32(record) != getUint32(bytes, 12)) {
    trace(name, "is damaged (check value differs); it reads as absent");
    return std::nullopt;
  }
  return record;
}

bool RecordStore::write(std::u16string_view name, std::span<const uint8_t> bytes) const {
  std::string file = fileNameFor(name);
  if (file.empty()) {
    trace(name, "is not a usable record name; nothing was stored");
    return false;
  }
  // This limit also keeps the length within the header's 32 bits.
  if (bytes.size() > kMaxRecordBytes) {
    trace(name, "is too large to store; the previous record is kept");
    return false;
  }
  std::filesystem::path dir = folder();
  if (dir.empty() || !AppStorage::ensureFolder(dir, ownerOnly_)) {
    trace(name, "has no usable folder (" + dir.string() + "); the previous record is kept");
    return false;
  }
  // The vector starts zeroed, which supplies the three zero bytes after the format byte.
  std::vector<uint8_t> framed(kHeaderBytes + bytes.size());
  std::copy(kMagic.begin(), kMagic.end(), framed.begin());
  framed[4] = kFormat;
  putUint32(framed, 8, uint32_t(bytes.size()));
  putUint32(framed, 12, crc32(bytes));
  std::copy(bytes.begin(), bytes.end(), framed.begin() + kHeaderBytes);
  std::string error;
  if (!AtomicFile::write(dir / file, framed, &error)) {
    trace(name, "could not be stored (" + error + "); the previous record is kept");
    return false;
  }
  return true;
}

}  // namespace orvo::platform::storage
