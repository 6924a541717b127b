/*
 * Compares a call's arguments with its method's declaration before the handler runs. check() tests
 * the count first and then each value in order through fits(), stopping at the first mismatch. The
 * result is either nothing or a finished error text, built with the helpers for kind names and
 * numbers.
 */
#include "server/rpc/ArgumentCheck.h"

#include <cmath>

#include "platform/value/Utf.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::rpc {

using platform::value::Value;

namespace {

// Beyond this, doubles can no longer hold every integer: 2^53 + 1 has no double of its own.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

const char16_t* kindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::Any:
      return u"任意值";
    case ArgKind::Boolean:
      return u"布尔值";
    case ArgKind::Number:
      return u"数字";
    case ArgKind::Integer:
      return u"整数";
    case ArgKind::Text:
      return u"文本";
    case ArgKind::Date:
      return u"日期";
    case ArgKind::Record:
      return u"对象";
    case ArgKind::List:
      return u"列表";
    case ArgKind::Bytes:
      return u"字节数组";
  }
  return u"";
}

std::u16string number(size_t n) { return platform::value::fromUtf8(std::to_string(n)); }

}  // namespace

bool ArgumentCheck::fits(ArgKind kind, const Value& v) {
  switch (kind) {
    case ArgKind::Any:
      return true;
    case ArgKind::Boolean:
      return v.isBool();
    case ArgKind::Number:
      return v.isNumber();
    // A whole number may arrive as a double: 3.0 fits, while 3.5, NaN and the infinities do not.
    case ArgKind::Integer:
      if (v.isInt()) return true;
      return v.isDouble() && std::isfinite(v.asDouble()) &&
             std::trunc(v.asDouble()) == v.asDouble() &&
             std::fabs(v.asDouble()) <= kMaxExactInteger;
    case ArgKind::Text:
      return v.isString();
    case ArgKind::Date:
      return v.isDate();
    case ArgKind::Record:
      return v.isRecord();
    case ArgKind::List:
      // Plain arrays and list collections both fit, and an empty one does too, because the test is
      // for a null pointer and not for items.
      return ArrayCollection::itemsOf(v) != nullptr;
    case ArgKind::Bytes:
      return v.isBytes();
  }
  return false;
}

std::optional<std::u16string> ArgumentCheck::check(std::span<const ArgDeclaration> specs,
                                                   const platform::value::Array& args) {
  size_t required = 0;
  for (const ArgDeclaration& s : specs)
    if (!s.optional) ++required;
  // With two required of three declared, one argument gives "应为2至3个，收到1个". Passing this test also
  // keeps the index into specs below in range.
  if (args.size() < required || args.size() > specs.size()) {
    std::u16string expected = number(required);
    if (specs.size() != required) expected += u"至" + number(specs.size());
    return u"参数个数错误：应为" + expected + u"个，收到" + number(args.size()) + u"个";
  }
  // Arguments pair with declarations by position, so optional ones belong at the end. Those left
  // out are not visited.
  for (size_t i = 0; i < args.size(); ++i) {
    const ArgDeclaration& spec = specs[i];
    const Value& v = args.items[i];
    // Null is let through before the kind test; without nullable, it fits only where the kind
    // accepts it, as Any does.
    if (spec.nullable && v.isNullish()) continue;
    if (!fits(spec.kind, v))
      return u"参数错误：第" + number(i + 1) + u"个参数应为" + kindName(spec.kind);
  }
  return std::nullopt;
}

}  // namespace orvo::server::rpc
