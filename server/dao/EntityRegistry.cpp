/*
 * Keeps entity descriptions by class path behind a reader-writer lock. Registration objects add
 * them during static initialisation, and lookups hand out shared pointers that stay usable after
 * the lock is released.
 */
#include "server/dao/EntityRegistry.h"

#include <mutex>

namespace orvo::server::dao {

EntityRegistry& EntityRegistry::global() {
  // Built on first use, so registrations in different source files may run in whatever order.
  static EntityRegistry registry;
  return registry;
}

void EntityRegistry::add(EntityDescription description) {
  description.validate();
  auto d = std::make_shared<const EntityDescription>(std::move(description));
  std::unique_lock lock(mutex_);
  auto& slot = byPath_[d->classPath];
  if (slot) replaced_.push_back(slot);
  // The right side is evaluated before the key is inserted, so the first path gets 0 + 1 = 1; a
  // replaced path keeps its id.
  if (!ids_.contains(d->classPath)) ids_[d->classPath] = static_cast<int32_t>(ids_.size()) + 1;
  slot = std::move(d);
}

std::shared_ptr<const EntityDescription> EntityRegistry::find(std::u16string_view classPath) const {
  std::shared_lock lock(mutex_);
  const auto it = byPath_.find(classPath);
  return it == byPath_.end() ? nullptr : it->second;
}

std::shared_ptr<const EntityDescription> EntityRegistry::findEnabled(
    std::u16string_view classPath) const {
  auto d = find(classPath);
  return d && d->enabled ? d : nullptr;
}

int32_t EntityRegistry::idOf(std::u16string_view classPath) const {
  std::shared_lock lock(mutex_);
  const auto it = ids_.find(classPath);
  return it == ids_.end() ? 0 : it->second;
}

EntityRegistration::EntityRegistration(EntityDescription (*make)()) {
  EntityRegistry::global().add(make());
}

}  // namespace orvo::server::dao
