/*
 * Puts two ability lists into a scrolling form and merges their choices into the course record.
 * The first refresh builds both lists from a small table and lets each load itself; getValue later
 * asks each for its groups' values. Loading stays the lists' own matter, so this form only checks
 * whether an answer has come.
 */
#include "teacher/manager/course/CourseAbility.h"

#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "teacher/manager/course/AbilityItems.h"

namespace orvo::teacher::manager::course {

using platform::value::Record;
using platform::value::Value;

CourseAbility::CourseAbility() {
  setTop(0);
  setBottom(0);
  setVerticalScrollEnabled(true);
}

CourseAbility::~CourseAbility() = default;

std::u16string CourseAbility::classPath() const { return std::u16string(kClassPath); }

void CourseAbility::refresh() {
  if (!reaction_) {
    const struct {
      std::shared_ptr<AbilityItems>* list;
      const char16_t* label;
      std::u16string_view path;
      const char16_t* method;
      const char16_t* key;
    } lists[] = {
        {&reaction_, u"提升能力-反应", kReactionPath, u"reactionList", u"ability"},
        {&target_, u"达到效果-目标", kTargetPath, u"targetList", u"target"},
    };
    for (const auto& l : lists) {
      auto items = std::make_shared<AbilityItems>();
      items->label = l.label;
      items->serverPath = std::u16string(l.path);
      items->methodName = l.method;
      items->setValueField(std::u16string(l.key));
      // Key and data go in before items->refresh(), which sends the request whose reply reads both
      // to tick the boxes.
      items->setData(data());
      items->setWidth(displayAreaWidth());
      *l.list = items;
      addChild(items);
      items->refresh();
    }
  }
  Form::refresh();
}

void CourseAbility::destory() {
  Form::destory();
  reaction_.reset();
  target_.reset();
}

Value CourseAbility::getValue(const Value& record, bool) const {
  const Value out = record.isNullish() ? Value(Record::make()) : record;
  // The null check covers calls before the first refresh or after destory. CourseAdd ignores the
  // returned value and sends the record it passed in, so the keys have to be set on that record.
  for (const auto& list : {reaction_, target_})
    if (list && list->arrived()) out.set(*list->valueField(), list->getValue());
  return out;
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CourseAbility::kClassPath);
  c.basePath = std::u16string(framework::component::Form::kClassPath);
  c.factory = [] { return std::make_shared<CourseAbility>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
