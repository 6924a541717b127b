#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::student {

// One pupil of the teacher's (`data`, the PupilRow the students tab holds; the row writes the
// attention mark into that very record): the round portrait, then the name, the age text and
// the number of homework in progress on three lines. Switches, read at refresh():
//   - needmoreImage: the arrow at the right (on);
//   - needGap: a spacer under the row (on);
//   - needFocus: the attention toggle "重点关注" / "取消重点关注" near the right end (off);
//   - needNote: the note line "备注：" and the note's text under the row (off).
// The tab uses the defaults; the pupil page turns the first two off and the others on. Set
// width and data, then refresh(); the height follows from what is built.
class StudentItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.StudentItem";
  static constexpr std::u16string_view kFocus = u"重点关注";
  static constexpr std::u16string_view kCancelFocus = u"取消重点关注";
  static constexpr std::u16string_view kMoreImage = u"images/more.png";
  static constexpr std::u16string_view kFocusImage = u"images/student/focus.png";

  StudentItem();
  ~StudentItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  bool needmoreImage = true;
  bool needGap = true;
  bool needFocus = false;
  bool needNote = false;

  // Builds the row anew from `data` and the switches.
  void refresh() override;
  // Shows `notes` after "备注：" on the note line (nothing without one); the row's height
  // follows.
  void updateNotes(const Value& notes);

  // The third line's text: the number of homework in progress.
  static std::u16string workText(const Value& currentWorkNum);
  // The portrait to show: the thumbnail of the key, or the default portrait for a missing or
  // empty key or the default portrait's own path.
  static Value portraitOf(const Value& portrait);

  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& ageLabel() const { return age_; }
  const std::shared_ptr<framework::component::Label>& workLabel() const { return work_; }
  // The attention toggle, the note's text; null while switched off.
  const std::shared_ptr<UIComponent>& focusUI() const { return focus_; }
  const std::shared_ptr<framework::component::Label>& noteLabel() const { return note_; }
  const std::shared_ptr<framework::component::Image>& portrait() const { return portrait_; }

 private:
  // The toggle's tap: marks or unmarks the pupil, by the text the toggle shows.
  void toggleFocus();
  // Lays the note line out under `top` and ends the row under it.
  void placeNote(double top);

  std::shared_ptr<framework::component::Image> portrait_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> age_;
  std::shared_ptr<framework::component::Label> work_;
  std::shared_ptr<UIComponent> focus_;
  std::shared_ptr<framework::component::Label> noteCaption_;
  std::shared_ptr<framework::component::Label> note_;
  double noteTop_ = 0;
};

}  // namespace orvo::teacher::student
