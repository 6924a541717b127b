/*
 * Builds a form from a fixed table of text rows plus a time table, fills it from the page's data
 * and saves what the user entered. refresh builds the form once; save validates it, gathers the
 * values into one map and picks add or edit by whether the data is a stored classroom. Both work
 * through asynchronous callbacks that hold the page weakly, and a successful one ends in done,
 * which hands the result to the opener. A failed one only shows a message, leaving the form as it
 * was.
 */
#include "teacher/manager/classroom/AddClassroom.h"

#include "backstage/course/Classroom.h"
#include "framework/component/Form.h"
#include "framework/component/FormItem.h"
#include "framework/component/PageTop.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/TextInput.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/Alert.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/FieldAccessor.h"
#include "teacher/manager/classroom/TimeBetween.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::manager::classroom {

using framework::component::Form;
using framework::component::FormItem;
using framework::component::PageTop;
using framework::component::PropertyAccessors;
using framework::component::TextInput;
using framework::system::Alert;
using framework::system::Theme;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::Classroom;
using user::UserService;

namespace {

// The key names both the form field and the record field, so one table drives building the rows
// and collecting their values.
struct Row {
  std::u16string_view key;
  std::u16string_view label;
  bool required;
};
constexpr Row kRows[] = {{u"name", u"教室名称", true},
                         {u"configure", u"基本配置", false},
                         {u"tools", u"使用教具", false},
                         {u"profile", u"教室说明", false}};

std::shared_ptr<FormItem> textRow(const Row& row) {
  auto input = std::make_shared<TextInput>();
  input->setBorder(false);
  // The row's own fill shows behind the text.
  input->setBackground(false);
  input->setRequired(row.required);
  // The tip is made from the label, so the name row says "请填写教室名称！". It is set on optional rows
  // too.
  input->setValidateTip(u"请填写" + std::u16string(row.label) + u"！");
  auto item = std::make_shared<FormItem>();
  item->setValueField(std::u16string(row.key));
  item->setLabel(std::u16string(row.label));
  item->setHeight(100 * Theme::ratio);
  item->setComponent(Value(input));
  item->refresh();
  return item;
}

}  // namespace

AddClassroom::AddClassroom(std::u16string title) { setTitle(std::move(title)); }

AddClassroom::~AddClassroom() = default;

std::u16string AddClassroom::classPath() const { return std::u16string(kClassPath); }

void AddClassroom::refresh() {
  const double r = Theme::ratio;
  // An empty form_ means the page is not built yet, or was destroyed and has to be built again.
  const bool building = !form_;
  if (building) {
    // The button's callback is stored in this page's own top bar, so a strong pointer would keep
    // the page alive through itself.
    const std::weak_ptr<AddClassroom> weak =
        std::dynamic_pointer_cast<AddClassroom>(shared_from_this());
    auto top = std::make_shared<PageTop>();
    top->setRightTextField(std::u16string(u"完成"));
    top->setClickRight(Value(makeFunction([weak] {
      if (auto self = weak.lock()) self->save();
    })));
    setPageTop(Value(top));
    form_ = std::make_shared<Form>();
    form_->setVerticalScrollEnabled(true);
    form_->setTop(20 * r);
    form_->setBottom(40 * r);
    form_->setWidth(width());
    // Rows are added in table order, which is also their order on screen, with the time table
    // last.
    for (const Row& row : kRows) form_->addChild(textRow(row));
    times_ = std::make_shared<TimeBetween>();
    times_->setValueField(std::u16string(u"useTime"));
    times_->setWidth(width() - 40 * r);
    times_->refresh();
    form_->addChild(times_);
    setPageMiddle(Value(form_));
  }
  Page::refresh();
  // Filling happens once per build and after every row exists. Doing it on later refreshes would
  // overwrite what the user has typed.
  if (building) form_->setValue(data());
}

void AddClassroom::destory() {
  Page::destory();
  form_.reset();
  // Dropped together with form_, because save tests form_ alone before using both.
  times_.reset();
}

void AddClassroom::save() {
  if (!form_ || !form_->validate()) return;
  const Value values = form_->getValue();
  auto map = Record::make();
  for (const Row& row : kRows) {
    const Value v = values.get(row.key);
    // An empty field is stored as "" rather than left null, so the map has a value for every row
    // and an edit can clear a field.
    map->set(row.key, v.isNullish() ? Value(u"") : v);
  }
  // The time slots come straight from the table, since kRows covers only the text rows.
  map->set(u"useTime", times_->getValue());
  const auto record = data().as<Classroom>();
  // Data that is null, a plain record or a classroom whose auid is 0 goes to add; only a Classroom
  // with a positive auid is edited.
  if (record && record->auid() > 0)
    edit(map);
  else
    add(map);
}

void AddClassroom::add(const std::shared_ptr<Record>& map) {
  const Value user = UserService::currentUser;
  // Without a signed-in user both the institution and the creator are sent as null.
  const Value org = user.isNullish() ? Value::null() : user.get(u"org_id");
  map->set(u"org_id", org);
  map->set(u"creator", user.isNullish() ? Value::null() : user.get(u"id"));
  const std::u16string name = map->get(u"name").toString();
  const std::weak_ptr<AddClassroom> weak =
      std::dynamic_pointer_cast<AddClassroom>(shared_from_this());
  // The key values are the institution and then the name, so the same name in another institution
  // is no clash. The add is started from inside this callback, after the lookup has answered.
  Classroom::dao()->getUnique_Array(
      u"index", Value(Array::of({org, Value(name)})),
      Value(makeFunction([weak, map, name](const Value& existing) {
        if (!existing.isNullish()) {
          Alert::show(Value(u"本机构已存在同名的教室" + name));
          return;
        }
        Classroom::dao()->add(Value(map), Value(makeFunction([weak](const Value& added) {
                                if (added.isNullish()) {
                                  Alert::show(Value(u"添加失败"));
                                  return;
                                }
                                Alert::show(Value(u"添加成功"));
                                if (auto self = weak.lock()) self->done(added);
                              })));
      })));
}

void AddClassroom::edit(const std::shared_ptr<Record>& map) {
  const std::weak_ptr<AddClassroom> weak =
      std::dynamic_pointer_cast<AddClassroom>(shared_from_this());
  // The cast is used unchecked, so edit may be called only after save has found a Classroom in the
  // data. The map is captured to stay alive until the answer, when it is passed on as the result.
  data().as<Classroom>()->update(Value(map), Value(makeFunction([weak, map](const Value& ok) {
                                   if (!ok.toBoolean()) {
                                     Alert::show(Value(u"修改失败"));
                                     return;
                                   }
                                   Alert::show(Value(u"修改成功"));
                                   if (auto self = weak.lock()) self->done(Value(map));
                                 })));
}

void AddClassroom::done(const Value& result) {
  // The opener may leave this page from its callback.
  const auto keep = shared_from_this();
  // With no function in complete, the save still stands and nothing further happens.
  if (auto f = complete.asFunction()) f->call({result});
}

const PropertyAccessors& AddClassroom::accessors() const {
  // The table is built on the first call and then shared by all instances. It copies the Page
  // entries and adds a pointer to the member, so no entry depends on the instance that built it.
  static const PropertyAccessors t = [this] {
    PropertyAccessors table = Page::accessors();
    table.add(u"complete",
              FieldAccessor::of(&AddClassroom::complete, [] { return Value::null(); }));
    return table;
  }();
  return t;
}

platform::value::ClassInfo AddClassroom::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<AddClassroom>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return AddClassroom::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::manager::classroom
