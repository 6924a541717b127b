#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {

// JSON text of a value: records as objects (in insertion order), arrays as arrays, dates as
// their millisecond number, instances through their "source" or dynamic keys, functions and
// undefined as null. Cycles are cut (a record met again inside itself is written as null).
std::u16string toJson(const Value& v);

// Parses JSON text; nullopt when the text is not valid JSON. Whole numbers that fit 32 bits
// become Ints, others Doubles.
std::optional<Value> parseJson(std::u16string_view text, std::string* error = nullptr);

}  // namespace orvo::platform::value
