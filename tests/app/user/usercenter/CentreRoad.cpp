/*
 * Drives the user centre in tests against a real server whose user methods are wrapped twice: once
 * so that a test can make a method answer null, and once so that its calls are recorded. The
 * recorder and the set of nulled names are shared between the road and the server's handlers, with
 * a mutex around the set. From the home page a test opens the centre, taps its entries and reads
 * back the calls. StandIns replaces page classes with simple screens for a while, and the two
 * search functions read labels out of a component tree.
 */
#include "app/user/usercenter/CentreRoad.h"

#include <stdexcept>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "platform/value/Utf.h"
#include "server/rpc/CallContext.h"
#include "teacher/head/Head.h"
#include "teacher/user/UserService.h"
#include "teacher/user/usercenter/UserCenter.h"

using orvo::framework::component::Label;
using orvo::framework::component::UIComponent;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::user::UserService;
using orvo::teacher::user::usercenter::UserCenter;

namespace centre {

namespace {

constexpr char16_t kService[] = u"orvo.teacher.user.UserService";

}  // namespace

// The shared objects are made here and passed on because the base class is constructed before the
// members, so its set-up lambda could not yet use recorder_ or nulls_.
CentreRoad::CentreRoad()
    : CentreRoad(std::make_shared<orvo::tests::CallRecorder>(), std::make_shared<Nulls>()) {}

CentreRoad::CentreRoad(std::shared_ptr<orvo::tests::CallRecorder> recorder,
                       std::shared_ptr<Nulls> nulls)
    : SignInRoad({},
                 [recorder, nulls](orvo::server::rpc::MethodTable& table) {
                   using orvo::server::rpc::CallAnswer;
                   // The server's own methods, those of the user centre wrapped.
                   table = orvo::server::TaveloServer::defaultMethods();
                   // Only the methods named here can be nulled or recorded. Another name passed to
                   // answerNull has no effect until it is added to this list.
                   for (const char16_t* method :
                        {u"updateUserInfo", u"getTeacherInfo", u"getOrganizationDetail",
                         u"getOrganizationInfo", u"updateOrganizationDetail",
                         u"queryCurrentOrganizations", u"setDefaultOrg", u"managerLeave",
                         u"applyManagerOrTeacher", u"queryDepartmentByName"}) {
                     // The declaration is copied, and its old handler is captured by value before
                     // the new one is assigned. A capture by reference would leave the wrapper
                     // calling itself.
                     auto declaration = *table.find(kService, method);
                     declaration.handler = [nulls, name = std::u16string(method),
                                            inner = declaration.handler](auto& call,
                                                                         const auto& args) {
                       {
                         // The lock lives in its own block so that it is released before the real
                         // handler runs. Otherwise wrapped calls would wait for each other, and
                         // answerNull for them.
                         std::lock_guard lock(nulls->mutex);
                         if (nulls->methods.count(name)) return CallAnswer::ok();
                       }
                       return inner(call, args);
                     };
                     table.add(std::move(declaration));
                     recorder->record(table, kService, method);
                   }
                 }),
      recorder_(std::move(recorder)),
      nulls_(std::move(nulls)) {}

// Takes effect from the next call, since the handler looks the name up each time. Turning it off
// lets the real method answer again, and erasing a name that was never added does nothing.
void CentreRoad::answerNull(const std::u16string& method, bool on) {
  std::lock_guard lock(nulls_->mutex);
  if (on) {
    nulls_->methods.insert(method);
  } else {
    nulls_->methods.erase(method);
  }
}

std::shared_ptr<UserCenter> CentreRoad::openUserCenter() {
  auto head = top<orvo::teacher::head::Head>(*this);
  if (!head || !head->top() || !head->top()->backImg())
    throw std::runtime_error("no home page portrait on top");
  tap(*head->top()->backImg());
  return top<UserCenter>(*this);
}

// A missing user centre and an unknown entry end in the same exception, so a test stops here with
// a message and not on a null pointer.
void CentreRoad::tapEntry(std::u16string_view text) {
  auto centre = top<UserCenter>(*this);
  auto row = centre ? centre->entry(text) : nullptr;
  if (!row) throw std::runtime_error("no such entry in the user centre on top");
  // Entries below the visible part are reached the way a scrolled list is.
  registration::press(*this, *row);
}

std::vector<std::string> CentreRoad::calls() const {
  std::vector<std::string> out;
  // This must stay kService plus a dot. A call to the user service is shortened to its method and
  // what follows, while a call to another service keeps its full path.
  const std::string prefix = "orvo.teacher.user.UserService.";
  for (const auto& call : recorder_->callsWithArguments())
    out.push_back(call.substr(0, prefix.size()) == prefix ? call.substr(prefix.size()) : call);
  return out;
}

StandIns::StandIns(const std::vector<std::u16string_view>& paths) {
  auto& registry = orvo::platform::value::ClassRegistry::global();
  for (std::u16string_view view : paths) {
    const std::u16string path(view);
    if (auto existing = registry.find(path)) replaced_.push_back(existing);
    paths_.push_back(path);
    // Creates an empty list at once, so a path whose screen was never opened still has an entry.
    made_[path];
    orvo::platform::value::ClassInfo c;
    c.path = path;
    c.basePath = std::u16string(orvo::framework::component::Page::kClassPath);
    // The factory holds this, so the StandIns object must live as long as its pages can be opened.
    // Each opening makes a new screen and keeps a reference to it in made_.
    c.factory = [this, path] {
      auto s = std::make_shared<Screen>(path);
      made_[path].push_back(s);
      return s;
    };
    registry.add(std::move(c));
  }
}

StandIns::~StandIns() {
  auto& registry = orvo::platform::value::ClassRegistry::global();
  for (const auto& path : paths_) registry.remove(path);
  for (const auto& info : replaced_) registry.add(*info);
}

// Searches depth first, so a match inside an earlier child wins over a later sibling. The
// component passed in is not tested itself, and a child that is not a UIComponent is skipped with
// what it holds. Returns null when no label has exactly this text.
std::shared_ptr<Label> findLabel(const UIComponent& ui, std::u16string_view text) {
  for (int i = 0; i < ui.numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(ui.getChildAt(i));
    if (!child) continue;
    if (auto label = std::dynamic_pointer_cast<Label>(child); label && label->getText() == text)
      return label;
    if (auto found = findLabel(*child, text)) return found;
  }
  return nullptr;
}

// Collects in the same order as findLabel searches: a label's own text comes before the texts of
// its children. Empty labels are included as empty strings.
std::vector<std::u16string> texts(const UIComponent& ui) {
  std::vector<std::u16string> out;
  for (int i = 0; i < ui.numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(ui.getChildAt(i));
    if (!child) continue;
    if (auto label = std::dynamic_pointer_cast<Label>(child)) out.push_back(label->getText());
    for (auto& t : texts(*child)) out.push_back(std::move(t));
  }
  return out;
}

}  // namespace centre
