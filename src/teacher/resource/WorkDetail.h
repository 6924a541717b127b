#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class Label;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::resource {

// "作业详情": one homework (`data`, a LibraryTask of the library or a BabyTask of a pupil;
// both show alike): the name centred, a line with `czy_name` in blue and the age range in
// grey at the left and the creation time at the right, then the homework's rich content.
// Built once when pushed; no actions of its own.
class WorkDetail : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.resource.WorkDetail";

  WorkDetail();
  ~WorkDetail() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void destory() override;

  const std::shared_ptr<framework::component::VGroup>& body() const { return body_; }
  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& personLabel() const { return person_; }
  const std::shared_ptr<framework::component::Label>& ageLabel() const { return age_; }
  const std::shared_ptr<framework::component::Label>& timeLabel() const { return time_; }
  const std::shared_ptr<UIComponent>& content() const { return content_; }

 private:
  void build();

  std::shared_ptr<framework::component::VGroup> body_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> person_;
  std::shared_ptr<framework::component::Label> age_;
  std::shared_ptr<framework::component::Label> time_;
  std::shared_ptr<UIComponent> content_;
};

}  // namespace orvo::teacher::resource
