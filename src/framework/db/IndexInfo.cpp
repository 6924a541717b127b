/*
 * Turns the server's description of an index into an object once, at construction, resolving its
 * field names against the entity's properties; lookups then work on the resolved list.
 */
#include "framework/db/IndexInfo.h"

#include "framework/db/proprety/Property.h"

namespace orvo::framework::db {

using platform::value::Value;

IndexInfo::IndexInfo(const Value& index, const PropertyMap& psmap)
    : _chineseName(index.get(u"chineseName")),
      _name(index.get(u"name").toString()),
      _unique(index.get(u"unique").toBoolean()),
      _search(index.get(u"search").toBoolean()),
      _cascadeView(index.get(u"cascadeView").toBoolean()) {
  const Value names = index.get(u"properties");
  // Without a field list the index simply has no entries, and propertyNum is 0.
  if (names.isNullish()) return;
  const std::u16string text = names.toString();
  size_t begin = 0;
  while (true) {
    const size_t slash = text.find(u'/', begin);
    const std::u16string_view part = std::u16string_view(text).substr(
        begin, slash == std::u16string::npos ? std::u16string::npos : slash - begin);
    const auto found = psmap.find(part);
    // An unknown name still takes its place, so positions match the server's order: "a/b" with
    // only b known gives [null, b].
    _properties.push_back(found == psmap.end() ? nullptr : found->second);
    if (slash == std::u16string::npos) break;
    begin = slash + 1;
  }
}

bool IndexInfo::hasProperty(std::u16string_view pName) const {
  // The null entries left by unknown names are skipped.
  for (const auto& p : _properties)
    if (p && p->name() == pName) return true;
  return false;
}

}  // namespace orvo::framework::db
