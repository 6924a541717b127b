#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Label;
class TextInput;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::course::detail {

// "添加": enrols children in one lesson. The teacher searches a parent's mobile number, ticks
// some of the children listed under it and taps "报名", which signs them up in the lesson's
// class (CourseService.signUp). A new search clears the choice, and "报名" sends the number
// the listed children were found under, whatever the input holds meanwhile.
//
// Set before the push: `students` (the lesson's LessonPupil list, to refuse a child already
// in it), `course_plan_id` and `addComplete` (run with the new pupils after "报名成功！" and
// the page's leaving; may be null). Built once, when pushed.
class AddStudent : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.detail.AddStudent";
  static constexpr std::u16string_view kPlaceholder = u"手机号";
  static constexpr uint32_t kIdleColor = 0xB8B8B8;

  AddStudent();
  ~AddStudent() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  Value students = Value::null();
  Value course_plan_id = Value::null();
  Value addComplete = Value::null();
  // The chosen children (BabyRecord), in the order they were ticked.
  const std::shared_ptr<framework::ArrayList>& selectedItems() const { return selectedItems_; }

  void refresh() override;
  void destory() override;

  // "搜索" with the input's text.
  void search();
  // A tap on the row of a child.
  void rowClick(const std::shared_ptr<framework::component::UIComponent>& row);
  // "报名".
  void signUp();

  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }
  const std::shared_ptr<framework::component::TextInput>& input() const { return input_; }
  const std::shared_ptr<framework::component::Label>& button() const { return button_; }
  // Whether the row's child is chosen (its tick shows).
  static bool chosen(const framework::component::UIComponent& row);

 private:
  std::shared_ptr<framework::component::UIComponent> row(const Value& child);
  void recolour();

  std::shared_ptr<framework::ArrayList> selectedItems_;
  std::u16string searched_;
  std::shared_ptr<framework::component::VGroup> list_;
  std::shared_ptr<framework::component::TextInput> input_;
  std::shared_ptr<framework::component::Label> button_;
};

}  // namespace orvo::teacher::course::detail
