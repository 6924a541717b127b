/*
 * Shows one teacher's record and lets the user change the membership state. The first refresh()
 * builds the scrolling column and the "审核" button; that button runs review(), which puts a sheet
 * from makeSheet() on screen, and a button there calls move(). The server's answer arrives later
 * in a callback, which writes the new state into the record, closes the sheet and, with `complete`
 * set, leaves the page. Handlers hold the page weakly, so an answer may arrive after the page is
 * gone.
 */
#include "teacher/manager/teacher/TeacherDetail.h"

#include <vector>

#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Tool.h"
#include "teacher/manager/teacher/TeacherItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::teacher {

using framework::component::Label;
using framework::component::PageTop;
using framework::component::PropertyAccessors;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::PopUpWindow;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using user::UserService;

namespace {

// Sizes in design pixels.
constexpr double kButtonHeight = 100;
constexpr double kMargin = 20;
constexpr uint32_t kLineColor = 0xE9E8E8;

// A button of the sheet: the text it shows, which also starts the result alert, and the state it
// sends. Both are views, so they must point at text that lives as long as the program, as the
// literals below do.
struct Move {
  std::u16string_view label;
  std::u16string_view state;
};
constexpr Move kLeave{u"离职", u"过期"};
constexpr Move kApprove{u"通过", u"正常"};
constexpr Move kReject{u"不通过", u"审核不通过"};

// A missing record or state reads as "", which makeSheet() treats like any other state that is not
// active.
std::u16string stateOf(const Value& record) {
  const Value v = record.isNullish() ? Value::null() : record.get(u"state");
  return v.isNullish() ? std::u16string() : v.toString();
}

}  // namespace

TeacherDetail::TeacherDetail() { setTitle(u"教师详情"); }

TeacherDetail::~TeacherDetail() = default;

std::u16string TeacherDetail::classPath() const { return std::u16string(kClassPath); }

void TeacherDetail::refresh() {
  // The group doubles as the "already built" mark: later calls stop after the base refresh and add
  // no second set of children. destory() clears it, so a refresh after that builds anew.
  const bool building = !group_;
  const double r = Theme::ratio;
  if (building) {
    const std::weak_ptr<TeacherDetail> weak =
        std::dynamic_pointer_cast<TeacherDetail>(shared_from_this());
    auto top = std::make_shared<PageTop>();
    top->setRightTextField(std::u16string(u"审核"));
    top->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->review();
    })));
    setPageTop(Value(top));
    group_ = std::make_shared<VGroup>();
    group_->setVerticalScrollEnabled(true);
    group_->setGap(16 * r);
    group_->setHorizontalAlign(u"none");
    group_->setBottom(30 * r);
    group_->setBackground(true);
    group_->setBackgroundColor(0xFFFFFF);
    group_->setBackgroundAlpha(1);
    setPageMiddle(Value(group_));
  }
  // The base refresh has to run between creating the group and filling it, because the row and the
  // texts below take their width from the group's display area.
  Page::refresh();
  if (!building) return;
  item_ = std::make_shared<TeacherItem>();
  item_->setBackground(false);
  item_->setData(data());
  item_->setWidth(group_->displayAreaWidth());
  item_->refresh();
  group_->addChild(item_);
  // The texts start 30 design pixels from the left and leave 30 at the right: at ratio 1 a 720
  // wide area gives 660.
  const double w = group_->displayAreaWidth() - 60 * r;
  const auto text = [this, w, r](const Value& value, uint32_t colour) {
    auto label = Tool::createLabel(value, w, Theme::componentHeight, 30 * r, 0,
                                   Value(Record::make({{u"multiline", Value(true)},
                                                       {u"wordWrap", Value(true)},
                                                       {u"background", Value(false)},
                                                       {u"fontColor", Value(colour)}})),
                                   nullptr);
    // The label is created at the standard component height, then takes the height of its wrapped
    // text, so a long introduction pushes the following children down instead of being cut.
    label->sizeChange(w, label->textHeight());
    group_->addChild(label);
  };
  const Value record = data();
  // The order of the pairs is the order on the page: each caption in grey, followed by its text in
  // the normal colour. A missing value still adds an empty label under its caption.
  for (const auto& [caption, key] :
       {std::pair{u"所授课程：", u"course"}, std::pair{u"老师介绍：", u"profile"}}) {
    text(Value(caption), kCaptionColor);
    const Value v = record.isNullish() ? Value::null() : record.get(key);
    text(v.isNullish() ? Value(u"") : Value(v.toString()), Theme::fontColor);
  }
}

void TeacherDetail::destory() {
  // The sheet is shown through PopUpWindow and not as a child of this page, so it is closed here
  // explicitly, while the pointer to it still exists.
  if (sheet_) PopUpWindow::close(sheet_);
  Page::destory();
  group_.reset();
  item_.reset();
  sheet_.reset();
}

// Builds a fresh sheet from the record's present state: a white block with one button per move, a
// second block with "取消", both on a transparent full-width base. With ratio 1, a 720 by 1280
// screen and two moves, the blocks are 680 wide, the first is 200 high, cancel starts at 220, the
// sheet is 340 high and stands at y 940.
std::shared_ptr<UIComponent> TeacherDetail::makeSheet() {
  const double r = Theme::ratio;
  const auto* root = framework::system::OrvoSystem::current();
  // Without a root to ask, the 720 by 1280 design size stands in for the screen.
  const double screenWidth = root ? root->width() : 720 * r;
  const double screenHeight = root ? root->height() : 1280 * r;
  const double inner = screenWidth - 2 * kMargin * r;
  const std::u16string state = stateOf(data());
  std::vector<Move> moves;
  if (state == UserService::kActive)
    moves = {kLeave};
  else
    moves = {kApprove, kReject};

  auto sheet = std::make_shared<UIComponent>();
  sheet->setBackground(false);
  const std::weak_ptr<TeacherDetail> weak =
      std::dynamic_pointer_cast<TeacherDetail>(shared_from_this());
  // Adds a white rounded block to the sheet; y counts from the sheet's top.
  const auto block = [&](double y, double h) {
    auto b = std::make_shared<UIComponent>();
    b->setBackgroundColor(0xFFFFFF);
    b->setBackgroundAlpha(1);
    b->setCornerRadius(Value(2 * Theme::cornerRadius));
    b->setWidth(inner);
    b->setHeight(h);
    b->moveTo(kMargin * r, y);
    b->refresh();
    sheet->addChild(b);
    return b;
  };
  // Adds a text button as wide as its block; y counts from the top of the block, not of the sheet.
  const auto button = [&](const std::shared_ptr<UIComponent>& parent, std::u16string_view label,
                          double y, const Value& click) {
    auto b = Tool::createLabel(Value(std::u16string(label)), inner, kButtonHeight * r, 0, y,
                               Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                                   {u"background", Value(false)},
                                                   {u"fontSize", Value(Theme::fontSize_big)},
                                                   {u"fontColor", Value(Theme::systemColor)}})),
                               parent);
    b->setClick(click);
    return b;
  };
  const double buttonHeight = kButtonHeight * r;
  auto actions = block(0, buttonHeight * static_cast<double>(moves.size()));
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move m = moves[i];
    // The move is captured by value, since the local vector is gone by the time the button is
    // tapped.
    button(actions, m.label, buttonHeight * static_cast<double>(i), Value(makeFunction([weak, m] {
             if (auto self = weak.lock())
               self->move(std::u16string(m.label), std::u16string(m.state));
           })));
  }
  if (moves.size() == 2 && state == u"未审核") {
    auto& g = actions->graphics();
    // The line runs along the border between the two buttons and is at least one pixel thick, also
    // for ratios below 1.
    g.lineStyle(std::max(1.0, r), kLineColor, 1);
    g.moveTo(0, buttonHeight);
    g.lineTo(inner, buttonHeight);
  }
  auto cancel = block(actions->height() + kMargin * r, buttonHeight);
  // The sheet owns the button and the button owns this handler; a strong pointer here would make a
  // cycle that keeps the sheet from being freed.
  const std::weak_ptr<UIComponent> weakSheet = sheet;
  button(cancel, u"取消", 0, Value(makeFunction([weakSheet] {
           if (auto s = weakSheet.lock()) PopUpWindow::close(s);
         })));
  const double height = cancel->y() + cancel->height() + kMargin * r;
  sheet->setWidth(screenWidth);
  sheet->setHeight(height);
  sheet->refresh();
  sheet->moveTo(0, screenHeight - height);
  return sheet;
}

void TeacherDetail::review() {
  // The sheet is built again for every tap, so after a move its buttons follow the new state.
  sheet_ = makeSheet();
  PopUpWindow::show(sheet_, false, u"normal", Value::null(), false);
}

// Sends the request and returns at once; the rest happens in the callback. The record is captured
// strongly and the page weakly: if the page is gone when the server agrees, the alert still
// appears and the record still takes its new state, but the steps on the page are skipped.
void TeacherDetail::move(const std::u16string& label, const std::u16string& state) {
  const auto record = data().asRecord();
  // Data that is not a record sends nothing and shows no alert.
  if (!record) return;
  const std::weak_ptr<TeacherDetail> weak =
      std::dynamic_pointer_cast<TeacherDetail>(shared_from_this());
  UserService::updateState(
      Value(record->get(u"torg_id").toInt32()), Value(state), Value(record->get(u"id").toInt32()),
      Value(makeFunction([weak, record, label, state](const Value& moved) {
        // A refusal ends here, before the record or the sheet is touched, so the user can try
        // again from the same sheet.
        if (!moved.toBoolean()) {
          Alert::show(Value(label + u"失败！"));
          return;
        }
        Alert::show(Value(label + u"成功！"));
        record->set(u"state", Value(state));
        auto self = weak.lock();
        if (!self) return;
        if (self->sheet_) PopUpWindow::close(self->sheet_);
        // Cleared so that destory(), which may follow from going back, does not close the same
        // sheet again.
        self->sheet_.reset();
        // Taken before the page goes back, so the call below does not depend on the page's own
        // field any more. Without it the page stays open.
        const Value done = self->complete;
        if (done.isNullish()) return;
        // Going back comes first, so the callback runs after this page has been asked to leave the
        // stack.
        if (auto stack = std::dynamic_pointer_cast<Application>(self->application())) stack->back();
        if (auto f = done.asFunction()) f->call({Value(record)});
      })));
}

// The table is built on the first call and then shared by every instance, so nothing belonging to
// a single page may go into it. It starts as a copy of the base's table and adds `complete`, which
// makes that field reachable by name.
const PropertyAccessors& TeacherDetail::accessors() const {
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = Page::accessors();
    table.add(u"complete",
              FieldAccessor::of(&TeacherDetail::complete, [] { return Value::null(); }));
    return table;
  }();
  return t;
}

platform::value::ClassInfo TeacherDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<TeacherDetail>(); };
  return c;
}

namespace {
// Registers the class during static initialisation, so the factory is reachable through its class
// path without a direct call from here.
const platform::value::ClassRegistration registration{[] { return TeacherDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::teacher
