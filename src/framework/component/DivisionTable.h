#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

// The table of China's administrative divisions behind the address picker: provinces, their
// cities and the cities' districts, as the picker's wheels take them.
//
// The table's text is a data file of the source tree (resources/divisions/divisions.json)
// that the build carries into the framework library, so the app needs no file at run time.
// Its form: {"provinces": [{"name": P, "cities": [{"name": C, "areas": [D, ...]}, ...]}, ...]}
// with the provinces and each province's cities in the order the wheels show them.
class DivisionTable {
 public:
  // Province names in table order.
  std::shared_ptr<ArrayList> provinces;
  // Province name -> ArrayList of its city names.
  std::shared_ptr<platform::value::Record> citys;
  // Province name directly followed by city name -> ArrayList of the city's districts; a
  // city without districts has one empty text.
  std::shared_ptr<platform::value::Record> areas;

  // The table built from the data carried in the library: parsed at the first call, shared
  // by every caller afterwards and never changed. Should the carried text not read, the
  // debug trace says why and the table is empty (no province), so pickers show empty wheels.
  static const DivisionTable& builtIn();

  // Reads a table from its text (UTF-8). Every province needs a name and a list of cities,
  // every city a name and a list of districts (an empty list becomes the one empty text),
  // every name a text. nullopt, with the reason in `error`, for anything else.
  static std::optional<DivisionTable> parse(std::string_view utf8, std::u16string* error = nullptr);

 private:
  // The carried text; defined by the file the build generates from the data file.
  static std::string_view embeddedText();
};

}  // namespace orvo::framework::component
