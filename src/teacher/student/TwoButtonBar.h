#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::teacher::student {

// A page's bottom bar of two equal halves, each a picture before its caption, centred; a tap
// on a half runs its action. The pupil page ("表现", "联系家长") and the homework result page
// ("写评语", "作业详情") use it. Not refreshed: a page builds it as its bottom bar.
class TwoButtonBar : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.TwoButtonBar";

  struct Button {
    std::u16string caption;
    std::u16string picture;
    std::function<void()> action;
  };

  explicit TwoButtonBar(std::vector<Button> buttons = {});
  ~TwoButtonBar() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;

  // The half of that caption, or null.
  std::shared_ptr<UIComponent> half(std::u16string_view caption) const;

 private:
  std::vector<Button> buttons_;
  std::vector<std::shared_ptr<UIComponent>> halves_;
};

}  // namespace orvo::teacher::student
