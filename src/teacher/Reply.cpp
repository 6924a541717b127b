/*
 * Reads loosely typed replies, giving null or "" where the expected kind is absent.
 */
#include "teacher/Reply.h"

#include "framework/ArrayList.h"

namespace orvo::teacher {

using framework::ArrayList;

std::shared_ptr<ArrayList> Reply::list(const Value& reply) {
  if (auto list = reply.as<ArrayList>()) return list;
  return reply.isArray() ? ArrayList::make(reply) : nullptr;
}

std::u16string Reply::text(const Value& record, std::u16string_view key) {
  // Null stands in for the field when there is no record to ask.
  const Value v = record.isNullish() ? Value::null() : record.get(key);
  return v.isNullish() ? u"" : v.toString();
}

}  // namespace orvo::teacher
