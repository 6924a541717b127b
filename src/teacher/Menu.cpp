/*
 * Builds a tab strip from dataProvider and moves the choice as tabs are tapped. The choice is held
 * only in the tabs' sign style, so a refresh, which makes the tabs anew, falls back to the caption
 * that matches the title. With two or more captions createLabelItem() ties a tab's tap to
 * itemClick(), which marks the tabs and then tells the handler.
 */
#include "teacher/Menu.h"

#include "framework/component/PropertyAccessors.h"
#include "framework/component/TextInput.h"
#include "framework/system/Theme.h"
#include "platform/value/Function.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"

namespace orvo::teacher {

using framework::component::PropertyAccessors;
using framework::component::TextInput;
using framework::system::Theme;
using platform::value::Value;

Menu::Menu() : fontColor(Theme::fontColor), fontSize(Theme::fontSize) {
  setWidth(720 * Theme::ratio);
  setHeight(90 * Theme::ratio);
  setVerticalScrollEnabled(false);
}

Menu::~Menu() = default;

std::u16string Menu::classPath() const { return std::u16string(kClassPath); }

void Menu::refresh() {
  clearChildren();
  if (!dataProvider.empty()) {
    setBorder(true);
    setBorderColor(kFrameColor);
  }
  HGroup::refresh();
  // Three captions on a width of 720 get 240 each; an empty list is kept away from the division by
  // zero.
  const double ww = dataProvider.empty() ? 0 : width() / static_cast<double>(dataProvider.size());
  for (const auto& caption : dataProvider) createLabelItem(caption, ww);
}

std::shared_ptr<TextInput> Menu::createLabelItem(const std::u16string& label, double ww) {
  auto tab = std::make_shared<TextInput>();
  tab->setFontColor(fontColor);
  tab->setFontSize(fontSize);
  tab->setEditable(false);
  tab->setHorizontalAlign(u"center");
  tab->setBorder(false);
  tab->setBorderColor(Theme::systemColor);
  tab->setBorderSize(4 * Theme::ratio);
  tab->setWidth(ww);
  tab->setHeight(height());
  if (dataProvider.size() >= 2) {
    // The menu owns the tab and the tab its click function, so a strong pointer here would form a
    // cycle that keeps them all alive. shared_from_this() needs a menu already held by a
    // shared_ptr.
    const std::weak_ptr<Menu> weak = std::dynamic_pointer_cast<Menu>(shared_from_this());
    tab->setClick(Value(platform::value::makeFunction([weak](const Value& ui) {
      // Both pointers last through the call, so a handler that drops the menu or its tabs does not
      // destroy them while itemClick() still runs.
      auto self = weak.lock();
      auto tapped = ui.as<TextInput>();
      if (self && tapped) self->itemClick(tapped);
    })));
    if (label == title()) {
      tab->setSignStyle(true);
      tab->setFontColor(Theme::systemColor);
    }
  }
  tab->refresh();
  // The caption is no value of a form the strip may sit in.
  tab->setValueWithOutChange(Value(label));
  addChild(tab);
  return tab;
}

std::vector<std::shared_ptr<TextInput>> Menu::tabs() const {
  std::vector<std::shared_ptr<TextInput>> out;
  for (int i = 0; i < numChildren(); ++i)
    if (auto tab = std::dynamic_pointer_cast<TextInput>(getChildAt(i))) out.push_back(tab);
  return out;
}

bool Menu::isChosen(const TextInput& tab) { return tab.signStyle(); }

void Menu::show(TextInput& tab, bool chosen) const {
  tab.setSignStyle(chosen);
  tab.setFontColor(chosen ? Theme::systemColor : fontColor);
  tab.refresh();
}

void Menu::itemClick(const std::shared_ptr<TextInput>& tab) {
  const std::u16string caption = tab->getText();
  show(*tab, true);
  // Tabs are compared by caption, so the tapped one is passed over and keeps the choice.
  for (const auto& other : tabs())
    if (other->getText() != caption) show(*other, false);
  if (auto f = itemClickComplete.asFunction()) f->call({Value(caption)});
}

const PropertyAccessors& Menu::accessors() const {
  // The capture of this serves only to reach the base class's table; the result is built once and
  // shared by every menu.
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = HGroup::accessors();
    table.add(u"itemClickComplete", FieldAccessor::of(&Menu::itemClickComplete));
    table.add(u"dataProvider", FieldAccessor::of(&Menu::dataProvider));
    table.add(u"fontColor", FieldAccessor::of(&Menu::fontColor));
    table.add(u"fontSize", FieldAccessor::of(&Menu::fontSize));
    return table;
  }();
  return t;
}

platform::value::ClassInfo Menu::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(HGroup::kClassPath);
  c.factory = [] { return std::make_shared<Menu>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Menu::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
