#pragma once

namespace orvo::platform::amf3 {

class Amf3Input;
class Amf3Output;

// An instance class that writes and reads its own wire body. The class must be registered
// in value::ClassRegistry with a factory and given a wire name in ClassAliases; the decoder
// makes the instance through the factory, enters it in the object reference table (so the
// body may refer back to it) and then calls readExternal. The body has no length of its
// own, so readExternal must read exactly what writeExternal wrote.
class Externalizable {
 public:
  virtual ~Externalizable();
  // Reads the body; errors throw DecodeError (the readers of Amf3Input do).
  virtual void readExternal(Amf3Input& in) = 0;
  virtual void writeExternal(Amf3Output& out) const = 0;
};

}  // namespace orvo::platform::amf3
