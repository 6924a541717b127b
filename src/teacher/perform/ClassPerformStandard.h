#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
}  // namespace orvo::framework::component

namespace orvo::teacher::perform {

// "课堂记录": the second page of a lesson's record: the lesson's three behaviour standards,
// A "正向表现", B "负向表现" and C "其他表现(中性表现)", each required. "确定" at the right of
// the title bar checks them from A to C, adds them and the signed-in user, the lesson and its
// course to `saveData` and saves the record through ClassService. A saved record replaces
// both record pages on their stack by the performance register of the lesson
// ("上课记录入成功！"); a refusal keeps the pages ("上课记录入失败！").
class ClassPerformStandard : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.ClassPerformStandard";

  ClassPerformStandard();
  ~ClassPerformStandard() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  // The first page's record {content, files}; the standards and ids are added to it.
  Value saveData = Value::null();
  // Handed on to the performance register.
  Value addComplete = Value::null();

  // The form row of behaviour standard `index`: 0 "A 正向表现" (key good), 1 "B 负向表现"
  // (bad), 2 "C 其他表现(中性表现)" (other, a wider label); its label rich text with the
  // letter in `letterColor`, its input borderless and required ("请填写…表现！").
  static constexpr size_t kStandardCount = 3;
  static std::shared_ptr<framework::component::FormItem> standardRow(size_t index,
                                                                     uint32_t letterColor);

  void refresh() override;
  void destory() override;
  // "确定".
  void confirm();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }

 private:
  void saved(const Value& record);

  std::shared_ptr<framework::component::Form> form_;
};

}  // namespace orvo::teacher::perform
