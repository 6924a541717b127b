#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Form.h"

namespace orvo::framework::component {
class MediaTable;
class TextArea;
}  // namespace orvo::framework::component

namespace orvo::teacher::perform {

// The first step of a lesson record, scrolling vertically: the lesson's text (a borderless
// text area with the grey placeholder "宝宝们今天......"), the pictures' heading and the
// picture grid, which uploads to the cloud store. Its value is {content, files}: the typed
// text ("" while empty or showing the placeholder) and the pictures' cloud keys joined by
// ",". Nothing in it is required.
class ClassPerformForm : public framework::component::Form {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.ClassPerformForm";
  static constexpr std::u16string_view kPlaceholder = u"宝宝们今天......";
  static constexpr std::u16string_view kHeading = u"images/course/inclass_1.png";
  static constexpr uint32_t kPlaceholderColor = 0x999999;

  ClassPerformForm();
  ~ClassPerformForm() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Builds the three parts once, at the form's width.
  void refresh() override;
  void destory() override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;

  const std::shared_ptr<framework::component::TextArea>& content() const { return content_; }
  const std::shared_ptr<framework::component::MediaTable>& pictures() const { return pictures_; }

 private:
  std::shared_ptr<framework::component::TextArea> content_;
  std::shared_ptr<framework::component::MediaTable> pictures_;
};

}  // namespace orvo::teacher::perform
