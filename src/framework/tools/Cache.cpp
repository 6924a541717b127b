#include "framework/tools/Cache.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/amf3/Amf3.h"
#include "platform/amf3/EncodeError.h"
#include "platform/debug/Trace.h"
#include "platform/storage/RecordStore.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Instance.h"
#include "platform/value/Utf.h"

namespace orvo::framework::tools {

using platform::amf3::Amf3;
using platform::storage::RecordStore;
using platform::value::Record;
using platform::value::Value;

namespace {

// Entries that hold secrets and so live in the protected store only.
constexpr std::array<std::u16string_view, 1> kProtectedEntries = {
    u"orvo.teacher.user.UserService/user",
};

bool isProtected(std::u16string_view entry) {
  for (auto name : kProtectedEntries) {
    if (entry == name) return true;
  }
  return false;
}

const RecordStore& storeFor(std::u16string_view entry) {
  return isProtected(entry) ? RecordStore::protectedStore() : RecordStore::local();
}

// The entry name, or nullopt when either part is missing.
std::optional<std::u16string> entryName(const Value& classPath, const Value& name) {
  if (classPath.isNullish() || name.isNullish()) {
    platform::debug::Trace::write(u"Cache: an entry needs a class path and a name");
    return std::nullopt;
  }
  return classPath.toString() + u"/" + name.toString();
}

// The class path of a class, or of an instance's class; null for any other value.
Value classPathOf(const Value& c) {
  if (auto info = c.asClass()) return Value(info->path);
  if (auto instance = c.asInstance()) return Value(instance->classPath());
  return Value::null();
}

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = Cache::kClassPath;
  c.statics[u"addCache"] =
      platform::value::makeFunction([](Value classPath, Value name, Value data) {
        return Cache::addCache(classPath, name, data);
      });
  c.statics[u"addCache2"] = platform::value::makeFunction(
      [](Value cls, Value name, Value data) { return Cache::addCache2(cls, name, data); });
  c.statics[u"getCache"] = platform::value::makeFunction(
      [](Value classPath, Value name) { return Value(Cache::getCache(classPath, name)); });
  c.statics[u"getCache2"] = platform::value::makeFunction(
      [](Value cls, Value name) { return Value(Cache::getCache2(cls, name)); });
  return c;
}};

}  // namespace

bool Cache::addCache(const Value& classPath, const Value& name, const Value& data) {
  auto entry = entryName(classPath, name);
  if (!entry) return false;
  auto source = data.asRecord();
  if (!source && !data.isNullish()) {
    platform::debug::Trace::write(u"Cache: \"" + *entry +
                                  u"\" takes a record or null; nothing was stored");
    return false;
  }
  // The entry becomes exactly the keys of `data`: nothing of its previous record survives.
  auto record = Record::make();
  if (source) {
    for (const auto& [key, value] : source->entries()) record->set(key, value);
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = Amf3::encode(Value(record));
  } catch (const platform::amf3::EncodeError& e) {
    // A value AMF3 cannot carry (a function, a class): nothing is stored.
    platform::debug::Trace::write(u"Cache: \"" + *entry + u"\" cannot be stored (" +
                                  platform::value::fromUtf8(e.what()) +
                                  u"); the previous record is kept");
    return false;
  }
  return storeFor(*entry).write(*entry, bytes);
}

bool Cache::addCache2(const Value& c, const Value& name, const Value& data) {
  return addCache(classPathOf(c), name, data);
}

std::shared_ptr<Record> Cache::getCache(const Value& classPath, const Value& name) {
  auto entry = entryName(classPath, name);
  if (!entry) return Record::make();
  auto bytes = storeFor(*entry).read(*entry);
  if (!bytes) return Record::make();
  Amf3::Decoded decoded = Amf3::decode(*bytes);
  // Each read decodes a new object graph, so the answer is the caller's own deep copy.
  if (decoded.ok && decoded.value.isRecord()) return decoded.value.asRecord();
  // The decoder's account may quote stored content: kept out of the trace for secrets.
  std::u16string why = decoded.ok ? u"it does not hold a record"
                       : isProtected(*entry)
                           ? u"it cannot be decoded"
                           : u"it cannot be decoded: " + platform::value::fromUtf8(decoded.error);
  platform::debug::Trace::write(u"Cache: \"" + *entry + u"\" reads as empty; " + why);
  return Record::make();
}

std::shared_ptr<Record> Cache::getCache2(const Value& c, const Value& name) {
  return getCache(classPathOf(c), name);
}

}  // namespace orvo::framework::tools
