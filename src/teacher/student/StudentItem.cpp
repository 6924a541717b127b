/*
 * Draws a pupil as a white row with a portrait, three lines of text and optional parts chosen by
 * four flags. refresh() throws the children away and rebuilds them from data() and the flags,
 * placing the optional parts from the right edge inwards so that the text gets the width left
 * over. The note comes last because its wrapped height decides the height of the whole row.
 * toggleFocus() and updateNotes() then change single labels in place, without a rebuild.
 */
#include "teacher/student/StudentItem.h"

#include <algorithm>

#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Alert.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::student {

using framework::component::Image;
using framework::component::Label;
using framework::component::PropertyAccessors;
using framework::component::UIComponent;
using framework::system::Alert;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// Sizes in design pixels.
constexpr double kRow = 160;
constexpr double kInset = 20;
constexpr double kGap = 20;
constexpr double kMore = 32;
constexpr double kToggle = 140;

constexpr uint32_t kAgeColor = 0x17B3ED;
constexpr uint32_t kWorkColor = 0xAAAAAA;
constexpr uint32_t kFocusColor = 0x6CBF4A;
constexpr uint32_t kNoteColor = 0x17B3ED;

// Treats null, undefined and the empty string alike, so that none of them shows up as text in a
// label.
bool empty(const Value& v) { return v.isNullish() || v.toString().empty(); }

// Creates a label, places it and adds it to the parent without text; the caller sets the value
// afterwards.
std::shared_ptr<Label> line(double w, double h, double x, double y, int32_t size, uint32_t colour,
                            const std::shared_ptr<UIComponent>& parent) {
  auto l = std::make_shared<Label>();
  l->setWidth(w);
  l->setHeight(h);
  l->moveTo(x, y);
  l->setFontSize(size);
  l->setFontColor(colour);
  l->refresh();
  parent->addChild(l);
  return l;
}

}  // namespace

StudentItem::StudentItem() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

StudentItem::~StudentItem() = default;

std::u16string StudentItem::classPath() const { return std::u16string(kClassPath); }

// A missing count is shown as 0 and not as the text of a null.
std::u16string StudentItem::workText(const Value& currentWorkNum) {
  const Value n = currentWorkNum.isNullish() ? Value(0) : currentWorkNum;
  return n.toString() + u"项作业进行中";
}

// A missing or empty key gives the default image. The default's own path is returned unchanged,
// since it is not a key to build a thumbnail address from.
Value StudentItem::portraitOf(const Value& portrait) {
  const std::u16string key = portrait.isNullish() ? u"" : portrait.toString();
  if (key.empty() || key == UserService::defaultBabyImage)
    return Value(UserService::defaultBabyImage);
  return framework::tools::Qiniu::createThumbUrl(Value(key), 200, 200);
}

void StudentItem::refresh() {
  clearChildren();
  // These three are built just when their flag is set, so they are cleared first. Otherwise a flag
  // turned off would leave a pointer to a removed label, and the null tests in the other methods
  // would pass.
  focus_.reset();
  noteCaption_.reset();
  note_.reset();
  const double r = Theme::ratio;
  const double w = width();
  const double rowH = kRow * r;
  const double side = rowH - 2 * kInset * r;
  const Value row = data();
  const auto self = std::dynamic_pointer_cast<UIComponent>(shared_from_this());

  portrait_ = Tool::createImage2(
      portraitOf(row.get(u"portrait")), side, side, kInset * r, kInset * r,
      Value(Record::make({{u"circularCuttingRadius", Value(0)},
                          {u"defaultImage", Value(UserService::defaultBabyImage)}})),
      self);

  // Marks the right edge of the space still free; each part that is built moves it left. In design
  // pixels, a row 750 wide starts at 730; the arrow takes 32 + 20 and the toggle 140 + 20, which
  // leaves 518 with both.
  double right = w - kInset * r;
  if (needmoreImage) {
    Tool::createImage2(Value(kMoreImage), kMore * r, kMore * r, right - kMore * r,
                       (rowH - kMore * r) / 2, Value::null(), self);
    right -= kMore * r + kGap * r;
  }
  if (needFocus) {
    const std::weak_ptr<StudentItem> weak =
        std::dynamic_pointer_cast<StudentItem>(shared_from_this());
    focus_ =
        Tool::createIcon(Value(Record::make({{u"icon", Value(kFocusImage)},
                                             {u"direction", Value(u"bottom")},
                                             {u"fontColor", Value(kFocusColor)},
                                             {u"fontSize", Value(Theme::fontSize_small)},
                                             {u"iconPadding", Value(8 * r)},
                                             {u"click", Value(platform::value::makeFunction([weak] {
                                                if (auto item = weak.lock()) item->toggleFocus();
                                              }))}})),
                         Value(row.get(u"attention_id").isNullish() ? kFocus : kCancelFocus),
                         kToggle * r, side, right - kToggle * r, kInset * r);
    // Space is taken off just when an icon was really made; without one the text runs on to the
    // right.
    if (focus_) {
      addChild(focus_);
      right -= kToggle * r + kGap * r;
    }
  }

  // The portrait is 160 - 2 * 20 = 120 high, so the text starts at 20 + 120 + 20 = 160 and each of
  // the three lines is 40 high. On a very narrow row the width stops at 0 instead of going
  // negative.
  const double textX = portrait_->x() + side + kGap * r;
  const double textW = std::max(0.0, right - textX);
  const double lineH = side / 3;
  name_ = line(textW, lineH, textX, kInset * r, Theme::fontSize_big, Theme::fontColor, self);
  name_->setValueWithOutChange(
      Value(empty(row.get(u"bname")) ? u"" : row.get(u"bname").toString()));
  age_ = line(textW, lineH, textX, kInset * r + lineH, Theme::fontSize_small, kAgeColor, self);
  age_->setValueWithOutChange(Value(UserService::getAgeText(
      row.get(u"birthday"), Value(framework::system::OrvoSystem::serverDate()), true)));
  work_ =
      line(textW, lineH, textX, kInset * r + 2 * lineH, Theme::fontSize_small, kWorkColor, self);
  work_->setValueWithOutChange(Value(workText(row.get(u"currentWorkNum"))));

  double bottom = rowH;
  if (needGap) {
    // The gap lies below the 160 of the row proper, so a row with a gap is 180 high and a note
    // would start at 180.
    addChild(Tool::createGapUI(Theme::systemBackgroundColor, w, kGap * r, 1, 0, bottom));
    bottom += kGap * r;
  }
  setHeight(bottom);
  if (needNote) {
    // Both labels start with no size, since placeNote() measures and sizes them once their texts
    // are set.
    noteCaption_ = line(0, 0, kInset * r, 0, Theme::fontSize, kNoteColor, self);
    noteCaption_->setValueWithOutChange(Value(u"备注："));
    note_ = line(0, 0, 0, 0, Theme::fontSize, Theme::fontColor, self);
    note_->setMultiline(true);
    note_->setWordWrap(true);
    // line() refreshed the label before it was made multiline, so it is refreshed again with the
    // wrapping on.
    note_->refresh();
    note_->setValueWithOutChange(
        Value(empty(row.get(u"content")) ? u"" : row.get(u"content").toString()));
    placeNote(bottom);
  }
  UIComponent::refresh();
}

// Lays out caption and note side by side from `top` and fits the row's height to them. It runs on
// each change of the note, so the row can grow as well as shrink.
void StudentItem::placeNote(double top) {
  if (!noteCaption_ || !note_) return;
  const double r = Theme::ratio;
  // Kept for updateNotes(), which lays the note out again at the same place.
  noteTop_ = top;
  const double captionW = noteCaption_->textWidth() + 8;
  const double textH = std::max(noteCaption_->textHeight(), 40 * r);
  noteCaption_->moveTo(kInset * r, top);
  noteCaption_->sizeChange(captionW, textH);
  const double noteX = noteCaption_->x() + captionW;
  const double noteW = std::max(0.0, width() - noteX - kInset * r);
  note_->moveTo(noteX, top);
  // The note gets its final width first, because the height of wrapped text depends on it; the
  // second sizeChange() then sets the measured height. At ratio 1 with top 160, a text height of
  // 112 gives a note of 120 and a row of 160 + 120 + 10 = 290. A short or empty note still gets at
  // least 40.
  note_->sizeChange(noteW, textH);
  const double wrapped = std::max(textH, note_->textHeight() + 8);
  note_->sizeChange(noteW, wrapped);
  sizeChange(width(), top + wrapped + kInset * r / 2);
}

// Changes the display and leaves the record alone; the caller has to store the text there, or the
// next refresh() brings the old note back. Without a note label it does nothing.
void StudentItem::updateNotes(const Value& notes) {
  if (!note_) return;
  note_->setValueWithOutChange(Value(empty(notes) ? u"" : notes.toString()));
  placeNote(noteTop_);
}

// Sends the request that fits the caption and waits for the reply before it changes the record or
// the caption, so a failure leaves both as they were. The record is held strongly and the row
// weakly: a late reply still updates the pupil when the row is gone.
void StudentItem::toggleFocus() {
  auto record = data().asRecord();
  if (!focus_ || !record) return;
  const std::weak_ptr<StudentItem> weak =
      std::dynamic_pointer_cast<StudentItem>(shared_from_this());
  const auto show = [weak](std::u16string_view text) {
    if (auto self = weak.lock(); self && self->focus_) self->focus_->setValue(Value(text));
  };
  if (focus_->getValue().toString() == kFocus) {
    course::CourseService::focus(record->get(u"id"),
                                 Value(platform::value::makeFunction([record, show](Value mark) {
                                   if (mark.isNullish()) {
                                     Alert::show(Value(u"关注失败！"));
                                     return;
                                   }
                                   // The id of the new mark is what cancelFocus() needs later, and
                                   // its presence makes a rebuilt row show the cancel caption.
                                   record->set(u"attention_id", mark.get(u"id"));
                                   show(kCancelFocus);
                                   Alert::show(Value(u"关注成功！"));
                                 })));
    return;
  }
  course::CourseService::cancelFocus(
      record->get(u"attention_id"), Value(platform::value::makeFunction([record, show](Value done) {
        if (done.isNullish()) {
          Alert::show(Value(u"取消关注失败！"));
          return;
        }
        // Null brings the record back to the unfollowed state that refresh() tests for.
        record->set(u"attention_id", Value::null());
        show(kFocus);
        Alert::show(Value(u"取消关注成功！"));
      })));
}

const PropertyAccessors& StudentItem::accessors() const {
  // Built on the first call and shared by all rows: a copy of the general component table with the
  // four flags added.
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"needmoreImage", FieldAccessor::of(&StudentItem::needmoreImage));
    table.add(u"needGap", FieldAccessor::of(&StudentItem::needGap));
    table.add(u"needFocus", FieldAccessor::of(&StudentItem::needFocus));
    table.add(u"needNote", FieldAccessor::of(&StudentItem::needNote));
    return table;
  }();
  return t;
}

platform::value::ClassInfo StudentItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<StudentItem>(); };
  // Makes updateNotes() callable by name through the class registry, with its one argument passed
  // on and an empty value returned.
  c.methods[u"updateNotes"] =
      Registration::method<StudentItem>(1, [](StudentItem& item, Registration::Args a) {
        item.updateNotes(Registration::given(a, 0));
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return StudentItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
