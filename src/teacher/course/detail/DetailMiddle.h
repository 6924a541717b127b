#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Container;
class Label;
}  // namespace orvo::framework::component
namespace orvo::teacher {
class ContentImageViewer;
}

namespace orvo::teacher::course::detail {

// The two tabs of the lesson page, a block 450 design pixels high built from `data` (the
// lesson's CoursePlan) at the first refresh: "课堂记录" shows the lesson record's text and
// pictures, scrolling inside the block; "课堂内容" the lesson's teaching content in a rich
// content view 300 design pixels high that scrolls inside itself. It opens on the record.
//
// The record is asked for (ClassService.queryClassPerform) each time the record tab shows
// while none is held; once one came, it is held for the life of the block.
class DetailMiddle : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.detail.DetailMiddle";
  static constexpr uint32_t kActiveColor = 0xDDF1FB;

  DetailMiddle();
  ~DetailMiddle() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The lesson record held, or null.
  Value classPerform = Value::null();

  void refresh() override;
  void destory() override;

  void showRecord();
  void showContent();
  // Whether the record tab is the active one.
  bool recordShown() const { return recordShown_; }

  const std::shared_ptr<framework::component::Label>& recordTab() const { return recordTab_; }
  const std::shared_ptr<framework::component::Label>& contentTab() const { return contentTab_; }
  const std::shared_ptr<framework::component::Container>& recordView() const { return recordView_; }
  const std::shared_ptr<ContentImageViewer>& recordViewer() const { return viewer_; }
  const std::shared_ptr<framework::component::UIComponent>& contentView() const {
    return contentView_;
  }

 private:
  void activate(bool record);
  void show(const Value& record);

  bool recordShown_ = false;
  std::shared_ptr<framework::component::Label> recordTab_;
  std::shared_ptr<framework::component::Label> contentTab_;
  std::shared_ptr<framework::component::Container> recordView_;
  std::shared_ptr<ContentImageViewer> viewer_;
  std::shared_ptr<framework::component::UIComponent> contentView_;
};

}  // namespace orvo::teacher::course::detail
