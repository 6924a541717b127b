#pragma once

#include <memory>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class FormItem;
}

namespace orvo::teacher {

// The ratings of one performance entry as a stack of rows. Its data is a list (ArrayList or
// array) of records {name, value, level}, shown in order: the name as the row's label, the
// value as grey text and, at the right, `level` thumbs (Stars, 190 design pixels wide). The
// record named kFeedback, the parent's feedback, shows its label with "：" and its value over
// as many lines as it needs, without thumbs; its row grows with the text. Other rows are
// `itemHeight` high. The labels share one column, 110 design pixels wide or as wide as the
// widest label's text, so that every label shows whole and the values stand in line.
//
// Callers set the width, the margins, itemHeight, itemBorder and the data, call refresh() and
// read the height to place what follows.
class PerformItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.PerformItem";
  static constexpr std::u16string_view kFeedback = u"家长反馈";
  static constexpr uint32_t kLineColor = 0xD4D4D4;
  static constexpr uint32_t kFeedbackColor = 0x09435B;
  static constexpr uint32_t kLabelColor = 0x444444;
  static constexpr uint32_t kValueColor = 0x999999;

  PerformItem();
  ~PerformItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // A line under every row but the last.
  bool itemBorder = false;
  // Margins of the rows, and the height of a row, in pixels.
  double left = 0;
  double right = 0;
  double itemHeight;

  // Rebuilds the rows at x = left, one under the other; the height becomes the bottom of
  // the last (0 without rows); the background is drawn.
  void refresh() override;

 private:
  // Builds one row per record with labels `labelWidth` wide, stacked from y = 0, and sets the
  // height; answers the width of the widest label's text.
  double buildRows(const std::shared_ptr<framework::ArrayList>& records, double labelWidth);
  std::shared_ptr<framework::component::FormItem> createFormItem(const Value& record,
                                                                 bool bottomLine,
                                                                 double labelWidth);
};

}  // namespace orvo::teacher
