/*
 * Keeps a small ordered table searched from front to back by exact name; add keeps the names
 * unique, so find's first match is the only one.
 */
#include "framework/component/PropertyAccessors.h"

#include <algorithm>

namespace orvo::framework::component {

void PropertyAccessors::add(std::u16string name, Accessor accessor) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.name == name; });
  if (it != entries_.end()) {
    it->accessor = std::move(accessor);
    return;
  }
  entries_.push_back({std::move(name), std::move(accessor)});
}

// The pointer leads into entries_ itself, so a later add that grows the vector leaves it dangling.
const PropertyAccessors::Accessor* PropertyAccessors::find(std::u16string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e.accessor;
  return nullptr;
}

std::vector<std::u16string> PropertyAccessors::names() const {
  std::vector<std::u16string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

}  // namespace orvo::framework::component
