#pragma once

#include <memory>
#include <string_view>

#include "framework/component/Form.h"

namespace orvo::teacher::manager::course {

class AbilityItems;

// The course editor's tab "提升能力": the reaction list ("提升能力-反应", key `ability`) over
// the target list ("达到效果-目标", key `target`), each loaded from the server once and ticked
// from the course map (`data`, set before the first refresh). Its value adds each list that
// has arrived under its key; a list that has not (pending or failed) leaves its key out, so
// the course's stored choices stay. Its validation never fails; setValue changes nothing.
class CourseAbility : public framework::component::Form {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseAbility";
  static constexpr std::u16string_view kReactionPath = u"orvo.plim.backstage.intelligent.Reaction";
  static constexpr std::u16string_view kTargetPath = u"orvo.plim.backstage.intelligent.Target";

  CourseAbility();
  ~CourseAbility() override;
  std::u16string classPath() const override;

  void refresh() override;
  void destory() override;
  void setValue(const Value&, bool = true) override {}
  Value getValue(const Value& record = Value::null(), bool oneLevel = true) const override;
  bool validate(bool = true) override { return true; }

  const std::shared_ptr<AbilityItems>& reaction() const { return reaction_; }
  const std::shared_ptr<AbilityItems>& target() const { return target_; }

 private:
  std::shared_ptr<AbilityItems> reaction_;
  std::shared_ptr<AbilityItems> target_;
};

}  // namespace orvo::teacher::manager::course
