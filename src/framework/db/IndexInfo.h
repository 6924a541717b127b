#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace orvo::framework::db::proprety {
class Property;
}

namespace orvo::framework::db {

// One index of an entity as its DAO holds it, made from the server's IndexMap {chineseName,
// name, unique, search, cascadeView, properties}: "properties" names the index's fields in
// order, separated by "/". The flags take the plain truth of their values (the text "false"
// is true). A field name the entity does not have leaves an empty entry at its place.
class IndexInfo {
 public:
  using PropertyPtr = std::shared_ptr<proprety::Property>;
  using PropertyMap = std::map<std::u16string, PropertyPtr, std::less<>>;

  IndexInfo(const platform::value::Value& index, const PropertyMap& psmap);

  const platform::value::Value& chineseName() const { return _chineseName; }
  const std::u16string& name() const { return _name; }
  bool unique() const { return _unique; }
  bool search() const { return _search; }
  bool cascadeView() const { return _cascadeView; }
  // The index's fields in order; null entries for names the entity does not have.
  const std::vector<PropertyPtr>& properties() const { return _properties; }
  // The number of entries, empty ones included.
  int32_t propertyNum() const { return static_cast<int32_t>(_properties.size()); }
  // Whether a field of the index has that name.
  bool hasProperty(std::u16string_view pName) const;

 private:
  platform::value::Value _chineseName;
  std::u16string _name;
  bool _unique = false;
  bool _search = false;
  bool _cascadeView = false;
  std::vector<PropertyPtr> _properties;
};

}  // namespace orvo::framework::db
