// The SMS codes of registration and password reset, and the proof a correct code gives.
#include <string>

#include "server/account/AccountService.h"
#include "server/account/CodeProofs.h"
#include "server/account/VerificationCodes.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/sms/SmsOutbox.h"

namespace orvo::server::account {

namespace {

namespace value = platform::value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

constexpr char16_t kValidateCode[] = u"orvo.plim.code.ValidateCode";

// sendCode(phone, testPhone): null once a code went out; otherwise the refusal as a text,
// with nothing sent or stored. testPhone true (registration) refuses a registered number,
// false (reset) an unknown one.
CallAnswer sendCode(CallContext& call, const value::Array& args) {
  const std::string mobile = args.at(0).toUtf8();
  if (!AccountService::isMobileNumber(mobile))
    return CallAnswer::ok(value::Value(u"请输入正确的手机号！"));
  const bool registering = args.at(1).asBool();
  const bool known = AccountService::hasAccount(call.db(), mobile);
  if (registering && known) return CallAnswer::ok(value::Value(u"该手机号已注册！"));
  if (!registering && !known) return CallAnswer::ok(value::Value(u"该手机号未注册！"));
  if (VerificationCodes::sentRecently(call.db(), mobile))
    return CallAnswer::ok(value::Value(u"验证码已发送，请稍后再试！"));
  const std::string code = VerificationCodes::issue(
      call.db(), mobile, registering ? CodePurpose::Register : CodePurpose::Reset);
  call.sms().sendSms(mobile, code);
  return CallAnswer::ok();
}

// testCode(phone, code): true for the number's latest code, which is used up; the reply then
// carries the proof's cookie. False otherwise.
CallAnswer testCode(CallContext& call, const value::Array& args) {
  const std::string mobile = args.at(0).toUtf8();
  const std::string code = args.at(1).toUtf8();
  if (!AccountService::isMobileNumber(mobile) || code.size() > 16)
    return CallAnswer::ok(value::Value(false));
  const auto purpose = VerificationCodes::test(call.db(), mobile, code);
  if (!purpose) return CallAnswer::ok(value::Value(false));
  CodeProofs::grant(call, mobile, *purpose);
  return CallAnswer::ok(value::Value(true));
}

const rpc::MethodRegistration kSendCode{
    {kValidateCode, u"sendCode", false, {{ArgKind::Text}, {ArgKind::Boolean}}, sendCode}};
const rpc::MethodRegistration kTestCode{
    {kValidateCode, u"testCode", false, {{ArgKind::Text}, {ArgKind::Text}}, testCode}};

}  // namespace

}  // namespace orvo::server::account
