/*
 * Converts between Values and JSON text. Writing walks the value recursively and appends to one
 * string, carrying the set of containers currently open so that cycles end. Parsing lets nlohmann
 * build a tree first, then convert turns it into Values. Both directions share one depth limit but
 * treat it differently: the writer puts null in place of a value that is too deep, while the
 * parser rejects the whole text.
 */
#include "platform/value/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::platform::value {

namespace {

// The root is at depth 0, so values down to depth 512 are handled and those at 513 are cut or
// refused.
constexpr int kMaxDepth = 512;

void writeString(std::u16string& out, std::u16string_view s) {
  static const char16_t* hex = u"0123456789abcdef";
  out += u'"';
  for (char16_t c : s) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      default:
        if (c < 0x20) {
          out += u"\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += c;
        }
    }
  }
  out += u'"';
}

void write(std::u16string& out, const Value& v, std::unordered_set<const void*>& open, int depth) {
  if (depth > kMaxDepth) {
    out += u"null";
    return;
  }
  switch (v.kind()) {
    case Kind::Boolean:
      out += v.asBool() ? u"true" : u"false";
      return;
    case Kind::Int:
    case Kind::Double: {
      double d = v.asDouble();
      // JSON has no NaN or infinity, so these become null.
      out += std::isfinite(d) ? numberToString(d) : u"null";
      return;
    }
    case Kind::Date: {
      double d = v.asDate().time;
      out += std::isfinite(d) ? numberToString(d) : u"null";
      return;
    }
    case Kind::String:
      writeString(out, v.asString());
      return;
    case Kind::Record:
    case Kind::Array:
    case Kind::Instance:
      break;
    default:
      out += u"null";
      return;
  }
  // `open` holds only the containers on the path from the root to here. Meeting one again means a
  // cycle.
  if (!open.insert(v.identity()).second) {
    out += u"null";
    return;
  }
  if (auto a = v.asArray()) {
    out += u'[';
    for (size_t i = 0; i < a->items.size(); ++i) {
      if (i) out += u',';
      write(out, a->items[i], open, depth + 1);
    }
    out += u']';
  } else if (auto inst = v.asInstance()) {
    // An array under "source" stands for the whole instance, as with a list wrapper. Otherwise the
    // dynamic keys are written, and an instance without any gives {}. Either way the inner value
    // takes one more depth level.
    Value source = inst->getProperty(u"source");
    if (source.isArray()) {
      write(out, source, open, depth + 1);
    } else {
      auto dyn = inst->dynamicProperties();
      write(out, dyn ? Value(dyn) : Value(Record::make()), open, depth + 1);
    }
  } else {
    auto r = v.asRecord();
    out += u'{';
    bool first = true;
    for (const auto& [k, item] : r->entries()) {
      // Undefined and function entries are left out of objects, whereas in an array they are
      // written as null to keep later indices in place. Since entries can be skipped, `first`
      // tracks the comma instead of a position.
      if (item.isUndefined() || item.isFunction()) continue;
      if (!first) out += u',';
      first = false;
      writeString(out, k);
      out += u':';
      write(out, item, open, depth + 1);
    }
    out += u'}';
  }
  // Closing the container lets the same object appear again as a sibling and be written in full.
  open.erase(v.identity());
}

// A template because parseJson passes an ordered_json, a different type from nlohmann::json that
// shares its value_t enum.
template <class J>
bool convert(const J& j, Value& out, int depth) {
  if (depth > kMaxDepth) return false;
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      out = Value(nullptr);
      return true;
    case nlohmann::json::value_t::boolean:
      out = Value(j.template get<bool>());
      return true;
    case nlohmann::json::value_t::number_integer:
      out = Value(static_cast<int64_t>(j.template get<int64_t>()));
      return true;
    case nlohmann::json::value_t::number_unsigned: {
      auto u = j.template get<uint64_t>();
      // The parser reports non-negative integers as unsigned. 2147483647 still becomes an Int,
      // while 2147483648 becomes a Double.
      out = u <= 0x7fffffffu ? Value(static_cast<int32_t>(u)) : Value(static_cast<double>(u));
      return true;
    }
    case nlohmann::json::value_t::number_float:
      out = numberValue(j.template get<double>());
      return true;
    case nlohmann::json::value_t::string:
      out = Value(fromUtf8(j.template get_ref<const std::string&>()));
      return true;
    case nlohmann::json::value_t::array: {
      auto a = Array::make();
      a->items.reserve(j.size());
      for (const auto& item : j) {
        Value v;
        if (!convert(item, v, depth + 1)) return false;
        a->items.push_back(std::move(v));
      }
      out = Value(a);
      return true;
    }
    case nlohmann::json::value_t::object: {
      auto r = Record::make();
      for (auto it = j.begin(); it != j.end(); ++it) {
        Value v;
        if (!convert(it.value(), v, depth + 1)) return false;
        r->set(fromUtf8(it.key()), std::move(v));
      }
      out = Value(r);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::u16string toJson(const Value& v) {
  std::u16string out;
  std::unordered_set<const void*> open;
  write(out, v, open, 0);
  return out;
}

std::optional<Value> parseJson(std::u16string_view text, std::string* error) {
  // ordered_json keeps the keys in their textual order, as records do.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(toUtf8(text), nullptr, false);
  // The parse call has exceptions turned off, so malformed text arrives here as a discarded value.
  if (j.is_discarded()) {
    if (error) *error = "invalid JSON";
    return std::nullopt;
  }
  Value out;
  if (!convert(j, out, 0)) {
    if (error) *error = "JSON nested too deeply";
    return std::nullopt;
  }
  return out;
}

}  // namespace orvo::platform::value
