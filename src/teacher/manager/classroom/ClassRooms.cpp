/*
 * Loads the current institution's classrooms into a scrolling list and keeps its rows in step with
 * edits and additions made on other pages. refresh builds the page once and then starts load,
 * whose reply turns each record into a row through makeRow. Tapping a row runs open, which pushes
 * a detail page; add pushes an editor. Both leave a callback on the pushed page to change this
 * list later, and list_ being empty marks the page as unbuilt or destroyed.
 */
#include "teacher/manager/classroom/ClassRooms.h"

#include "backstage/course/Classroom.h"
#include "framework/ArrayList.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/ColorUtil.h"
#include "framework/tools/StringUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "teacher/Tool.h"
#include "teacher/manager/classroom/AddClassroom.h"
#include "teacher/manager/classroom/ClassroomDetail.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::classroom {

using framework::ArrayList;
using framework::component::FormItem;
using framework::component::Label;
using framework::component::PageTop;
using framework::component::VGroup;
using framework::system::Application;
using framework::system::Theme;
using framework::tools::StringUtil;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Value;
using plim::backstage::course::Classroom;

namespace {

// An HTML colour: "#" and six hexadecimal digits.
std::u16string colour(uint32_t rgb) {
  // The first two characters of the converter's text are cut off and "#" takes their place, as
  // HTML colours need.
  return u"#" + framework::tools::ColorUtil::RGBToHEX(rgb).substr(2);
}

std::u16string size(int32_t points) {
  return platform::value::numberToString(static_cast<double>(points));
}

}  // namespace

ClassRooms::ClassRooms() { setTitle(u"教室管理"); }

ClassRooms::~ClassRooms() = default;

std::u16string ClassRooms::classPath() const { return std::u16string(kClassPath); }

// Static, so the callback made in open can rebuild a row's text without holding the page.
std::u16string ClassRooms::rowText(const Value& record) {
  const auto field = [&record](std::u16string_view key) {
    const Value v = record.isNullish() ? Value::null() : record.get(key);
    // Each value is escaped before it is put between the tags, so a name such as "A<B" shows as
    // typed instead of being read as markup. A missing value becomes "", which keeps its line in
    // place.
    return StringUtil::escapeHtml(v.isNullish() ? Value(u"") : Value(v.toString()));
  };
  return u"<font size='" + size(Theme::fontSize_big) + u"'>" + field(u"name") +
         u"</font><br/><font color='" + colour(kConfigureColor) + u"'>" + field(u"configure") +
         u"</font><br/><font color='" + colour(kProfileColor) + u"'>" + field(u"profile") +
         u"</font>";
}

void ClassRooms::refresh() {
  // Taken before the build, because list_ is set by the time load is decided on below.
  const bool building = !list_;
  if (building) {
    const std::weak_ptr<ClassRooms> weak =
        std::dynamic_pointer_cast<ClassRooms>(shared_from_this());
    auto top = std::make_shared<PageTop>();
    top->setRightTextField(std::u16string(u"添加"));
    top->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->add();
    })));
    setPageTop(Value(top));
    list_ = std::make_shared<VGroup>();
    list_->setVerticalScrollEnabled(true);
    list_->setHorizontalAlign(u"center");
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  // load only appends, so running it on every refresh would repeat the rows.
  if (building) load();
}

void ClassRooms::destory() {
  Page::destory();
  // Clearing list_ also makes a reply that is still under way drop its rows, and lets the next
  // refresh build and load afresh.
  list_.reset();
}

void ClassRooms::load() {
  const Value org = user::UserService::currentUser.isNullish()
                        ? Value::null()
                        : user::UserService::currentUser.get(u"org_id");
  // The condition is a list of conditions, each itself a list of field, operator and value. For
  // institution 7 it reads [["org_id", "=", 7]]; with no user signed in the value is null.
  const Value condition = Value(ArrayList::make(Value(Array::of(
      {Value(ArrayList::make(Value(Array::of({Value(u"org_id"), Value(u"="), org}))))}))));
  const std::weak_ptr<ClassRooms> weak = std::dynamic_pointer_cast<ClassRooms>(shared_from_this());
  Classroom::queryAll(condition, Value(u""), Value::null(),
                      Value(makeFunction([weak](const Value& reply) {
                        auto self = weak.lock();
                        auto rooms = reply.as<ArrayList>();
                        // The reply is dropped when the page is gone, when it was destroyed while
                        // waiting, or when the answer is not a list.
                        if (!self || !self->list_ || !rooms) return;
                        // Rows are appended in reply order, unlike a newly added classroom, which
                        // goes in at index 0.
                        for (int32_t i = 0; i < rooms->length(); ++i)
                          self->list_->addChild(self->makeRow(rooms->getItemAt(i)));
                      })));
}

// Needs list_ to be set, since the row takes its width from it; both callers check that first.
std::shared_ptr<FormItem> ClassRooms::makeRow(const Value& record) {
  const double r = Theme::ratio;
  auto text = std::make_shared<Label>();
  text->setIsHtmlText(true);
  text->setMultiline(true);
  text->setWordWrap(false);
  text->setBackground(false);
  text->setLeading(static_cast<int32_t>(6 * r));
  auto row = std::make_shared<FormItem>();
  // The row has no caption, so no width is set aside for one.
  row->setLabelWidth(0);
  row->setLeft(30 * r);
  row->setRight(30 * r);
  row->setHeight(170 * r);
  row->setWidth(list_->displayAreaWidth());
  row->setBackground(true);
  row->setBackgroundColor(0xFFFFFF);
  row->setBackgroundAlpha(1);
  row->setComponent(Value(text));
  row->setRightComponent(Value(Tool::createImage(Value(kArrow), 32 * r, 32 * r, 0, 0, nullptr)));
  // The row carries its record, which open hands to the detail page and reads again when the text
  // has to be redrawn.
  row->setData(record);
  const std::weak_ptr<ClassRooms> weak = std::dynamic_pointer_cast<ClassRooms>(shared_from_this());
  // The row stores this click handler itself, so a strong pointer to the row would form a cycle
  // and it would never be freed.
  const std::weak_ptr<FormItem> weakRow = row;
  row->setClick(Value(makeFunction([weak, weakRow] {
    auto self = weak.lock();
    auto tapped = weakRow.lock();
    if (self && tapped) self->open(tapped);
  })));
  row->refresh();
  text->setValue(Value(rowText(record)));
  return row;
}

void ClassRooms::open(const std::shared_ptr<FormItem>& row) {
  // A page that is not on an Application has nowhere to push to, so the tap does nothing.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto detail = std::make_shared<ClassroomDetail>(row->data());
  const std::weak_ptr<FormItem> weakRow = row;
  // Run after an edit. It reads the row's data at that moment instead of keeping the old text, so
  // the row shows the values then held by the record. If the row has gone by then, nothing is
  // redrawn.
  detail->updateComplete = Value(makeFunction([weakRow] {
    auto tapped = weakRow.lock();
    if (!tapped || !tapped->componentUI()) return;
    tapped->componentUI()->setValue(Value(rowText(tapped->data())));
  }));
  stack->addPage(detail);
}

void ClassRooms::add() {
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  auto editor = std::make_shared<AddClassroom>(u"添加教室");
  const std::weak_ptr<ClassRooms> weak = std::dynamic_pointer_cast<ClassRooms>(shared_from_this());
  const std::weak_ptr<Application> weakStack = stack;
  editor->complete = Value(makeFunction([weak, weakStack](const Value& room) {
    // The new row goes in before the editor is closed, so the list is already up to date when it
    // comes back into view.
    if (auto self = weak.lock(); self && self->list_)
      self->list_->addChildAt(self->makeRow(room), 0);
    // Stepping back does not depend on the list: the editor closes even when this page has been
    // destroyed in the meantime.
    if (auto s = weakStack.lock()) s->back();
  }));
  stack->addPage(editor);
}

platform::value::ClassInfo ClassRooms::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<ClassRooms>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ClassRooms::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::classroom
