#pragma once

#include <memory>
#include <string>

#include "platform/amf3/Externalizable.h"
#include "platform/value/Array.h"
#include "platform/value/Instance.h"
#include "platform/value/Value.h"

namespace orvo::server::rpc {

// The app's list type as the wire carries it: an externalizable object named
// "flex.messaging.io.ArrayCollection" whose body is the array of its items. Lists the app
// sends arrive as this class; a reply's lists go out as it so the app reads them as lists.
class ArrayCollection : public platform::value::Instance, public platform::amf3::Externalizable {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.server.rpc.ArrayCollection";
  static constexpr char16_t kWireName[] = u"flex.messaging.io.ArrayCollection";

  std::u16string classPath() const override { return kClassPath; }
  void readExternal(platform::amf3::Amf3Input& in) override;
  void writeExternal(platform::amf3::Amf3Output& out) const override;

  // A list value of `items`, for a reply.
  static platform::value::Value of(std::shared_ptr<platform::value::Array> items);
  // The items of a list value: an ArrayCollection's, a plain array itself, or the "source"
  // array of another list class; null for any other value.
  static std::shared_ptr<platform::value::Array> itemsOf(const platform::value::Value& v);

  std::shared_ptr<platform::value::Array> source = platform::value::Array::make();
};

}  // namespace orvo::server::rpc
