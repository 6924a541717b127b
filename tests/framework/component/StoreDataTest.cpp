/*
 * Checks that a component tree can be saved as nested records and built again from them.
 * getStoreData writes a class path, the arguments and, where they apply, a value and the child
 * records; setStoreData reads the same shape back, making children by class path. The logged
 * classes below write each refresh and value call into one shared journal, so a test can compare
 * the order of the build steps. Their class paths are registered at namespace scope, because the
 * records name a class only by its path. The remaining tests cover bad child records, design mode
 * and the return to defaults.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BindingFixtures.h"
#include "framework/ArrayList.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::toJson;
using Names = std::vector<std::u16string>;

// The base component's descriptors, in their order.
const Names kBaseProperties = {u"x",
                               u"y",
                               u"width",
                               u"height",
                               u"value",
                               u"valueField",
                               u"title",
                               u"reg",
                               u"validateTip",
                               u"click",
                               u"change",
                               u"complex",
                               u"enabled",
                               u"visible",
                               u"printVisible",
                               u"beginPrintEvent",
                               u"endPrintEvent",
                               u"required",
                               u"titleColor",
                               u"background",
                               u"border",
                               u"borderAlpha",
                               u"borderSize",
                               u"cornerRadius",
                               u"backgroundAlpha",
                               u"backgroundColor",
                               u"borderColor",
                               u"mouseOverColor",
                               u"mouseOverAlpha"};

// Gives an empty list for anything but a record, so a wrong result shows up as a failed comparison
// and not as a null dereference.
Names keys(const Value& record) {
  auto r = record.asRecord();
  return r ? r->keys() : Names{};
}

// What the classes below did, in order.
std::vector<std::string>& journal() {
  // One list serves the whole process and also collects the calls made while a test sets up its
  // own tree. A test has to clear it just before the calls it wants to see.
  static std::vector<std::string> lines;
  return lines;
}

// Makes lines such as "f1 refresh in A", or "R refresh" when there is no parent. The suffix
// therefore also tells whether the component had already been added to its parent at the time of
// the call.
std::string said(const UIComponent& c, const char* what) {
  return platform::value::toUtf8(c.title()) + " " + what +
         (c.getParent() ? " in " + platform::value::toUtf8(c.getParent()->title()) : "");
}

// Both overrides write their line before they call the base, so an entry stands ahead of anything
// the base call itself may log.
class LoggedBox : public Box {
 public:
  // Used twice: info() registers the class under this path and classPath() reports it for the
  // saved record. The two must agree, or the record would name a class that was not registered.
  static constexpr std::u16string_view kClassPath = u"orvo.test.LoggedBox";
  std::u16string classPath() const override { return std::u16string(kClassPath); }
  void refresh() override {
    journal().push_back(said(*this, "refresh"));
    Box::refresh();
  }
  void setValue(const Value& v, bool oneLevel = true) override {
    journal().push_back(said(*this, "value"));
    Box::setValue(v, oneLevel);
  }
};

// The same logging for a component with a value of its own, which lets the journal show where the
// value is filled in relative to the refresh.
class LoggedField : public Field {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.LoggedField";
  std::u16string classPath() const override { return std::u16string(kClassPath); }
  void refresh() override {
    journal().push_back(said(*this, "refresh"));
    Field::refresh();
  }
  void setValue(const Value& v, bool oneLevel = true) override {
    journal().push_back(said(*this, "value"));
    Field::setValue(v, oneLevel);
  }
};

// Fails while being built.
class Faulty : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.test.Faulty";
  std::u16string classPath() const override { return std::u16string(kClassPath); }
  // The constructor succeeds and only the refresh throws, so the failure comes when the instance
  // already exists. The message is looked up in the trace later.
  void refresh() override { throw std::runtime_error("cannot draw"); }
};

// Works for a T that has a static kClassPath and can be made without arguments.
template <class T>
platform::value::ClassInfo info() {
  platform::value::ClassInfo c;
  c.path = std::u16string(T::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<T>(); };
  return c;
}
const platform::value::ClassRegistration loggedBox{[] { return info<LoggedBox>(); }};
const platform::value::ClassRegistration loggedField{[] { return info<LoggedField>(); }};
const platform::value::ClassRegistration faulty{[] { return info<Faulty>(); }};

// The title doubles as the label of the component in the journal lines.
template <class T>
std::shared_ptr<T> titled(std::u16string title) {
  auto c = std::make_shared<T>();
  c->setTitle(std::move(title));
  return c;
}

TEST(StoreData, ThePropertyListOfTheBaseNamesItsPropertiesInOrder) {
  UIComponent ui;
  const auto list = ui.propertyList();
  ASSERT_TRUE(list);
  Names names;
  // A descriptor is itself a record with arguments; the valueField among them holds the name of
  // the property it describes.
  for (int32_t i = 0; i < list->length(); ++i)
    names.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  EXPECT_EQ(names, kBaseProperties);
  // Every listed property is known by name.
  for (const auto& n : names) EXPECT_TRUE(ui.hasProperty(n)) << platform::value::toUtf8(n);
}

TEST(StoreData, APlainComponentSavesEveryListedPropertyButItsValue) {
  auto ui = std::make_shared<UIComponent>();
  const Value data = Value(ui->getStoreData());
  EXPECT_EQ(keys(data), (Names{u"classPath", u"args"}));
  EXPECT_EQ(data.get(u"classPath").toString(), u"UIComponent");
  Names expected = kBaseProperties;
  // The value is a listed property but is not saved among the arguments, so it is the one name
  // taken out of the expected list.
  std::erase(expected, u"value");
  EXPECT_EQ(keys(data.get(u"args")), expected);
  EXPECT_EQ(data.get(u"args").get(u"width").toNumber(), 150);
  EXPECT_EQ(data.get(u"args").get(u"height").toNumber(), system::Theme::componentHeight);
  EXPECT_TRUE(data.get(u"args").get(u"click").isNull());

  // Without defaults: what never reads as unset, the sizes, and what was set.
  EXPECT_EQ(keys(Value(ui->getArgs(false))),
            (Names{u"x", u"y", u"width", u"height", u"visible", u"borderSize"}));
  // The title is set first, yet valueField comes before it in the keys below: arguments follow the
  // order of the property list, not the order in which they were set.
  ui->setTitle(u"标题");
  ui->setValueField(u"name");
  EXPECT_EQ(keys(Value(ui->getArgs(false))), (Names{u"x", u"y", u"width", u"height", u"valueField",
                                                    u"title", u"visible", u"borderSize"}));
}

TEST(StoreData, ATreeIsSavedAsRecordsAndRebuiltTheSame) {
  auto root = titled<Box>(u"表单");
  root->setWidth(300);
  root->setCornerRadius(Value(Array::of({10, 10, 0, 0})));
  // Kept in a variable so that its identity can be compared with the one in the saved record.
  const Value tap = Value(makeFunction([] {}));
  root->setClick(tap);
  auto name = titled<Field>(u"姓名");
  name->setValueField(u"name");
  name->setValue(u"小明");
  name->moveTo(10, 20);
  auto section = titled<Box>(u"分组");
  // This field name and the one of the child below form the path "a.c" that is looked up after the
  // rebuild.
  section->setValueField(u"a");
  auto c = titled<Field>(u"c");
  c->setValueField(u"c");
  c->setValue(5);
  auto leaf = titled<UIComponent>(u"装饰");
  with(section, {c, leaf});
  with(root, {name, section});

  const Value saved = Value(root->getStoreData());
  const auto children = saved.get(u"childComponents").as<ArrayList>();
  ASSERT_TRUE(children);
  ASSERT_EQ(children->length(), 2);
  EXPECT_EQ(children->getItemAt(0).get(u"classPath").toString(), u"orvo.test.Field");
  EXPECT_EQ(children->getItemAt(0).get(u"value").toString(), u"小明");
  EXPECT_TRUE(saved.get(u"value").isUndefined());  // complex: no value of its own
  // Values are copies; functions are shared.
  EXPECT_NE(saved.get(u"args").get(u"cornerRadius").identity(), root->cornerRadius().identity());
  // The array above has to be a different object, so that changing the component later cannot
  // alter the saved data. A function is expected to be the very same object.
  EXPECT_EQ(saved.get(u"args").get(u"click").identity(), tap.identity());
  // A component that does not store children saves none.
  EXPECT_FALSE(children->getItemAt(1)
                   .get(u"childComponents")
                   .as<ArrayList>()
                   ->getItemAt(1)
                   .asRecord()
                   ->has(u"childComponents"));

  // Starts as an untitled box with default arguments, so whatever matches below must have come
  // from the record.
  auto rebuilt = std::make_shared<Box>();
  rebuilt->setStoreData(saved);
  // Saving the rebuilt tree and comparing the text covers all levels at once: class paths,
  // arguments, values and the order of children.
  EXPECT_EQ(toJson(Value(rebuilt->getStoreData())), toJson(saved));
  EXPECT_EQ(rebuilt->numChildren(), 2);
  EXPECT_EQ(rebuilt->getComponent(u"a.c")->getValue().toInt32(), 5);
  // The position travels in the arguments of the child: moveTo(10, 20) above gives x 10 here.
  EXPECT_EQ(rebuilt->getChildAt(0)->x(), 10);
  EXPECT_EQ(toJson(rebuilt->getValue()), toJson(root->getValue()));
}

TEST(StoreData, ChildrenAreBuiltAddedRefreshedAndFilledBeforeTheirParentIsRefreshed) {
  auto inner = titled<LoggedBox>(u"A");
  auto first = titled<LoggedField>(u"f1");
  first->setValue(1);
  auto second = titled<LoggedField>(u"f2");
  second->setValue(2);
  auto root = with(titled<LoggedBox>(u"R"), {with(inner, {first}), second});
  const Value saved = Value(root->getStoreData());
  // Setting the values of f1 and f2 above has already written lines, which would otherwise stand
  // before the expected ones.
  journal().clear();
  auto rebuilt = std::make_shared<LoggedBox>();
  rebuilt->setStoreData(saved, false, false, nullptr, true);
  // A child is completed before the parent's refresh: f1 is refreshed and filled inside A, then A
  // is refreshed, then f2 follows, and R comes last. The boxes log no value line, since their
  // values come from their fields.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"f1 refresh in A", "f1 value in A", "A refresh in R",
                                      "f2 refresh in R", "f2 value in R", "R refresh"}));
}

// The four bad records come before the good one, so the last child is built only if each failure
// is confined to its own record.
TEST(StoreData, AChildThatCannotBeMadeOrFilledIsLeftOutAndItsSiblingsAreBuilt) {
  auto record = [](std::u16string classPath, std::u16string title) {
    return Value(Record::make({{u"classPath", Value(classPath)},
                               {u"args", Value(Record::make({{u"title", Value(title)}}))}}));
  };
  auto list = ArrayList::make();
  list->addItem(record(u"orvo.test.NoSuchClass", u"missing"));
  list->addItem(record(u"orvo.test.Faulty", u"faulty"));
  list->addItem(record(u"orvo.framework.ArrayList", u"not a component"));
  list->addItem(Value(u"not a record"));
  list->addItem(record(u"UIComponent", u"built"));
  auto box = std::make_shared<Box>();
  // Must exist before the build starts, since the messages checked below are written during it.
  TraceCapture trace;
  box->setStoreData(Value(Record::make({{u"childComponents", Value(list)}})));
  ASSERT_EQ(box->numChildren(), 1);
  EXPECT_EQ(std::dynamic_pointer_cast<UIComponent>(box->getChildAt(0))->title(), u"built");
  // Two of the failures are checked for a message: the unknown class by its path and the failed
  // refresh by the text of its exception.
  EXPECT_TRUE(trace.contains(u"orvo.test.NoSuchClass"));
  EXPECT_TRUE(trace.contains(u"cannot draw"));
}

TEST(StoreData, OnlyComplexComponentsThatStoreChildrenBuildThem) {
  auto list = ArrayList::make();
  list->addItem(Value(Record::make({{u"classPath", u"UIComponent"}})));
  const Value o = Value(Record::make({{u"childComponents", Value(list)}}));
  auto simple = std::make_shared<Box>();
  simple->setComplex(false);
  simple->setStoreData(o);
  EXPECT_EQ(simple->numChildren(), 0);
  auto keepsNone = group();  // complex, but the base stores no children
  keepsNone->setStoreData(o);
  EXPECT_EQ(keepsNone->numChildren(), 0);

  // With needClearChildren the old children go first, and only when children are given.
  auto box = with(std::make_shared<Box>(), {field(u"old")});
  // The record has no childComponents, so the old child stays although clearing is asked for.
  box->setStoreData(Value(Record::make()), true);
  EXPECT_EQ(box->numChildren(), 1);
  // The count is 1 before and after, so only the failed lookup of "old" shows that the child was
  // replaced and not kept.
  box->setStoreData(o, true);
  ASSERT_EQ(box->numChildren(), 1);
  EXPECT_FALSE(box->getComponent(u"old"));
}

TEST(StoreData, InDesignModeTheComponentAndEveryChildBuiltTakeNoInput) {
  // Two levels of nesting, so that the test sees whether the mode reaches a grandchild and not
  // just the direct children.
  auto root = with(std::make_shared<Box>(), {with(std::make_shared<Box>(), {field(u"x")})});
  const Value saved = Value(root->getStoreData());
  auto rebuilt = std::make_shared<Box>();
  rebuilt->setStoreData(saved, false, true);
  // Collects the root, the inner box and its field, one component for each level.
  std::vector<std::shared_ptr<UIComponent>> all{rebuilt};
  auto inner = std::dynamic_pointer_cast<UIComponent>(rebuilt->getChildAt(0));
  all.push_back(inner);
  all.push_back(std::dynamic_pointer_cast<UIComponent>(inner->getChildAt(0)));
  for (const auto& c : all) {
    EXPECT_EQ(c->designMode(), 1);
    EXPECT_FALSE(c->mouseEnabled());
    EXPECT_TRUE(c->inDesigner());
  }
  // Anything but a record builds nothing; the design mode is still taken.
  auto other = std::make_shared<Box>();
  // The mode must be applied apart from the reading of the record, because a text value offers
  // nothing to read.
  other->setStoreData(Value(u"text"), false, true);
  EXPECT_EQ(other->designMode(), 1);
  EXPECT_EQ(other->numChildren(), 0);
}

// The setters below move the properties away from their defaults first; otherwise the checks would
// pass even if setAllDefault did nothing. The position 5, 6 is the exception that has to survive.
TEST(StoreData, SetAllDefaultUnsetsTheListedPropertiesButThePosition) {
  auto ui = std::make_shared<UIComponent>();
  ui->moveTo(5, 6);
  ui->setWidth(10);
  ui->setHeight(20);
  ui->setVisible(false);
  ui->setClick(Value(makeFunction([] {})));
  ui->setTitle(u"t");
  ui->setValueField(u"f");
  ui->setBorder(true);
  ui->setPrintVisible(false);
  ui->setAllDefault();
  EXPECT_EQ(ui->width(), 150);
  EXPECT_EQ(ui->height(), system::Theme::componentHeight);
  EXPECT_TRUE(ui->visible());
  EXPECT_TRUE(ui->click().isNull());
  EXPECT_EQ(ui->x(), 5);
  EXPECT_EQ(ui->y(), 6);
  // The getters above show the resulting values; this asks whether the properties also count as
  // unset again, by name.
  for (const char16_t* p : {u"title", u"valueField", u"border", u"printVisible", u"width"})
    EXPECT_TRUE(ui->isDefault(p)) << platform::value::toUtf8(p);
}

}  // namespace
}  // namespace orvo::framework::component::test
