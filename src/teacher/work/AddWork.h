#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class CheckBoxGroup;
class Form;
class MediaTable;
class TextArea;
class TextInput;
}  // namespace orvo::framework::component
namespace orvo::teacher {
class Menu;
}

namespace orvo::teacher::work {

// "新增作业": a new homework written while homework is given for a lesson, in three tabs:
// "基本信息" (title, content with the placeholder "输入作业内容", pictures uploaded to the back
// end), "培养智力" (the intelligences it trains) and "评估标准" (its three assessment
// standards). "布置" checks the tabs in that order, whichever shows, and sends the homework
// (CourseService.addWork); once saved the page leaves, "新增成功！" shows and the homework goes
// to the top of the chooser's list (Homework.addWorkItem).
//
// Set before the push: `course_plan_id`. Built once, when pushed; switching tabs keeps what
// was entered.
class AddWork : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.AddWork";
  static constexpr std::u16string_view kPlaceholder = u"输入作业内容";
  static constexpr std::u16string_view kPictureFolder = u"图标/基础数据/作业/info";
  static constexpr uint32_t kNoteColor = 0x999999;

  AddWork();
  ~AddWork() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  Value getProperty(std::u16string_view name) const override;
  bool setProperty(std::u16string_view name, Value v) override;

  Value course_plan_id = Value::null();

  void refresh() override;
  void destory() override;

  // Shows the form of the tab with that caption.
  void showTab(const std::u16string& caption);
  // "布置".
  void save();

  const std::shared_ptr<Menu>& menu() const { return menu_; }
  // The forms of the three tabs, left to right.
  const std::shared_ptr<framework::component::Form>& basic() const { return basic_; }
  const std::shared_ptr<framework::component::Form>& abilities() const { return abilities_; }
  const std::shared_ptr<framework::component::Form>& standards() const { return standards_; }
  const std::shared_ptr<framework::component::TextInput>& titleInput() const { return title_; }
  const std::shared_ptr<framework::component::TextArea>& contentInput() const { return content_; }
  const std::shared_ptr<framework::component::MediaTable>& pictures() const { return pictures_; }
  const std::shared_ptr<framework::component::CheckBoxGroup>& intelligence() const {
    return intelligence_;
  }

 private:
  std::shared_ptr<framework::component::Form> form(double w, double y, double h);
  void buildBasic(double w);
  void buildAbilities(double w);
  void buildStandards(double w);

  std::shared_ptr<Menu> menu_;
  std::shared_ptr<framework::component::Form> basic_;
  std::shared_ptr<framework::component::Form> abilities_;
  std::shared_ptr<framework::component::Form> standards_;
  std::shared_ptr<framework::component::TextInput> title_;
  std::shared_ptr<framework::component::TextArea> content_;
  std::shared_ptr<framework::component::MediaTable> pictures_;
  std::shared_ptr<framework::component::CheckBoxGroup> intelligence_;
};

}  // namespace orvo::teacher::work
