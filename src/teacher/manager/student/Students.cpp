/*
 * Supplies the student-specific parts of the shared management list: the server query, the sort
 * key, the row for a record and the page behind a row. The base class works through the fetch(),
 * sortFetched() and createRow() overrides, and a tap on a row comes back through openStudent(),
 * which completes the row's record and pushes the detail page.
 */
#include "teacher/manager/student/Students.h"

#include "backstage/course/SignUp.h"
#include "framework/ArrayList.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/manager/student/StudentDetail.h"
#include "teacher/manager/student/StudentItem.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::student {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::makeFunction;
using platform::value::Value;
using user::UserService;

Students::Students() : ManagementList(std::u16string(kPlaceholder), 6, false) {
  setTitle(u"学生列表");
}

Students::~Students() = default;

std::u16string Students::classPath() const { return std::u16string(kClassPath); }

void Students::fetch(const std::u16string& filter, const Value& result, const Value& ioError) {
  plim::backstage::course::SignUp::getStudentsByOrgId(Value(filter), result, ioError);
}

void Students::sortFetched(ArrayList& list) { list.sortOn(Value(u"bname")); }

std::shared_ptr<UIComponent> Students::createRow(const Value& record) {
  // The click handler holds the page weakly, so a row that outlives the page does not keep it
  // alive; a tap after that does nothing.
  const std::weak_ptr<Students> weak = std::dynamic_pointer_cast<Students>(shared_from_this());
  auto row = std::make_shared<StudentItem>();
  row->setData(record);
  // The row takes the list area's inner width, or the page's own width while pm() is null.
  row->setWidth(pm() ? pm()->displayAreaWidth() : width());
  row->setClick(Value(makeFunction([weak](Value ui) {
    auto self = weak.lock();
    auto tapped = ui.as<StudentItem>();
    if (self && tapped) self->openStudent(tapped);
  })));
  row->refresh();
  return row;
}

void Students::openStudent(const std::shared_ptr<StudentItem>& row) {
  // Without an application to push onto, the method returns before it writes anything into the
  // record.
  auto stack = std::dynamic_pointer_cast<Application>(application());
  if (!stack) return;
  const Value d = row->data();
  d.set(u"organization_name", UserService::currentUser.get(u"org_name"));
  // Class names "A" and "B" become "A,B"; a record without a list gets "".
  auto names = d.get(u"clazzNames").as<ArrayList>();
  d.set(u"clazz_name", Value(names ? names->join(u",") : u""));
  d.set(u"baby_name", d.get(u"bname"));
  d.set(u"relation_name", Value(UserService::getDicValue(Value(u"关系"), d.get(u"relation_id"))));
  auto detail = std::make_shared<StudentDetail>();
  detail->setData(d);
  stack->addPage(detail);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(Students::kClassPath);
  c.basePath = std::u16string(framework::component::Page::kClassPath);
  c.factory = [] { return std::make_shared<Students>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::student
