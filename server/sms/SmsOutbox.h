#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

namespace orvo::server::http {
class RequestLog;
}

namespace orvo::server::sms {

// The stand-in for an SMS gateway: every message goes to one outbox file, readable by its
// owner only (mode 0600), one line per message: the time, the mobile number and the code.
// The server's log says that a code went out and to which (masked) number, never the code.
class SmsOutbox {
 public:
  SmsOutbox(std::filesystem::path file, http::RequestLog& log);

  // Appends the code for `mobile` to the outbox. A mobile number must be 5 to 20 digits
  // (an optional leading "+") and a code 1 to 16 letters or digits, so that nothing a
  // client sends can add lines of its own; anything else is refused with
  // std::invalid_argument. Throws std::runtime_error when the outbox cannot be written.
  void sendSms(std::string_view mobile, std::string_view code);

  const std::filesystem::path& file() const { return file_; }

  // A mobile number as the log shows it: the first three and last four digits.
  static std::string masked(std::string_view mobile);

 private:
  std::filesystem::path file_;
  http::RequestLog& log_;
  std::mutex mutex_;
};

}  // namespace orvo::server::sms
