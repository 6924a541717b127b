#pragma once

#include <cstddef>
#include <string_view>

#include "platform/value/Array.h"
#include "server/rpc/CallAnswer.h"
#include "server/rpc/MethodDeclaration.h"

namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::plim {

// The institution-wide base data service: pictures that the app uploads to the back end
// (institution logos, attachments of a grid in back-end mode) and the institution's teachers.
class BaseInfo {
 public:
  BaseInfo() = delete;

  static constexpr std::u16string_view kClassPath = u"orvo.plim.BaseInfo";
  // The largest picture accepted, in bytes; the app scales before it uploads, so a real
  // picture stays far below this. It lies below the call endpoint's own body limit.
  static constexpr size_t kMaxBytes = size_t(6) << 20;
  // The longest folder label, in UTF-16 units.
  static constexpr size_t kMaxLabel = 200;

  // uploadLicense(kind, bytes, folder): kind ".png" or ".jpeg", the encoded picture, and a
  // folder label (text or null) kept with the file as a plain label, never used as a path.
  // Answers the new file id (positive); 0 when the bytes are not a picture of that kind or
  // are too large; an error for a kind or label that cannot be taken. Needs a session, whose
  // user owns the file, or a registration's code proof (account::CodeProofs), under which
  // the file is kept until the account it registers owns it; a proof takes
  // CodeProofs::kMaxUploads files.
  static rpc::CallAnswer uploadLicense(rpc::CallContext& ctx, const platform::value::Array& args);
  // The declaration registered in the server's method table.
  static rpc::MethodDeclaration uploadLicenseDeclaration();

  // loadTeacherByDepartment(institution): {uid, name} of each active teacher of the
  // institution (an id or a text of digits), by user id; for the institution's managers.
  static rpc::CallAnswer loadTeacherByDepartment(rpc::CallContext& ctx,
                                                 const platform::value::Array& args);
};

}  // namespace orvo::server::plim
