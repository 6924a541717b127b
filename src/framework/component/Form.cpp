/*
 * Places a form's children one below the other. For each index setChildXY stretches a FormItem to
 * the display width, takes x from the alignment and y from the sibling before it, so the children
 * must be placed in ascending order. A static registration makes the class known by its path.
 */
#include "framework/component/Form.h"

#include "framework/component/Content.h"
#include "framework/component/FormItem.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

namespace {
// Room above and below the rows, in design pixels.
constexpr double kPadding = 70;
}  // namespace

Form::Form() {
  setTop(kPadding * system::Theme::ratio);
  setBottom(top());
}

Form::~Form() = default;

std::u16string Form::classPath() const { return std::u16string(kClassPath); }

std::u16string_view Form::horizontalAlign() const {
  return alignSet() ? std::u16string_view(*alignSet()) : u"center";
}

void Form::setChildXY(int index) {
  if (invalidate) return;
  if (index < 0 || index >= static_cast<int>(content->children().size())) return;
  // Held: a row's size change lays the form out again, which may run screen code.
  const std::shared_ptr<DisplayObject> child = content->children()[index];
  if (auto* row = dynamic_cast<FormItem*>(child.get()))
    row->sizeChange(displayAreaWidth(), row->height());
  // The resize may have torn the form down or shortened the child list, so both are tested again
  // before the index is used.
  if (invalidate || index >= static_cast<int>(content->children().size())) return;
  const std::u16string_view align = horizontalAlign();
  const double D = displayAreaWidth();
  double x = 0;
  if (align == u"center")
    x = (D - child->width()) / 2;
  else if (align == u"right")
    x = D - child->width();
  else if (align == u"none")
    x = child->x();
  // A child wider than the display area starts at the left edge: 500 wide in 400, centred, gives
  // -50 and becomes 0.
  if (x < 0) x = 0;
  double y = 0;
  if (index > 0) {
    const DisplayObject& previous = *content->children()[index - 1];
    // With the previous child at 100, 115 high, and a gap of 10, this one starts at 225.
    y = previous.y() + previous.height() + gap();
  }
  child->setX(x);
  child->setY(y);
}

platform::value::ClassInfo Form::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<Form>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Form::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
