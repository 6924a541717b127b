#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Text.h"

namespace orvo::framework::component {

// A caption, text button or row text: a Text without background while that is unset. It can
// still be made editable.
class Label : public Text {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Label";

  Label() = default;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Unset: off.
  bool background() const override;

  // The basic group without complex, title and titleColor; the skin group; the text group
  // without underline, restrict, maxChars, oftenValidateAbled, isHtmlText and
  // displayAsPassword.
  std::shared_ptr<ArrayList> propertyList() const override;
};

}  // namespace orvo::framework::component
