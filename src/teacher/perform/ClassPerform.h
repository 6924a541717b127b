#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::teacher::perform {

class ClassPerformForm;

// "上课记": the first of the two pages that write a lesson's record, for the lesson in `data`
// (a CoursePlan). Its middle is a ClassPerformForm; "下一步" at the right of the title bar
// goes on to the standards page ClassPerformStandard with the form's {content, files} when
// either is given, and refuses with "留下点什么吧！" when both are empty.
class ClassPerform : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.ClassPerform";

  ClassPerform();
  ~ClassPerform() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // Run by the performance register with the pupils of each entry or absence saved there;
  // handed on untouched. May be null.
  Value addComplete = Value::null();

  void refresh() override;
  void destory() override;
  // "下一步".
  void next();

  const std::shared_ptr<ClassPerformForm>& form() const { return form_; }

 private:
  std::shared_ptr<ClassPerformForm> form_;
};

}  // namespace orvo::teacher::perform
