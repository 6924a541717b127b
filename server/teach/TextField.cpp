/*
 * Reads one text from a record, with an error answer that names the key when the value is no text
 * or too long.
 */
#include "server/teach/TextField.h"

namespace orvo::server::teach {

using platform::value::Value;
using rpc::CallAnswer;

std::variant<std::u16string, CallAnswer> TextField::read(const Value& record,
                                                         std::u16string_view key, size_t maxLength,
                                                         bool optional) {
  const Value v = record.isRecord() ? record.get(key) : Value();
  if (v.isNullish() && optional) return std::u16string();
  if (!v.isString()) return CallAnswer::fail(u"参数错误：" + std::u16string(key) + u"应为文本");
  // Exactly maxLength units still pass; a character outside the BMP counts as two.
  if (v.asString().size() > maxLength)
    return CallAnswer::fail(u"参数错误：" + std::u16string(key) + u"过长");
  return v.asString();
}

}  // namespace orvo::server::teach
