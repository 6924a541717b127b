/*
 * Builds a title bar with a text at its right and adapts a plain callback to the bar's
 * two-argument click handler; onTap must not be empty, since calling an empty std::function throws
 * at the tap.
 */
#include "teacher/perform/RightTextBar.h"

#include "framework/component/PageTop.h"
#include "platform/value/Function.h"

namespace orvo::teacher::perform {

std::shared_ptr<framework::component::PageTop> RightTextBar::make(std::u16string text,
                                                                  std::function<void()> onTap) {
  auto bar = std::make_shared<framework::component::PageTop>();
  bar->setRightTextField(std::move(text));
  bar->setClickRight(platform::value::Value(platform::value::makeFunction(
      [onTap = std::move(onTap)](platform::value::Value, platform::value::Value) { onTap(); })));
  return bar;
}

}  // namespace orvo::teacher::perform
