/*
 * Runs a picker of one to three linked wheels for province, city and area, and puts their choices
 * together as a text joined by slashes. refresh() sets up the province wheel, builds the other
 * wheels anew for the current level and preselects the parts of defaultAddress. Each list depends
 * on the choice to its left, so the wheels are filled and refreshed from left to right, both there
 * and in the change steps. A null city or area wheel means that level is not shown, and the code
 * tests for that instead of reading level again.
 */
#include "framework/component/AddressChoser.h"

#include <algorithm>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/DivisionTable.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {

constexpr std::u16string_view kMunicipalities[] = {u"北京", u"天津", u"上海", u"重庆"};

// Keeps empty parts and yields at least one: "a/" gives "a" and "", and an empty text gives one
// empty part. Callers may therefore read front() without a check.
std::vector<std::u16string> splitAtSlash(std::u16string_view text) {
  std::vector<std::u16string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(u'/', from)) != std::u16string_view::npos; from = at + 1)
    parts.emplace_back(text.substr(from, at - from));
  parts.emplace_back(text.substr(from));
  return parts;
}

// A wheel whose selected item is not a text counts as empty, so an address keeps its slash for
// that level.
std::u16string textOf(const Value& v) { return v.isString() ? v.asString() : u""; }

// The list a table record holds under key; an empty list for a key it does not hold.
std::shared_ptr<ArrayList> listAt(const platform::value::Record& table, std::u16string_view key) {
  if (auto list = table.get(key).as<ArrayList>()) return list;
  return std::make_shared<ArrayList>();
}

}  // namespace

// Only the province wheel exists from the start; the others wait for refresh(), when the level is
// settled.
AddressChoser::AddressChoser() : provinceChoser_(std::make_shared<ChooserItem>()) {
  setHeight(7 * system::Theme::componentHeight);
  addChild(provinceChoser_);
}

AddressChoser::~AddressChoser() {
  // The steps hold this picker without owning it: a wheel that outlives it must not reach
  // it any more.
  for (const auto* wheel : {&provinceChoser_, &cityChoser_})
    if (*wheel) (*wheel)->setChange(Value::null());
}

std::u16string AddressChoser::classPath() const { return std::u16string(kClassPath); }

const std::shared_ptr<ArrayList>& AddressChoser::provinces() {
  return DivisionTable::builtIn().provinces;
}
const std::shared_ptr<platform::value::Record>& AddressChoser::citys() {
  return DivisionTable::builtIn().citys;
}
const std::shared_ptr<platform::value::Record>& AddressChoser::areas() {
  return DivisionTable::builtIn().areas;
}

std::u16string AddressChoser::selectedAddress() const {
  std::u16string text = textOf(provinceChoser_->selectedItem);
  if (cityChoser_) text += u"/" + textOf(cityChoser_->selectedItem);
  if (areaChoser_) text += u"/" + textOf(areaChoser_->selectedItem);
  return text;
}

std::u16string AddressChoser::selectedAddress2() const { return castForDisplay(selectedAddress()); }

// "北京/北京/朝阳区" loses its first part and shows "北京朝阳区". "广东/深圳/南山区" has three parts, so the province
// goes and "深圳南山区" is left; "广东/深圳" keeps both.
std::u16string AddressChoser::castForDisplay(const std::optional<std::u16string>& str) {
  if (!str || str->empty()) return u"";
  std::vector<std::u16string> parts = splitAtSlash(*str);
  if (std::find(std::begin(kMunicipalities), std::end(kMunicipalities), parts.front()) !=
      std::end(kMunicipalities))
    parts.erase(parts.begin());
  // Runs before the count below, so "广东/深圳/" is treated as two parts and keeps its province. The
  // list may be empty here, as "北京" alone has just lost its one part.
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  if (parts.size() > 2) parts.erase(parts.begin());
  std::u16string joined;
  for (const auto& part : parts) joined += part;
  return joined;
}

std::shared_ptr<ChooserItem> AddressChoser::makeWheel(double x, double w) {
  auto wheel = std::make_shared<ChooserItem>();
  wheel->setMaxCharNum(kShownChars);
  wheel->moveTo(x, 0);
  wheel->setWidth(w);
  addChild(wheel);
  return wheel;
}

// Takes the member by reference so that reset() leaves it null, the mark of a level not shown. The
// change step is cleared first, so taking the wheel down cannot call back into the picker.
void AddressChoser::dropWheel(std::shared_ptr<ChooserItem>& wheel) {
  if (!wheel) return;
  wheel->setChange(Value::null());
  removeChild(wheel.get());
  wheel->destory();
  wheel.reset();
}

void AddressChoser::fillCities() {
  cityChoser_->dataProivder = listAt(*citys(), textOf(provinceChoser_->selectedItem));
}

// The key is the province and city texts joined without a separator, such as "广东深圳". Both wheels
// must hold their new choice before this runs.
void AddressChoser::fillAreas() {
  areaChoser_->dataProivder =
      listAt(*areas(), textOf(provinceChoser_->selectedItem) + textOf(cityChoser_->selectedItem));
}

void AddressChoser::refresh() {
  UIComponent::refresh();
  // Written back to the field, so 0 becomes 1 and 7 becomes 3. This also keeps the division below
  // from dividing by zero: a width of 300 at level 3 gives wheels of 100 at 0, 100 and 200.
  level = std::clamp(level, 1, 3);
  std::vector<std::u16string> parts;
  if (defaultAddress && !defaultAddress->empty()) parts = splitAtSlash(*defaultAddress);
  // A part the default address lacks gives no label: "广东/深圳" sets the first two wheels and leaves
  // the third without a default.
  auto part = [&parts](size_t i) -> std::optional<std::u16string> {
    return i < parts.size() ? std::optional(parts[i]) : std::nullopt;
  };
  const double w = width() / level;
  // The steps hold the picker by plain pointer: the wheels are its own children, and the
  // destructor cuts the link before they could outlive it.
  AddressChoser* self = this;

  provinceChoser_->bubble = false;
  provinceChoser_->moveTo(0, 0);
  provinceChoser_->setWidth(w);
  provinceChoser_->dataProivder = provinces();
  provinceChoser_->defaultLabel = part(0);
  provinceChoser_->setMaxCharNum(kShownChars);
  provinceChoser_->setChange(
      Value(platform::value::makeFunction([self] { self->provinceChoserChage(); })));
  provinceChoser_->refresh();
  provinceChoser_->defaultLabel.reset();

  // Dropped even when the level is unchanged, so a repeated refresh cannot leave old wheels among
  // the children. On the first run both are null and nothing happens.
  dropWheel(cityChoser_);
  dropWheel(areaChoser_);
  if (level >= 2) {
    cityChoser_ = makeWheel(w, w);
    cityChoser_->bubble = false;
    cityChoser_->setChange(
        Value(platform::value::makeFunction([self] { self->cityChoserChage(); })));
    // Reads the province wheel's selected item, so it has to follow that wheel's refresh above.
    fillCities();
    cityChoser_->defaultLabel = part(1);
    cityChoser_->refresh();
    // The label is meant for this one refresh. Left in place, it would still be set when a
    // province change refreshes the wheel with other cities.
    cityChoser_->defaultLabel.reset();
  }
  if (level == 3) {
    areaChoser_ = makeWheel(2 * w, w);
    fillAreas();
    areaChoser_->defaultLabel = part(2);
    areaChoser_->refresh();
    areaChoser_->defaultLabel.reset();
  }
  // Reports a change when the wheels settled on something other than the given address. A default
  // of "广东" at level 3 differs from the full text, which has two slashes, so it is reported; no
  // default at all is reported too.
  if (!defaultAddress || selectedAddress() != *defaultAddress) valueChanged();
}

// Passes a new province down the chain: cities first, then cityChoserChage for the areas, which
// ends with the report. Reporting earlier would expose an address mixing the new province with old
// choices.
void AddressChoser::provinceChoserChage() {
  if (!cityChoser_) {
    valueChanged();
    return;
  }
  fillCities();
  cityChoser_->refresh();
  cityChoserChage();
}

void AddressChoser::cityChoserChage() {
  if (!areaChoser_) {
    valueChanged();
    return;
  }
  fillAreas();
  areaChoser_->refresh();
  valueChanged();
}

const PropertyAccessors& AddressChoser::accessors() const {
  using P = WheelProperties;
  // Built once, from a copy of the common component table, and shared by all pickers. The
  // unchecked casts hold because the table is handed out by an AddressChoser.
  static const PropertyAccessors t = [] {
    PropertyAccessors t = ComponentProperties::table();
    auto self = [](UIComponent& c) -> AddressChoser& { return static_cast<AddressChoser&>(c); };
    auto cself = [](const UIComponent& c) -> const AddressChoser& {
      return static_cast<const AddressChoser&>(c);
    };
    t.add(u"level",
          P::field([cself](const UIComponent& c) { return Value(cself(c).level); },
                   [self](UIComponent& c, const Value& v) { self(c).level = v.toInt32(); },
                   Value(3)));
    t.add(
        u"defaultAddress",
        P::field(
            [cself](const UIComponent& c) { return P::optionalValue(cself(c).defaultAddress); },
            [self](UIComponent& c, const Value& v) { self(c).defaultAddress = P::optionalText(v); },
            Value::null()));
    t.add(u"selectedAddress",
          P::readOnly([cself](const UIComponent& c) { return Value(cself(c).selectedAddress()); }));
    t.add(u"selectedAddress2", P::readOnly([cself](const UIComponent& c) {
            return Value(cself(c).selectedAddress2());
          }));
    return t;
  }();
  return t;
}

platform::value::ClassInfo AddressChoser::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<AddressChoser>(); };
  c.statics[u"castForDisplay"] = Value(platform::value::makeFunction([](const Value& str) {
    // Anything but a text becomes nullopt, for which castForDisplay answers an empty text, so
    // dynamic callers may pass null.
    return Value(castForDisplay(str.isString() ? std::optional(str.asString()) : std::nullopt));
  }));
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return AddressChoser::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
