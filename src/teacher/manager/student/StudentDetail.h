#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class FormItem;
class PageTop;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::student {

// A pupil's page, in one of two forms chosen by its title when it is drawn:
//   - "学生报名", the sign-up form a class page opens with a SignUpForm seed as data: the pet
//     name and the number are typed, the birthday month is picked on the date wheels (the
//     1st of the month), the parent's relation on a page of the dictionary "关系"; the scan
//     button looks a child up (the app's scan settings) and locks the form with it; "完成"
//     checks the entries and signs the child up, handing the server's student map to
//     `complete`;
//   - any other title (the constructor's "学生详情"): the pupil of data, read only.
// Seven rows, each a caption with its picture over the record's value of its key: "校区",
// "班级", "宝贝小名", "宝贝年龄", "家长称呼", "联系方式", "金额". Entries live in the rows until
// "完成"; the form is rebuilt from data at a refresh and after a lookup.
class StudentDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.student.StudentDetail";
  static constexpr std::u16string_view kSignUpTitle = u"学生报名";
  static constexpr std::u16string_view kScanPicture = u"images/manager/scan.png";

  StudentDetail();
  ~StudentDetail() override;
  std::u16string classPath() const override;

  std::function<void(const Value& student)> complete;

  void refresh() override;
  void destory() override;

  // The scan button: looks the child of the scan settings up.
  void scan();
  // "完成": checks the rows, then signs up.
  void submit();
  // Taps on the picked rows.
  void birthdayClick();
  void relationClick();

  bool signUpForm() const { return title() == kSignUpTitle; }
  bool locked() const { return locked_; }
  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  std::shared_ptr<framework::component::FormItem> row(std::u16string_view key) const;

 private:
  void buildForm();
  std::u16string rowText(std::u16string_view key) const;

  std::shared_ptr<framework::component::Form> form_;
  std::vector<std::shared_ptr<framework::component::FormItem>> rows_;
  bool locked_ = false;
};

}  // namespace orvo::teacher::manager::student
