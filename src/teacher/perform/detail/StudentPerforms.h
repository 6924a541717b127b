#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class VGroup;
}

namespace orvo::teacher::perform::detail {

// "课堂表现": a pupil's recorded performances (`data`, the pupil's PupilRow; its `id` is
// read), newest first, each month under a header "yyyy年MM月", a page at a time. The first
// page loads when the page is pushed and again on a pull down; a pull up appends the page
// older than the last card. No records: the no-content placeholder; no network on the first
// page: the no-network placeholder.
class StudentPerforms : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.perform.detail.StudentPerforms";

  StudentPerforms();
  ~StudentPerforms() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void destory() override;

  // The first page, in place of what the list shows.
  void refreshPerforms();
  // The page after the last card; nothing while the list shows no card.
  void reloadPerforms();

  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }

 private:
  // Appends the records of a reply, a month header before each record whose month differs
  // from the previous card's.
  void append(const Value& records);
  // The record of the last card, or null.
  Value lastRecord() const;

  std::shared_ptr<framework::component::VGroup> list_;
};

}  // namespace orvo::teacher::perform::detail
