#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "teacher/BaseItem.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::teacher {

// A teacher of the institution in the teacher list and on the review page, drawn from the
// TeacherRow in `data`: the round portrait at the left (the default picture for none or the
// default path), then three lines: the name with the mobile number in grey; the school, the
// sex and the age in small grey; the courses in small blue, cut with "…" to the line. A
// badge near the top right tells the state: "正常" in green, "未审核" in grey for every other
// state. A teacher without birthday shows no age.
class TeacherItem : public BaseItem {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.teacher.TeacherItem";
  static constexpr uint32_t kGrey = 0x999999;
  static constexpr uint32_t kBlue = 0x17B3ED;
  static constexpr uint32_t kActiveColor = 0xB0D754;
  static constexpr uint32_t kPendingColor = 0xCCCCCC;

  TeacherItem();
  ~TeacherItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // "女" for a sex of 1 (number or text), "男" for anything else.
  static std::u16string sexText(const Value& sex);
  // The whole years ("岁") or, under a year, the months ("个月") from the birthday (a date, or
  // a "yyyy-MM-dd" text) to `now`; "" without a birthday.
  static std::u16string ageText(const Value& birthday, const Value& now);
  // The picture a portrait field shows: the default portrait for null, "" or the default
  // path, else the 200 by 200 thumbnail of the cloud key.
  static Value portraitOf(const Value& portrait);
  // `text` cut to what `fits`: while it does not fit, its last two characters give way to
  // "…" (so each pass after the first drops one more character), until it fits or only "…"
  // is left. Characters are code points: a pair of surrogates is never split.
  static std::u16string shorten(const std::u16string& text,
                                const std::function<bool(const std::u16string&)>& fits);

  // Builds the portrait, the text block and the badge from `data`.
  void refresh() override;
  // Lays the row out again and rebuilds the text block from `data`; the badge stays.
  void drawSkin() override;
  // Sets the badge from the record's "state".
  void updateState();

  const std::shared_ptr<framework::component::Image>& portrait() const { return portrait_; }
  const std::shared_ptr<framework::component::Label>& text() const { return text_; }
  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  // The course line as shown, after the cut.
  const std::u16string& courseShown() const { return courseShown_; }

 protected:
  void layout() override;
  void _drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) override;

 private:
  double contentLeft() const;
  void buildText();

  std::shared_ptr<framework::component::Image> portrait_;
  std::shared_ptr<framework::component::Label> text_;
  std::shared_ptr<framework::component::Label> badge_;
  std::u16string courseShown_;
};

}  // namespace orvo::teacher::manager::teacher
