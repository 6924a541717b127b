/*
 * Draws a select-all box and two action buttons and turns their taps into batch calls on the
 * ticked lessons. Both actions take the same path: selection() asks the schedule for its ticked
 * rows, confirm() asks the user, the CoursePlan dao is called, and published() or deleted() brings
 * the rows into line with the reply. The callbacks hold the bar weakly, so a reply that arrives
 * after the bar is gone is dropped. The bar must be owned by a shared_ptr before refresh() or an
 * action runs, because they call shared_from_this().
 */
#include "teacher/manager/courseplan/CoursePlansEditBar.h"

#include <functional>

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/component/CheckBox.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlans.h"

namespace orvo::teacher::manager::courseplan {

using framework::ArrayList;
using framework::component::CheckBox;
using framework::system::Alert;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::CoursePlan;

namespace {

// Design pixels.
constexpr double kButtonWidth = 160;

// The rows of a selection record (CoursePlans::getSelectedItem).
std::vector<std::shared_ptr<CoursePlanItem>> tickedRows(const Value& selected) {
  // Keeps the order of "uis", which published() relies on to match flags to rows. An element that
  // is not a CoursePlanItem is skipped, and a record without such a list gives an empty vector.
  std::vector<std::shared_ptr<CoursePlanItem>> out;
  auto uis = selected.get(u"uis").as<ArrayList>();
  for (int32_t i = 0; uis && i < uis->length(); ++i)
    if (auto r = uis->getItemAt(i).as<CoursePlanItem>()) out.push_back(r);
  return out;
}

// Asks "确定将这{n}节排课{action}？" and runs `act` on "确定".
void confirm(const std::u16string& action, size_t n, std::function<void()> act) {
  // For three lessons and the action "发布" the question reads "确定将这3节排课发布？".
  Alert::show(Value(u"确定将这" + platform::value::numberToString(static_cast<double>(n)) +
                    u"节排课" + action + u"？"),
              Value(makeFunction([act = std::move(act)](Value pressed) {
                // The pressed button is recognised by its caption, so this text must stay equal to
                // the one in the array below. Any other answer drops the action.
                if (pressed.toString() == u"确定") act();
              })),
              Value(Array::of({Value(u"取消"), Value(u"确定")})));
}

}  // namespace

CoursePlansEditBar::CoursePlansEditBar(std::weak_ptr<CoursePlans> plans)
    : plans_(std::move(plans)) {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  setHeight(kHeight * Theme::ratio);
}

CoursePlansEditBar::CoursePlansEditBar() : CoursePlansEditBar(std::weak_ptr<CoursePlans>()) {}

CoursePlansEditBar::~CoursePlansEditBar() = default;

std::u16string CoursePlansEditBar::classPath() const { return std::u16string(kClassPath); }

void CoursePlansEditBar::refresh() {
  UIComponent::refresh();
  // The check box doubles as the mark that the bar is built. A later refresh() therefore adds no
  // second set of controls, but it does not move the existing ones to a new width either.
  if (selectAll_) return;
  const double r = Theme::ratio;
  const double h = height();
  const std::weak_ptr<CoursePlansEditBar> weak =
      std::dynamic_pointer_cast<CoursePlansEditBar>(shared_from_this());
  selectAll_ = std::make_shared<CheckBox>();
  selectAll_->setShapeType(u"circle");
  selectAll_->setLabel(Value(u"全选"));
  selectAll_->setWidth(200 * r);
  selectAll_->setHeight(h);
  selectAll_->setLeftMargin(10 * r);
  selectAll_->moveTo(20 * r, 0);
  // The bar owns the check box and the check box owns this function, so a strong pointer here
  // would keep the bar alive in a cycle.
  selectAll_->setChange(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->selectAllChanged();
  })));
  selectAll_->refresh();
  addChild(selectAll_);
  // One builder serves both buttons: the action comes in as a pointer to a member and is called on
  // the bar only if that still exists.
  auto button = [&](const char16_t* caption, uint32_t colour, double x,
                    void (CoursePlansEditBar::*act)()) {
    const Value args(Record::make({{u"background", Value(true)},
                                   {u"backgroundColor", Value(static_cast<double>(colour))},
                                   {u"backgroundAlpha", Value(1)},
                                   {u"fontColor", Value(static_cast<double>(0xFFFFFF))},
                                   {u"horizontalAlign", Value(u"center")}}));
    auto b = Tool::createLabel(Value(caption), kButtonWidth * r, h, x, 0, args,
                               std::static_pointer_cast<UIComponent>(shared_from_this()));
    b->setClick(Value(makeFunction([weak, act] {
      if (auto self = weak.lock()) ((*self).*act)();
    })));
    return b;
  };
  // Positions count back from the right edge. With a width of 640 and a ratio of 0.5 a button is
  // 80 wide, so "删除" starts at 560 and "发布" at 480.
  delete_ = button(u"删除", kDeleteColor, width() - kButtonWidth * r, &CoursePlansEditBar::remove);
  publish_ =
      button(u"发布", kPublishColor, width() - 2 * kButtonWidth * r, &CoursePlansEditBar::publish);
}

// Clearing selectAll_ also reopens the guard in refresh(), so the controls can be built again
// afterwards.
void CoursePlansEditBar::destory() {
  UIComponent::destory();
  selectAll_.reset();
  publish_.reset();
  delete_.reset();
}

bool CoursePlansEditBar::allTicked() const {
  return selectAll_ && selectAll_->getValue().toBoolean();
}

void CoursePlansEditBar::untickAll() {
  if (selectAll_) selectAll_->setValue(Value(false));
}

// Walks the rows by index until row() gives null. Rows that are not editable are passed over,
// among them those that published() has just marked as released.
void CoursePlansEditBar::selectAllChanged() {
  auto plans = plans_.lock();
  if (!plans) return;
  const Value on(allTicked());
  for (int i = 0; plans->row(i); ++i)
    if (const auto r = plans->row(i); r->editable) r->setValue(on);
}

Value CoursePlansEditBar::selection() const {
  auto plans = plans_.lock();
  // A schedule that no longer exists is treated like an empty selection: the user sees the alert,
  // and the caller gets null and has only to return.
  const Value selected = plans ? plans->getSelectedItem() : Value::null();
  if (selected.isNull()) Alert::show(Value(u"未选中数据！"));
  return selected;
}

void CoursePlansEditBar::publish() {
  const Value selected = selection();
  if (selected.isNull()) return;
  // The rows are collected before the question appears, so ticks changed while it is open do not
  // alter what is sent.
  const auto ticked = tickedRows(selected);
  const std::weak_ptr<CoursePlansEditBar> weak =
      std::dynamic_pointer_cast<CoursePlansEditBar>(shared_from_this());
  confirm(u"发布", ticked.size(), [weak, ticked] {
    // One change per row, in the order of `ticked`. The reply's flags are read by the same index,
    // so no row may be left out or moved here.
    auto changes = ArrayList::make();
    for (const auto& r : ticked)
      changes->addItem(
          Value(Record::make({{u"auid", r->data().get(u"auid")}, {u"is_release", Value(u"1")}})));
    CoursePlan::dao()->updates(Value(changes), Value(makeFunction([weak, ticked](Value reply) {
                                 if (auto self = weak.lock()) self->published(reply, ticked);
                               })));
  });
}

void CoursePlansEditBar::published(const Value& reply, const Rows& ticked) {
  // Null: every row stored; else one flag per row.
  const auto flags = reply.as<ArrayList>();
  // A reply that is neither null nor a list leaves `flags` empty, so the failure alert appears and
  // no row is changed.
  const bool all = reply.isNull();
  Alert::show(Value(all ? u"发布成功！" : u"发布失败！"));
  if (all) untickAll();
  for (size_t i = 0; i < ticked.size(); ++i) {
    // With two rows and the flags true, false, the first is shown as published and the second
    // keeps its tick for another try.
    const bool stored = all || (flags && flags->getItemAt(static_cast<int32_t>(i)).toBoolean());
    if (!stored) continue;
    const auto& r = ticked[i];
    // The record is changed before updateState() and drawSkin() run, and clearing `editable` takes
    // the row out of reach of select-all.
    r->data().set(u"is_release", Value(u"1"));
    r->updateState();
    r->editable = false;
    r->setValue(Value(false));
    r->drawSkin();
  }
}

void CoursePlansEditBar::remove() {
  const Value selected = selection();
  if (selected.isNull()) return;
  const auto ticked = tickedRows(selected);
  const Value ids = selected.get(u"datas");
  const std::weak_ptr<CoursePlansEditBar> weak =
      std::dynamic_pointer_cast<CoursePlansEditBar>(shared_from_this());
  confirm(u"删除", ticked.size(), [weak, ticked, ids] {
    CoursePlan::dao()->dels(ids, Value(makeFunction([weak, ticked](Value reply) {
                              if (auto self = weak.lock()) self->deleted(reply, ticked);
                            })));
  });
}

void CoursePlansEditBar::deleted(const Value& reply, const Rows& ticked) {
  // Deleting has no flags per row: a false reply leaves the whole selection on screen and ticked.
  if (!reply.toBoolean()) {
    Alert::show(Value(u"删除失败！"));
    return;
  }
  Alert::show(Value(u"删除成功！"));
  untickAll();
  auto plans = plans_.lock();
  const auto list = plans ? plans->list() : nullptr;
  for (const auto& r : ticked) {
    // The list may have changed while the call was under way, so only rows still in it are removed
    // and destroyed. The vector keeps each row alive through both steps.
    if (!list || !list->contains(r.get())) continue;
    list->removeChild(r.get());
    r->destory();
  }
}

namespace {

// Runs during static initialisation. The factory uses the default constructor, so a bar made by
// class path has no schedule: its select-all reaches no rows and its actions end in the alert of
// selection().
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlansEditBar::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlansEditBar>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
