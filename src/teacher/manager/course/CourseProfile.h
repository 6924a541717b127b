#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
class MediaTable;
class TextInput;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::course {

// The brief page "课程简介": a multi-line text under the grey placeholder `defaultText` and a
// picture grid uploading to the back end under "图标/基础数据/课程/简介". "完成" hands the
// CourseBrief {content (the text, "" while the placeholder shows), files (the file ids joined
// by ",")} to `complete`; nothing is checked. The opener pops the page.
class CourseProfile : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.CourseProfile";
  static constexpr std::u16string_view kFolder = u"图标/基础数据/课程/简介";

  CourseProfile();
  ~CourseProfile() override;
  std::u16string classPath() const override;

  std::u16string defaultText = u"输入课程简介，描述该课程的教学目的及可以达成的效果";
  std::function<void(const Value& brief)> complete;

  void refresh() override;
  void destory() override;
  // Shows a brief: its content in the text (the placeholder when empty), its files in the
  // grid. Before the page is built it is kept for the build.
  void setValue(const Value& brief, bool oneLevel = true) override;
  // The brief as shown.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // "完成".
  void completeClick();

  const std::shared_ptr<framework::component::TextInput>& text() const { return text_; }
  const std::shared_ptr<framework::component::MediaTable>& pictures() const { return pictures_; }

 private:
  void showPlaceholder(bool on);

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<framework::component::TextInput> text_;
  std::shared_ptr<framework::component::MediaTable> pictures_;
  Value pending_ = Value::null();
};

}  // namespace orvo::teacher::manager::course
