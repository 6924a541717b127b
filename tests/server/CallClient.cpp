/*
 * Encodes one call as an envelope, posts it through the harness and decodes the answer. Cookies
 * live in a map that the answer updates and the next call sends back, so a login carries over to
 * later calls on the same object.
 */
#include "CallClient.h"

#include <gtest/gtest.h>

#include "platform/value/Record.h"
#include "server/account/AccountService.h"

using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::server::account::AccountService;

calls::Reply CallClient::call(const std::u16string& classPath, const std::u16string& method,
                              std::vector<Value> args, int64_t auid) {
  std::string header;
  for (const auto& [name, value] : cookies)
    header += (header.empty() ? "" : "; ") + name + "=" + value;
  auto envelope = calls::envelope(classPath, method, std::move(args));
  // Zero stands for no record id, so the envelope then goes out without an auid from here.
  if (auid != 0) envelope->set(u"auid", Value(auid));
  auto res =
      harness_.postCall(calls::encode(Value(envelope)),
                        header.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", header}});
  EXPECT_TRUE(res);
  if (!res) return {};
  for (auto [it, end] = res->headers.equal_range("Set-Cookie"); it != end; ++it) {
    setCookies.push_back(it->second);
    // For "sid=a=b; Path=/" the pair is "sid=a=b", the name "sid" and the value "a=b".
    const std::string pair = it->second.substr(0, it->second.find(';'));
    const std::string name = pair.substr(0, pair.find('='));
    const std::string value = pair.substr(pair.find('=') + 1);
    // An empty value or Max-Age=0 deletes the cookie; setCookies still keeps the raw header.
    if (value.empty() || it->second.find("Max-Age=0") != std::string::npos)
      cookies.erase(name);
    else
      cookies[name] = value;
  }
  return calls::decode(res->body);
}

calls::Reply CallClient::login(const std::string& mobile, const std::string& password) {
  const std::string& salt = harness_.settings().loginSalt;
  return call(u"orvo.teacher.user.UserService", u"login",
              {Value(mobile),
               Value(AccountService::md5Hex(mobile + salt + AccountService::md5Hex(password))),
               Value(Record::make())});
}
