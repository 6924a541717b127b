/*
 * Builds the records that describe form rows: a label, a component class name and an args record
 * naming the field the row is for. Argument helpers build on each other, descriptor wraps their
 * result, and the more special row makers add or overwrite single keys. Row makers start from new
 * records, so changing one row leaves the others alone. Rows turns gathered rows into a list,
 * tagged with a group on request.
 */
#include "framework/component/DescriptorRows.h"

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"

namespace orvo::framework::component {

using platform::value::Array;
using platform::value::numberValue;
using platform::value::Record;

// Keeps the order given. The pair 居上 and top becomes a record with 居上 as its label and top as its
// value.
DescriptorRows::Value DescriptorRows::options(std::initializer_list<Option> list) {
  auto items = Array::make();
  for (const Option& o : list)
    items->push(Record::make({{u"label", Value(o.label)}, {u"value", Value(o.value)}}));
  return Value(items);
}

DescriptorRows::Value DescriptorRows::topCenterBottom() {
  return options({{u"居上", u"top"}, {u"居中", u"center"}, {u"居下", u"bottom"}});
}

DescriptorRows::Value DescriptorRows::leftCenterRight() {
  return options({{u"居左", u"left"}, {u"居中", u"center"}, {u"居右", u"right"}});
}

DescriptorRows::RecordPtr DescriptorRows::args(std::u16string_view valueField) {
  return Record::make({{u"valueField", Value(valueField)}});
}

DescriptorRows::RecordPtr DescriptorRows::descriptor(std::u16string_view label,
                                                     std::u16string_view classPath, RecordPtr a) {
  return Record::make({{u"label", Value(label)}, {u"classPath", Value(classPath)}, {u"args", a}});
}

// Has neither label nor classPath, only args, so code reading such a row cannot count on those
// keys.
DescriptorRows::RecordPtr DescriptorRows::bare(std::u16string_view valueField) {
  return Record::make({{u"args", args(valueField)}});
}

// Changes the row it is given and returns the same pointer, so it can wrap a call of any row
// maker.
DescriptorRows::RecordPtr DescriptorRows::grouped(RecordPtr row, std::u16string_view group) {
  row->set(u"propertiesGroup", group);
  return row;
}

// The common ground of text, combo and stepper args: a key added here reaches all three. Switch
// and colour rows start from args instead, as they take their widths from switchW and colorW.
DescriptorRows::RecordPtr DescriptorRows::boxArgs(std::u16string_view valueField) {
  RecordPtr a = args(valueField);
  a->set(u"width", UIProperties::w);
  a->set(u"backgroundColor", UIProperties::backColor);
  a->set(u"fontColor", UIProperties::fntColor);
  a->set(u"fontSize", UIProperties::fntSize);
  return a;
}

DescriptorRows::RecordPtr DescriptorRows::textArgs(std::u16string_view valueField) {
  RecordPtr a = boxArgs(valueField);
  // Written out as false rather than left away; borderedTextRow later overwrites this key.
  a->set(u"border", false);
  return a;
}

DescriptorRows::RecordPtr DescriptorRows::comboArgs(std::u16string_view valueField) {
  RecordPtr a = boxArgs(valueField);
  a->set(u"itemFontColor", 0);
  return a;
}

DescriptorRows::RecordPtr DescriptorRows::stepper(std::u16string_view label,
                                                  std::u16string_view valueField, const Range& r) {
  RecordPtr a = boxArgs(valueField);
  // The tests ask whether a value was given, not whether it is zero: a minimum of 0 or a
  // dropListEnabled of false is still written. What was not given adds no key.
  if (r.minimum) a->set(u"minimum", numberValue(*r.minimum));
  if (r.maximum) a->set(u"maximum", numberValue(*r.maximum));
  if (r.stepSize) a->set(u"stepSize", numberValue(*r.stepSize));
  if (r.dropListEnabled) a->set(u"dropListEnabled", *r.dropListEnabled);
  return descriptor(label, u"NumericStepper", a);
}

DescriptorRows::RecordPtr DescriptorRows::stepper(std::u16string_view label,
                                                  std::u16string_view valueField, double maximum) {
  // Range is filled by position, so the empty first place keeps minimum unset: a maximum of 100
  // writes only that key.
  return stepper(label, valueField, Range{std::nullopt, maximum});
}

DescriptorRows::RecordPtr DescriptorRows::plainStepper(std::u16string_view label,
                                                       std::u16string_view valueField,
                                                       double maximum) {
  // The third place stays empty to reach the fourth, which writes dropListEnabled as false; the
  // other steppers here leave that key out.
  return stepper(label, valueField, Range{std::nullopt, maximum, std::nullopt, false});
}

DescriptorRows::RecordPtr DescriptorRows::alphaStepper(std::u16string_view label,
                                                       std::u16string_view valueField) {
  // Runs from 0 to 1 in steps of 0.1, which makes eleven settings.
  return stepper(label, valueField, Range{0, 1, 0.1});
}

DescriptorRows::RecordPtr DescriptorRows::switchRow(std::u16string_view label,
                                                    std::u16string_view valueField) {
  RecordPtr a = args(valueField);
  a->set(u"width", UIProperties::switchW);
  a->set(u"fontSize", UIProperties::fntSize);
  a->set(u"fontColor", UIProperties::fntColor);
  return descriptor(label, u"Switch", a);
}

DescriptorRows::RecordPtr DescriptorRows::textRow(std::u16string_view label,
                                                  std::u16string_view valueField) {
  return descriptor(label, u"TextInput", textArgs(valueField));
}

DescriptorRows::RecordPtr DescriptorRows::plainTextRow(std::u16string_view label,
                                                       std::u16string_view valueField) {
  RecordPtr row = textRow(label, valueField);
  // Edits the args already inside the row, which relies on get and asRecord answering the stored
  // record and not a copy.
  row->get(u"args").asRecord()->set(u"oftenValidateAbled", false);
  return row;
}

DescriptorRows::RecordPtr DescriptorRows::borderedTextRow(std::u16string_view label,
                                                          std::u16string_view valueField) {
  // Starts from the plain row, so oftenValidateAbled stays false, and only border turns from false
  // to true.
  RecordPtr row = plainTextRow(label, valueField);
  row->get(u"args").asRecord()->set(u"border", true);
  return row;
}

DescriptorRows::RecordPtr DescriptorRows::colourRow(std::u16string_view label,
                                                    std::u16string_view valueField) {
  RecordPtr a = args(valueField);
  a->set(u"width", UIProperties::colorW);
  return descriptor(label, u"ColorPicker", a);
}

DescriptorRows::RecordPtr DescriptorRows::combo(std::u16string_view label,
                                                std::u16string_view valueField,
                                                Value dataProvider) {
  RecordPtr a = comboArgs(valueField);
  // The provider arrives by value and is moved on, so it must not be used after this line.
  a->set(u"dataProvider", std::move(dataProvider));
  return descriptor(label, u"ComboBox", a);
}

DescriptorRows::RecordPtr DescriptorRows::linkRow(std::u16string_view label,
                                                  std::u16string_view valueField) {
  RecordPtr row = descriptor(label, u"LinkButton", args(valueField));
  // Goes on the row itself, beside label and classPath, and not into args.
  row->set(u"value", u"设置");
  return row;
}

DescriptorRows::List DescriptorRows::Rows::list() const { return ArrayList::make(Value(items_)); }

DescriptorRows::List DescriptorRows::Rows::list(std::u16string_view group) const {
  List l = list();
  // The group has to be set through the list passed in, since the call's result is not used and
  // the same list is returned.
  UIProperties::setPropretiesGroup(l, group);
  return l;
}

}  // namespace orvo::framework::component
