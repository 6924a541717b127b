/*
 * Keeps two maps, one for each direction of lookup, behind a shared mutex: registering and
 * removing lock it exclusively, lookups share it and return copies.
 */
#include "platform/amf3/ClassAliases.h"

#include <mutex>

namespace orvo::platform::amf3 {

ClassAliases& ClassAliases::global() {
  static ClassAliases aliases;
  return aliases;
}

void ClassAliases::registerClassAlias(std::u16string wireName, std::u16string classPath) {
  std::unique_lock lock(mutex_);
  auto old = byWireName_.find(wireName);
  if (old != byWireName_.end()) {
    auto back = byClassPath_.find(old->second);
    // The class's way back goes only if it still names this wire name. After A to X, then B to X,
    // moving A to Y leaves X going out as B.
    if (back != byClassPath_.end() && back->second == wireName) byClassPath_.erase(back);
  }
  // Copies wireName, which the next line moves from. An earlier wire name of the class stays in
  // byWireName_ and still resolves.
  byClassPath_[classPath] = wireName;
  byWireName_[std::move(wireName)] = std::move(classPath);
}

void ClassAliases::removeClassAlias(std::u16string_view wireName) {
  std::unique_lock lock(mutex_);
  auto it = byWireName_.find(wireName);
  if (it == byWireName_.end()) return;
  auto back = byClassPath_.find(it->second);
  if (back != byClassPath_.end() && back->second == wireName) byClassPath_.erase(back);
  byWireName_.erase(it);
}

std::u16string ClassAliases::classPathFor(std::u16string_view wireName) const {
  std::shared_lock lock(mutex_);
  auto it = byWireName_.find(wireName);
  return it == byWireName_.end() ? std::u16string() : it->second;
}

std::u16string ClassAliases::wireNameFor(std::u16string_view classPath) const {
  std::shared_lock lock(mutex_);
  auto it = byClassPath_.find(classPath);
  return it == byClassPath_.end() ? std::u16string() : it->second;
}

}  // namespace orvo::platform::amf3
