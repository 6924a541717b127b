#pragma once

#include <memory>

#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework::tools {

// Small records kept on the device between runs. Each entry is one record named
// class path + "/" + name ("orvo.teacher.user.UserService/user"); every part of the app that
// uses the same name reaches the same entry.
//
// Entries are stored in the app's local record store, except the cached sign-in
// ("orvo.teacher.user.UserService/user"), which goes to the protected store and nowhere else.
// Values keep their kinds through their AMF3 form: texts, numbers, booleans, dates, arrays
// and records, and instances of classes with a wire alias (the list type, once the root has
// registered its alias at start-up). A write is atomic: when it fails, the entry keeps its previous
// record.
class Cache {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.tools.Cache";

  // Replaces the record of entry classPath + "/" + name by the top-level keys of `data`
  // (values stored whole); null or undefined `data` leaves the entry empty. True when the
  // entry reached storage; false when it did not (the entry then keeps its previous record),
  // when classPath or name is null or undefined, when `data` is neither a record nor null, or
  // when it holds a value that cannot be stored (a function, a class).
  // What is stored is what `data` holds now: changing `data` afterwards changes nothing.
  static bool addCache(const platform::value::Value& classPath, const platform::value::Value& name,
                       const platform::value::Value& data);
  // addCache with the class path of `c`, a class (or an instance, for its class).
  static bool addCache2(const platform::value::Value& c, const platform::value::Value& name,
                        const platform::value::Value& data);

  // A private copy of the entry's record: changing it changes nothing stored. An empty record,
  // never null, when the entry was never written, was written empty, or cannot be read back
  // (a damaged file; the debug trace then says so).
  static std::shared_ptr<platform::value::Record> getCache(const platform::value::Value& classPath,
                                                           const platform::value::Value& name);
  // getCache with the class path of `c`.
  static std::shared_ptr<platform::value::Record> getCache2(const platform::value::Value& c,
                                                            const platform::value::Value& name);
};

}  // namespace orvo::framework::tools
