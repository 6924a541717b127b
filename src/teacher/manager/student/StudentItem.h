#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::student {

// A pupil's row in the institution's student list and on a class's students tab; its data is
// the pupil's map (StudentRow, or a class's student map). At the left the round portrait (the
// 120 by 120 thumbnail of "portrait", the default child picture without one), beside it the
// name in the large font with the sex word and the age in grey, then the parent's number in
// grey. With `needClazzInfo` the number of classes ("N个班级") stands at the top right and one
// tag per class name runs under the text, shortest first (which reorders the map's own list),
// wrapping at the block's width. With `showDeleteButton` the delete picture stands at the right
// edge; the row's user tells a tap there apart (RowTools). A thin line runs along the bottom.
class StudentItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.student.StudentItem";

  StudentItem();
  ~StudentItem() override;
  std::u16string classPath() const override;

  bool needClazzInfo = true;
  bool showDeleteButton = false;
  double left;
  double right;
  double top;
  double bottom;

  void refresh() override;

  // "女" for sex 1, else "男".
  static std::u16string sexWord(const Value& sex);
  // The birthday itself when it is a text; the age from the birthday to today when it is a
  // date; else "".
  static std::u16string ageText(const Value& birthday);

  const std::shared_ptr<framework::component::Image>& portrait() const { return portrait_; }
  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& infoLabel() const { return info_; }
  const std::shared_ptr<framework::component::Label>& phoneLabel() const { return phone_; }
  // Null without needClazzInfo.
  const std::shared_ptr<framework::component::Label>& countLabel() const { return count_; }
  const std::vector<std::shared_ptr<framework::component::Label>>& tags() const { return tags_; }
  const std::shared_ptr<framework::component::Image>& deleteIcon() const { return deleteIcon_; }

 protected:
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

 private:
  std::shared_ptr<framework::component::Image> portrait_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> info_;
  std::shared_ptr<framework::component::Label> phone_;
  std::shared_ptr<framework::component::Label> count_;
  std::vector<std::shared_ptr<framework::component::Label>> tags_;
  std::shared_ptr<framework::component::Image> deleteIcon_;
};

}  // namespace orvo::teacher::manager::student
