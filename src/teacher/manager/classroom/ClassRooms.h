#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class FormItem;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::classroom {

// The institution's classrooms ("教室管理"), asked of the server each time the page is built
// and shown in the order it answers: one row a classroom, three lines (the name large, the
// configuration in blue, the description in grey; a missing one as an empty line) and an
// arrow. No classrooms leave the list empty. A tap on a row opens its detail, whose edits
// redraw the row; "添加" opens the editor, whose new classroom goes on top of the list.
class ClassRooms : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.classroom.ClassRooms";
  static constexpr std::u16string_view kArrow = u"images/more.png";
  static constexpr uint32_t kConfigureColor = 0x17B3ED;
  static constexpr uint32_t kProfileColor = 0x999999;

  ClassRooms();
  ~ClassRooms() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The row's three lines as HTML text, every value shown as plain text.
  static std::u16string rowText(const Value& record);

  void refresh() override;
  void destory() override;
  // "添加".
  void add();

  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }

 private:
  void load();
  std::shared_ptr<framework::component::FormItem> makeRow(const Value& record);
  void open(const std::shared_ptr<framework::component::FormItem>& row);

  std::shared_ptr<framework::component::VGroup> list_;
};

}  // namespace orvo::teacher::manager::classroom
