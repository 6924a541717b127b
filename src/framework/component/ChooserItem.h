#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {

class ChoserMask;
class Label;

// One wheel of a picker: a vertically scrolling strip of rows behind a fixed centre band
// (ChoserMask). When a touch scroll comes to rest the strip snaps so that one row lies
// exactly in the band, and that row's item becomes selectedItem.
//
// Geometry (the column's pixels; scroll positions in content pixels): with h the column's
// height and y1, y2 the band's edges from the mask, a row is y2 - y1 high. The content is a
// spacer y1 high, one row per item, and a spacer h - y2 high; item k (1-based) lies in the
// band at the scroll position (k - 1) x row height, so n items scroll from 0 to
// (n - 1) x row height.
//
// A row is a Label as wide as the column carrying its item as data. Its text is the item for
// a text or a number, else the item's itemLabelField; longer than maxCharNum units it shows
// its first maxCharNum units and "…". The item itself is never cut.
//
// Change report: a snap that selects another item (loose comparison) calls valueChanged()
// without a target: the change handler runs, then the parent's valueChanged unless bubble
// is off. A refresh and setSelectedItem report nothing.
class ChooserItem : public VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.ChooserItem";
  // The text that ends a cut row text.
  static constexpr std::u16string_view kEllipsis = u"…";

  // Vertical touch scrolling on, no border, an opaque white background, paddings 0, a height
  // of 7 x Theme::componentHeight, the mask over the whole column, the scroll bar never
  // shown, and scrollComplete running myScrollComplete.
  ChooserItem();
  ~ChooserItem() override;

  std::u16string classPath() const override;
  // Adds the method "myScrollComplete" to the group's.
  static platform::value::ClassInfo classInfo();
  // The group's properties and the fields below by name; selectedItem is stored without
  // moving the strip.
  const PropertyAccessors& accessors() const override;

  // --- Fields read at the next refresh ---
  // The items: texts, numbers or records; null or empty gives no rows.
  std::shared_ptr<ArrayList> dataProivder;
  // The field of a record item shown as its text.
  std::optional<std::u16string> itemLabelField;
  // Declared for callers; the column never reads it.
  std::optional<std::u16string> itemValueField;
  // The text of the row selected at refresh (the last row with that text, before cutting);
  // nullopt or no match: the first row.
  std::optional<std::u16string> defaultLabel;
  // The longest row text shown whole, in UTF-16 units; 30 while unset.
  int32_t maxCharNum() const { return maxCharNum_.value_or(30); }
  void setMaxCharNum(int32_t n) { maxCharNum_ = n; }
  // "center" while unset; "left" and "right".
  std::u16string textHorizontalAlign() const;
  void setTextHorizontalAlign(std::optional<std::u16string> a) { textHorizontalAlign_ = a; }
  // Theme::fontColor and Theme::fontSize_big while unset.
  uint32_t fontColor() const;
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  int32_t fontSize() const;
  void setFontSize(int32_t size) { fontSize_ = size; }

  // --- Selection ---
  // The item in the band; null before a refresh with items. Writing it moves nothing.
  Value selectedItem = Value::null();
  // The topmost row whose item loosely equals `item` becomes the selection and is moved into
  // the band at once. Reports no change; nothing when no row matches.
  void setSelectedItem(const Value& item);
  // The text a row shows for `item`, before cutting.
  std::u16string labelOf(const Value& item) const;
  // The row height (the band's height) in pixels.
  double rowHeight() const;
  // Number of item rows.
  int itemCount() const;
  // The band overlay.
  const std::shared_ptr<ChoserMask>& mask() const { return mask_; }

  // --- Life cycle ---
  // Removes and destroys every row, clears selectedItem, refreshes the group, fits the mask;
  // with items, builds the spacers and rows, selects the default row and moves it into the
  // band. Reports no change.
  void refresh() override;
  // The group's layout, then the mask is sized to the column.
  void layout() override;
  // The snap, run when a scroll has come to rest (also after a tap without movement): the
  // nearest row (a half goes to the later one), clamped to the items, is moved exactly into
  // the band; another item than the selected one becomes selectedItem and is reported.
  void myScrollComplete();

 private:
  // Row text as shown: cut to maxCharNum units plus the ellipsis.
  std::u16string shownText(const std::u16string& text) const;
  std::shared_ptr<Label> makeRow(const Value& item, double rowH) const;
  // Moves the 1-based item row k into the band (clamped to the scroll range).
  void jumpTo(int k);
  // Sizes the mask to the column and makes sure its band is computed for that size.
  void fitMask();

  static PropertyAccessors buildProperties();

  std::shared_ptr<ChoserMask> mask_;
  std::optional<int32_t> maxCharNum_;
  std::optional<std::u16string> textHorizontalAlign_;
  std::optional<uint32_t> fontColor_;
  std::optional<int32_t> fontSize_;
};

}  // namespace orvo::framework::component
