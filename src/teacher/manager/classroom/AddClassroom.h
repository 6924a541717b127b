#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Form;
}

namespace orvo::teacher::manager::classroom {

class TimeBetween;

// The classroom editor, for adding and editing: the rows "教室名称" (required), "基本配置",
// "使用教具" and "教室说明" and the editable time-slot table, filled from `data`. "完成" checks
// the rows top to bottom (the first failure shows its message), then:
//   - adds, when `data` is no classroom with an id: a name already used in the institution is
//     refused with "本机构已存在同名的教室" + the name; otherwise the classroom goes to the
//     server with the signed-in user's institution and id; "添加成功" and `complete` with the
//     new Classroom record, or "添加失败";
//   - edits the classroom of `data`: only the fields that differ from the record are sent (none:
//     no call at all); "修改成功" and `complete` with the map of the changed fields, the record
//     holding the stored values, or "修改失败".
// The editor never leaves its page itself: the opener's `complete` does. A failed save keeps
// the editor open with its input.
class AddClassroom : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.classroom.AddClassroom";

  explicit AddClassroom(std::u16string title = u"添加教室");
  ~AddClassroom() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const framework::component::PropertyAccessors& accessors() const override;

  // Run with the result of a save (see above).
  Value complete = Value::null();

  void refresh() override;
  void destory() override;
  // "完成".
  void save();

  const std::shared_ptr<framework::component::Form>& form() const { return form_; }
  const std::shared_ptr<TimeBetween>& times() const { return times_; }

 private:
  void add(const std::shared_ptr<platform::value::Record>& map);
  void edit(const std::shared_ptr<platform::value::Record>& map);
  void done(const Value& result);

  std::shared_ptr<framework::component::Form> form_;
  std::shared_ptr<TimeBetween> times_;
};

}  // namespace orvo::teacher::manager::classroom
