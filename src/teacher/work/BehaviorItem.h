#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::work {

// The behaviour panel of one attempt at a homework (`diary`, a DiaryEntry; `index`, its
// number): "宝贝表现", a dashed line, the result's name on one line (cut with "…" to fit) and
// the attempt's date under it, the score with its label of "分值评语" when there is one, and
// along the bottom the sentence "宝贝和 [companion] 在一起，能够 [initiative] 的 [independence]
// ，表现很 [mood]", each bracket an icon with its dictionary label. Set width, diary and index,
// then refresh().
class BehaviorItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.BehaviorItem";
  static constexpr std::u16string_view kDatePattern = u"yyyy年MM月dd日 HH:mm";
  static constexpr std::u16string_view kScoreDictionary = u"分值评语";
  // The picture of an icon whose id cannot name one.
  static constexpr std::u16string_view kUnknownPicture = u"images/work/unknown.png";

  // One icon of the sentence: the text before it, the attempt's field, its dictionary, the
  // folder of its pictures under "images/work/", and what iconClick gets.
  struct Part {
    std::u16string_view connective, field, dictionary, folder, title, prompt;
  };
  static const std::vector<Part>& parts();

  BehaviorItem();
  ~BehaviorItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  Value diary = Value::null();
  int32_t index = 0;
  // Optional handler value run on a tap on an icon with (index title, prompt, field,
  // dictionary); without one such a tap does nothing.
  Value iconClick = Value::null();

  void refresh() override;
  void drawSkin() override;

  // `text` shortened until `fits` holds: the last character goes and "…" is appended, then one
  // more character before the "…" at a time; it stops when the text fits or only "…" is left.
  // A character is a code point (a surrogate pair goes whole).
  static std::u16string shorten(const std::u16string& text,
                                const std::function<bool(const std::u16string&)>& fits);
  // The caption of a dictionary label: a line break after its second character when it is
  // longer than two.
  static std::u16string caption(const std::u16string& label);
  // The picture of an icon: "images/work/" + folder + "/" + id + ".png" for an id that is a
  // whole number from 0 to 999999 (a number, or a text of digits), else kUnknownPicture. No
  // other text of the reply goes into the path.
  static std::u16string picture(std::u16string_view folder, const Value& id);
  // Whether the attempt has a score to show: not null, not "" and not 0.
  static bool hasScore(const Value& score);
  // The date line: Tool::getDateString of the date with kDatePattern.
  static std::u16string dateText(const Value& dateline);

  const std::shared_ptr<framework::component::Label>& resultLabel() const { return result_; }
  const std::shared_ptr<framework::component::Label>& dateLabel() const { return date_; }
  // Null without a score.
  const std::shared_ptr<framework::component::Label>& scoreLabel() const { return score_; }
  const std::shared_ptr<framework::component::Label>& scoreCircle() const { return circle_; }
  // The four icons, in the sentence's order: a picture over its caption.
  const std::vector<std::shared_ptr<UIComponent>>& icons() const { return icons_; }
  // The address of icon i's picture and its caption ("" past the last).
  std::u16string iconPicture(size_t i) const;
  std::u16string iconCaption(size_t i) const;

 private:
  void iconTapped(size_t part);

  std::shared_ptr<framework::component::Label> result_;
  std::shared_ptr<framework::component::Label> date_;
  std::shared_ptr<framework::component::Label> score_;
  std::shared_ptr<framework::component::Label> circle_;
  std::vector<std::shared_ptr<UIComponent>> icons_;
  double lineX_ = 0;
};

}  // namespace orvo::teacher::work
