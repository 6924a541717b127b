/*
 * Shows one week's lessons day by day and lets the user edit, copy or open them. The year, month
 * and week fields decide the dates given to the left column; the date chosen there goes to
 * query(), whose reply becomes rows through createItem(). The month wheel, the week list and a
 * finished copy all change those fields first and then call showWeekDates(), which leads back to
 * query(). Replies arrive through callbacks that hold the page weakly, and a counter drops
 * outdated ones. Edit mode is kept in currentEditable_, in each row's editable flag and in the
 * bottom bar, and setEditable() changes the three together.
 */
#include "teacher/manager/courseplan/CoursePlans.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backstage/course/CoursePlan.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/VGroup.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/Registration.h"
#include "teacher/Tool.h"
#include "teacher/manager/courseplan/CoursePlanAdd.h"
#include "teacher/manager/courseplan/CoursePlanCopy.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlanLeft.h"
#include "teacher/manager/courseplan/CoursePlansEditBar.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::courseplan {

using framework::ArrayList;
using framework::component::Label;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::PopUp;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::CoursePlan;
using plim::backstage::course::MonthWeek;

namespace {

// Design pixels.
constexpr double kTopBar = 80;
constexpr double kCopyZone = 120;

std::u16string number(int32_t n) { return platform::value::numberToString(n); }

// Eight characters hold "#", six digits and the terminator. The mask drops any higher bits, so the
// number cannot need more than six digits; 0xCCFF becomes "#00CCFF".
std::u16string hexColour(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return platform::value::fromUtf8(text);
}

// A lesson's row map: its fields by name with "auid", and "HH:mm-HH:mm".
Value planMap(const Value& cp) {
  // A CoursePlan gives its data map plus the time text that the row reads; a record passes through
  // unchanged and must already hold that text. Anything else gives null, which createItem() skips.
  if (auto plan = cp.as<CoursePlan>()) {
    auto map = plan->getData(true);
    map->set(u"attendAndFinishTime", Value(plan->attendAndFinishTime()));
    return Value(map);
  }
  return cp.isRecord() ? cp : Value::null();
}

}  // namespace

CoursePlans::CoursePlans() = default;

CoursePlans::~CoursePlans() = default;

std::u16string CoursePlans::classPath() const { return std::u16string(kClassPath); }

// top_ doubles as the sign that the parts exist, so a repeated refresh neither builds a second set
// nor jumps back to today.
void CoursePlans::refresh() {
  if (!top_) build();
  UIComponent::refresh();
}

void CoursePlans::build() {
  const double r = Theme::ratio;
  const double w = width();
  const double barH = kTopBar * r;
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());

  // The array holds year, month and week in that order. They must be set before showMonth(),
  // showWeek() and getDates() below read them.
  const auto now = CoursePlan::getCurrentYearAndMonthWeek();
  currentYear = now->at(0).toInt32();
  currentMonth = now->at(1).toInt32();
  currentWeek_ = now->at(2).toInt32();

  top_ = std::make_shared<UIComponent>();
  top_->setWidth(w);
  top_->setHeight(barH);
  top_->setBackground(true);
  top_->setBackgroundColor(0xFFFFFF);
  top_->setBackgroundAlpha(1);
  // tapX() gives NaN for an event that is neither touch nor mouse, and such a tap is ignored.
  top_->setClick(Value(makeFunction([weak](Value bar, Value event) {
    const double x = CoursePlanLeft::tapX(bar, event);
    auto self = weak.lock();
    if (self && !std::isnan(x)) self->topClick(x);
  })));
  top_->refresh();
  monthLabel_ = std::make_shared<Label>();
  monthLabel_->setWidth(w / 3);
  monthLabel_->setHeight(barH);
  monthLabel_->setHorizontalAlign(u"center");
  monthLabel_->setClick(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->chooseMonth();
  })));
  monthLabel_->refresh();
  top_->addChild(monthLabel_);
  weekLabel_ = std::make_shared<Label>();
  weekLabel_->setIsHtmlText(true);
  weekLabel_->setWidth(w / 3);
  weekLabel_->setHeight(barH);
  weekLabel_->setHorizontalAlign(u"center");
  weekLabel_->moveTo(w / 3, 0);
  weekLabel_->setClick(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->chooseWeek();
  })));
  weekLabel_->refresh();
  top_->addChild(weekLabel_);
  // No handler of its own: the bar's tap zone at the right end covers it.
  copyButton_ = Tool::createLabel(
      Value(u"复用"), 100 * r, 40 * r, w - 140 * r, (barH - 40 * r) / 2,
      Value(Record::make({{u"background", Value(true)},
                          {u"backgroundColor", Value(static_cast<double>(Theme::systemColor))},
                          {u"backgroundAlpha", Value(1)},
                          {u"cornerRadius", Value(Theme::cornerRadius)},
                          {u"fontColor", Value(static_cast<double>(0xFFFFFF))},
                          {u"horizontalAlign", Value(u"center")}})),
      top_);
  addChild(top_);
  // Both need their label to exist and the year, month and week to be set, hence their place after
  // the bar's parts.
  showMonth();
  showWeek(true);

  left_ = std::make_shared<CoursePlanLeft>();
  left_->setWidth(w / 3);
  left_->setHeight(height() - barH);
  left_->moveTo(0, barH);
  // Each date the column chooses arrives here, by tap or through showWeekDates(), so this is the
  // link from column to lesson list.
  left_->clickComplete = Value(makeFunction([weak](Value date) {
    if (auto self = weak.lock()) self->query(date.toString());
  }));
  addChild(left_);

  list_ = std::make_shared<VGroup>();
  list_->setWidth(w - w / 3);
  list_->setHeight(height() - barH);
  list_->moveTo(w / 3, barH);
  list_->setVerticalScrollEnabled(true);
  list_->setScrollVisible(false);
  list_->setBackground(true);
  list_->setBackgroundColor(Theme::systemBackgroundColor);
  list_->setBackgroundAlpha(1);
  // Forced, because the date asked for is the one already shown and query() would otherwise return
  // at once. A false second argument loads nothing.
  list_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
    auto self = weak.lock();
    if (self && down.toBoolean()) self->query(self->currentDate_, true);
  })));
  list_->refresh();
  addChild(list_);

  // The column marks today by itself, since its currentDate starts as today, but its refresh()
  // does not run clickComplete. The first load therefore needs the explicit query below.
  left_->dates = CoursePlan::getDates(currentYear, currentMonth, currentWeek_);
  left_->refresh();
  query(framework::tools::DateUtil::formatDate(Value(framework::system::OrvoSystem::serverDate()),
                                               u"yyyy-MM-dd"));
}

void CoursePlans::destory() {
  // The parts are released after the base class has finished with them. A query reply that comes
  // later finds list_ null in createItem() and adds nothing.
  UIComponent::destory();
  top_.reset();
  monthLabel_.reset();
  weekLabel_.reset();
  copyButton_.reset();
  left_.reset();
  list_.reset();
  bottom_.reset();
}

void CoursePlans::showMonth() {
  if (monthLabel_)
    monthLabel_->setValueWithOutChange(
        Value(CoursePlan::getYearMonthStr(currentYear, currentMonth)));
}

// The label takes HTML, so the marker can have its own size and colour. For week 3 the plain text
// is "第3周"; with the marker, two non-breaking spaces and a small triangle follow.
void CoursePlans::showWeek(bool marker) {
  if (!weekLabel_) return;
  std::u16string text = u"第" + number(currentWeek_) + u"周";
  if (marker)
    text += u"&nbsp;&nbsp;<font size=\"" + number(Theme::fontSize_small) + u"\" color=\"" +
            hexColour(Theme::systemColor) + u"\">▲</font>";
  weekLabel_->setValueWithOutChange(Value(text));
}

// The dates must be in place and the cells rebuilt before setValue(), which searches the cells.
// Choosing the first date runs clickComplete and so query(), which skips the load if that date is
// already the current one.
void CoursePlans::showWeekDates() {
  if (!left_) return;
  left_->dates = CoursePlan::getDates(currentYear, currentMonth, currentWeek_);
  left_->refresh();
  left_->setValue(left_->dates->getItemAt(0));
}

std::u16string CoursePlans::getWeekStr() const {
  return CoursePlanLeft::weekStr(currentWeek_, currentDate_);
}

// Choosing the same date again costs no request unless forced.
void CoursePlans::query(const std::u16string& date, bool force) {
  if (!force && date == currentDate_) return;
  currentDate_ = date;
  // Emptied before the request goes out, so the previous date's lessons are not shown under the
  // new one while the reply is pending or if it is empty.
  if (list_) list_->clearChildren();
  // If query 4 is still open when another date starts query 5, reply 4 finds queries_ at 5 and is
  // dropped; reply 5 matches and fills the list.
  const int asked = ++queries_;
  auto condition = ArrayList::make();
  // Each condition is a field, an operator and a value. This one keeps the result to the signed-in
  // user's institution, the next one to the chosen date.
  condition->addItem(Value(Array::of(
      {Value(u"org_id"), Value(u"="), teacher::user::UserService::currentUser.get(u"org_id")})));
  condition->addItem(Value(Array::of({Value(u"attend_date"), Value(u"="), Value(date)})));
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());
  CoursePlan::queryAll(
      Value(condition), Value::null(), Value::null(),
      Value(makeFunction([weak, asked](Value reply) {
        auto self = weak.lock();
        // A reply to an earlier query belongs to a date no longer shown.
        if (!self || asked != self->queries_) return;
        auto lessons = reply.as<ArrayList>();
        if (!lessons || lessons->length() == 0) return;
        // Sorted before any row is made, because createItem() appends in the order it is given and
        // does not sort.
        lessons->sortOn(Value(Array::of({Value(u"is_release"), Value(u"attendAndFinishTime")})));
        for (int32_t i = 0; i < lessons->length(); ++i) self->createItem(lessons->getItemAt(i));
      })));
}

// Serves both the query reply and callers that add a single lesson. Data, editable state and width
// are set before the row's refresh(), which builds from them.
void CoursePlans::createItem(const Value& cp, bool toFirst) {
  if (!list_) return;
  const Value map = planMap(cp);
  if (map.isNull()) return;
  auto row = std::make_shared<CoursePlanItem>();
  row->setData(map);
  // A published lesson stays out of edit mode even when added while the mode is on, as in
  // setEditable().
  row->editable = currentEditable_ && !row->published();
  // The row wraps its title and fits its height to it, so the width has to be known before
  // refresh().
  row->setWidth(list_->displayAreaWidth());
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());
  // The handler is stored in the row itself, so a strong pointer to the row would keep it alive
  // forever.
  const std::weak_ptr<CoursePlanItem> tapped = row;
  row->setClick(Value(makeFunction([weak, tapped] {
    auto self = weak.lock();
    auto r = tapped.lock();
    if (self && r) self->viewDetail(r);
  })));
  row->refresh();
  // A row added during edit mode takes over the bar's all-ticked state, so it agrees with the rows
  // already there.
  if (row->editable && bottom_) row->setValue(Value(bottom_->allTicked()));
  if (toFirst)
    list_->addChildAt(row, 0);
  else
    list_->addChild(row);
}

// Children of another type are skipped, so an index passed to row() counts lesson rows, not raw
// children of the list.
std::vector<std::shared_ptr<CoursePlanItem>> CoursePlans::rows() const {
  std::vector<std::shared_ptr<CoursePlanItem>> out;
  if (!list_) return out;
  for (int i = 0; i < list_->numChildren(); ++i)
    if (auto r = std::dynamic_pointer_cast<CoursePlanItem>(list_->getChildAt(i))) out.push_back(r);
  return out;
}

std::shared_ptr<CoursePlanItem> CoursePlans::row(int index) const {
  const auto all = rows();
  return index >= 0 && static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)]
                                                               : nullptr;
}

// Does nothing when the page is not inside an Application, as the cast then gives null.
void CoursePlans::push(const std::shared_ptr<UIComponent>& page) {
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

void CoursePlans::viewDetail(const std::shared_ptr<CoursePlanItem>& row) {
  // An editable row's tap toggles its check.
  if (row->editable) return;
  // Added to the row's map before the editor receives that map. It uses the week and date shown at
  // the moment of the tap.
  row->data().set(u"weekStr", Value(getWeekStr()));
  auto editor = std::make_shared<CoursePlanAdd>();
  editor->setData(row->data());
  const std::weak_ptr<CoursePlanItem> shown = row;
  // The list may be emptied while the editor is open. The weak pointer then fails to lock and the
  // edited map is not applied to any row.
  editor->complete = Value(makeFunction([shown](Value map) {
    if (auto r = shown.lock()) {
      r->setData(map);
      r->update();
    }
  }));
  push(editor);
}

void CoursePlans::topClick(double x) {
  // With a width of 1080 and a ratio of 1 the zone starts beyond 960: a tap at 961 starts the
  // copy, one at exactly 960 does not.
  if (x > width() - kCopyZone * Theme::ratio) copy();
}

void CoursePlans::copy() {
  // The first and last dates of the column bound the query, so an empty or absent date list has
  // nothing to ask for.
  if (!left_ || !left_->dates || left_->dates->length() == 0) return;
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());
  CoursePlan::queryCopyCoursePlans(
      left_->dates->getItemAt(0), left_->dates->getItemAt(left_->dates->length() - 1),
      Value(makeFunction([weak](Value week) {
        auto self = weak.lock();
        if (!self) return;
        // A null or undefined reply means that the week has no lessons, so the user gets a message
        // naming month and week, and no page opens.
        if (week.isNullish()) {
          Alert::show(Value(CoursePlan::getYearMonthStr(self->currentYear, self->currentMonth) +
                            u"第" + number(self->currentWeek_) + u"周没有排课信息！"));
          return;
        }
        auto page = std::make_shared<CoursePlanCopy>();
        // The page gets the week as it is when the reply arrives, which can differ from the week
        // at the tap if the user has moved on meanwhile.
        page->currentYear = self->currentYear;
        page->currentMonth = self->currentMonth;
        page->currentWeek = self->currentWeek_;
        page->currentDate = self->currentDate_;
        page->setData(week);
        const std::weak_ptr<CoursePlanCopy> copyPage = page;
        // Receives the year, month and week to show next. The three fields are set before the
        // labels and dates are redrawn from them. The copy page is held weakly because it owns
        // this handler.
        page->copyComplete = Value(makeFunction([weak, copyPage](Value y, Value m, Value n) {
          auto self = weak.lock();
          if (!self) return;
          self->currentYear = y.toInt32();
          self->currentMonth = m.toInt32();
          self->currentWeek_ = n.toInt32();
          self->showMonth();
          self->showWeek(false);
          self->showWeekDates();
          // Goes back only while the copy page is still the top page; otherwise back() would close
          // some other page.
          auto shown = copyPage.lock();
          auto stack = std::dynamic_pointer_cast<Application>(self->application());
          if (shown && stack && stack->getLastChild() == shown) stack->back();
        }));
        self->push(page);
      })));
}

void CoursePlans::chooseMonth() {
  auto picker = std::make_shared<framework::component::DateChoser>();
  picker->level = 2;
  // The wheel opens on the month of the chosen date and reaches at most ten years past the
  // server's date.
  picker->defaultDate = framework::tools::DateUtil::unformatDate(currentDate_, u"yyyy-MM-dd");
  picker->maximumDate =
      MonthWeek::sameDayYearsOn(Value(framework::system::OrvoSystem::serverDate()), 10);
  picker->setWidth(720 * Theme::ratio);
  picker->setHeight(7 * Theme::componentHeight);
  // Turns the bar's lower left corner into global coordinates, so the wheel opens directly below
  // the bar.
  const auto below = top_->localToGlobal({0, top_->height()});
  picker->moveTo(below.x, below.y);
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());
  const std::weak_ptr<framework::component::DateChoser> wheels = picker;
  picker->setChange(Value(makeFunction([weak, wheels] {
    auto self = weak.lock();
    auto p = wheels.lock();
    if (!self || !p) return;
    // Writes straight into the page's year and month. A text too short to read leaves both alone
    // and nothing is redrawn.
    if (!CoursePlanLeft::readYearMonth(p->selectedDate(), self->currentYear, self->currentMonth))
      return;
    self->showMonth();
    // A new month starts at its first week, because a late week such as the fifth need not exist
    // there.
    if (self->currentWeek_ != 1) {
      self->currentWeek_ = 1;
      self->showWeek(true);
    }
    self->showWeekDates();
  })));
  PopUp::show(picker);
}

void CoursePlans::chooseWeek() {
  auto weeks = std::make_shared<framework::component::List>();
  const double r = Theme::ratio;
  weeks->setWidth(weekLabel_->width());
  weeks->setItemHeight(80 * r);
  weeks->setBackgroundAlpha(1);
  // Written the same way as the list's entries, so it can both preselect the current week and be
  // compared with the choice later.
  const std::u16string shown = u"第" + number(currentWeek_) + u"周";
  weeks->setValue(Value(shown));
  weeks->setDataProvider(CoursePlan::getWeeksOfMonth(currentYear, currentMonth));
  const auto below = weekLabel_->localToGlobal({0, weekLabel_->height()});
  weeks->moveTo(below.x, below.y);
  const std::weak_ptr<framework::component::List> popped = weeks;
  // A click just closes the list; the choice is read in the disappear handler below. The list owns
  // this handler and is therefore held weakly.
  weeks->setClickComplete(Value(makeFunction([popped] { PopUp::close(popped.lock()); })));
  const std::weak_ptr<CoursePlans> weak =
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this());
  weeks->setDisappear(Value(makeFunction([weak, shown](Value list) {
    auto self = weak.lock();
    auto l = list.as<framework::component::List>();
    if (!self || !l) return;
    // Closing without a new choice leaves the value equal to `shown`, and then nothing is
    // reloaded. The length check protects the index into the text below.
    const std::u16string chosen = l->getValue().toString();
    if (chosen == shown || chosen.size() < 2) return;
    // In "第3周" the character at index 1 is '3', and subtracting '0' gives 3. This reads a single
    // digit, which is enough for the weeks of a month.
    self->currentWeek_ = chosen[1] - u'0';
    self->showWeek(true);
    self->showWeekDates();
  })));
  PopUp::show(weeks);
}

// Leaving always succeeds. Entering needs at least one unpublished row, and a refusal changes
// neither the rows nor the mode.
bool CoursePlans::setEditable(bool editable) {
  const auto all = rows();
  // Clears every row, published or not, and is harmless when the mode is already off. The ticks go
  // too, so the next edit session starts with none.
  if (!editable) {
    currentEditable_ = false;
    for (const auto& r : all) {
      r->editable = false;
      r->setValue(Value(false));
      r->drawSkin();
    }
    if (bottom_) {
      removeChild(bottom_.get());
      bottom_->destory();
    }
    bottom_.reset();
    // Gives the list and the column back the space that was kept clear for the bar.
    insetBottoms(0);
    return true;
  }
  // Returns before any row is touched, so asking again keeps the ticks already made and does not
  // add a second bar.
  if (currentEditable_) return true;
  // Must come before the check below: all_of is true for an empty range, and an empty day would
  // then be reported as fully published.
  if (all.empty()) return false;
  if (std::all_of(all.begin(), all.end(), [](const auto& r) { return r->published(); })) {
    Alert::show(Value(u"排课均已发布！"));
    return false;
  }
  // From here on createItem() makes new unpublished rows editable as well.
  currentEditable_ = true;
  for (const auto& r : all) {
    if (r->published()) continue;
    r->editable = true;
    r->setValue(Value(false));
    r->drawSkin();
  }
  // The bar is given this page. It needs its width and a refresh() before its height is used to
  // place it and to set the insets.
  bottom_ = std::make_shared<CoursePlansEditBar>(
      std::dynamic_pointer_cast<CoursePlans>(shared_from_this()));
  bottom_->setWidth(width());
  bottom_->refresh();
  bottom_->moveTo(0, height() - bottom_->height());
  addChild(bottom_);
  // The last rows and dates can scroll above the bar.
  insetBottoms(bottom_->height());
  return true;
}

// Null parts are skipped. The layout() call after setBottom() applies the new inset right away.
void CoursePlans::insetBottoms(double h) {
  for (const std::shared_ptr<framework::component::Container>& c :
       {std::static_pointer_cast<framework::component::Container>(list_),
        std::static_pointer_cast<framework::component::Container>(left_)}) {
    if (!c) continue;
    c->setBottom(h);
    c->layout();
  }
}

// The two lists run in parallel: entry i of "datas" is the id of the row at entry i of "uis". Rows
// that are not editable are left out whatever their value.
Value CoursePlans::getSelectedItem() const {
  auto ids = ArrayList::make();
  auto uis = ArrayList::make();
  for (const auto& r : rows()) {
    if (!r->editable || !r->getValue().toBoolean()) continue;
    ids->addItem(r->data().get(u"auid"));
    uis->addItem(Value(std::static_pointer_cast<UIComponent>(r)));
  }
  if (ids->length() == 0) return Value::null();
  return Value(Record::make({{u"datas", Value(ids)}, {u"uis", Value(uis)}}));
}

// Built once, on first use, from the general component table plus two entries. The casts hold
// because this table is handed out by CoursePlans objects.
const framework::component::PropertyAccessors& CoursePlans::accessors() const {
  static const framework::component::PropertyAccessors t = [] {
    auto table = framework::component::ComponentProperties::table();
    auto readOnly = [](auto get) {
      // The setter and the last function are empty, so writing to these properties by name has no
      // effect. The date and week change through query() and the choosers, which also update the
      // view.
      return framework::component::PropertyAccessors::Accessor{
          get, [](UIComponent&, const Value&) {}, get, [](UIComponent&) {}};
    };
    table.add(u"currentDate", readOnly([](const UIComponent& c) {
                return Value(static_cast<const CoursePlans&>(c).currentDate());
              }));
    table.add(u"currentWeek", readOnly([](const UIComponent& c) {
                return Value(static_cast<const CoursePlans&>(c).currentWeek());
              }));
    return table;
  }();
  return t;
}

namespace {

using Args = Registration::Args;

// Set up during static initialisation, so the page can be created and its four methods called by
// name. The wrappers turn loosely typed arguments into the C++ types.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlans::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlans>(); };
  c.methods[u"getWeekStr"] = Registration::method<CoursePlans>(
      0, [](CoursePlans& s, Args) { return Value(s.getWeekStr()); });
  c.methods[u"setEditable"] = Registration::method<CoursePlans>(1, [](CoursePlans& s, Args a) {
    return Value(s.setEditable(Registration::arg(a, 0).toBoolean()));
  });
  // Returns an empty Value because createItem() itself has no result to pass on.
  c.methods[u"createItem"] = Registration::method<CoursePlans>(2, [](CoursePlans& s, Args a) {
    s.createItem(Registration::arg(a, 0), Registration::arg(a, 1).toBoolean());
    return Value();
  });
  c.methods[u"getSelectedItem"] = Registration::method<CoursePlans>(
      0, [](CoursePlans& s, Args) { return s.getSelectedItem(); });
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
