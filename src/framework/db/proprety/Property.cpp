/*
 * Picks the descriptor subclass for a field and answers questions about the field from its
 * description. getProperties numbers the fields and hands each map to createProperty; the getters
 * then look keys up in `data` through raw() and has() on each call, so a change to `data` shows at
 * once. Some getters build on others, store() feeding editable() and that feeding canAdd(), and
 * toDataGridHeadProvider gathers the answers into one record. The defaultAs helpers serve the
 * subclasses' getValue and give null rather than convert a default of the wrong kind.
 */
#include "framework/db/proprety/Property.h"

#include <cmath>

#include "framework/ArrayList.h"
#include "framework/db/proprety/ArrayProperty.h"
#include "framework/db/proprety/BooleanProperty.h"
#include "framework/db/proprety/ByteProperty.h"
#include "framework/db/proprety/DoubleProperty.h"
#include "framework/db/proprety/FloatProperty.h"
#include "framework/db/proprety/IntegerProperty.h"
#include "framework/db/proprety/ListProperty.h"
#include "framework/db/proprety/LongProperty.h"
#include "framework/db/proprety/ObjectProperty.h"
#include "framework/db/proprety/StringProperty.h"
#include "framework/tools/ArrayUtil.h"
#include "framework/tools/MathUtil.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Array.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/NumberText.h"
#include "platform/value/Record.h"

namespace orvo::framework::db::proprety {

using platform::value::IllegalOperationError;
using platform::value::Record;
using platform::value::Value;
using tools::MathUtil;
using tools::ObjectUtil;

namespace {

// The text "false" needs its own test because a text that is not empty converts to true. For the
// same reason "0" and "no" count as on.
bool isOn(const Value& v) {
  if (!v.toBoolean()) return false;
  return !(v.isString() && v.asString() == u"false");
}

bool isDateType(std::u16string_view type) {
  return type == u"日期型" || type == u"日期型(短)" || type == u"日期型(年)";
}

// These types are queried as ranges; "时间" is not among them, so queryMode gives it "like".
bool rangesByDefault(std::u16string_view type) {
  return isDateType(type) || type == u"字节" || type == u"整型" || type == u"长整型" ||
         type == u"浮点型" || type == u"双精度型";
}

// A renderer map that names a component.
bool namesComponent(const Value& renderer) {
  return renderer.isRecord() && renderer.asRecord()->has(u"classPath");
}

}  // namespace

Property::Property(int32_t storeIndex, int32_t allIndex, Value d)
    : data(std::move(d)), _storeIndex(storeIndex), _allIndex(allIndex) {}

Property::~Property() = default;

Property::PropertyPtr Property::createProperty(int32_t storeIndex, int32_t allIndex,
                                               const Value& d) {
  const std::u16string type = d.get(u"type").toString();
  // Dates stay texts: StringProperty holds them, while queryMode and the limits still treat them
  // by their type name.
  if (type == u"字符串" || type == u"长字符串" || type == u"日期型" || type == u"日期型(短)" ||
      type == u"日期型(年)" || type == u"时间" || type == u"地址" || type == u"地址(短)" ||
      type == u"部门" || type == u"岗位")
    return std::make_shared<StringProperty>(storeIndex, allIndex, d);
  if (type == u"整型") return std::make_shared<IntegerProperty>(storeIndex, allIndex, d);
  if (type == u"布尔型") return std::make_shared<BooleanProperty>(storeIndex, allIndex, d);
  if (type == u"浮点型") return std::make_shared<FloatProperty>(storeIndex, allIndex, d);
  if (type == u"长整型") return std::make_shared<LongProperty>(storeIndex, allIndex, d);
  if (type == u"双精度型") return std::make_shared<DoubleProperty>(storeIndex, allIndex, d);
  if (type == u"字节") return std::make_shared<ByteProperty>(storeIndex, allIndex, d);
  if (type == u"列表") return std::make_shared<ListProperty>(storeIndex, allIndex, d);
  if (type == u"数组") return std::make_shared<ArrayProperty>(storeIndex, allIndex, d);
  if (type == u"对象") return std::make_shared<ObjectProperty>(storeIndex, allIndex, d);
  throw IllegalOperationError(u"未识别的类型：" + type);
}

std::vector<Property::PropertyPtr> Property::getProperties(const Value& properties) {
  std::vector<PropertyPtr> out;
  if (properties.isNullish()) return out;
  const auto items = tools::ArrayUtil::toArray(properties);
  // Starting at -1 gives the first stored field index 0. With "store" on, off, on the indices are
  // 0, 0, 1; with off, on they are -1, 0.
  int32_t stored = -1;
  for (size_t i = 0; i < items->size(); ++i) {
    const Value& d = items->items[i];
    // A missing "store" means stored, but a key that is present with null is off.
    const Value* store = d.isRecord() ? d.asRecord()->find(u"store") : nullptr;
    if (store == nullptr || isOn(*store)) ++stored;
    // An unknown type throws here, so one such field ends the whole call without a list.
    out.push_back(createProperty(stored, static_cast<int32_t>(i), d));
  }
  return out;
}

std::shared_ptr<ArrayList> Property::copyData(const std::vector<PropertyPtr>& ps) {
  auto list = ArrayList::make();
  for (const auto& p : ps) list->addItem(p->getData());
  return list;
}

// A description that is no record answers undefined, so the getters treat each key as missing.
Value Property::raw(std::u16string_view key) const {
  if (auto r = data.asRecord()) return r->get(key);
  return Value();
}

bool Property::has(std::u16string_view key) const {
  auto r = data.asRecord();
  return r && r->has(key);
}

std::u16string Property::type() const { return raw(u"type").toString(); }

std::u16string Property::name() const { return raw(u"name").toString(); }

Value Property::chineseName() const { return raw(u"chineseName"); }

bool Property::store() const { return !has(u"store") || isOn(raw(u"store")); }

// store() is asked first, so a field that is not stored stays read-only even with "editable" on.
bool Property::editable() const {
  if (!store()) return false;
  return !has(u"editable") || isOn(raw(u"editable"));
}

bool Property::visible() const { return !has(u"visible") || isOn(raw(u"visible")); }

bool Property::formVisible() const {
  return has(u"formVisible") ? isOn(raw(u"formVisible")) : visible();
}

// An explicit "canAdd" overrides both store() and editable(), so it can be on for a field that is
// not stored.
bool Property::canAdd() const { return has(u"canAdd") ? isOn(raw(u"canAdd")) : editable(); }

// Unlike with isOn, an empty text counts as true here.
bool Property::quickQuery() const {
  if (!has(u"quickQuery")) return true;
  const Value v = raw(u"quickQuery");
  if (v.isString()) return v.asString() != u"false";
  return v.toBoolean();
}

// Stricter than the other flags: a number such as 1 or a text such as "yes" leaves the field
// optional.
bool Property::required() const {
  const Value v = raw(u"required");
  if (v.isString()) return v.asString() == u"true";
  if (v.isBool()) return v.asBool();
  return false;
}

// Copying on each call keeps a default list or record from being shared between the values that
// receive it.
Value Property::defaultValue() const { return ObjectUtil::deepCopy(raw(u"defaultValue")); }

std::u16string Property::queryMode() const {
  const Value mode = raw(u"queryMode");
  if (mode.isNullish() || mode.toString().empty() || mode.toString() == u"default")
    return rangesByDefault(type()) ? u"=<>=" : u"like";
  return mode.toString();
}

// For types other than dates a null that is present is passed on as 0, while a missing key is
// passed on as undefined; date types pass either one as it is. maximum() follows the same rule.
double Property::minimum() const {
  const std::u16string t = type();
  if (!isDateType(t) && has(u"minimum") && raw(u"minimum").isNullish())
    return MathUtil::getMinVlaue(t, Value(0));
  return MathUtil::getMinVlaue(t, raw(u"minimum"));
}

double Property::maximum() const {
  const std::u16string t = type();
  if (!isDateType(t) && has(u"maximum") && raw(u"maximum").isNullish())
    return MathUtil::getMaxVlaue(t, Value(0));
  return MathUtil::getMaxVlaue(t, raw(u"maximum"));
}

Value Property::reg() const {
  const Value v = raw(u"reg");
  return v.isString() ? v : Value::null();
}

Value Property::explain() const {
  const Value v = raw(u"explain");
  return v.isString() ? v : Value::null();
}

Value Property::columnWidth() const { return raw(u"columnWidth"); }

Value Property::columnMinWidth() const {
  return has(u"columnMinWidth") ? raw(u"columnMinWidth") : Value::null();
}

// The text "0" matches none of these tests and is returned as it is.
Value Property::decimalDigits() const {
  const Value v = raw(u"decimalDigits");
  if (v.isNullish() || (v.isString() && v.asString().empty()) || (v.isBool() && !v.asBool()) ||
      (v.isNumber() && v.asDouble() == 0))
    return Value::null();
  return v;
}

Value Property::_itemRenderer() const {
  return has(u"itemRenderer") ? raw(u"itemRenderer") : Value::null();
}

Value Property::_headRenderer() const {
  return has(u"headRenderer") ? raw(u"headRenderer") : Value::null();
}

Value Property::_formItemRenderer() const {
  return has(u"formItemRenderer") ? raw(u"formItemRenderer") : Value::null();
}

// The copies let a caller alter a renderer without changing the PropertyMap; the underscore
// getters give the held map itself.
Value Property::itemRenderer() const { return ObjectUtil::deepCopy(_itemRenderer()); }

Value Property::headRenderer() const { return ObjectUtil::deepCopy(_headRenderer()); }

Value Property::formItemRenderer() const { return ObjectUtil::deepCopy(_formItemRenderer()); }

Value Property::getData() const { return ObjectUtil::deepCopy(data); }

std::shared_ptr<Record> Property::toDataGridHeadProvider() const {
  auto head = Record::make();
  head->set(u"visible", Value(visible()));
  head->set(u"store", Value(store()));
  head->set(u"headText", chineseName());
  head->set(u"dataField", Value(name()));
  head->set(u"propertyType", Value(type()));
  head->set(u"columnWidth", columnWidth());
  head->set(u"columnMinWidth", columnMinWidth());
  head->set(u"formVisible", Value(formVisible()));
  head->set(u"canAdd", Value(canAdd()));
  head->set(u"minimum", Value(minimum()));
  head->set(u"maximum", Value(maximum()));
  head->set(u"decimalDigits", decimalDigits());
  // The grid column is marked read-only whatever the field says; the field's own setting goes to
  // "formEditable".
  head->set(u"editable", Value(false));
  head->set(u"formEditable", Value(editable()));
  head->set(u"quickQuery", Value(quickQuery()));
  head->set(u"required", Value(required()));
  head->set(u"reg", reg());
  head->set(u"queryMode", Value(queryMode()));
  // A renderer without "classPath" is left out of the description.
  if (namesComponent(_formItemRenderer())) head->set(u"formItemRenderer", formItemRenderer());
  // A renderer's shown value names the column's field; the head renderer's wins.
  for (const char16_t* key : {u"itemRenderer", u"headRenderer"}) {
    // The order matters because the later set() replaces the earlier one: with valueField "a" on
    // the item renderer and "b" on the head renderer, "dataField" ends as "b".
    const Value renderer = raw(key);
    if (!has(key) || !namesComponent(renderer)) continue;
    const Value copy = ObjectUtil::deepCopy(renderer);
    head->set(key, copy);
    const Value args = copy.get(u"args");
    if (args.isRecord() && args.asRecord()->has(u"valueField"))
      head->set(u"dataField", args.get(u"valueField"));
  }
  return head;
}

bool Property::isSimpleType() const { return false; }

Value Property::getValue(const Value&) const { throw IllegalOperationError(u"请重载"); }

// A default held as a double is accepted when it is whole and in range: 5.0 gives 5, while 5.5 and
// 3000000000 give null. The range test must come before the cast, since casting an out-of-range
// double to int32_t is undefined in C++.
Value Property::defaultAsInteger() const {
  const Value d = defaultValue();
  if (d.isInt()) return d;
  if (d.isDouble()) {
    const double x = d.asDouble();
    if (std::trunc(x) == x && x >= -2147483648.0 && x <= 2147483647.0)
      return Value(static_cast<int32_t>(x));
  }
  return Value::null();
}

Value Property::defaultAsNumber() const {
  const Value d = defaultValue();
  return d.isNumber() ? d : Value::null();
}

Value Property::defaultAsText() const {
  const Value d = defaultValue();
  return d.isString() ? d : Value::null();
}

// Nothing is parsed here, so a default given as the text "true" yields null.
Value Property::defaultAsBoolean() const {
  const Value d = defaultValue();
  return d.isBool() ? d : Value::null();
}

Value Property::defaultAsList() const {
  const Value d = defaultValue();
  return d.as<ArrayList>() ? d : Value::null();
}

Value Property::wrapToInteger(double d) {
  // toInt32 is handed finite numbers only. Beyond 32 bits the result wraps: 3000000000 becomes
  // -1294967296.
  if (!std::isfinite(d)) return Value(0);
  return Value(platform::value::toInt32(d));
}

Value Property::numberOf(const Value& obj) const {
  if (obj.isNullish()) return defaultAsNumber();
  if (obj.isNumber()) return obj;
  if (obj.isString()) return Value(platform::value::stringToNumber(obj.asString()));
  return defaultAsNumber();
}

}  // namespace orvo::framework::db::proprety
