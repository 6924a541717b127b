#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/account/VerificationCodes.h"

namespace orvo::server::db {
class Connection;
}
namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::account {

// A tested code's proof as the server keeps it.
struct CodeProof {
  int64_t id = 0;
  std::string mobile;
  CodePurpose purpose = CodePurpose::Register;
  int64_t uploads = 0;
};

// Proofs that a client received a number's SMS code: a correct code hands the client a
// token of 256 random bits in the cookie kCookieName (HttpOnly, SameSite=Strict, for the
// whole site like the session cookie, so that calls and downloads both receive it); the
// table keeps its SHA-256. A proof is good for one registration or reset of that number,
// within kLifetime.
class CodeProofs {
 public:
  static constexpr std::string_view kCookieName = "tavelo_proof";
  static constexpr int64_t kLifetime = 30 * 60;
  // Pictures a proof may upload (the new store's logo, tried again).
  static constexpr int64_t kMaxUploads = 5;

  CodeProofs() = delete;

  // Keeps a new proof for `mobile` and `purpose`; its cookie goes out with the reply.
  // Expired proofs are forgotten on the way.
  static void grant(rpc::CallContext& call, std::string_view mobile, CodePurpose purpose);
  // The caller's proof for `purpose`, unused and unexpired; nullopt otherwise.
  static std::optional<CodeProof> ofCaller(rpc::CallContext& call, CodePurpose purpose);
  // The proof is spent; the reply clears its cookie.
  static void useUp(rpc::CallContext& call, const CodeProof& proof);
  // Counts one upload under the proof; false, counting nothing, once it has had kMaxUploads.
  static bool countUpload(db::Connection& db, const CodeProof& proof);
};

}  // namespace orvo::server::account
