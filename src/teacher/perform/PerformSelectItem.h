#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::teacher::perform {

// One rating scale of the rating panel: a tile per option of `dataProvider`, in list order,
// placed left to right from the top-left corner 20 design pixels apart and wrapped to a new
// row, 20 design pixels lower, when a tile would reach past the width. A tile is a label with
// the option's `itemLabelField`, or, for an option with an `icon` field, a caption tile with
// that picture before the text; its `data` is the option. A label tile whose text is wider
// than `itemWidth` grows to the text. The height follows the last tile's bottom.
//
// A tap chooses the tapped tile's option (drawn in the system colour with white text, the
// others white with `fontColor` text); tapping it again keeps it chosen, so only setValue
// can empty a scale. The value is the chosen option's `itemValueField`, null while none is.
// Sizes of the defaults are design pixels.
class PerformSelectItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.PerformSelectItem";
  static constexpr double kGap = 20;

  PerformSelectItem();
  ~PerformSelectItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  std::shared_ptr<framework::ArrayList> dataProvider;
  std::u16string itemLabelField = u"label";
  std::u16string itemValueField = u"value";
  // Properties given to every tile after its own settings (a record; null for none).
  Value itemArgs = Value::null();
  uint32_t fontColor = 0x999999;
  int32_t fontSize;  // Theme::fontSize when the item is made
  std::u16string horizontalAlign = u"center";
  bool itemBorder = true;
  uint32_t itemBorderColor = 0xCACACA;
  double itemBorderSize;  // 1 design pixel
  double itemWidth;       // 150 design pixels
  double itemHeight;      // 50 design pixels

  // Builds one tile per option (nothing, and no change of size, without options), lays
  // them out and takes the last tile's bottom as height.
  void refresh() override;
  // Places the tiles (see the class comment) and fits the height.
  void layout();
  // Lays the tiles out again when the size changed; answers whether it did.
  bool sizeChange(double w, double h) override;
  void destory() override;

  // Makes the tile's option the chosen one.
  void itemClick(const std::shared_ptr<UIComponent>& tile);
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Chooses the option `v` (the very object; null chooses nothing) and redraws every tile.
  void setValue(const Value& v, bool oneLevel = true) override;

  const std::vector<std::shared_ptr<UIComponent>>& tiles() const { return tiles_; }
  const Value& selectedValue() const { return selectedValue_; }

 private:
  std::shared_ptr<UIComponent> makeTile(const Value& option);
  void drawTiles();

  std::vector<std::shared_ptr<UIComponent>> tiles_;
  Value selectedValue_ = Value::null();
};

}  // namespace orvo::teacher::perform
