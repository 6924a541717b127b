#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/amf3/Externalizable.h"
#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace amf3test {

using orvo::platform::value::Value;

// Bytes from hex digits; spaces are ignored.
std::vector<uint8_t> hex(std::string_view digits);
std::string toHex(const std::vector<uint8_t>& bytes);
// Appends v (at most 2^29 - 1) in the format's variable-length form.
void appendU29(std::vector<uint8_t>& out, uint32_t v);

// A compact text of a value graph for comparisons: 5 (Int), 5.5d (Double), "text",
// Date(ms), [items;name=value], Class{key:value}, bytes(0a0b), List[...] for TestList,
// class.path{...} for other instances; a container met again inside itself is @cycle.
std::string describe(const Value& v);

// Empties every container reachable from v, so that cyclic test graphs can be freed.
void breakCycles(const Value& v);

// Stands in for the app's list type: externalizable under the collection alias, its body
// one value, the array of its items.
class TestList : public orvo::platform::value::Instance,
                 public orvo::platform::amf3::Externalizable {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.test.amf3.TestList";
  std::u16string classPath() const override { return kClassPath; }
  void readExternal(orvo::platform::amf3::Amf3Input& in) override;
  void writeExternal(orvo::platform::amf3::Amf3Output& out) const override;

  std::shared_ptr<orvo::platform::value::Array> source = orvo::platform::value::Array::make();
};

// A typed class with a wire alias ("test.Point") whose members are dynamic properties.
class Point : public orvo::platform::value::Instance {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.test.amf3.Point";
  std::u16string classPath() const override { return kClassPath; }
  // The instance the factory made last, to see whether a decoded graph was freed.
  static std::weak_ptr<Point>& lastMade();
};

// A class without a wire alias.
class Plain : public orvo::platform::value::Instance {
 public:
  std::u16string classPath() const override { return u"orvo.test.amf3.Plain"; }
};

// An externalizable class without a wire alias.
class Unaliased : public orvo::platform::value::Instance,
                  public orvo::platform::amf3::Externalizable {
 public:
  std::u16string classPath() const override { return u"orvo.test.amf3.Unaliased"; }
  void readExternal(orvo::platform::amf3::Amf3Input&) override {}
  void writeExternal(orvo::platform::amf3::Amf3Output&) const override {}
};

// Registers the classes above and the aliases "flex.messaging.io.ArrayCollection" (TestList),
// "test.Point" (Point), "test.Broken" (a class whose factory throws) and "test.Missing" (a
// class path nothing registered). Safe to call more than once.
void registerTestClasses();

}  // namespace amf3test
