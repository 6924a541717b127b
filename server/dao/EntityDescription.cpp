/*
 * Looks up the parts of an entity's description by name and checks that the description is
 * consistent. The lookups return pointers into the description's own lists, so these hold only
 * while it stays in place and unchanged. validate() establishes what the other code takes for
 * granted, such as stored fields coming before joined ones, which lets RowView find a value by
 * counting.
 */
#include "server/dao/EntityDescription.h"

#include <stdexcept>

#include "platform/value/Array.h"
#include "platform/value/Utf.h"

namespace orvo::server::dao {

namespace {

// Accepts 1 to 64 ASCII letters, digits and underscores, not starting with a digit: "a1" passes,
// "1a" does not. Names become part of SQL text, where they cannot be bound as parameters.
bool plainIdentifier(std::u16string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

[[noreturn]] void refuse(const std::u16string& classPath, const std::string& what) {
  throw std::invalid_argument(platform::value::toUtf8(classPath) + ": " + what);
}

}  // namespace

const FieldDescription* EntityDescription::field(std::u16string_view name) const {
  for (const FieldDescription& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// A joined field gives null just as an unknown name does, so callers need one test for both.
const FieldDescription* EntityDescription::storedField(std::u16string_view name) const {
  const FieldDescription* f = field(name);
  return f && f->store ? f : nullptr;
}

// Keeps the order of the description, which is also the order of a row's stored values.
std::vector<const FieldDescription*> EntityDescription::storedFields() const {
  std::vector<const FieldDescription*> out;
  for (const FieldDescription& f : fields)
    if (f.store) out.push_back(&f);
  return out;
}

std::vector<const FieldDescription*> EntityDescription::joinedFields() const {
  std::vector<const FieldDescription*> out;
  for (const FieldDescription& f : fields)
    if (!f.store) out.push_back(&f);
  return out;
}

const IndexDescription* EntityDescription::index(std::u16string_view name) const {
  for (const IndexDescription& i : indexes)
    if (i.name == name) return &i;
  return nullptr;
}

bool EntityDescription::allowsCondition(std::u16string_view name) const {
  for (const std::u16string& f : conditionFields)
    if (f == name) return true;
  return false;
}

bool EntityDescription::serverKept(std::u16string_view name) const {
  // A kept field that the entity lacks has an empty name, so without this test an empty name would
  // match it.
  return !name.empty() &&
         (name == creatorField || name == createTimeField || name == updateTimeField);
}

// Throws at the first inconsistency found.
void EntityDescription::validate() const {
  if (classPath.empty()) refuse(classPath, "no class path");
  if (!plainIdentifier(platform::value::fromUtf8(table))) refuse(classPath, "table name");
  if (!plainIdentifier(platform::value::fromUtf8(institutionColumn)))
    refuse(classPath, "institution column");
  // Must precede the institution check further down, which uses the field without testing for
  // null.
  if (!field(institutionField)) refuse(classPath, "no institution field");
  bool joined = false;
  for (const FieldDescription& f : fields) {
    if (!plainIdentifier(f.name) || f.name == u"auid") refuse(classPath, "field name");
    // RowView::get stops at the first joined field, so a stored one after it would never be found.
    if (f.store && joined) refuse(classPath, "a stored field after the joined ones");
    if (!f.store) {
      joined = true;
      // Refuses when both or neither are set: a joined field needs exactly one of an SQL
      // expression and a derive function.
      if (f.sql.empty() == (f.derive == nullptr)) refuse(classPath, "joined field derivation");
    }
  }
  const FieldDescription* institution = field(institutionField);
  if (institution->store && platform::value::toUtf8(institution->name) != institutionColumn)
    refuse(classPath, "a stored institution field is its own column");
  for (const IndexDescription& i : indexes)
    for (const std::u16string& f : i.fields)
      if (!storedField(f)) refuse(classPath, "index over an unknown field");
  for (const std::u16string& f : conditionFields) {
    const FieldDescription* d = field(f);
    if (!d || (!d->store && d->sql.empty()))
      refuse(classPath, "condition on a field without a column");
  }
  for (const ReferenceDescription& r : references)
    if (!storedField(r.field)) refuse(classPath, "reference from an unknown field");
  // EntityCalls::prepare writes these fields without testing the lookup, so a name that is set
  // must be a stored field.
  for (const std::u16string* kept : {&creatorField, &createTimeField, &updateTimeField})
    if (!kept->empty() && !storedField(*kept)) refuse(classPath, "server-kept unknown field");
  for (const std::u16string& f : generic.updateFields)
    if (!storedField(f)) refuse(classPath, "generic update of an unknown field");
  // An empty list opens every field to the generic update, so an entity with write rules has to
  // name its fields.
  if (rules.any() && generic.updateFields.empty())
    refuse(classPath, "write rules without the fields a generic update may change");
}

bool GenericWrites::updates(std::u16string_view field) const {
  if (updateFields.empty()) return true;
  for (const std::u16string& f : updateFields)
    if (f == field) return true;
  return false;
}

// The third stored field is read at subscript 2; a joined or unknown name gives an undefined
// value.
platform::value::Value RowView::get(std::u16string_view name) const {
  size_t i = 0;
  for (const FieldDescription& f : entity_.fields) {
    if (!f.store) break;
    if (f.name == name) return values_.at(i);
    ++i;
  }
  return {};
}

}  // namespace orvo::server::dao
