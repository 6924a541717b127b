#pragma once

#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
}

namespace orvo::teacher {

// The base of the rows of the management lists: a thin line along the row's bottom and, in
// the edit mode a list switches on, an empty ring at the row's left that a tap fills with a
// check mark, so that the list can select several rows and act on them together.
//
// The row's value is whether its check mark shows. In edit mode a tap toggles the mark and
// reports the change (the row's change handler runs and the change bubbles to its parents);
// out of edit mode the base does nothing on a tap. The tap is taken from the platform's click
// of the row, in the row's own slot of the events table, so it runs before any click handler
// a user of the row puts into that table (the row's tap handler `click` runs on the touch's
// end, before either).
//
// Contract with subclasses and list screens:
//   - a subclass builds its content in refresh(), calls BaseItem::refresh() and then centres
//     the mark on its final height (centreCheck());
//   - in edit mode its content starts at left + boxSize + 20 design pixels, otherwise at left;
//     it places it in _drawSkin before calling the base's, or in layout() called from there;
//   - a list enters or leaves edit mode by setting `editable` and calling drawSkin(); leaving
//     it hides every mark. Its select-all calls setValue(flag) on every row in edit mode; the
//     selection is the rows whose `editable` and getValue() are both true. A row's own tap
//     handler does nothing while `editable` is on.
//
// Sizes are pixels; the defaults are design pixels times Theme::ratio when the row is made.
class BaseItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.BaseItem";
  static constexpr uint32_t kLineColor = 0xE9E8E8;

  BaseItem();
  ~BaseItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Edit mode: the ring shows and a tap toggles the mark. Takes effect at the next drawSkin().
  bool editable = false;
  // True: the bottom line runs from `left` to width - `right`; false: across the full width.
  bool needRemovePadding = false;
  // Diameter of the ring; the mark is 3 design pixels larger.
  double boxSize;
  // Margins: x of ring and mark, the right inset of the bottom line, and the top and bottom
  // margins of the subclasses' content.
  double left;
  double right;
  double top;
  double bottom;

  // The mark: boxSize + 3 design pixels square at x = left, hidden; then the base refresh
  // draws the row; then the mark is centred on the height. A refresh therefore clears it.
  void refresh() override;
  // Shows the mark when obj counts as true (true, a non-zero number, a non-empty text, an
  // object), hides it otherwise. Reports no change.
  void setValue(const Value& obj, bool oneLevel = true) override;
  // Whether the mark shows.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Puts the mark's y at height / 2 - boxSize / 2.
  void centreCheck();

  const std::shared_ptr<framework::component::Image>& checkIcon() const { return checkIcon_; }

 protected:
  // The tap: in edit mode toggles the mark and reports the change with the row as origin.
  virtual void beginClick(const Value& ui, const Value& event);
  // The base skin; in edit mode the ring (3 design pixels wide, kLineColor, centred at (left +
  // boxSize / 2, height / 2), radius boxSize / 2), out of it the mark hidden; the mark
  // redrawn; then the bottom line (kLineColor, filling the last design pixel of the height).
  void _drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) override;
  // Places the subclass's content; empty in the base.
  virtual void layout() {}

  std::shared_ptr<framework::component::Image> checkIcon_;
};

}  // namespace orvo::teacher
