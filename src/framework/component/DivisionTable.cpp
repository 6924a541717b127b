/*
 * Converts the nested JSON of provinces, cities and areas into the flat lists and records that the
 * wheels look up by name. parse works from the outside in and gives up at the first malformed
 * entry, so a caller gets a complete table or none. builtIn runs it once over the embedded text
 * and falls back to an empty table.
 */
#include "framework/component/DivisionTable.h"

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// The list under `key` of a record, or null.
std::shared_ptr<Array> listField(const Value& record, std::u16string_view key) {
  return record.isRecord() ? record.get(key).asArray() : nullptr;
}

// The text under "name" of a record; nullopt when it is missing or no text.
std::optional<std::u16string> nameField(const Value& record) {
  if (!record.isRecord()) return std::nullopt;
  const Value name = record.get(u"name");
  if (!name.isString()) return std::nullopt;
  return name.asString();
}

// Lets parse store the reason and return nullopt in one statement; `error` may be null.
std::optional<DivisionTable> fail(std::u16string* error, std::u16string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<DivisionTable> DivisionTable::parse(std::string_view utf8, std::u16string* error) {
  std::string why;
  const auto parsed = platform::value::parseJson(platform::value::fromUtf8(utf8), &why);
  if (!parsed) return fail(error, u"not JSON: " + platform::value::fromUtf8(why));
  const auto provinceList = listField(*parsed, u"provinces");
  if (!provinceList) return fail(error, u"no list of provinces");

  DivisionTable table;
  table.provinces = std::make_shared<ArrayList>();
  table.citys = Record::make();
  table.areas = Record::make();
  for (size_t p = 0; p < provinceList->size(); ++p) {
    const Value province = provinceList->at(p);
    const auto provinceName = nameField(province);
    const auto cityList = listField(province, u"cities");
    // The message gives the province's position, counted from 0, because the name may be the part
    // that is missing.
    if (!provinceName || !cityList)
      return fail(error, u"province " + Value(static_cast<double>(p)).toString() +
                             u" needs a name and a list of cities");
    auto cityNames = std::make_shared<ArrayList>();
    for (size_t c = 0; c < cityList->size(); ++c) {
      const Value city = cityList->at(c);
      const auto cityName = nameField(city);
      const auto areaList = listField(city, u"areas");
      if (!cityName || !areaList)
        return fail(error, u"a city of " + *provinceName + u" needs a name and a list of areas");
      auto areaNames = std::make_shared<ArrayList>();
      for (const Value& area : areaList->items) {
        if (!area.isString()) return fail(error, u"an area of " + *cityName + u" is no text");
        areaNames->addItem(area);
      }
      // Keeps every city's list at one entry or more.
      if (areaNames->length() == 0) areaNames->addItem(Value(u""));
      cityNames->addItem(Value(*cityName));
      // The key has no separator: province "AB" with city "CD" is stored under "ABCD", and a
      // reader must join the names the same way.
      table.areas->set(*provinceName + *cityName, Value(areaNames));
    }
    table.provinces->addItem(Value(*provinceName));
    // Stored only after every city of the province has been read without error.
    table.citys->set(*provinceName, Value(cityNames));
  }
  return table;
}

const DivisionTable& DivisionTable::builtIn() {
  // The static's initializer runs once, at the first call. Callers share the lists and records
  // behind its pointers, so a change made through one would show for all.
  static const DivisionTable table = [] {
    std::u16string error;
    if (auto parsed = parse(embeddedText(), &error)) return std::move(*parsed);
    platform::debug::Trace::write(u"division table: " + error);
    DivisionTable empty;
    // The members are made even for the empty table, so users of it meet empty containers rather
    // than null pointers.
    empty.provinces = std::make_shared<ArrayList>();
    empty.citys = Record::make();
    empty.areas = Record::make();
    return empty;
  }();
  return table;
}

}  // namespace orvo::framework::component
