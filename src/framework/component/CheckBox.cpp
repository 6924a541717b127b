/*
 * Keeps a three-state choice, draws it beside a text field and reports changes of it. Taps go
 * through setValue, which asks the group's limits first, then stores the state, redraws and
 * reports, so handlers see the new state and drawing. Layout, hover and setValue share drawBox,
 * which picks the square or the ring by shapeType. The drawn mark and the check picture take turns
 * in one place, and both drawing paths set which of them shows. The property table at the end
 * gives access to the same fields by name, keeping "unset" apart from a default.
 */
#include "framework/component/CheckBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/CheckPicture.h"
#include "framework/component/Image.h"
#include "framework/component/TextProperties.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "framework/tools/ColorUtil.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::CapsStyle;
using platform::display::JointStyle;
using platform::display::LineStyle;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

namespace {

// Unset margins of the label, in pixels (not scaled), and the unset box side in design pixels.
constexpr double kMargin = 3;
constexpr double kBoxSize = 30;
// The tick's corners in forty-eighths of the box side, x then y, closed on the first.
constexpr double kTick[][2] = {{7, 34}, {13, 26}, {21, 35}, {37, 2}, {24, 45}, {13, 32}, {7, 34}};

// Halves go up for negative input too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

// The mark exists from construction on, so drawBox can run before the first refresh; the picture,
// in contrast, is made only when the circle style needs it.
CheckBox::CheckBox() : mark_(std::make_shared<platform::display::Shape>()) { addChild(mark_); }

CheckBox::~CheckBox() = default;

std::u16string CheckBox::classPath() const { return std::u16string(kClassPath); }

int32_t CheckBox::boxSize() const {
  // The cast cuts the fraction: a ratio of 1.25 gives 37.5 and so 37. While unset, the size is
  // worked out again on each call and follows Theme::ratio.
  return boxSize_.value_or(static_cast<int32_t>(kBoxSize * Theme::ratio));
}

// Goes through Value's integer conversion, so the stored side is whole: 20.9 becomes 20.
void CheckBox::setBoxSize(double s) { boxSize_ = Value(s).toInt32(); }

std::u16string CheckBox::label() const { return textField()->text(); }

void CheckBox::setLabel(const Value& label) {
  setText(label.isNullish() ? std::u16string() : label.toString());
}

bool CheckBox::hasLabel() const { return !textField()->text().empty(); }

double CheckBox::labelFieldWidth() const { return textField()->width(); }

// --- Value ---

Value CheckBox::getValue(const Value&, bool) const {
  // The null state has to be tested first; the lines below know only on and not on, and would
  // report it as false or "否".
  if (state_ == kNull) return Value::null();
  if (chineseMode()) return Value(state_ == kOn ? u"是" : u"否");
  return Value(state_ == kOn);
}

// Judges a change by the current state and the group's present count, not by the requested value.
// With a minimum of 2 and two boxes on, neither of these can go off; with a maximum of 3 and three
// on, an off box stays off. With a maximum of 1, an off box may still go on: the count is 2 for a
// moment, until the group's valueChanged turns the other box off.
bool CheckBox::groupAllows() const {
  auto group = group_.lock();
  if (!group) return true;
  // Single choice can always pick another box; the group turns the others off.
  if (group->maxSelected() == 1 && state_ != kOn) return true;
  // This count still includes the box itself when it is on, because state_ has not changed yet.
  const int32_t n = group->selectedCount();
  // Equalities, not bounds: a group already beyond its maximum lets a further box go on.
  if (state_ == kOn && n == group->minSelected()) return false;
  if (state_ == kOff && n == group->maxSelected()) return false;
  return true;
}

void CheckBox::setValue(const Value& v, bool) {
  if (!groupAllows()) return;
  // Null falls back to off unless allowNull is on, so the null state cannot be entered by
  // accident; other values are on or off as CheckPicture::isOn decides.
  const int next =
      v.isNullish() ? (allowNull() ? kNull : kOff) : (CheckPicture::isOn(v) ? kOn : kOff);
  if (next == state_) return;
  // Stored before drawing and reporting: drawBox reads state_, and the group counts the states of
  // its boxes when it hears the report.
  state_ = next;
  drawBox();
  valueChanged(selfValue());
}

// --- Styles ---

double CheckBox::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : Text::backgroundAlpha();
}

uint32_t CheckBox::borderColor() const {
  return isDefault(u"borderColor") ? Theme::borderColor : UIComponent::borderColor();
}

double CheckBox::leftMargin() const {
  return isDefault(u"leftMargin") ? kMargin : Text::leftMargin();
}

double CheckBox::rightMargin() const {
  return isDefault(u"rightMargin") ? kMargin : Text::rightMargin();
}

// --- Life cycle and layout ---

void CheckBox::refresh() {
  // Made before the text's refresh because the layout run there ends in drawBox, which places the
  // picture and shows it when the box is on. The null test keeps later refreshes from adding a
  // second one.
  if (shapeType() == u"circle" && !picture_) {
    picture_ = CheckPicture::make(boxSize());
    addChild(picture_);
  }
  Text::refresh();
  textField()->setVisible(hasLabel());
}

// Shares the width between box, label and border. With width 100, border 1 and box 30, the field
// gets 100 - 2 - 30 - 2 = 66 pixels. On the right it starts at 33 and ends at 99, just inside the
// border; on the left it runs from 1 to 67.
void CheckBox::layout() {
  TextField& f = *textField();
  const double b = getBorderSize();
  const double box = boxSize();
  f.setX(labelDirection() == u"left" ? b : box + b + 2);
  f.setWidth(hasLabel() ? std::max(0.0, width() - 2 * b - box - 2) : 0);
  // The field is as tall as its text but never taller than the space inside the borders, and the
  // inner max keeps that space from going negative in a very low component.
  const double fieldHeight = std::min(textHeight(), std::max(0.0, height() - 2 * b));
  f.setHeight(fieldHeight);
  const std::u16string align = verticalAlign();
  if (align == u"center") {
    f.setY((height() - fieldHeight) / 2);
  } else if (align == u"bottom") {
    f.setY(height() - fieldHeight - b);
  } else {
    f.setY(b);
    // Brings the first line back to the top, in case the field had been scrolled.
    f.setScrollV(1);
  }
  // Has to come last: with the label on the left, the mark's x is taken from the field width set
  // above.
  drawBox();
}

void CheckBox::drawBox() {
  const double bs = borderSize();
  mark_->graphics().clear();
  if (shapeType() == u"circle")
    drawRing(bs);
  else
    drawSquare(bs);
}

void CheckBox::drawSquare(double bs) {
  auto& g = mark_->graphics();
  const double box = boxSize();
  const uint32_t colour = borderColor();
  LineStyle frame;
  // A stroke is centred on its path, so a doubled thickness leaves one border size outside the
  // square and one inside.
  frame.thickness = 2 * bs;
  frame.color = colour;
  frame.alpha = 1;
  frame.caps = CapsStyle::Square;
  frame.joints = JointStyle::Miter;
  g.lineStyle(frame);
  g.drawRect(0, 0, box, box);
  // The null mark is a filled inner square: for a box of 30 it starts at 4 and is 21 wide, so it
  // ends at 25. The off state adds nothing to the frame.
  if (state_ == kNull) {
    g.lineStyle(1, colour, 0.7);
    g.beginFill(colour, 0.7);
    g.drawRect(4, 4, box - 9, box - 9);
    g.endFill();
  } else if (state_ == kOn) {
    g.lineStyle(2, colour, 0.5);
    g.beginFill(tools::ColorUtil::adjustBrightness2(colour, -50), 1);
    // Scales the corners to the box: for a side of 30, the first corner (7, 34) lands at (4.375,
    // 21.25). The loop starts on this same point and ends on it, which closes the outline for the
    // fill.
    g.moveTo(kTick[0][0] * box / 48, kTick[0][1] * box / 48);
    for (const auto& p : kTick) g.lineTo(p[0] * box / 48, p[1] * box / 48);
    g.endFill();
  }
  // The ring style hides the mark while the box is on, so a box switched to the square style has
  // to show it again.
  mark_->setVisible(true);
  // A box that was circle-style before shows no picture as a square.
  if (picture_) picture_->setVisible(false);
  // The outline lies half outside the square.
  const double drawnWidth = box + 2 * bs;
  // With a label on the left, the mark starts one pixel after the field's width; on the right, it
  // starts at 2. Without a label it is centred by its drawn width: for width 100, box 30 and
  // border 1 that is (100 - 32) / 2 = 34, plus 1, so 35.
  mark_->setX(hasLabel() ? (labelDirection() == u"left" ? labelFieldWidth() + 1 : 2)
                         : roundHalfUp((width() - drawnWidth) / 2) + 1);
  mark_->setY(roundHalfUp((height() - box) / 2));
}

void CheckBox::drawRing(double bs) {
  auto& g = mark_->graphics();
  const double box = boxSize();
  // The ring's drawn width comes back from the drawing itself and is used below to centre an
  // unlabelled box.
  const double ringWidth = CheckPicture::drawRing(g, box, bs);
  const double x = hasLabel() ? (labelDirection() == u"left" ? labelFieldWidth() + 1 : 2)
                              : (width() - ringWidth) / 2 + 1;
  const double y = (height() - box) / 2;
  mark_->setX(x);
  mark_->setY(y);
  // Before the first refresh there is no picture: the ring stands for every state.
  const bool on = state_ == kOn && picture_;
  // Ring and picture never show together; both visibilities hang on the same flag.
  mark_->setVisible(!on);
  if (picture_) {
    // Sized and placed on each draw, even while hidden, so the picture keeps up with a changed
    // boxSize or layout.
    picture_->sizeChange(box, box);
    picture_->moveTo(x, y);
    picture_->setVisible(on);
  }
}

// The line goes on after the text's skin, over the background. It sits one border size above the
// lower edge and so stays within the component.
void CheckBox::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  Text::_drawSkin(fc, fa, lc, la);
  if (!bottomLine()) return;
  const double bs = borderSize();
  auto& g = graphics();
  g.lineStyle(bs, borderColor(), borderAlpha());
  g.moveTo(0, height() - bs);
  g.lineTo(width() - bs, height() - bs);
}

// --- Input ---

void CheckBox::beginMouseOver(const Value& ui) {
  // The text's handling comes first, so that the redraw uses the border values as they stand after
  // it.
  Text::beginMouseOver(ui);
  drawBox();
}

void CheckBox::beginMouseOut(const Value& ui) {
  Text::beginMouseOut(ui);
  drawBox();
}

void CheckBox::begin_CLICK(const Value& event) {
  auto mouse = event.as<platform::input::MouseEvent>();
  // Compares the click's target with this box's own field. An event that is no mouse event counts
  // as a tap on the box and toggles it.
  const bool onLabel =
      mouse && std::dynamic_pointer_cast<TextField>(mouse->target()) == textField();
  if (onLabel && (designMode() >= 3 || !isValueChangeByText())) return;
  // The sender may be taken away by a change handler.
  const Value keep = selfValue();
  if (shapeType() == u"circle") {
    // The circle style toggles by what is on screen: a visible picture asks for off, and a hidden
    // or not yet made one asks for on.
    setValue(Value(!(picture_ && picture_->visible())));
    // Runs even when setValue dropped the change, so a tap refused by the group's limits is still
    // reported here.
    valueChanged(selfValue());
    return;
  }
  // Anything but on turns on, so a tap in the null state gives on, and taps alone never lead back
  // to null.
  setValue(Value(state_ != kOn));
  // Stopped only after the toggle and its report, and only for mouse events, as there is nothing
  // to stop otherwise.
  if (!isValueChangeByText() && mouse) mouse->stopPropagation();
}

// --- Designer support ---

std::shared_ptr<ArrayList> CheckBox::propertyList() const {
  using P = UIProperties;
  auto switchArgs = Record::make({{u"valueField", Value(u"value")},
                                  {u"width", Value(P::switchW)},
                                  {u"fontSize", Value(P::fntSize)},
                                  {u"fontColor", Value(P::fntColor)}});
  // The designer edits the value through a Switch, handed to the basic rows as a ready-made row.
  const Value valueRow(Record::make(
      {{u"label", Value(u"值")}, {u"classPath", Value(u"Switch")}, {u"args", Value(switchArgs)}}));
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ false, valueRow, /*valueField*/ true,
               /*enabled*/ true, /*visible*/ true, /*reg*/ false, /*printVisible*/ true,
               /*required*/ false, /*validateTip*/ false, /*click*/ false, /*change*/ true,
               /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(P::skin(true, true, true, /*border*/ false, false, false, false,
                             /*cornerRadius*/ false, true, true)));
  list->addAll(Value(P::text(true, true, true, true, /*editable*/ false, /*horizontalAlign*/ false,
                             /*multiline*/ false, /*wordWrap*/ false, /*bold*/ true,
                             /*italic*/ true, /*underline*/ true, /*leading*/ false,
                             /*restrict*/ false, /*leftMargin*/ false, /*rightMargin*/ false,
                             /*maxChars*/ false, /*selectable*/ true,
                             /*oftenValidateAbled*/ false, /*isHtmlText*/ false,
                             /*verticalAlign*/ false, /*displayAsPassword*/ false,
                             /*mouseOverFontColor*/ true, /*mouseOverFontAlpha*/ true,
                             /*decimalDigits*/ true)));
  list->addAll(Value(P::checkBoxAndRadioButton(true, true, /*chineseMode*/ true)));
  return list;
}

// Built on the first call and then shared by all boxes, so its entries take the component as an
// argument and hold no box of their own.
const PropertyAccessors& CheckBox::accessors() const {
  static const PropertyAccessors t = buildTable();
  return t;
}

namespace {

// Unchecked casts: the table may be used only with components that really are a CheckBox.
CheckBox& box(UIComponent& c) { return static_cast<CheckBox&>(c); }
const CheckBox& box(const UIComponent& c) { return static_cast<const CheckBox&>(c); }

// Null stands for "unset", so a reader can tell a stored value from a default that happens to be
// equal.
template <class T>
Value fieldValue(const std::optional<T>& o) {
  return o ? Value(*o) : Value::null();
}

}  // namespace

// Starts from the text's properties and adds the box's own. An entry has four functions: the value
// in effect, the setter, the stored value or null, and the reset to the default.
PropertyAccessors CheckBox::buildTable() {
  PropertyAccessors t = TextProperties::build();
  // Writing null clears the field, which brings the default back, instead of storing an empty
  // text.
  auto text = [](const Value& v) {
    return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
  };
  t.add(u"labelDirection",
        {[](const UIComponent& c) { return Value(box(c).labelDirection()); },
         [text](UIComponent& c, const Value& v) { box(c).setLabelDirection(text(v)); },
         [](const UIComponent& c) { return fieldValue(box(c).labelDirection_); },
         [](UIComponent& c) { box(c).labelDirection_.reset(); }});
  t.add(u"shapeType", {[](const UIComponent& c) { return Value(box(c).shapeType()); },
                       [text](UIComponent& c, const Value& v) { box(c).setShapeType(text(v)); },
                       [](const UIComponent& c) { return fieldValue(box(c).shapeType_); },
                       [](UIComponent& c) { box(c).shapeType_.reset(); }});
  t.add(u"boxSize", {[](const UIComponent& c) { return Value(box(c).boxSize()); },
                     [](UIComponent& c, const Value& v) { box(c).setBoxSize(v.toNumber()); },
                     [](const UIComponent& c) { return fieldValue(box(c).boxSize_); },
                     [](UIComponent& c) { box(c).boxSize_.reset(); }});
  // One recipe for the boolean properties, given the field and its getter as member pointers. The
  // stored functions copy both pointers; only the outer lambda refers to t, and it is not used
  // beyond this function.
  auto flag = [&t](std::u16string name, std::optional<bool> CheckBox::*field,
                   bool (CheckBox::*get)() const) {
    t.add(std::move(name),
          {[get](const UIComponent& c) { return Value((box(c).*get)()); },
           [field](UIComponent& c, const Value& v) { box(c).*field = v.toBoolean(); },
           [field](const UIComponent& c) { return fieldValue(box(c).*field); },
           [field](UIComponent& c) { (box(c).*field).reset(); }});
  };
  flag(u"bottomLine", &CheckBox::bottomLine_, &CheckBox::bottomLine);
  // While unset, the first reader gives the opposite of editable and the third gives null, so the
  // default keeps following editable.
  flag(u"isValueChangeByText", &CheckBox::isValueChangeByText_, &CheckBox::isValueChangeByText);
  flag(u"allowNull", &CheckBox::allowNull_, &CheckBox::allowNull);
  flag(u"chineseMode", &CheckBox::chineseMode_, &CheckBox::chineseMode);
  // The label lives in the field; an empty one counts as unset.
  t.add(u"label", {[](const UIComponent& c) { return Value(box(c).label()); },
                   [](UIComponent& c, const Value& v) { box(c).setLabel(v); },
                   [](const UIComponent& c) {
                     return box(c).hasLabel() ? Value(box(c).label()) : Value::null();
                   },
                   [](UIComponent& c) { box(c).setLabel(Value::null()); }});
  return t;
}

platform::value::ClassInfo CheckBox::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<CheckBox>(); };
  return c;
}

namespace {
// Registers the class during static initialisation; it is handed a function that makes the
// description, not the finished description.
const platform::value::ClassRegistration registration{[] { return CheckBox::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
