#pragma once

#include <cstdint>
#include <vector>

namespace orvo::server::session {
struct Session;
}

namespace orvo::server::dao {

// Who may do what with an institution's records: reading takes an active membership of the
// institution, writing an active manager's. Both read the signed-in session only.
class Access {
 public:
  static constexpr char16_t kNotSignedIn[] = u"请先登录";
  static constexpr char16_t kNotAllowed[] = u"无权访问";

  static bool canRead(const session::Session* session, int64_t institution);
  static bool canWrite(const session::Session* session, int64_t institution);
  // The institutions the session may read, in id order.
  static std::vector<int64_t> readable(const session::Session* session);
};

}  // namespace orvo::server::dao
