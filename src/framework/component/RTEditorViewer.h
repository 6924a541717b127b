#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {

// Shows rich content read-only: one block per item, stacked top to bottom `gap` apart: a
// wrapped text with its format runs, a picture, or a video player (see RTEditorUtil for the
// item format). Every block is as wide as the inner width (width less both borders and the
// left and right paddings) and gets the viewer's background settings.
//
// The viewer does not grow by itself when content is set: its owner calls toRealHealHeight(),
// and each picture block calls it when its picture has loaded, so that the viewer (and, with
// parentNeedToRealHealHeight, its container) fits the content.
//
// Video blocks are made through the class registry ("orvo.framework.component.VideoPlayer"),
// without automatic start, 200 pixels high; when that class is not registered the item is
// skipped and the debug trace says so.
//
// Sizes: 500 by 550 while unset; the constructor sets gap 10, top and bottom 10, left and
// right 20, in design pixels of the theme at that moment.
class RTEditorViewer : public VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.RTEditorViewer";
  static constexpr std::u16string_view kVideoPlayerPath = u"orvo.framework.component.VideoPlayer";
  // Height of a video block, in plain pixels.
  static constexpr double kVideoHeight = 200;

  RTEditorViewer();
  ~RTEditorViewer() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // Removes and destroys every block, then shows obj: an ArrayList of items, in order; entries
  // that are not non-empty arrays of a known kind are skipped. No list, or an empty one, shows
  // one empty text block. Reports no change.
  void setValue(const Value& obj, bool oneLevel = true) override;
  // A new ArrayList of the blocks' items, top to bottom, rebuilt from the blocks (an empty
  // text gives none). The arguments are ignored.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // The container's fit to the content; then, with parentNeedToRealHealHeight on, a container
  // parent fits too.
  void toRealHealHeight() override;

  // --- Size and styles while unset ---
  double width() const override;
  double height() const override;
  bool background() const override;

  // --- Fonts of the text blocks ---
  // "微软雅黑" while unset, whatever the system.
  std::u16string fontFamily() const { return fontFamily_.value_or(u"微软雅黑"); }
  void setFontFamily(std::u16string f) { fontFamily_ = std::move(f); }
  // Theme::fontColor and Theme::fontSize while unset.
  uint32_t fontColor() const;
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  int32_t fontSize() const;
  void setFontSize(int32_t size) { fontSize_ = size; }
  // Kept for the designer; the blocks do not use them.
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  double componentHeight() const { return componentHeight_.value_or(35); }
  void setComponentHeight(double h) { componentHeight_ = h; }
  // Whether fitting the content also fits the parent container.
  bool parentNeedToRealHealHeight = true;

 private:
  static PropertyAccessors buildTable();
  void addVideo(const Value& source);

  std::optional<std::u16string> fontFamily_;
  std::optional<uint32_t> fontColor_;
  std::optional<int32_t> fontSize_;
  std::optional<double> fontAlpha_;
  std::optional<double> componentHeight_;
};

}  // namespace orvo::framework::component
