/*
 * Sends a copy of one week's lessons to another week. The first refresh builds the title bar and
 * the middle part and hands the latter the source week and the lesson record. The page's own year,
 * month and week stay on the source while the middle part's move to the target, so copy() can
 * compare the two. The reply comes back through copied(), which reports it and, on success, passes
 * the target week to the opener.
 */
#include "teacher/manager/courseplan/CoursePlanCopy.h"

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Alert.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/manager/courseplan/CoursePlanCopyMiddle.h"

namespace orvo::teacher::manager::courseplan {

using framework::ArrayList;
using framework::component::PageTop;
using framework::system::Alert;
using platform::value::makeFunction;
using platform::value::Value;
using plim::backstage::course::CoursePlan;

CoursePlanCopy::CoursePlanCopy() { setTitle(u"选择周"); }

CoursePlanCopy::~CoursePlanCopy() = default;

std::u16string CoursePlanCopy::classPath() const { return std::u16string(kClassPath); }

void CoursePlanCopy::refresh() {
  // Built once: the source week, date and data must be set before the first refresh, as later
  // changes to them are not handed on. The constructor cannot do this, because shared_from_this()
  // works only once a shared_ptr owns the page.
  if (!middle_) {
    const std::weak_ptr<CoursePlanCopy> weak =
        std::dynamic_pointer_cast<CoursePlanCopy>(shared_from_this());
    top_ = std::make_shared<PageTop>();
    top_->setRightTextField(std::u16string(u"完成"));
    top_->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->copy();
    })));
    setPageTop(Value(top_));
    middle_ = std::make_shared<CoursePlanCopyMiddle>();
    middle_->currentYear = currentYear;
    middle_->currentMonth = currentMonth;
    middle_->currentWeek = currentWeek;
    middle_->currentDate = currentDate;
    // copy() sends the page's own data, so it relies on the middle part redating that same record.
    middle_->setData(data());
    setPageMiddle(Value(middle_));
  }
  Page::refresh();
}

void CoursePlanCopy::destory() {
  Page::destory();
  top_.reset();
  middle_.reset();
  copyComplete = Value::null();
}

void CoursePlanCopy::copy() {
  if (!middle_) return;
  if (middle_->currentYear == currentYear && middle_->currentMonth == currentMonth &&
      middle_->currentWeek == currentWeek) {
    Alert::show(Value(u"不能复制到同一周"));
    return;
  }
  // The lists by weekday become one flat list: {"一": [a, b], "三": [c]} gives a, b and c in one
  // call. Values that are not lists are skipped, and a week without lessons ends here with no call
  // and no message.
  auto lessons = ArrayList::make();
  if (auto week = data().asRecord())
    for (const auto& [weekday, maps] : week->entries())
      if (auto list = maps.as<ArrayList>())
        for (int32_t i = 0; i < list->length(); ++i) lessons->addItem(list->getItemAt(i));
  if (lessons->length() == 0) return;
  const std::weak_ptr<CoursePlanCopy> weak =
      std::dynamic_pointer_cast<CoursePlanCopy>(shared_from_this());
  CoursePlan::adds(Value(lessons), Value(makeFunction([weak](Value reply) {
                     if (auto self = weak.lock()) self->copied(reply);
                   })));
}

void CoursePlanCopy::copied(const Value& reply) {
  // A string reply is shown as it came; otherwise only a non-empty list counts as success.
  if (reply.isString()) {
    Alert::show(reply);
    return;
  }
  const auto stored = reply.as<ArrayList>();
  if (!stored || stored->length() == 0) {
    Alert::show(Value(u"复用失败！"));
    return;
  }
  Alert::show(Value(u"复用成功！"));
  // Held: the callback pops this page.
  const auto self = shared_from_this();
  if (auto done = copyComplete.asFunction())
    done->call(
        {Value(middle_->currentYear), Value(middle_->currentMonth), Value(middle_->currentWeek)});
}

const framework::component::PropertyAccessors& CoursePlanCopy::accessors() const {
  // Built on the first call and shared by the pages of this class, so it holds member pointers and
  // nothing of the page that built it.
  static const framework::component::PropertyAccessors t = [this] {
    framework::component::PropertyAccessors table = Page::accessors();
    table.add(u"currentYear", FieldAccessor::of(&CoursePlanCopy::currentYear));
    table.add(u"currentMonth", FieldAccessor::of(&CoursePlanCopy::currentMonth));
    table.add(u"currentWeek", FieldAccessor::of(&CoursePlanCopy::currentWeek));
    table.add(u"currentDate", FieldAccessor::of(&CoursePlanCopy::currentDate));
    table.add(u"copyComplete", FieldAccessor::of(&CoursePlanCopy::copyComplete));
    return table;
  }();
  return t;
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlanCopy::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlanCopy>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
