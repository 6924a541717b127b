/*
 * Appends one line per verification code to a local file and then notes the send in the request
 * log. sendSms checks both inputs, builds the line outside the lock, and opens, checks, writes and
 * closes the file while holding the mutex, so threads sharing the object append one at a time. The
 * note comes last, so a failed write throws without leaving one.
 */
#include "server/sms/SmsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <string>

#include "server/http/RequestLog.h"

namespace orvo::server::sms {

namespace {

bool validMobile(std::string_view m) {
  // Only one plus is dropped, so "++12345" fails the digit test, while "+12345" passes with its 5
  // digits.
  if (!m.empty() && m.front() == '+') m.remove_prefix(1);
  return m.size() >= 5 && m.size() <= 20 &&
         std::all_of(m.begin(), m.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool validCode(std::string_view c) {
  return !c.empty() && c.size() <= 16 &&
         std::all_of(c.begin(), c.end(), [](unsigned char ch) { return std::isalnum(ch); });
}

}  // namespace

SmsOutbox::SmsOutbox(std::filesystem::path file, http::RequestLog& log)
    : file_(std::move(file)), log_(log) {}

void SmsOutbox::sendSms(std::string_view mobile, std::string_view code) {
  if (!validMobile(mobile)) throw std::invalid_argument("not a mobile number");
  if (!validCode(code)) throw std::invalid_argument("not a verification code");

  char when[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  const std::string line =
      std::string(when) + " " + std::string(mobile) + " " + std::string(code) + "\n";

  {
    std::lock_guard lock(mutex_);
    // O_NOFOLLOW refuses a symbolic link as the last path component. The 0600 applies only when
    // this call creates the file, hence the mode check below.
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open the SMS outbox");
    // A file someone made wider is narrowed before a code goes into it.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              ((st.st_mode & 0777) == 0600 || ::fchmod(fd, 0600) == 0);
    if (ok) {
      ssize_t n;
      do {
        n = ::write(fd, line.data(), line.size());
      } while (n < 0 && errno == EINTR);
      // A short write counts as a failure, though the part already written stays in the file.
      ok = n == static_cast<ssize_t>(line.size());
    }
    // close comes first in the expression, so the descriptor is released even when ok is already
    // false.
    ok = (::close(fd) == 0) && ok;
    if (!ok) throw std::runtime_error("cannot write the SMS outbox");
  }
  log_.note("sms: a verification code went to " + masked(mobile));
}

std::string SmsOutbox::masked(std::string_view mobile) {
  // Three plus four shown characters would reveal a number of 7 or fewer, so it becomes all stars;
  // 11 characters keep 4 stars in the middle.
  if (mobile.size() <= 7) return std::string(mobile.size(), '*');
  return std::string(mobile.substr(0, 3)) + std::string(mobile.size() - 7, '*') +
         std::string(mobile.substr(mobile.size() - 4));
}

}  // namespace orvo::server::sms
