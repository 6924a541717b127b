/*
 * Shows one attempt at a time in a scrolling column under a fixed header row. refresh() builds the
 * header once and calls openLast(), which sets the range and the current number; previous() and
 * next() move that number, and showCurrent() rebuilds everything below the header. The remark
 * belongs to the homework, not to an attempt, so showRemark() reads it from data() and shows the
 * same text under each one. reload() replaces the attempts and goes back through openLast().
 */
#include "teacher/work/WorkPerformDetail.h"

#include <algorithm>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/ContentImageViewer.h"
#include "teacher/Registration.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/work/BehaviorItem.h"

namespace orvo::teacher::work {

using framework::ArrayList;
using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kHeader = 90;
// Width of each tap zone at the ends of the header. The zone is much wider than the arrow drawn in
// it, which makes it easier to hit.
constexpr double kZone = 120;
constexpr double kArrow = 40;
constexpr double kInset = 20;

}  // namespace

WorkPerformDetail::WorkPerformDetail() {
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(Theme::systemBackgroundColor);
  setBackgroundAlpha(1);
  setGap(10 * Theme::ratio);
  // Only the viewer itself runs its pull handler, so the handler may hold it plainly.
  setScrollRefresh(Value(makeFunction([this](Value, Value down) {
    // Acts only when the handler's second argument is true; the first is ignored.
    if (down.toBoolean()) reload();
  })));
}

WorkPerformDetail::~WorkPerformDetail() = default;

std::u16string WorkPerformDetail::classPath() const { return std::u16string(kClassPath); }

void WorkPerformDetail::refresh() {
  VGroup::refresh();
  // An existing header means the content is built. Later refreshes stop here, so they neither add
  // a second header nor jump back to the last attempt.
  if (head_) return;
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  const std::weak_ptr<WorkPerformDetail> weak =
      std::dynamic_pointer_cast<WorkPerformDetail>(shared_from_this());
  head_ = std::make_shared<UIComponent>();
  head_->setWidth(w);
  head_->setHeight(kHeader * r);
  head_->setBackground(true);
  head_->setBackgroundColor(0xFFFFFF);
  head_->setBackgroundAlpha(1);
  head_->refresh();
  // Fills the space between the two zones: at ratio 1 and width 720, 480 wide starting at 120. The
  // text stays empty until showCurrent() sets it.
  header_ = Tool::createLabel(Value(u""), w - 2 * kZone * r, kHeader * r, kZone * r, 0,
                              Value(Record::make({{u"fontSize", Value(Theme::fontSize_big)},
                                                  {u"fontColor", Value(Theme::systemColor)},
                                                  {u"horizontalAlign", Value(u"center")}})),
                              head_);
  // Builds one tap zone with its arrow centred: at ratio 1 the offsets are (120 - 40) / 2 = 40 and
  // (90 - 40) / 2 = 25. The reference captures are used only while refresh() runs; the click
  // handler outlives it and so copies `weak` and `forward`.
  const auto zone = [&](double x, std::u16string_view picture, bool forward) {
    auto z = std::make_shared<UIComponent>();
    z->setWidth(kZone * r);
    z->setHeight(kHeader * r);
    z->moveTo(x, 0);
    z->refresh();
    Tool::createImage2(Value(picture), kArrow * r, kArrow * r, (kZone - kArrow) / 2 * r,
                       (kHeader - kArrow) / 2 * r, Value::null(), z);
    z->setClick(Value(makeFunction([weak, forward] {
      auto self = weak.lock();
      if (!self) return;
      if (forward)
        self->next();
      else
        self->previous();
    })));
    head_->addChild(z);
    return z;
  };
  previous_ = zone(0, kPreviousImage, false);
  next_ = zone(w - kZone * r, kNextImage, true);
  addChild(head_);
  openLast();
}

// Clearing head_ and remarkBox_ does more than free them: showCurrent() and showRemark() return
// when these are null, so a late answer draws nothing.
void WorkPerformDetail::destory() {
  VGroup::destory();
  diarys.reset();
  head_.reset();
  header_.reset();
  previous_.reset();
  next_.reset();
  behavior_.reset();
  viewer_.reset();
  remarkBox_.reset();
  remarkCaption_.reset();
  remark_.reset();
}

// The place where maxSid is set. Whoever replaces diarys has to call this, or next() keeps using
// the old limit. With three attempts both numbers become 3.
void WorkPerformDetail::openLast() {
  if (!diarys || diarys->length() == 0) return;
  maxSid = diarys->length();
  currentSid = maxSid;
  showCurrent();
}

void WorkPerformDetail::showCurrent() {
  // Before the header exists, or with a number outside the list, the current content is left as it
  // is.
  if (!head_ || !diarys || currentSid < 1 || currentSid > diarys->length()) return;
  // Child 0 is the header, which stays so that its tap zones survive the rebuild.
  clearChildrenFromTo(1, numChildren());
  const double r = Theme::ratio;
  const double w = displayAreaWidth();
  header_->setValueWithOutChange(Value(u"第" + Value(currentSid).toString() + u"次"));
  // Attempts are numbered from 1 but the list counts from 0: number 3 is item 2.
  const Value attempt = diarys->getItemAt(currentSid - 1);

  // The panel's fields and data are filled in before its refresh(), and it joins the column after
  // that. The viewer below follows the same order.
  behavior_ = std::make_shared<BehaviorItem>();
  behavior_->setWidth(w);
  behavior_->diary = attempt;
  behavior_->index = currentSid;
  behavior_->setData(data());
  behavior_->refresh();
  addChild(behavior_);

  viewer_ = std::make_shared<ContentImageViewer>();
  viewer_->setWidth(w);
  viewer_->top = kInset * r;
  viewer_->bottom = kInset * r;
  viewer_->left = kInset * r;
  viewer_->right = kInset * r;
  viewer_->setBackground(true);
  viewer_->setBackgroundColor(0xFFFFFF);
  viewer_->setBackgroundAlpha(1);
  Value files = Tool::getFiles(attempt.get(u"files"));
  // An attempt without files gets an empty array, so the viewer's record always carries a non-null
  // `files`.
  if (files.isNullish()) files = Value(platform::value::Array::make());
  viewer_->setData(Value(
      Record::make({{u"content", Value(Reply::text(attempt, u"content"))}, {u"files", files}})));
  viewer_->refresh();
  addChild(viewer_);

  // Added even when there is no remark, at height 0, so that updateRemark() can open it later
  // without rebuilding the attempt.
  remarkBox_ = std::make_shared<UIComponent>();
  remarkBox_->setWidth(w);
  remarkBox_->setBackground(true);
  remarkBox_->setBackgroundColor(0xFFFFFF);
  remarkBox_->setBackgroundAlpha(1);
  remarkBox_->setHeight(0);
  remarkBox_->refresh();
  remarkCaption_ =
      Tool::createLabel(Value(u""), w - 2 * kInset * r, 50 * r, kInset * r, kInset * r / 2,
                        Value(Record::make({{u"fontSize", Value(Theme::fontSize)},
                                            {u"fontColor", Value(Theme::systemColor)}})),
                        remarkBox_);
  remark_ =
      Tool::createLabel(Value(u""), w - 2 * kInset * r, 50 * r, kInset * r, kInset * r / 2 + 50 * r,
                        Value(Record::make({{u"fontSize", Value(Theme::fontSize)},
                                            {u"fontColor", Value(Theme::fontColor)},
                                            {u"multiline", Value(true)},
                                            {u"wordWrap", Value(true)}})),
                        remarkBox_);
  addChild(remarkBox_);
  // Must come after both labels and the box exist, as showRemark() gives up if one of them is
  // missing.
  showRemark();
}

// Sizes the box to its text, and works in both directions: an emptied remark folds the box again.
void WorkPerformDetail::showRemark() {
  if (!remarkBox_ || !remark_ || !remarkCaption_) return;
  const double r = Theme::ratio;
  const std::u16string remark = Reply::text(data(), u"content");
  remarkCaption_->setValueWithOutChange(Value(remark.empty() ? u"" : u"老师评语"));
  remark_->setValueWithOutChange(Value(remark));
  if (remark.empty()) {
    remarkBox_->sizeChange(remarkBox_->width(), 0);
    return;
  }
  // At least one 50-pixel line, plus 8 units of spare height. At ratio 1 a text height of 90 gives
  // 98, and the box becomes 60 + 98 + 10 = 168; a height of 30 gives 50 and a box of 120.
  const double h = std::max(50 * r, remark_->textHeight() + 8);
  remark_->sizeChange(remark_->width(), h);
  remarkBox_->sizeChange(remarkBox_->width(), remark_->y() + h + kInset * r / 2);
}

void WorkPerformDetail::updateRemark(const Value& content) {
  // The record is written first because showRemark() reads the text back from it rather than from
  // `content`.
  if (auto task = data().asRecord()) task->set(u"content", content);
  showRemark();
}

void WorkPerformDetail::previous() {
  if (currentSid <= 1) return;
  --currentSid;
  showCurrent();
}

void WorkPerformDetail::next() {
  if (currentSid >= maxSid) return;
  ++currentSid;
  showCurrent();
}

void WorkPerformDetail::reload() {
  const std::weak_ptr<WorkPerformDetail> weak =
      std::dynamic_pointer_cast<WorkPerformDetail>(shared_from_this());
  course::CourseService::queryDiary(data().get(u"id"), Value(makeFunction([weak](Value reply) {
                                      auto self = weak.lock();
                                      auto list = Reply::list(reply);
                                      // A missing or empty list leaves the attempts already on
                                      // screen untouched.
                                      if (!self || !list || list->length() == 0) return;
                                      self->diarys = list;
                                      // Jumps to the newest attempt even if an earlier one was
                                      // being viewed.
                                      self->openLast();
                                    })));
}

platform::value::ClassInfo WorkPerformDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<WorkPerformDetail>(); };
  // Makes updateRemark callable by name with one argument; the other methods are not exposed this
  // way here.
  c.methods[u"updateRemark"] = Registration::method<WorkPerformDetail>(
      1, [](WorkPerformDetail& viewer, Registration::Args a) {
        viewer.updateRemark(Registration::given(a, 0));
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return WorkPerformDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::work
