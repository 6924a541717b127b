#pragma once

#include <functional>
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
class UIComponent;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::course {
class CourseItem;
}
namespace orvo::teacher::manager::student {
class StudentItem;
}

namespace orvo::teacher::manager::clazz {

class ClazzTile;

// The class editor: a class's name and capacity, its courses and its pupils, on the tabs
// "课程" and "学生". A new class (no data, title "新增班级") only takes name, capacity and
// courses ("添加课程" at the bottom); the right text (the constructor's, "完成" unless given)
// checks that no class of the institution has the name, adds it and reports it through
// `complete` (record, true). An existing class (data = the class list's record with "auid")
// loads its courses and pupils; course changes wait for the save, which reports
// (the sent map with the stored one merged in, false) through `complete`; sign-ups ("报名")
// and removals of pupils reach the server at once and report the record with its new
// "stuNum" through `countComplete`, the page staying open.
class ClazzAdd : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.clazz.ClazzAdd";
  static constexpr std::u16string_view kNamePrompt = u"输入班级名称";

  explicit ClazzAdd(std::u16string rightText = u"完成");
  ~ClazzAdd() override;
  std::u16string classPath() const override;

  std::function<void(const Value& record, bool added)> complete;
  std::function<void(const Value& record)> countComplete;

  // The ids of the course rows on the page, in the order they were added.
  const std::shared_ptr<framework::ArrayList>& courseIds() const { return courseIds_; }
  // "课程" or "学生".
  const std::u16string& tab() const { return tab_; }

  void refresh() override;
  void destory() override;

  // The right text.
  void save();
  // "添加课程": the course picker.
  void addCourse();
  // "报名": the sign-up form.
  void signUp();
  // A tab of the strip.
  void chooseTab(const std::u16string& tab);

  const std::shared_ptr<framework::component::TextInput>& nameInput() const { return name_; }
  const std::shared_ptr<framework::component::TextInput>& numInput() const { return num_; }
  const std::shared_ptr<ClazzTile>& courseTile() const { return courseTile_; }
  const std::shared_ptr<ClazzTile>& pupilTile() const { return pupilTile_; }
  const std::shared_ptr<framework::component::VGroup>& courseList() const { return courses_; }
  const std::shared_ptr<framework::component::VGroup>& studentList() const { return students_; }
  // The tabs "课程" and "学生", and the bottom actions (one for a new class, two otherwise).
  const std::shared_ptr<framework::component::Label>& courseTab() const { return courseTab_; }
  const std::shared_ptr<framework::component::Label>& studentTab() const { return studentTab_; }
  const std::shared_ptr<framework::component::UIComponent>& addAction() const { return addAction_; }
  const std::shared_ptr<framework::component::UIComponent>& signUpAction() const {
    return signUpAction_;
  }

 private:
  bool existing() const;
  void buildTop(double width);
  void buildTabs(double width);
  void buildBottom();
  void load();
  void appendCourse(const Value& course);
  void appendStudent(const Value& student);
  void courseTapped(const std::shared_ptr<course::CourseItem>& row, const Value& event);
  void studentTapped(const std::shared_ptr<student::StudentItem>& row, const Value& event);
  void pupilsChanged(int delta);
  void fitLists();
  void colourActions(bool addChosen);

  std::u16string rightText_;
  std::u16string tab_ = u"课程";
  std::shared_ptr<framework::ArrayList> courseIds_;
  std::shared_ptr<framework::component::VGroup> middle_;
  std::shared_ptr<framework::component::UIComponent> topBlock_;
  std::shared_ptr<framework::component::TextInput> name_;
  std::shared_ptr<framework::component::TextInput> num_;
  std::shared_ptr<ClazzTile> courseTile_;
  std::shared_ptr<ClazzTile> pupilTile_;
  std::shared_ptr<framework::component::UIComponent> tabs_;
  std::shared_ptr<framework::component::Label> courseTab_;
  std::shared_ptr<framework::component::Label> studentTab_;
  std::shared_ptr<framework::component::VGroup> courses_;
  std::shared_ptr<framework::component::VGroup> students_;
  std::shared_ptr<framework::component::UIComponent> addAction_;
  std::shared_ptr<framework::component::UIComponent> signUpAction_;
};

}  // namespace orvo::teacher::manager::clazz
