#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class TextInput;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::teacher {

class TeacherItem;

// The institution's teachers ("教师管理") under a search bar ("请输入姓名", "搜索"). One call
// fetches every teacher of the name filter in force; the page keeps the answer sorted by name
// and shows it in batches of `limit` + 1 rows: the first on a load, the next on each released
// pull-up, none once all are shown. A released pull-down loads again; a search loads with its
// text as the filter (the placeholder counting as none) unless that filter is in force. No
// teachers show the no-content placeholder, a network failure the no-network one. An answer
// to a load overtaken by a newer one is dropped.
//
// A tap on a row opens the teacher's review; a teacher approved there stays with the badge
// "正常", any other move takes the row off the list.
class Teachers : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.teacher.Teachers";
  static constexpr std::u16string_view kPlaceholder = u"请输入姓名";

  Teachers();
  ~Teachers() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The answer held, sorted by name; null before one came or after a load began.
  std::shared_ptr<framework::ArrayList> teachers;
  // The index in `teachers` of the first row not yet shown.
  int32_t currentIndex = 0;
  int32_t limit = 6;
  // The filter in force; null until the first search.
  Value currentName = Value::null();

  void refresh() override;
  void destory() override;
  // Clears the list and asks for the teachers of `currentName`.
  void load();
  // A released pull: down loads again, up shows the next batch.
  void pulled(bool down);
  // "搜索".
  void search();

  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }
  const std::shared_ptr<framework::component::TextInput>& searchInput() const { return input_; }

 private:
  void loaded(const Value& reply);
  void showBatch();
  void open(const std::shared_ptr<TeacherItem>& row);

  std::shared_ptr<framework::component::VGroup> list_;
  std::shared_ptr<framework::component::TextInput> input_;
  // Counts the loads sent; an answer to any but the last is dropped.
  uint64_t loads_ = 0;
};

}  // namespace orvo::teacher::manager::teacher
