#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework::component {

class ChooserItem;

// A province, a province and city, or a province, city and district picked on one to three
// wheels side by side, over the built-in table of China's divisions (DivisionTable). The
// choice is the names joined by "/" (selectedAddress), or its display form
// (selectedAddress2, castForDisplay). No buttons: change runs, with no target, whenever the
// choice changes; a wheel moved by the user refills the wheels to its right (back on their
// first rows) and raises change exactly once, after all of them are set.
//
// Not a complex component: its value is null and setting one does nothing. Every wheel shows
// at most 5 characters of a name; the choice always keeps whole names.
class AddressChoser : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.AddressChoser";
  // Characters of a name a wheel shows before "…".
  static constexpr int kShownChars = 5;

  // Height 7 x Theme::componentHeight; the province wheel made and added as the first child.
  AddressChoser();
  ~AddressChoser() override;

  std::u16string classPath() const override;
  // Registers the static castForDisplay.
  static platform::value::ClassInfo classInfo();
  // The base's properties and the public fields below by name (results read only).
  const PropertyAccessors& accessors() const override;

  // --- Read at the next refresh ---
  // 1: province; 2: province and city; 3: all three. Clamped into 1..3 by refresh.
  int level = 3;
  // The address to select, in the form of selectedAddress; it may have fewer parts.
  std::optional<std::u16string> defaultAddress;

  // Level 1: the province; 2: province/city; 3: province/city/district, whose last part is
  // empty for a city without districts ("广东省/东莞市/").
  std::u16string selectedAddress() const;
  // castForDisplay(selectedAddress()).
  std::u16string selectedAddress2() const;
  // The display form of an address text: "" for null or ""; a leading municipality
  // ("北京", "天津", "上海", "重庆") dropped, an empty last part dropped, then the first part
  // dropped while more than two remain, the rest joined without separator.
  static std::u16string castForDisplay(const std::optional<std::u16string>& str);

  // The division table, shared by every picker and never changed.
  static const std::shared_ptr<ArrayList>& provinces();
  static const std::shared_ptr<platform::value::Record>& citys();
  static const std::shared_ptr<platform::value::Record>& areas();

  // Builds the wheels and selects the default address; raises change unless the default
  // names exactly the selected rows, one part per wheel. A second refresh rebuilds the city
  // and district wheels in place of the earlier ones.
  void refresh() override;

  const std::shared_ptr<ChooserItem>& provinceChoser() const { return provinceChoser_; }
  const std::shared_ptr<ChooserItem>& cityChoser() const { return cityChoser_; }
  const std::shared_ptr<ChooserItem>& areaChoser() const { return areaChoser_; }

 private:
  // The province wheel came to rest on another row.
  void provinceChoserChage();
  // The city wheel came to rest on another row, or the province step refilled it.
  void cityChoserChage();
  std::shared_ptr<ChooserItem> makeWheel(double x, double w);
  void fillCities();
  void fillAreas();
  void dropWheel(std::shared_ptr<ChooserItem>& wheel);

  std::shared_ptr<ChooserItem> provinceChoser_;
  std::shared_ptr<ChooserItem> cityChoser_;
  std::shared_ptr<ChooserItem> areaChoser_;
};

}  // namespace orvo::framework::component
