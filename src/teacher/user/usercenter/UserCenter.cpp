/*
 * Builds the user's menu on the first refresh and afterwards turns taps into pages on the
 * application's stack. A screen comes from a class named here, from a class path through make, or
 * only once a UserService answer has arrived. The role flags in UserService decide which rows are
 * built, and toggleView flips the view by writing isManager and opening a new Head. One file-wide
 * pointer remembers the latest centre, so that updateUserInfo can reach it without a reference.
 * Callbacks that outlive a call hold the centre weakly and do nothing once it is gone.
 */
#include "teacher/user/usercenter/UserCenter.h"

#include <algorithm>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/icon/Icon.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/StringUtil.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"
#include "teacher/head/Head.h"
#include "teacher/organization/OrganizationDetail.h"
#include "teacher/organization/Organizations.h"
#include "teacher/user/UserService.h"
#include "teacher/user/usercenter/Profile.h"
#include "teacher/user/usercenter/Setting.h"
#include "teacher/user/usercenter/TeacherDetail.h"

namespace orvo::teacher::user::usercenter {

using framework::component::Label;
using framework::component::Page;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// The centre constructed last. It doesn't own the object, so both the destructor and destory must
// clear it.
UserCenter* shown = nullptr;

// Row height in design pixels, before scaling: at a ratio of 0.5 a row is 48 pixels high.
constexpr double kEntryHeight = 96;

// Reads one field of the signed-in user, or null while currentUser is not a record, so callers
// need no check of their own.
Value userField(std::u16string_view key) {
  return UserService::currentUser.isRecord() ? UserService::currentUser.get(key) : Value::null();
}

// The header's caption: the name, and "个人资料" under it in the normal size.
std::u16string caption() {
  // The label shows HTML, so the name is escaped first: a name containing "<" would otherwise be
  // read as markup. Only the fixed part adds real tags.
  return framework::tools::StringUtil::escapeHtml(userField(u"name")) + u"<br/><font size='" +
         Value(Theme::fontSize).toString() + u"'>个人资料</font>";
}

// A new instance of the screen registered under `path`, or null (traced) while there is none.
std::shared_ptr<UIComponent> make(std::u16string_view path) {
  // The cast also gives null for a class that exists but is no UIComponent, so both cases end in
  // the trace and a null result.
  auto ui = framework::reflect::Reflect::reflect(Value(path)).as<UIComponent>();
  if (!ui) platform::debug::Trace::write(u"UserCenter: no screen " + std::u16string(path));
  return ui;
}

// A plain page titled `title` around `middle`.
std::shared_ptr<Page> pageOf(std::u16string title, const std::shared_ptr<UIComponent>& middle) {
  auto page = std::make_shared<Page>();
  page->setTitle(std::move(title));
  page->setPageMiddle(Value(middle));
  return page;
}

}  // namespace

// Replaces any earlier centre as the current one. Children are not created here, because their
// widths and callbacks need the size and the shared pointer that exist only later, in refresh.
UserCenter::UserCenter() {
  shown = this;
  setTitle(u"我的");
  setVerticalScrollEnabled(true);
  setBackground(true);
  setBackgroundColor(kColor);
  setBackgroundAlpha(1);
  setHorizontalAlign(u"center");
}

UserCenter::~UserCenter() {
  // A newer centre may have taken the place already; clearing without this test would make
  // updateUserInfo miss it.
  if (shown == this) shown = nullptr;
}

std::u16string UserCenter::classPath() const { return std::u16string(kClassPath); }

// Goes through the object's own weak pointer, so the result shares ownership with the existing
// holders. While the constructor runs, or once the last owner has let go, the lock fails and the
// result is null.
std::shared_ptr<UserCenter> UserCenter::current() {
  if (!shown) return nullptr;
  return std::dynamic_pointer_cast<UserCenter>(shown->weak_from_this().lock());
}

void UserCenter::updateUserInfo() {
  if (auto centre = current()) centre->_updateUserInfo();
}

// Does nothing before the first refresh and after destory, when there is no icon. Otherwise it
// reads portrait and name afresh from UserService and leaves the other rows as they were built.
void UserCenter::_updateUserInfo() {
  if (!userIcon_) return;
  userIcon_->setIcon(UserService::currentUserPortrait());
  userIcon_->setValue(Value(caption()));
}

// Compares the visible text exactly and returns the first match, or null, for instance for a
// manager entry while the teacher view is shown.
std::shared_ptr<UIComponent> UserCenter::entry(std::u16string_view text) const {
  for (const auto& [t, row] : entries_)
    if (t == text) return row;
  return nullptr;
}

void UserCenter::refresh() {
  // The icon doubles as the mark that the menu is built. Without this early return each further
  // refresh would add all rows a second time.
  if (userIcon_) {
    VGroup::refresh();
    return;
  }
  const double r = Theme::ratio;
  const double w = width();
  // The children keep these callbacks and the centre keeps the children, so a shared pointer
  // captured here would form a cycle that is never released.
  const std::weak_ptr<UserCenter> weak = std::dynamic_pointer_cast<UserCenter>(shared_from_this());
  // Wraps a method as a tap handler. The locked pointer is held while the method runs, which
  // matters for toggleView: it closes all pages, this one included, from inside its own call.
  const auto on = [weak](void (UserCenter::*action)()) {
    return Value(makeFunction([weak, action] {
      if (auto self = weak.lock()) (self.get()->*action)();
    }));
  };
  setTop(60 * r);
  setGap(10 * r);

  // The cast to int drops the fraction of the font size: 1.2 times 28 is 33.6 and becomes 33.
  userIcon_ = std::dynamic_pointer_cast<framework::icon::Icon>(Tool::createIcon(
      Value(Record::make({{u"direction", Value(u"right")},
                          {u"circularCuttingRadius", Value(0)},
                          {u"isHtmlText", Value(true)},
                          {u"multiline", Value(true)},
                          {u"fontSize", Value(static_cast<int>(1.2 * Theme::fontSize_big))},
                          {u"fontColor", Value(0xFFFFFF)},
                          {u"leftMargin", Value(30 * r)},
                          {u"icon", UserService::currentUserPortrait()}})),
      Value(caption()), w - 100 * r, 140 * r, 0, 0));
  if (userIcon_) {
    userIcon_->setClick(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->push(std::make_shared<Profile>());
    })));
    addChild(userIcon_);
  }
  addChild(Tool::createImage(Value(img + u"line.png"), w - 80 * r, 2 * r, 0, 0, nullptr));

  // The institution's name, at most 420 design pixels wide, then the view toggle.
  auto line = std::make_shared<UIComponent>();
  line->setBackgroundAlpha(0);
  line->setHeight(60 * r);
  const auto white = [](int32_t size, bool underline) {
    return Value(Record::make({{u"fontSize", Value(size)},
                               {u"fontColor", Value(0xFFFFFF)},
                               {u"underline", Value(underline)}}));
  };
  // Created at the full 420 design pixels and then shrunk to its text, so that the toggle can
  // follow directly. At ratio 1 a text 300 wide gives a label of 300, one 600 wide stays at 420.
  orgNameLab_ = Tool::createLabel(userField(u"org_name"), 420 * r, 60 * r, 0, 0,
                                  white(Theme::fontSize_small, false), line);
  orgNameLab_->sizeChange(std::min(420 * r, orgNameLab_->textWidth()), 60 * r);
  orgNameLab_->setClick(on(&UserCenter::openOrganizationDetail));
  double lineWidth = orgNameLab_->width();
  if (UserService::canManageOrg) {
    // The caption also stores the state, since toggleView looks for "离开" in it. Changing the
    // wording here means changing that search too.
    roleToggle_ =
        Tool::createLabel(Value(UserService::isManager ? u"【离开店铺】" : u"【进入店铺】"), 0,
                          60 * r, lineWidth, 0, white(Theme::fontSize_small, true), line);
    // The label starts with width 0 because its text has to exist before it can be measured.
    roleToggle_->sizeChange(roleToggle_->textWidth(), 60 * r);
    roleToggle_->setClick(on(&UserCenter::toggleView));
    lineWidth += roleToggle_->width();
  }
  // The line is exactly as wide as its labels, so the group's centring applies to the visible
  // text: 300 for the name and 120 for the toggle make 420.
  line->setWidth(lineWidth);
  line->refresh();
  addChild(line);

  // The path is kept as a view, which holds only because the paths passed in are constants that
  // live as long as the program. The screen itself is made at the tap, not here.
  const auto open = [this](std::u16string_view path) { return [this, path] { pushByPath(path); }; };
  addEntry(u"首页", u"index.png", [weak] {
    auto self = weak.lock();
    if (auto stack = self ? std::dynamic_pointer_cast<Application>(self->application()) : nullptr)
      stack->back();
  });
  addEntry(u"店铺", u"org.png", [this] { push(std::make_shared<organization::Organizations>()); });
  // The flag is read once, at building time. A later change shows only in a newly built centre,
  // which is why toggleView opens a new Head.
  if (UserService::isManager) {
    addEntry(u"班级", u"clazz.png", open(kClazzsPath));
    addEntry(u"学生管理", u"student.png", open(kStudentsPath));
    addEntry(u"课程", u"course.png", open(kCoursesPath));
    addEntry(u"教室", u"classroom.png", open(kClassRoomsPath));
    addEntry(u"教师", u"teacher.png", open(kTeachersPath));
  } else {
    // This screen is wrapped in a titled page, unlike the management lists, which are pushed as
    // they come.
    addEntry(u"我的微资源", u"course.png", [this] {
      if (auto library = make(kMyTaskPath)) push(pageOf(u"我的微资源", library));
    });
    addEntry(u"我的评分", u"score.png", [this] { openRating(); });
  }
  addEntry(u"设置", u"setting.png", [this] { push(std::make_shared<Setting>()); });
  if (UserService::canManageOrg && UserService::isManager) {
    auto help = Tool::createLabel(Value(u"使用帮助"), w - 100 * r, 80 * r, 0, 0,
                                  white(Theme::fontSize, false), nullptr);
    help->setClick(on(&UserCenter::openHelp));
    addChild(help);
    // This label bypasses addEntry, so it is recorded by hand; otherwise entry() would not find
    // it.
    entries_.emplace_back(u"使用帮助", help);
  }
  // Comes last, so that the base refresh already sees every child added above.
  VGroup::refresh();
}

// Adds one row and records it under its text. The offsets centre the pictures in the height of 96:
// (96 - 48) / 2 = 24 for the icon and (96 - 32) / 2 = 32 for the arrow. The text runs from 130 to
// w - 100, which leaves 20 before the arrow at w - 80.
void UserCenter::addEntry(const std::u16string& label, std::u16string_view picture,
                          const std::function<void()>& action) {
  const double r = Theme::ratio;
  const double w = width();
  auto row = std::make_shared<UIComponent>();
  row->setWidth(w);
  row->setHeight(kEntryHeight * r);
  row->setBackgroundAlpha(0);
  Tool::createImage2(Value(img + std::u16string(picture)), 48 * r, 48 * r, 50 * r, 24 * r,
                     Value::null(), row);
  Tool::createLabel(Value(label), w - 230 * r, kEntryHeight * r, 130 * r, 0,
                    Value(Record::make({{u"fontSize", Value(Theme::fontSize_big)},
                                        {u"fontColor", Value(0xFFFFFF)}})),
                    row);
  Tool::createImage2(Value(u"images/more.png"), 32 * r, 32 * r, w - 80 * r, 32 * r, Value::null(),
                     row);
  const std::weak_ptr<UserCenter> weak = std::dynamic_pointer_cast<UserCenter>(shared_from_this());
  // Several actions capture a bare this, so the tap first checks that the centre still exists.
  row->setClick(Value(makeFunction([weak, action] {
    if (weak.lock()) action();
  })));
  row->refresh();
  addChild(row);
  entries_.emplace_back(label, row);
}

// Dropping the icon also reopens the guard in refresh, and entries_ is emptied with it so that
// another build would not list rows twice.
void UserCenter::destory() {
  VGroup::destory();
  if (shown == this) shown = nullptr;
  userIcon_.reset();
  orgNameLab_.reset();
  roleToggle_.reset();
  entries_.clear();
}

// Without an application, or with a null page, the call is dropped silently. pushByPath and the
// service callbacks rely on this.
void UserCenter::push(const std::shared_ptr<UIComponent>& page) {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack || !page) return;
  stack->addPage(page);
}

void UserCenter::pushByPath(std::u16string_view path) {
  if (auto page = make(path)) push(page);
}

// "【离开店铺】" contains "离开", so the flag becomes false; "【进入店铺】" does not, so it becomes true. The
// text is read before the pages close, and the flag is set before Head is made, so whatever is
// built next finds the new role.
void UserCenter::toggleView() {
  if (!roleToggle_) return;
  UserService::isManager = roleToggle_->getText().find(u"离开") == std::u16string::npos;
  Application::closeAll();
  Application::open(std::make_shared<head::Head>());
}

void UserCenter::openOrganizationDetail() {
  // Fixed at the tap and copied into the callback, so a change of role before the answer comes
  // does not alter the page's mode.
  const std::u16string rt = UserService::canManageOrg && UserService::isManager ? u"编辑" : u"";
  const std::weak_ptr<UserCenter> weak = std::dynamic_pointer_cast<UserCenter>(shared_from_this());
  UserService::getCurrentOrganizationDetail(
      Value(makeFunction([weak, rt](Value record) {
        auto self = weak.lock();
        if (!self || record.isNullish()) return;
        self->push(std::make_shared<organization::OrganizationDetail>(record, rt));
      })),
      Value::null());
}

// Nothing is pushed until the answer is there. With a null answer, or once the centre is gone, the
// tap has no effect. The data is set before the push, so the panel has its rating when it is first
// shown.
void UserCenter::openRating() {
  const std::weak_ptr<UserCenter> weak = std::dynamic_pointer_cast<UserCenter>(shared_from_this());
  UserService::getTeacherInfo(Value(makeFunction([weak](Value rating) {
    auto self = weak.lock();
    if (!self || rating.isNullish()) return;
    auto panel = std::make_shared<TeacherDetail>();
    panel->setData(rating);
    self->push(pageOf(u"我的评分", panel));
  })));
}

void UserCenter::openHelp() {
  const double r = Theme::ratio;
  auto group = std::make_shared<VGroup>();
  group->setVerticalScrollEnabled(true);
  group->setLeft(30 * r);
  group->setRight(30 * r);
  group->setHorizontalAlign(u"center");
  // Pushed before the guide is made, so the page opens even if no guide class is registered, and
  // the group's display width is read only after the push.
  push(pageOf(u"使用帮助", group));
  auto guide = make(kHelpPath);
  if (!guide) return;
  guide->setWidth(group->displayAreaWidth());
  group->addChild(guide);
  // Held weakly, so a summary that arrives after the guide has been released is ignored and
  // doesn't keep it alive.
  const std::weak_ptr<UIComponent> held = guide;
  UserService::getOrganizationInfo(Value(makeFunction([held](Value summary) {
                                     auto help = held.lock();
                                     if (!help || summary.isNullish()) return;
                                     help->setData(summary);
                                     help->refresh();
                                   })),
                                   Value::null());
}

namespace {

// Runs during static initialisation and makes the class available by its path. The factory uses
// make_shared because refresh calls shared_from_this, which needs an owning shared pointer.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(UserCenter::kClassPath);
  c.basePath = std::u16string(VGroup::kClassPath);
  c.factory = [] { return std::make_shared<UserCenter>(); };
  // The profile update reaches it by class path.
  c.statics[u"updateUserInfo"] = makeFunction([] { UserCenter::updateUserInfo(); });
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user::usercenter
