#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"
#include "server/rpc/CallContext.h"

namespace orvo::server::db {
class Database;
}
namespace orvo::server::http {
class RequestLog;
struct Request;
struct Response;
}  // namespace orvo::server::http

namespace orvo::server::rpc {

class MethodTable;
struct CallAnswer;

// The remote-call endpoint: one AMF3 CallEnvelope in, one AMF3 CallReply {error, warning,
// data} out. Whatever the body holds, the answer is a reply: a body that does not decode,
// an envelope of the wrong shape, an unknown method, a caller who is not signed in for a
// method that needs it, or arguments of the wrong kinds all answer an error text and
// change nothing. A method runs inside one transaction, committed only when it answers
// data.
class CallEndpoint {
 public:
  // Error texts of the endpoint itself.
  static constexpr char16_t kMalformed[] = u"请求格式错误";
  static constexpr char16_t kUnknownMethod[] = u"未知的服务方法：";
  static constexpr char16_t kNotSignedIn[] = u"请先登录";
  static constexpr char16_t kInternal[] = u"服务器内部错误";

  CallEndpoint(db::Database& db, const MethodTable& methods, CallServices services,
               http::RequestLog& log);

  // POST /amf3: answers the body (see answer), whatever content type it is labelled with
  // (libcurl labels a raw post as a form).
  void serve(const http::Request& req, http::Response& res);

  struct Reply {
    std::vector<uint8_t> body;  // the AMF3 CallReply
    std::string setCookie;      // a Set-Cookie value, or empty
  };
  // Answers one request body; `cookieHeader` is the request's Cookie header and
  // `clientAddress` the caller's IP address. Never throws.
  Reply answer(std::span<const uint8_t> body, std::string_view cookieHeader,
               std::string_view clientAddress = {});

  // The AMF3 reply carrying only an error text.
  static std::vector<uint8_t> errorReply(const std::u16string& text);

 private:
  Reply dispatch(const platform::value::Value& envelope, std::string_view cookieHeader,
                 std::string_view clientAddress);

  db::Database& db_;
  const MethodTable& methods_;
  CallServices services_;
  http::RequestLog& log_;
};

}  // namespace orvo::server::rpc
