/*
 * Provides the helpers of the AMF3 tests: hex conversion, a text form of value graphs, a way to
 * take cyclic graphs apart, and the classes that the decoder is to create. The text form walks a
 * graph recursively and remembers the containers it is currently inside, so a cycle ends in a
 * marker. Taking a graph apart works in two passes, first collecting the containers and then
 * emptying them. The classes become known by one registration, which pairs wire names with class
 * paths and class paths with factories; it has to run before typed instances can be decoded.
 */
#include "Amf3TestSupport.h"

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/Amf3Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/DecodeError.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace amf3test {

using namespace orvo::platform;

std::vector<uint8_t> hex(std::string_view digits) {
  std::vector<uint8_t> out;
  // Holds the high digit until its partner arrives, with -1 for none. For "0A" it becomes 0, then
  // 0 * 16 + 10 is stored as 10.
  int pending = -1;
  for (char c : digits) {
    if (c == ' ' || c == '\n') continue;
    // The ranges are tested from the top of ASCII downwards, lower case, upper case, then digits.
    // The character is expected to be a hex digit.
    int nibble = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    if (pending < 0) {
      pending = nibble;
    } else {
      out.push_back(static_cast<uint8_t>(pending * 16 + nibble));
      pending = -1;
    }
  }
  // A digit left over has no partner, so the input does not make whole bytes.
  if (pending >= 0) throw std::invalid_argument("odd number of hex digits");
  return out;
}

std::string toHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Writes seven bits per byte, highest first, with the top bit set while more bytes follow. For
// example 16384 becomes 81 80 00.
void appendU29(std::vector<uint8_t>& out, uint32_t v) {
  if (v < 0x80) {
    out.push_back(static_cast<uint8_t>(v));
  } else if (v < 0x4000) {
    out.insert(out.end(), {static_cast<uint8_t>(0x80 | (v >> 7)), static_cast<uint8_t>(v & 0x7F)});
  } else if (v < 0x200000) {
    out.insert(out.end(),
               {static_cast<uint8_t>(0x80 | (v >> 14)),
                static_cast<uint8_t>(0x80 | ((v >> 7) & 0x7F)), static_cast<uint8_t>(v & 0x7F)});
  } else {
    // The fourth byte has no continuation bit and carries eight bits, 7 + 7 + 7 + 8 = 29, which is
    // why the shifts are 22, 15 and 8 and not multiples of seven.
    out.insert(
        out.end(),
        {static_cast<uint8_t>(0x80 | (v >> 22)), static_cast<uint8_t>(0x80 | ((v >> 15) & 0x7F)),
         static_cast<uint8_t>(0x80 | ((v >> 8) & 0x7F)), static_cast<uint8_t>(v & 0xFF)});
  }
}

namespace {

std::string number(double d) {
  // -0.0 == 0 is true, so only the sign bit can keep the two zeros apart in the text.
  if (d == 0 && std::signbit(d)) return "-0";
  return Value(d).toUtf8();
}

// The set open holds just the containers on the path from the root to v. A container met again
// inside itself gives @cycle, so an array holding only itself reads [@cycle], while one that is
// merely shared is written out in full each time.
void describeInto(const Value& v, std::set<const void*>& open, std::string& out) {
  using value::Kind;
  if (v.isReference() && open.count(v.identity())) {
    out += "@cycle";
    return;
  }
  switch (v.kind()) {
    case Kind::Undefined:
      out += "undefined";
      return;
    case Kind::Null:
      out += "null";
      return;
    case Kind::Boolean:
      out += v.asBool() ? "true" : "false";
      return;
    case Kind::Int:
      out += std::to_string(v.asInt());
      return;
    case Kind::Double:
      out += number(v.asDouble()) + "d";
      return;
    case Kind::String:
      out += "\"" + v.toUtf8() + "\"";
      return;
    case Kind::Date:
      out += "Date(" + number(v.asDate().time) + ")";
      return;
    case Kind::Function:
      out += "function";
      return;
    case Kind::Class:
      out += "class";
      return;
    case Kind::Bytes: {
      out += "bytes(";
      static const char* digits = "0123456789abcdef";
      for (uint8_t b : v.asBytes()->bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
      }
      out += ")";
      return;
    }
    default:
      break;
  }
  open.insert(v.identity());
  auto members = [&](const value::Record& r, const char* sep) {
    bool first = true;
    for (const auto& [k, m] : r.entries()) {
      if (!first) out += ",";
      first = false;
      out += value::toUtf8(k) + sep;
      describeInto(m, open, out);
    }
  };
  if (auto a = v.asArray()) {
    out += "[";
    for (size_t i = 0; i < a->items.size(); ++i) {
      if (i) out += ",";
      describeInto(a->items[i], open, out);
    }
    if (a->named) {
      out += ";";
      members(*a->named, "=");
    }
    out += "]";
  } else if (auto r = v.asRecord()) {
    out += value::toUtf8(r->className()) + "{";
    members(*r, ":");
    // TestList is also an Instance, so it has to be tried before the general case below, which
    // would print its class path and leave out its items.
    out += "}";
  } else if (auto list = v.as<TestList>()) {
    out += "List";
    describeInto(Value(list->source), open, out);
  } else if (auto i = v.asInstance()) {
    out += value::toUtf8(i->classPath()) + "{";
    if (i->dynamicProperties()) members(*i->dynamicProperties(), ":");
    out += "}";
  }
  // Leaving the container takes it off the path, so that a sibling referring to it is not mistaken
  // for a cycle.
  open.erase(v.identity());
}

}  // namespace

std::string describe(const Value& v) {
  std::set<const void*> open;
  std::string out;
  describeInto(v, open, out);
  return out;
}

// Collects first and empties afterwards, because emptying during the walk would cut off children
// not yet reached. The work list replaces recursion, and seen makes the walk end on cycles.
void breakCycles(const Value& root) {
  std::vector<Value> pending{root};
  std::set<const void*> seen;
  std::vector<Value> containers;
  while (!pending.empty()) {
    Value v = pending.back();
    pending.pop_back();
    if (!v.isReference() || !seen.insert(v.identity()).second) continue;
    containers.push_back(v);
    auto visit = [&](const value::Record& r) {
      for (const auto& e : r.entries()) pending.push_back(e.second);
    };
    if (auto a = v.asArray()) {
      for (const auto& item : a->items) pending.push_back(item);
      if (a->named) visit(*a->named);
    } else if (auto r = v.asRecord()) {
      visit(*r);
    } else if (auto list = v.as<TestList>()) {
      pending.push_back(Value(list->source));
    } else if (auto i = v.asInstance()) {
      if (i->dynamicProperties()) visit(*i->dynamicProperties());
    }
  }
  // The collected values keep each container alive while the links between them are removed.
  for (const Value& v : containers) {
    if (auto a = v.asArray()) {
      a->items.clear();
      a->named.reset();
    } else if (auto r = v.asRecord()) {
      r->clear();
    } else if (auto list = v.as<TestList>()) {
      // The old array is in the collected list as well and is emptied there; the list gets a new
      // one so that source does not become null.
      list->source = value::Array::make();
    } else if (auto i = v.asInstance()) {
      if (i->dynamicProperties()) i->dynamicProperties()->clear();
    }
  }
}

// Replaces source only after the kind check, so a body of another kind leaves the list as it was.
void TestList::readExternal(amf3::Amf3Input& in) {
  Value body = in.readValue();
  if (!body.isArray()) throw amf3::DecodeError("list body is not an array", in.position());
  source = body.asArray();
}

void TestList::writeExternal(amf3::Amf3Output& out) const { out.writeValue(Value(source)); }

// A weak pointer, so remembering the instance does not keep it alive.
std::weak_ptr<Point>& Point::lastMade() {
  static std::weak_ptr<Point> last;
  return last;
}

void registerTestClasses() {
  // The initialiser of a function-local static runs once, which makes the calls from later tests
  // do nothing.
  static const bool done = [] {
    auto& registry = value::ClassRegistry::global();
    auto add = [&](std::u16string path, std::function<std::shared_ptr<value::Instance>()> make) {
      value::ClassInfo info;
      info.path = std::move(path);
      info.factory = std::move(make);
      registry.add(std::move(info));
    };
    add(TestList::kClassPath, [] { return std::make_shared<TestList>(); });
    add(Point::kClassPath, [] {
      auto p = std::make_shared<Point>();
      Point::lastMade() = p;
      return p;
    });
    add(u"orvo.test.amf3.Plain", [] { return std::make_shared<Plain>(); });
    add(u"orvo.test.amf3.Unaliased", [] { return std::make_shared<Unaliased>(); });
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and not fit the factory type.
    add(u"orvo.test.amf3.Broken",
        []() -> std::shared_ptr<value::Instance> { throw std::runtime_error("constructor"); });
    auto& aliases = amf3::ClassAliases::global();
    aliases.registerClassAlias(u"flex.messaging.io.ArrayCollection", TestList::kClassPath);
    aliases.registerClassAlias(u"test.Point", Point::kClassPath);
    aliases.registerClassAlias(u"test.Broken", u"orvo.test.amf3.Broken");
    aliases.registerClassAlias(u"test.Missing", u"orvo.test.amf3.Missing");
    return true;
  }();
  (void)done;
}

}  // namespace amf3test
