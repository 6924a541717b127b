/*
 * Fills a column with one toggle per pupil of a lesson and reads or sets which of them are ticked.
 * refresh empties the column and sends the query; the toggles appear when the reply reaches
 * myRefresh, and until then getValue answers null and setValue has nothing to tick. The ticks live
 * in the toggles alone, so a new refresh drops them. The lesson must be in data before refresh,
 * because its ids and times form the query.
 */
#include "teacher/perform/StudentSelect.h"

#include "framework/ArrayList.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/ImageRaidoButton.h"
#include "teacher/course/CourseService.h"

namespace orvo::teacher::perform {

using framework::ArrayList;
using framework::system::Theme;
using platform::value::Value;

StudentSelect::StudentSelect() {
  setBackground(true);
  setBackgroundColor(kBackground);
  setBackgroundAlpha(1);
  setVerticalScrollEnabled(true);
  setComplex(false);
}

StudentSelect::~StudentSelect() = default;

std::u16string StudentSelect::classPath() const { return std::u16string(kClassPath); }

void StudentSelect::refresh() {
  clearChildren();
  VGroup::refresh();
  const Value lesson = data();
  // The reply may come after the column is gone; it is then ignored instead of keeping the column
  // alive.
  const std::weak_ptr<StudentSelect> weak =
      std::dynamic_pointer_cast<StudentSelect>(shared_from_this());
  course::CourseService::queryClassStudent(
      lesson.get(u"auid"), lesson.get(u"class_id"), lesson.get(u"attend_time"),
      lesson.get(u"finish_time"), Value(platform::value::makeFunction([weak](Value list) {
        if (auto self = weak.lock()) self->myRefresh(list);
      })),
      // Without the network the column stays empty; the teacher sees no pupil to rate.
      Value(platform::value::makeFunction([] {})));
}

void StudentSelect::myRefresh(const Value& list) {
  // refresh has cleared already, but if it ran twice before a reply, the second reply would
  // otherwise add its toggles below the first's.
  clearChildren();
  students = list.as<ArrayList>();
  if (!students) return;
  const double r = Theme::ratio;
  for (int32_t i = 0; i < students->length(); ++i) {
    auto button = std::make_shared<ImageRaidoButton>();
    button->itemLabelField = u"baby_name";
    button->itemIconField = u"baby_portrait";
    button->itemValueField = u"baby_id";
    // The width is taken as each toggle is built, so the column needs its own width before the
    // reply arrives.
    button->setWidth(width());
    button->setHeight(120 * r);
    button->setData(students->getItemAt(i));
    button->refresh();
    addChild(button);
  }
}

Value StudentSelect::selectedItems() const {
  if (numChildren() == 0) return Value::null();
  auto ticked = ArrayList::make();
  for (int i = 0; i < numChildren(); ++i) {
    auto button = std::dynamic_pointer_cast<ImageRaidoButton>(getChildAt(i));
    if (button && button->getValue().toBoolean()) ticked->addItem(button->data());
  }
  return Value(ticked);
}

Value StudentSelect::getValue(const Value&, bool) const { return selectedItems(); }

void StudentSelect::setValue(const Value& list, bool) {
  auto chosen = list.as<ArrayList>();
  for (int i = 0; i < numChildren(); ++i) {
    auto button = std::dynamic_pointer_cast<ImageRaidoButton>(getChildAt(i));
    if (!button) continue;
    // If the value is no list, chosen is null and the && unticks the toggle without touching the
    // list.
    button->setValue(Value(chosen && chosen->indexOf(button->data()) >= 0));
  }
}

platform::value::ClassInfo StudentSelect::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  // refresh uses shared_from_this, so the object must be owned by a shared_ptr.
  c.factory = [] { return std::make_shared<StudentSelect>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return StudentSelect::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform
