#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Label;
class MediaTable;
class RadioButtonGroup;
class TextInput;
}  // namespace orvo::framework::component

namespace orvo::teacher::perform {

class PerformSelectItem;

// The rating panel of the performance register: five rating scales whose options come from
// the server dictionary held by UserService, the lesson record's three behaviour standards,
// a comment (grey placeholder "写评语"), pictures (uploaded to the cloud store) and the buttons
// "录入" and "缺勤", which only hand the tapped button to `buttonClick`.
//
// The panel gathers its value itself: getValue answers the PerformEntry {files,
// initiative_id, independ_id, heart_id, cognitive_style_id, date_id, perform, content}, or
// null after showing the message of the first missing value, in the panel's order (the five
// scales, the standard, then the comment). setValue clears every value but the pictures.
// Its dictionaries are read once, when it is built.
class PerformSelect : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.PerformSelect";
  static constexpr std::u16string_view kCommentPlaceholder = u"写评语";
  static constexpr uint32_t kPlaceholderColor = 0x999999;
  static constexpr std::u16string_view kEntry = u"录入";
  static constexpr std::u16string_view kAbsent = u"缺勤";

  PerformSelect();
  ~PerformSelect() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Set before refresh: the lesson's LessonRecord (its good, bad and other texts are the
  // standards offered) and the handler run with the tapped button (a Label).
  Value classPerform = Value::null();
  Value buttonClick = Value::null();

  // Builds the nine children once.
  void refresh() override;
  void destory() override;

  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Ignores `v`: every scale and the standard choose nothing, the comment shows its
  // placeholder again; the pictures stay.
  void setValue(const Value& v, bool oneLevel = true) override;

  // The parts, for the register page and tests; null before refresh.
  std::shared_ptr<PerformSelectItem> scale(std::u16string_view key) const;
  const std::shared_ptr<framework::component::RadioButtonGroup>& standards() const {
    return standards_;
  }
  const std::shared_ptr<framework::component::TextInput>& comment() const { return comment_; }
  const std::shared_ptr<framework::component::MediaTable>& pictures() const { return pictures_; }
  std::shared_ptr<framework::component::Label> button(std::u16string_view text) const;

 private:
  std::shared_ptr<UIComponent> makeGroup(std::u16string_view key, std::u16string_view caption,
                                         const std::shared_ptr<UIComponent>& body);
  std::shared_ptr<UIComponent> makeButtons();

  std::shared_ptr<framework::component::RadioButtonGroup> standards_;
  std::shared_ptr<framework::component::TextInput> comment_;
  std::shared_ptr<framework::component::MediaTable> pictures_;
  std::shared_ptr<UIComponent> buttons_;
  bool built_ = false;
};

}  // namespace orvo::teacher::perform
