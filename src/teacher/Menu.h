#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/HGroup.h"

namespace orvo::framework::component {
class TextInput;
}

namespace orvo::teacher {

// A strip of equal-width text tabs across the top of a multi-part form. The chosen tab shows
// its caption in Theme::systemColor, underlined; the screen shows the panel of the tab it is
// told was tapped (itemClickComplete).
//
// At the start (and after every refresh) the chosen tab is the one whose caption equals the
// menu's title, or none. A strip with one caption has one tab filling it that takes no taps
// and is never shown chosen. Made 720 by 90 design pixels (times Theme::ratio), without
// scrolling.
class Menu : public framework::component::HGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.Menu";
  static constexpr uint32_t kFrameColor = 0xE6E6E6;

  Menu();
  ~Menu() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // A function called with the tapped tab's caption (a text), after the tabs show the new
  // choice; anything else is no handler.
  Value itemClickComplete = Value::null();
  // The captions, left to right.
  std::vector<std::u16string> dataProvider;
  // The colour of the captions of tabs not chosen, and the caption size.
  uint32_t fontColor;
  int32_t fontSize;

  // Removes and destroys the tabs; with captions the strip gets a frame in kFrameColor; the
  // group is drawn; then one tab per caption, each the strip's width divided by their number.
  void refresh() override;
  // One tab ww wide and as high as the strip, added as the next: a text field in the menu's
  // caption colour and size, not editable, centred, without frame, its underline in
  // Theme::systemColor 4 design pixels thick. With two or more captions it takes taps and
  // starts chosen when its caption equals the title.
  std::shared_ptr<framework::component::TextInput> createLabelItem(const std::u16string& label,
                                                                   double ww);
  // The tabs, left to right.
  std::vector<std::shared_ptr<framework::component::TextInput>> tabs() const;
  // Whether a tab is drawn chosen.
  static bool isChosen(const framework::component::TextInput& tab);

 private:
  // A tab's tap: it alone is chosen (also when it already was), then itemClickComplete runs
  // with its caption.
  void itemClick(const std::shared_ptr<framework::component::TextInput>& tab);
  void show(framework::component::TextInput& tab, bool chosen) const;
};

}  // namespace orvo::teacher
