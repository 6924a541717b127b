#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::platform::display {
class Shape;
}
namespace orvo::framework::component {
class Image;
}
namespace orvo::framework::icon {
class Icon;
}

namespace orvo::teacher {

// A pupil chooser cell: a round check box at the left and, beside it, the pupil's portrait
// with the name below it. Its value is whether it is on (the check mark shows; off, the empty
// ring shows). A new cell is on, the mark drawn over the ring. A tap flips it and reports the
// change (the change handler runs and the change bubbles to the parents); setValue never
// reports one. The tap is taken from the platform's click of the cell, in the cell's own slot
// of the events table.
//
// Its data is the pupil record (caption under itemLabelField, portrait cloud key under
// itemIconField) or a plain text or number used as the caption without a portrait.
//
// Sizes are pixels; the defaults are design pixels times Theme::ratio when the cell is made.
class ImageRaidoButton : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.ImageRaidoButton";
  static constexpr uint32_t kCaptionColor = 0x999999;

  ImageRaidoButton();
  ~ImageRaidoButton() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Where the caption sits against the portrait (Icon::direction); refresh() makes it "none"
  // when the data is no record.
  std::u16string iconDirection = u"bottom";
  std::u16string itemLabelField = u"label";
  // The key of the record's id, kept for the caller; the cell does not read it.
  std::u16string itemValueField = u"value";
  std::u16string itemIconField = u"icon";
  // The side of the ring and of the mark.
  double boxSize;

  // The portrait-and-name tile.
  const std::shared_ptr<framework::icon::Icon>& iconUI() const { return iconUI_; }

  // "" for no data; the data itself when it is a text or a number; else the record's field
  // itemLabelField as text.
  std::u16string label() const;
  // Null for data that is no record; else the record's portrait: the default portrait when
  // the field is missing, empty or the default portrait's own path, otherwise the 200 by 200
  // thumbnail address of its cloud key.
  Value icon() const;
  // A pupil's portrait picture from its cloud key: the default portrait for a missing or
  // empty key or the default portrait's own path, else the key's 200 by 200 thumbnail.
  static Value portrait(const Value& key);

  // The tile gets the portrait, a transparent background, the caption in kCaptionColor,
  // centred, no border, the direction and the caption, and is refreshed; the own background
  // is drawn; then layout().
  void refresh() override;
  // layout() when the size changed; answers whether it did.
  bool sizeChange(double w, double h) override;
  // The tile width - boxSize - 2 wide at the full height at x = boxSize + 2; then the ring
  // and the mark.
  void layout();
  // Whether the cell is on.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // On for true, "true" and "是", off for anything else; nothing when that is the state.
  void setValue(const Value& v, bool oneLevel = true) override;

  const std::shared_ptr<platform::display::Shape>& ring() const { return check_; }
  const std::shared_ptr<framework::component::Image>& checkIcon() const { return checkIcon_; }

 protected:
  // A tap: the opposite state, reported as a change with the cell as origin.
  void beginClick(const Value& ui, const Value& event);

 private:
  // The ring (CheckPicture's, of boxSize and the border size) and the mark, boxSize square,
  // at x 2 and centred on the height; without a caption centred across instead.
  void drawCircle();

  std::shared_ptr<platform::display::Shape> check_;
  std::shared_ptr<framework::component::Image> checkIcon_;
  std::shared_ptr<framework::icon::Icon> iconUI_;
};

}  // namespace orvo::teacher
