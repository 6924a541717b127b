#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
class TextArea;
}  // namespace orvo::framework::component

namespace orvo::teacher::student {

// The small window a teacher writes a short text in: the picture "images/student/note.png"
// and the heading, the button "确定" at the heading's right, an empty text area below. It
// shows centred in the pop-up window layer, where a tap outside closes it and drops the
// text. "确定" hands the text as typed to `confirm`, which decides whether to close it
// (close()). The note of a pupil ("添加备注") and the remark on a homework ("写评语") use it.
class NoteWindow : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.student.NoteWindow";
  static constexpr std::u16string_view kNoteImage = u"images/student/note.png";

  explicit NoteWindow(std::u16string heading = u"");
  ~NoteWindow() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Runs with the window and the text on "确定".
  std::function<void(NoteWindow&, const std::u16string&)> confirm;

  void refresh() override;
  // Builds the window and shows it in the pop-up window layer.
  void show();
  // Closes the window when it is the one shown.
  void close();
  // Whether it is the window the pop-up window layer shows.
  bool shown() const;

  const std::shared_ptr<framework::component::TextArea>& textArea() const { return text_; }
  const std::shared_ptr<framework::component::Label>& button() const { return button_; }
  const std::u16string& heading() const { return heading_; }

 private:
  std::u16string heading_;
  std::shared_ptr<framework::component::TextArea> text_;
  std::shared_ptr<framework::component::Label> button_;
};

}  // namespace orvo::teacher::student
