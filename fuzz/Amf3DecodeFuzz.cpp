// libFuzzer target for the AMF3 reader. Any input must either decode or end in DecodeError,
// without a crash, a hang, a leak or an oversized allocation (the sanitizers and libFuzzer's
// limits watch those). What decodes must also encode, and decoding that encoding must give
// the same graph: encoding it once more reproduces the bytes exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/amf3/Amf3.h"
#include "platform/amf3/Amf3Input.h"
#include "platform/amf3/Amf3Output.h"
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/DecodeError.h"
#include "platform/amf3/EncodeError.h"
#include "platform/amf3/Externalizable.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Instance.h"

using namespace orvo::platform;

namespace {

// An externalizable list like the app's, keeping its body as a dynamic property so that the
// reader's releaseObjects can take cyclic graphs through it apart.
class FuzzList : public value::Instance, public amf3::Externalizable {
 public:
  std::u16string classPath() const override { return u"orvo.fuzz.FuzzList"; }
  void readExternal(amf3::Amf3Input& in) override { setProperty(u"source", in.readValue()); }
  void writeExternal(amf3::Amf3Output& out) const override {
    out.writeValue(getProperty(u"source"));
  }
};

// A typed class with an alias; its members are dynamic properties.
class FuzzPoint : public value::Instance {
 public:
  std::u16string classPath() const override { return u"orvo.fuzz.FuzzPoint"; }
};

bool registerClasses() {
  value::ClassInfo list;
  list.path = u"orvo.fuzz.FuzzList";
  list.factory = [] { return std::make_shared<FuzzList>(); };
  value::ClassRegistry::global().add(std::move(list));
  value::ClassInfo point;
  point.path = u"orvo.fuzz.FuzzPoint";
  point.factory = [] { return std::make_shared<FuzzPoint>(); };
  value::ClassRegistry::global().add(std::move(point));
  amf3::ClassAliases::global().registerClassAlias(u"flex.messaging.io.ArrayCollection",
                                                  u"orvo.fuzz.FuzzList");
  amf3::ClassAliases::global().registerClassAlias(u"P", u"orvo.fuzz.FuzzPoint");
  return true;
}

[[noreturn]] void fault(const char* what, const char* detail) {
  std::fprintf(stderr, "Amf3DecodeFuzz: %s: %s\n", what, detail);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = registerClasses();
  (void)registered;

  amf3::Amf3Input in(std::span<const uint8_t>(data, size));
  value::Value decoded;
  try {
    decoded = in.readValue();
  } catch (const amf3::DecodeError&) {
    return 0;
  }

  std::vector<uint8_t> first;
  try {
    first = amf3::Amf3::encode(decoded);
  } catch (const amf3::EncodeError& e) {
    fault("a decoded value does not encode", e.what());
  }

  amf3::Amf3Input again(first);
  try {
    value::Value back = again.readValue();
    if (!again.atEnd()) fault("re-decoding", "bytes left after the value");
    if (amf3::Amf3::encode(back) != first) fault("re-encoding", "bytes differ");
  } catch (const amf3::DecodeError& e) {
    // A tighter encoding can leave a smaller text budget than the original input had.
    if (!std::strstr(e.what(), "budget")) fault("own encoding does not decode", e.what());
  }
  again.releaseObjects();
  in.releaseObjects();
  return 0;
}
