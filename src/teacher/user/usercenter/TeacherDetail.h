#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/VGroup.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::user::usercenter {

// The teacher's own rating, the middle part of the page "我的评分"; `data` is the
// TeacherRating the server answered. A profile block (portrait, courses, school, years, the
// institution's tag, name and age, and the self-introduction, cut to 40 characters behind
// "【展开更多】") and a rating block: the overall level in a disc and the three teaching
// criteria, each as five stars and its number to one decimal.
class TeacherDetail : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.user.usercenter.TeacherDetail";
  // How much of the introduction shows folded, in UTF-16 units.
  static constexpr size_t kFolded = 40;
  static constexpr uint32_t kStarColor = 0xF8CA3E;

  TeacherDetail();
  ~TeacherDetail() override;
  std::u16string classPath() const override;

  // Runs on a tap on the institution tag; unset: the tag does nothing.
  std::function<void()> deptClick;
  // The blocks' inner margin, in pixels.
  double padding;

  // The base's, then the profile block, then the rating block.
  void refresh() override;
  void createProfile();
  void createStarLevel();
  // The introduction toggle's tap: the whole introduction, or the folded one again.
  void expend(const std::shared_ptr<framework::component::Label>& ui);

  // The introduction as it shows folded: its first 40 units, one fewer where the 40th is
  // the first half of a surrogate pair.
  static std::u16string folded(const std::u16string& profile);

  const std::shared_ptr<framework::component::UIComponent>& profileUI() const { return profileUI_; }
  const std::shared_ptr<framework::component::Image>& portrait() const { return portrait_; }
  const std::shared_ptr<framework::component::Label>& introduction() const { return intro_; }
  // Null for an introduction of at most 40 units.
  const std::shared_ptr<framework::component::Label>& toggle() const { return toggle_; }
  // Null without an institution name.
  const std::shared_ptr<framework::component::Label>& deptTag() const { return tag_; }
  // The numbers, overall first, then the criteria top to bottom.
  const std::vector<std::shared_ptr<framework::component::Label>>& levels() const {
    return levels_;
  }
  // The rows of stars in the same order.
  const std::vector<std::shared_ptr<framework::component::UIComponent>>& stars() const {
    return stars_;
  }

 private:
  // Fits the introduction to its text, puts the toggle under it and ends the block below.
  void fitIntroduction();

  std::shared_ptr<framework::component::UIComponent> profileUI_;
  std::shared_ptr<framework::component::Image> portrait_;
  std::shared_ptr<framework::component::Label> intro_;
  std::shared_ptr<framework::component::Label> toggle_;
  std::shared_ptr<framework::component::Label> tag_;
  std::vector<std::shared_ptr<framework::component::Label>> levels_;
  std::vector<std::shared_ptr<framework::component::UIComponent>> stars_;
};

}  // namespace orvo::teacher::user::usercenter
