#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/dao/EntityDescription.h"

namespace orvo::server::dao {

// The entity descriptions the server answers for, by class path. The server's entities add
// theirs at static-initialisation time through EntityRegistration; tests may add their own
// before they call. Descriptions are never removed while the server runs, so a found one
// stays valid.
class EntityRegistry {
 public:
  static EntityRegistry& global();

  // Validates and adds a description, replacing one of the same class path (the replaced one
  // stays alive for calls that hold it). Throws std::invalid_argument for an invalid one.
  void add(EntityDescription description);
  // The description, or null.
  std::shared_ptr<const EntityDescription> find(std::u16string_view classPath) const;
  // The enabled description, or null.
  std::shared_ptr<const EntityDescription> findEnabled(std::u16string_view classPath) const;
  // A stable id of the description (its place in the order of registration, from 1); 0 for
  // none.
  int32_t idOf(std::u16string_view classPath) const;

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::u16string, std::shared_ptr<const EntityDescription>, std::less<>> byPath_;
  std::map<std::u16string, int32_t, std::less<>> ids_;
  // Descriptions replaced by later ones, kept for the calls that still hold them.
  std::vector<std::shared_ptr<const EntityDescription>> replaced_;
};

// Registers a description in the global registry at static-initialisation time.
struct EntityRegistration {
  explicit EntityRegistration(EntityDescription (*make)());
};

}  // namespace orvo::server::dao
