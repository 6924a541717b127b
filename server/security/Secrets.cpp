/*
 * Helpers for secret texts: comparison, hashing, salts, and a secret file that is created on first
 * use. readOrCreate opens and inspects the file, returns its first line if that is complete, and
 * otherwise writes the fresh secret through AtomicFile and returns it. Failures of the system
 * calls surface as exceptions that name the file.
 */
#include "server/security/Secrets.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>

#include "platform/file/AtomicFile.h"
#include "server/security/Random.h"

namespace orvo::server::security {

namespace {

// Takes its reason from errno, so it has to be called before another system call can overwrite
// that.
[[noreturn]] void failSystem(const std::string& what, const std::filesystem::path& file) {
  throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

// Closes the descriptor on every way out, exceptions included. Copying is deleted because two
// owners would close the same number twice; a negative value from a failed open is accepted and
// left alone.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string firstLine(std::string text) {
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

bool Secrets::equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The empty case is answered first, since an empty view may carry a null pointer.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Secrets::sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0xF]);
  }
  return hex;
}

std::string Secrets::readOrCreate(const std::filesystem::path& file) {
  // The token is drawn before the file is looked at, and goes unused if the file already holds a
  // secret.
  return readOrCreate(file, Random::urlSafeToken(32));
}

std::string Secrets::newSalt() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string salt;
  // 252 is the largest multiple of 36 below 256: rejecting the rest keeps every character
  // equally likely.
  while (salt.size() < 13)
    for (unsigned char b : Random::bytes(16))
      if (b < 252 && salt.size() < 13) salt.push_back(kAlphabet[b % 36]);
  return salt;
}

std::string Secrets::readOrCreate(const std::filesystem::path& file, const std::string& fresh) {
  {
    // With O_NOFOLLOW a symbolic link fails with an error other than ENOENT, so it ends in an
    // exception instead of falling through to the creation below.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 && errno != ENOENT) failSystem("cannot open", file);
    if (fd.get() >= 0) {
      struct stat st {};
      // Asking the descriptor rather than the path ensures that the type and mode belong to the
      // file being read, even if the path is replaced meanwhile.
      if (::fstat(fd.get(), &st) != 0) failSystem("cannot inspect", file);
      if (!S_ISREG(st.st_mode)) throw std::runtime_error(file.string() + " is not a regular file");
      // Any permission bit for group or others triggers the change: 0644 becomes 0600, while 0400
      // stays as it is.
      if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) != 0)
        failSystem("cannot narrow the mode of", file);
      std::string text;
      char buffer[512];
      ssize_t n;
      while ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0 && text.size() < 4096)
        text.append(buffer, static_cast<size_t>(n));
      if (n < 0) failSystem("cannot read", file);
      // A secret is written whole with its line end; a file without one (or with an empty
      // line) was cut short by a crash and is no secret.
      const auto end = text.find('\n');
      // A first line that is empty, ended by "\n" or "\r\n", does not count as a secret; "abc\r\n"
      // yields "abc".
      if (end != std::string::npos && end > 0 && text.find('\r') != 0)
        return firstLine(std::move(text));
    }
  }
  // Absent, empty or torn: made anew, whole or not at all.
  const std::string line = fresh + "\n";
  std::string why;
  if (!platform::file::AtomicFile::write(
          file, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()), &why))
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
  return fresh;
}

}  // namespace orvo::server::security
