#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component::test {

// Stand-ins for the text label and the picture component, which containers make by class
// path. ensureRegistered() registers them under "orvo.framework.component.Label" and
// "orvo.framework.component.Image" unless real classes hold those paths; tests read what
// they need through the same names the containers use, so they hold with either.
//
// The label keeps its text as its value and measures 10 pixels per character plus 24.
class LabelDouble : public UIComponent {
 public:
  std::u16string classPath() const override;
  std::u16string text;
};

// The picture keeps the value given to setValue and fills its size with a colour.
class ImageDouble : public UIComponent {
 public:
  std::u16string classPath() const override;
  void refresh() override;
  platform::value::Value value;
};

void ensureRegistered();

}  // namespace orvo::framework::component::test
