#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/PropertyAccessors.h"
#include "framework/component/Table.h"

namespace orvo::framework::component {

class Text;

// What the check-box group and the radio-button group share: a grid of item controls built
// from dataProvider (texts or records, ChoiceItem, read through itemLabelField and
// itemValueField), each control taking the group's text style (font, colour, alpha, size,
// multiline, wordWrap) whenever the group builds or refreshes it. Subclasses make the
// controls, say how a value selects them and name the caption of the items setItemNumber adds.
//
// The group is a leaf for value binding (complex off while unset) and keeps no children in
// its store data. The unset height and cell height are Theme::componentHeight, in plain pixels.
class ChoiceGroup : public Table {
 public:
  // setItemNumber makes no more items than this.
  static constexpr int32_t kMaxItems = 10000;

  ~ChoiceGroup() override;

  const PropertyAccessors& accessors() const override;

  // --- The items ---
  // The stored list; in a designer mode a new list of the controls' labels.
  std::shared_ptr<ArrayList> dataProvider() const;
  // Removes and destroys the controls, then makes one per item of the list; whether a null or
  // empty list is stored is the subclass's to say.
  virtual void setDataProvider(std::shared_ptr<ArrayList> list) = 0;
  // Resizes the provider to n items (at most kMaxItems) for a designer; nothing for n < 0.
  void setItemNumber(int32_t n);

  // --- Properties (each reads its default while unset) ---
  std::u16string itemLabelField() const { return itemLabelField_.value_or(u"label"); }
  void setItemLabelField(std::optional<std::u16string> f) { itemLabelField_ = std::move(f); }
  std::u16string itemValueField() const { return itemValueField_.value_or(u"value"); }
  void setItemValueField(std::optional<std::u16string> f) { itemValueField_ = std::move(f); }
  bool multiline() const { return multiline_.value_or(false); }
  void setMultiline(bool on) { multiline_ = on; }
  bool wordWrap() const { return wordWrap_.value_or(false); }
  void setWordWrap(bool on) { wordWrap_ = on; }
  std::u16string fontFamily() const;
  void setFontFamily(std::optional<std::u16string> f) { fontFamily_ = std::move(f); }
  uint32_t fontColor() const;
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  int32_t fontSize() const;
  void setFontSize(int32_t s) { fontSize_ = s; }

  // --- Defaults that differ from the grid's ---
  bool complex() const override;
  bool storeChildren() const override { return false; }
  double height() const override;
  bool background() const override;
  bool border() const override;
  std::u16string_view orientation() const override;
  double gridHeight() const override;
  // Store the size, then give it to every control and refresh the control.
  void setGridWidth(double w) override;
  void setGridHeight(double h) override;

  // The designer rows every choice group edits: the basic rows, the skin, the font rows, the
  // grid's layout rows and the provider's fields.
  std::shared_ptr<ArrayList> propertyList() const override;

 protected:
  ChoiceGroup();

  // The caption of the items setItemNumber adds, followed by the position.
  virtual std::u16string_view newItemCaption() const = 0;
  // The children that are the group's item controls, in order.
  virtual std::vector<std::shared_ptr<Text>> itemControls() const = 0;
  // A new list of the item controls' labels, in order.
  virtual std::shared_ptr<ArrayList> itemLabels() const = 0;

  // The list as stored, in every design mode.
  const std::shared_ptr<ArrayList>& storedProvider() const { return dataProvider_; }
  void storeProvider(std::shared_ptr<ArrayList> list) { dataProvider_ = std::move(list); }
  // Gives a control the group's font, colour, alpha, size, multiline and wordWrap.
  void applyTextStyle(Text& control) const;

  // Adds the methods every choice group answers by name to a subclass's class info.
  static void addMethods(platform::value::ClassInfo& info);

  // A property row over an optional field of Group: read through get and written through
  // set (both given the group), its stored field "_" + name null while unset, setDefault
  // unsetting it. Group's table is only ever answered by a Group, so the casts hold.
  template <class Group, class T, class Get, class Set>
  static PropertyAccessors::Accessor optionalField(std::optional<T> Group::*field, Get get,
                                                   Set set) {
    return {[get](const UIComponent& c) { return get(static_cast<const Group&>(c)); },
            [set](UIComponent& c, const Value& v) { set(static_cast<Group&>(c), v); },
            [field](const UIComponent& c) { return stored(static_cast<const Group&>(c).*field); },
            [field](UIComponent& c) { (static_cast<Group&>(c).*field).reset(); }};
  }
  // A stored field as its "_" + name reading: null while unset, numbers as numbers.
  static Value stored(const std::optional<std::u16string>& field);
  static Value stored(const std::optional<bool>& field);
  static Value stored(const std::optional<int32_t>& field);
  static Value stored(const std::optional<uint32_t>& field);
  static Value stored(const std::optional<double>& field);
  // A text given by name: null and undefined unset the field, anything else is its text.
  static std::optional<std::u16string> optionalText(const Value& v);

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);

  std::shared_ptr<ArrayList> dataProvider_;
  std::optional<std::u16string> itemLabelField_;
  std::optional<std::u16string> itemValueField_;
  std::optional<bool> multiline_;
  std::optional<bool> wordWrap_;
  std::optional<std::u16string> fontFamily_;
  std::optional<uint32_t> fontColor_;
  std::optional<double> fontAlpha_;
  std::optional<int32_t> fontSize_;
};

}  // namespace orvo::framework::component
