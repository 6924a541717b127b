/*
 * Builds configured components and lets dynamic code call the same statics by name. Some builders
 * construct their component class directly; those for icons, check boxes, stars, date pickers and
 * rich text go through widget(), which makes the object from a class path and may answer null. A
 * typical builder sets size, place and properties, refreshes, hands over the value and adds the
 * result to a parent if it got one. The registration at the end unpacks argument arrays, calls the
 * statics and turns what they answer into values.
 */
#include "teacher/Tool.h"

#include <algorithm>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/component/FormItem.h"
#include "framework/component/Image.h"
#include "framework/component/ImagesViewer.h"
#include "framework/component/Label.h"
#include "framework/component/Text.h"
#include "framework/component/TextInput.h"
#include "framework/component/UIComponent.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Failure.h"

namespace orvo::teacher {

using framework::component::Container;
using framework::component::FormItem;
using framework::component::Image;
using framework::component::Label;
using framework::component::TextInput;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Value;

std::shared_ptr<Image> Tool::createImage(const Value& value, double ww, double hh, double xx,
                                         double yy, const std::shared_ptr<UIComponent>& parentUI,
                                         const Value& clickFun) {
  auto image = std::make_shared<Image>();
  image->setFillMode(u"scale");
  image->setWidth(ww);
  image->setHeight(hh);
  image->moveTo(xx, yy);
  if (!clickFun.isNullish()) image->setClick(clickFun);
  image->refresh();
  image->setValue(value);
  if (parentUI) parentUI->addChild(image);
  return image;
}

std::shared_ptr<Image> Tool::createImage2(const Value& path, double ww, double hh, double xx,
                                          double yy, const Value& args,
                                          const std::shared_ptr<UIComponent>& parentUI,
                                          const Value& clickFun) {
  auto image = std::make_shared<Image>();
  image->setWidth(ww);
  image->setHeight(hh);
  image->moveTo(xx, yy);
  // Applied before the tap handler and the refresh: a "click" in the map stays when `clickFun` is
  // null, and the refresh runs with the map's properties in place.
  image->setArgs(args);
  if (!clickFun.isNullish()) image->setClick(clickFun);
  image->refresh();
  image->setValue(path);
  if (parentUI) parentUI->addChild(image);
  return image;
}

std::shared_ptr<Image> Tool::createImageRatio1242(const Value& path, double ww, double hh,
                                                  double xx, double yy,
                                                  const std::shared_ptr<UIComponent>& parentUI) {
  // Size and position take the same factor: at a ratio of 0.5, a 200 by 100 box at (40, 20)
  // becomes 100 by 50 at (20, 10). Callers pass unscaled numbers, or the factor is applied twice.
  const double r = Theme::ratio1242;
  return createImage(path, ww * r, hh * r, xx * r, yy * r, parentUI);
}

std::shared_ptr<Image> Tool::createImageRatio(const Value& path, double ww, double hh, double xx,
                                              double yy,
                                              const std::shared_ptr<UIComponent>& parentUI) {
  const double r = Theme::ratio;
  return createImage(path, ww * r, hh * r, xx * r, yy * r, parentUI);
}

std::shared_ptr<Label> Tool::createLabel(const Value& value, double ww, double hh, double xx,
                                         double yy, const Value& args,
                                         const std::shared_ptr<UIComponent>& parentUI) {
  auto label = std::make_shared<Label>();
  label->setWidth(ww);
  label->setHeight(hh);
  label->moveTo(xx, yy);
  label->setArgs(args);
  label->refresh();
  label->setValue(value);
  if (parentUI) parentUI->addChild(label);
  return label;
}

std::shared_ptr<Label> Tool::createLabelRatio1242(const Value& value, double ww, double hh,
                                                  double xx, double yy, const Value& args,
                                                  const std::shared_ptr<UIComponent>& parentUI) {
  // Only the four numbers are scaled. `args` is passed on as it is, so a size inside the map, such
  // as a font size, has to be in window pixels already.
  const double r = Theme::ratio1242;
  return createLabel(value, ww * r, hh * r, xx * r, yy * r, args, parentUI);
}

std::shared_ptr<Label> Tool::createLabelRatio(const Value& value, double ww, double hh, double xx,
                                              double yy, const Value& args,
                                              const std::shared_ptr<UIComponent>& parentUI) {
  const double r = Theme::ratio;
  return createLabel(value, ww * r, hh * r, xx * r, yy * r, args, parentUI);
}

std::shared_ptr<TextInput> Tool::createTextInput(double ww, double hh, const Value& d,
                                                 const Value& value, const Value& clickFun,
                                                 const Value& args) {
  auto input = std::make_shared<TextInput>();
  input->setHorizontalAlign(u"center");
  input->setEditable(false);
  input->setBorder(false);
  input->setSignStyle(false);
  // The underline a map may switch on is drawn in the border's colour and width; with the
  // frame off they show nowhere else.
  input->setBorderColor(Theme::systemColor);
  input->setBorderSize(2 * Theme::ratio);
  input->setIsHtmlText(true);
  input->setWidth(ww);
  input->setHeight(hh);
  input->setClick(clickFun);
  input->setData(d);
  input->setArgs(args);
  input->refresh();
  input->setValue(value);
  return input;
}

std::shared_ptr<Label> Tool::createPageButtom_Button(uint32_t fontColor, bool bold,
                                                     uint32_t backgroundColor,
                                                     uint32_t mouseOverColor, const Value& value,
                                                     const Value& clickFun, bool enabled) {
  auto button = std::make_shared<Label>();
  button->setFontSize(Theme::fontSize_big);
  button->setFontColor(fontColor);
  button->setHorizontalAlign(u"center");
  button->setBold(bold);
  button->setBackground(true);
  button->setBackgroundColor(backgroundColor);
  button->setMouseOverrideEffect(true);
  button->setMouseOverColor(mouseOverColor);
  button->setMouseOverAlpha(0.5);
  button->setWidth(720 * Theme::ratio);
  button->setHeight(100 * Theme::ratio);
  button->setClick(clickFun);
  button->setEnabled(enabled);
  button->setValue(value);
  return button;
}

std::shared_ptr<TextInput> Tool::createSearchUI(const std::u16string& defaultText,
                                                const std::shared_ptr<Container>& parentUI,
                                                const Value& clickFun) {
  const double r = Theme::ratio;
  // The parent's width is read once, so the parent needs its final width before this call; the
  // bar, the input and the button are all laid out from this number.
  const double wide = parentUI ? parentUI->width() : 720 * r;
  auto bar = std::make_shared<UIComponent>();
  bar->setBackgroundColor(0xF8F9FB);
  bar->setWidth(wide);
  bar->setHeight(80 * r);

  auto input = std::make_shared<TextInput>();
  input->setFontColor(0xCCCCCC);
  input->setHeight(60 * r);
  // The 160 are a margin of 20 on the left, the button's 120 and a margin of 20 on the right. In a
  // bar 720 wide at ratio 1 the input spans 20 to 580 and the button 580 to 700.
  input->setWidth(wide - 160 * r);
  input->setBorder(true);
  input->setBorderColor(0xE2E2E2);
  const double round = 2 * Theme::cornerRadius;
  // Entries 0 and 2 are rounded here and entries 1 and 3 on the button, so the two adjoining parts
  // never round the same corner.
  input->setCornerRadius(
      Value(platform::value::Array::make({Value(round), Value(0), Value(round), Value(0)})));
  // The border counts as part of the height when centring: at ratio 1 with a border of 2, y is (80
  // - 60 - 2) / 2 = 9.
  input->moveTo(20 * r, (bar->height() - input->height() - input->getBorderSize()) / 2);
  // The placeholder look and the entry look; typed text is left alone either way.
  input->setFocusIn(Value(platform::value::makeFunction([defaultText](const Value& ui) {
    auto field = ui.as<TextInput>();
    if (!field || field->getText() != defaultText) return;
    field->setFontColor(0x000000);
    field->refresh();
    field->setValue(Value(u""));
  })));
  input->setFocusOut(Value(platform::value::makeFunction([defaultText](const Value& ui) {
    auto field = ui.as<TextInput>();
    if (!field || !field->getText().empty()) return;
    field->setFontColor(0xCCCCCC);
    field->refresh();
    field->setValue(Value(defaultText));
  })));
  input->refresh();
  input->setValue(Value(defaultText));

  auto button = std::make_shared<Label>();
  button->setWidth(120 * r);
  button->setHeight(60 * r);
  // Reads the input's place and width, so the input has to be positioned first; the button then
  // starts exactly at its right edge, on the same y.
  button->moveTo(input->x() + input->width(), input->y());
  button->setHorizontalAlign(u"center");
  button->setFontColor(0xFFFFFF);
  button->setBackground(true);
  button->setBackgroundColor(Theme::systemColor);
  button->setCornerRadius(
      Value(platform::value::Array::make({Value(0), Value(round), Value(0), Value(round)})));
  button->setClick(clickFun);
  button->refresh();
  button->setValue(Value(u"搜索"));

  bar->refresh();
  bar->addChild(input);
  bar->addChild(button);
  if (parentUI) {
    bar->moveTo(0, 0);
    parentUI->addChildToSuper(bar);
  }
  return input;
}

namespace {

// A new widget of the class at `path`; null, with a trace line, while there is none.
std::shared_ptr<UIComponent> widget(std::u16string_view path) {
  // The cast also turns an object that is no UIComponent into null, so the trace line appears in
  // that case too. Each builder that calls this tests the result and gives up early on null.
  auto ui = framework::reflect::Reflect::reflect(Value(path)).as<UIComponent>();
  if (!ui) platform::debug::Trace::write(u"Tool: no widget " + std::u16string(path));
  return ui;
}

// Makes the property map that setArgs takes from a braced list of name and value pairs.
Value record(std::initializer_list<platform::value::Record::Entry> entries) {
  return Value(platform::value::Record::make(entries));
}

}  // namespace

std::shared_ptr<UIComponent> Tool::createIcon(const Value& args, const Value& value, double ww,
                                              double hh, double xx, double yy, bool needRefresh) {
  auto icon = widget(kIconPath);
  if (!icon) return nullptr;
  icon->setBackground(true);
  icon->setBackgroundAlpha(0);
  // The tile's defaults go in before the caller's `args`, so a key present in both ends up with
  // the caller's value.
  icon->setArgs(record({{u"iconFillMode", Value(u"adapt")},
                        {u"verticalAlign", Value(u"center")},
                        {u"multiline", Value(false)},
                        {u"wordWrap", Value(false)}}));
  icon->setBorder(false);
  icon->setBorderSize(0);
  icon->setMouseOverrideEffect(false);
  // Rounds down, also below zero: 10.7 becomes 10 and -0.5 becomes -1.
  icon->moveTo(std::floor(xx), std::floor(yy));
  icon->setArgs(args);
  // Set after the map, so a positive `ww` or `hh` wins over a size named in `args`, while 0 or
  // less leaves whatever the map or the tile has set.
  if (ww > 0) icon->setWidth(ww);
  if (hh > 0) icon->setHeight(hh);
  if (needRefresh) icon->refresh();
  icon->setValue(value);
  return icon;
}

std::shared_ptr<UIComponent> Tool::createCheckBox(const Value& label, double hh, uint32_t fontColor,
                                                  int32_t fontSize, double leftMargin, bool value) {
  auto box = widget(kCheckBoxPath);
  if (!box) return nullptr;
  const double r = Theme::ratio;
  box->setEnabled(false);
  box->setArgs(record({{u"fontColor", Value(fontColor)},
                       {u"fontSize", Value(fontSize)},
                       {u"leftMargin", Value(leftMargin)},
                       {u"label", label},
                       {u"borderColor", Value(0xFFFFFF)},
                       {u"boxSize", Value(20 * r)}}));
  box->setHeight(hh);
  box->setWidth(210 * r);
  box->setValue(Value(value));
  box->refresh();
  // The 210 design pixels above are a provisional width; the caption is measured after the
  // refresh. A caption 150 wide at ratio 1 gives 150 + 20 for the box + 10 of space = 180. A
  // widget that is no Text keeps the provisional width.
  if (auto text = std::dynamic_pointer_cast<framework::component::Text>(box))
    box->sizeChange(text->textWidth() + 20 * r + 10 * r, box->height());
  return box;
}

std::shared_ptr<UIComponent> Tool::createStars2(double ww, double hh, double xx, double yy,
                                                double gap, double percent,
                                                uint32_t backgroundColor, double borderSize,
                                                uint32_t borderColor) {
  // This path names the framework's star row, not the thumb row orvo.teacher.Stars. Since the
  // object is known here just as a UIComponent, `percent` and `gap` are handed over by name in a
  // map, before the refresh.
  auto stars = widget(kStarsPath);
  if (!stars) return nullptr;
  stars->setBackgroundColor(backgroundColor);
  stars->setBorderColor(borderColor);
  stars->setBorderSize(borderSize);
  stars->setArgs(record({{u"percent", Value(percent)}, {u"gap", Value(gap)}}));
  stars->setHeight(hh);
  stars->setWidth(ww);
  stars->moveTo(xx, yy);
  stars->refresh();
  return stars;
}

void Tool::createDateChoser(const Value& defaultDate, const Value& changeFun, const Value& maxDate,
                            int level, const Value& minDate) {
  // Without a current root the screen is taken as 720 by 1280 design pixels. The picker is placed
  // from the bottom up: with a height of 1280 and a component height of 80 it is 560 high and
  // starts at y = 720.
  const auto* root = framework::system::OrvoSystem::current();
  const double w = root ? root->width() : 720 * Theme::ratio;
  const double h = root ? root->height() : 1280 * Theme::ratio;
  const double pickerHeight = 7 * Theme::componentHeight;
  _createDateChoser(w, pickerHeight, 0, h - pickerHeight, defaultDate, changeFun, maxDate, level,
                    minDate);
}

void Tool::_createDateChoser(double ww, double hh, double, double yy, const Value& defaultDate,
                             const Value& changeFun, const Value& maxDate, int,
                             const Value& miniDate) {
  auto picker = widget(kDateChoserPath);
  if (!picker) return;
  if (!defaultDate.isNullish()) picker->setProperty(u"defaultDate", defaultDate);
  if (!maxDate.isNullish()) picker->setProperty(u"maximumDate", maxDate);
  if (!miniDate.isNullish()) picker->setProperty(u"minimumDate", miniDate);
  // All three wheels whatever level the caller asked for: callers read what they need from
  // the picked "yyyy年MM月dd日".
  picker->setProperty(u"level", Value(3));
  picker->setWidth(ww);
  picker->setHeight(hh);
  picker->moveTo(0, yy);
  // Attached after the dates and the level, so none of those settings can reach the caller's
  // handler while it is being applied.
  picker->setChange(changeFun);
  framework::system::PopUp::show(picker);
}

std::shared_ptr<UIComponent> Tool::createRTEditor(double ww, double hh, const Value& value,
                                                  bool toRealHeight, bool verticalScrollEnabled,
                                                  double top, double bottom,
                                                  bool parentNeedToRealHealHeight) {
  auto view = widget(kRTEditorViewerPath);
  if (!view) return nullptr;
  const double r = Theme::ratio;
  // Given by name because the view is created from a class path and its own type is not used here.
  // It is set before the value and the fitting at the end.
  view->setProperty(u"parentNeedToRealHealHeight", Value(parentNeedToRealHealHeight));
  auto container = std::dynamic_pointer_cast<Container>(view);
  // Scrolling, paddings and fitting need a Container; for another kind of component they are
  // skipped and the rest still applies. `ww` and `hh` are used as given, but the paddings are
  // scaled here: 20 at a ratio of 1.5 becomes 30.
  if (container) {
    container->setVerticalScrollEnabled(verticalScrollEnabled);
    container->setTop(top * r);
    container->setBottom(bottom * r);
  }
  view->setBackground(true);
  view->setBackgroundColor(0xFFFFFF);
  view->setBackgroundAlpha(1);
  view->setWidth(ww);
  view->setHeight(hh);
  view->refresh();
  view->setValue(value);
  // Comes after setValue, because the height is fitted to content that has to be there first.
  if (toRealHeight && container) container->toRealHealHeight();
  return view;
}

namespace {

// The common last steps of both placeholder panels. A caller sets its own picture and note
// beforehand, since the refresh happens in here, and the button label is cleared ahead of that
// refresh too. Neither builder returns the panel, so `parent` is the one place it is handed to.
void placeFailure(std::shared_ptr<Failure> panel, double ww, double hh,
                  const std::shared_ptr<UIComponent>& parent) {
  panel->buttonLab.clear();
  panel->setWidth(ww);
  panel->setHeight(hh);
  panel->refresh();
  if (parent) parent->addChild(panel);
}

}  // namespace

void Tool::createNoContent(double ww, double hh, const std::shared_ptr<UIComponent>& parent) {
  auto panel = std::make_shared<Failure>();
  panel->imgPath = u"images/nocontent.png";
  panel->notes = u"sorry！无内容";
  placeFailure(panel, ww, hh, parent);
}

void Tool::createNonetwork(double ww, double hh, const std::shared_ptr<UIComponent>& parent) {
  placeFailure(std::make_shared<Failure>(), ww, hh, parent);
}

std::shared_ptr<UIComponent> Tool::createGapUI(uint32_t backgroundColor, double ww, double hh,
                                               double backgroundAlpha, double xx, double yy,
                                               double left, double right) {
  auto gap = std::make_shared<UIComponent>();
  gap->setWidth(ww);
  gap->setHeight(hh);
  gap->setBackground(true);
  gap->setBackgroundColor(backgroundColor);
  gap->setBackgroundAlpha(backgroundAlpha);
  gap->refresh();
  gap->moveTo(xx, yy);
  // Runs after the refresh, so that clear() removes the full-width background before the band is
  // drawn in its place. With a width of 720, left 30 and right 20 the band is 670 wide and starts
  // at x = 30. Margins that together exceed the width give a band of width 0, not a negative one.
  // The rectangle is in the component's own coordinates, so the move above does not shift it.
  if (left > 0 || right > 0) {
    auto& g = gap->graphics();
    g.clear();
    g.beginFill(backgroundColor, backgroundAlpha);
    g.drawRect(left, 0, std::max(0.0, gap->width() - right - left), gap->height());
    g.endFill();
  }
  return gap;
}

Value Tool::getFiles(const Value& files) {
  // Without this test an empty text would pass through the loop once and give a list with one
  // empty part instead of null.
  if (files.isNullish() || (files.isString() && files.asString().empty())) return Value::null();
  const std::u16string text = files.toString();
  auto out = platform::value::Array::make({});
  size_t start = 0;
  while (true) {
    // At the last part `comma` is npos, and substr cuts the oversized count down to the end of the
    // text. "a,,b" gives "a", "" and "b"; "a," gives "a" and "", since a start equal to the length
    // is still valid for substr.
    const size_t comma = text.find(u',', start);
    const std::u16string part = text.substr(start, comma - start);
    out->items.push_back(framework::tools::Qiniu::createThumbUrl(Value(part)));
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  return Value(out);
}

void Tool::displayImages(const std::shared_ptr<UIComponent>& ui,
                         const std::shared_ptr<framework::ArrayList>& images, bool canDelete,
                         const Value& imageClick) {
  using framework::component::ImagesViewer;
  using framework::system::Application;
  // A null `ui` and an application of another type both end as a null stack, so the single test
  // below covers them, and `ui` can be used freely after it.
  auto stack = std::dynamic_pointer_cast<Application>(ui ? ui->application() : nullptr);
  if (!stack) {
    platform::debug::Trace::write("Tool.displayImages: the picture is on no page stack");
    return;
  }
  auto viewer = std::make_shared<ImagesViewer>();
  viewer->needCircle = false;
  viewer->canDelete = canDelete;
  viewer->setBackground(true);
  viewer->setBackgroundColor(0);
  viewer->setBackgroundAlpha(1);
  viewer->gap = 40 * framework::system::Theme::ratio;
  viewer->dataProvider = images;
  // The gallery opens at the position of this value in `images`. Bytes hold no key to look up, so
  // the address is built from the key kept in the component's data instead.
  Value start = ui->getValue();
  if (start.isBytes())
    start = framework::tools::Qiniu::createOriginalUrl(Value(ui->data().toString()));
  viewer->selectedIndex = framework::tools::Qiniu::indexOf(images, start);
  if (!imageClick.isNullish()) {
    viewer->imageClick = imageClick;
  } else {
    // The default tap handler captures nothing: it finds the page stack through the gallery it is
    // given, at the time of the tap. If the gallery is on no stack by then, the tap does nothing.
    viewer->imageClick = Value(platform::value::makeFunction([](const Value& g, const Value&) {
      auto gallery = g.as<UIComponent>();
      if (auto pages =
              std::dynamic_pointer_cast<Application>(gallery ? gallery->application() : nullptr))
        pages->back();
    }));
  }
  // The page is pushed last, when the viewer has its list, its start index and its handler.
  stack->addPage(viewer);
}

namespace {

// A number argument of dynamic code: `fallback` when it was left out (undefined).
double number(const platform::value::Array& args, size_t i, double fallback = 0) {
  // The fallback replaces undefined alone; a null passed on purpose goes through toNumber like any
  // other value.
  const Value v = args.at(i);
  return v.isUndefined() ? fallback : v.toNumber();
}

// Turns a left-out argument into null, the value the statics test for or declare as their default.
Value argument(const platform::value::Array& args, size_t i) {
  const Value v = args.at(i);
  return v.isUndefined() ? Value::null() : v;
}

// A static for dynamic code that takes its arguments as one array (a callable value declares
// at most three parameters); anything but an array counts as no arguments.
template <class F>
Value withArguments(F f) {
  // Takes `f` by copy, because the callable lives on in the registry. The conditional makes a
  // temporary, so `f` works on a copy of the list that lasts until it returns. With an empty list
  // the helpers above find each argument missing and supply the defaults.
  return Value(platform::value::makeFunction([f](Value args) {
    const auto array = args.asArray();
    return f(array ? *array : platform::value::Array());
  }));
}

// Constructed during static initialisation, it gives the registry a function that describes Tool.
// No factory is set, as the class has a deleted constructor and offers nothing but statics. An
// entry here makes a static callable by name, and the indexes in it have to follow the parameter
// order of the C++ signature: after a change to a signature, its entry has to change as well.
const platform::value::ClassRegistration registration{[] {
  using platform::value::Array;
  platform::value::ClassInfo c;
  c.path = std::u16string(Tool::kClassPath);
  c.statics.emplace(u"createImage", withArguments([](const Array& a) {
                      return Value(Tool::createImage(
                          argument(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                          argument(a, 5).as<UIComponent>(), argument(a, 6)));
                    }));
  // Each argument is passed explicitly, so the defaults of the C++ signature do not take effect
  // and are repeated here: a missing alpha becomes 1, and missing positions and margins become 0.
  c.statics.emplace(u"createGapUI", withArguments([](const Array& a) {
                      return Value(Tool::createGapUI(argument(a, 0).toUint32(), number(a, 1),
                                                     number(a, 2), number(a, 3, 1), number(a, 4),
                                                     number(a, 5), number(a, 6), number(a, 7)));
                    }));
  c.statics.emplace(u"createLabel", withArguments([](const Array& a) {
                      return Value(Tool::createLabel(argument(a, 0), number(a, 1), number(a, 2),
                                                     number(a, 3), number(a, 4), argument(a, 5),
                                                     argument(a, 6).as<UIComponent>()));
                    }));
  c.statics.emplace(u"createNoContent", withArguments([](const Array& a) {
                      Tool::createNoContent(number(a, 0), number(a, 1),
                                            argument(a, 2).as<UIComponent>());
                      // The static returns nothing, but a callable has to answer a Value, so null
                      // stands for the result.
                      return Value::null();
                    }));
  c.statics.emplace(u"createNonetwork", withArguments([](const Array& a) {
                      Tool::createNonetwork(number(a, 0), number(a, 1),
                                            argument(a, 2).as<UIComponent>());
                      return Value::null();
                    }));
  c.statics.emplace(u"getFiles",
                    withArguments([](const Array& a) { return Tool::getFiles(argument(a, 0)); }));
  c.statics.emplace(u"displayImages", withArguments([](const Array& a) {
                      Tool::displayImages(argument(a, 0).as<UIComponent>(),
                                          argument(a, 1).as<framework::ArrayList>(),
                                          argument(a, 2).toBoolean(), argument(a, 3));
                      return Value::null();
                    }));
  // The handlers of taps take what a tap passes as well (the component, then the event and
  // a completion), so that they serve as handler values "orvo.teacher.Tool.viewImage".
  c.statics.emplace(u"viewImage", Value(platform::value::makeFunction([](Value ui) {
                      // Accepts both call forms: the component itself, as a tap passes it, or one
                      // array with the component as its first item. An empty array leads to a null
                      // component.
                      if (const auto a = ui.asArray()) ui = argument(*a, 0);
                      Tool::viewImage(ui.as<UIComponent>());
                    })));
  c.statics.emplace(u"uploadImageForFormItem",
                    Value(platform::value::makeFunction([](Value fi, Value e) {
                      // In the array form the row and the event are items 0 and 1. `fi` is
                      // overwritten last, after the event has been read from the array that came
                      // in through it.
                      if (const auto a = fi.asArray()) {
                        e = argument(*a, 1);
                        fi = argument(*a, 0);
                      }
                      Tool::uploadImageForFormItem(fi.as<FormItem>(), e);
                    })));
  c.statics.emplace(u"uploadImageForFormItemTransparent",
                    Value(platform::value::makeFunction([](Value fi, Value e, Value complete) {
                      // The same two call forms with a third item, the completion. In the array
                      // form a missing completion is passed on as null.
                      if (const auto a = fi.asArray()) {
                        e = argument(*a, 1);
                        complete = argument(*a, 2);
                        fi = argument(*a, 0);
                      }
                      Tool::uploadImageForFormItemTransparent(fi.as<FormItem>(), e, complete);
                    })));
  c.statics.emplace(u"loadBytes", withArguments([](const Array& a) {
                      Tool::loadBytes(argument(a, 0), argument(a, 1));
                      return Value::null();
                    }));
  // Supplies the default pattern for a missing or null one; an empty text is kept as it is. The
  // string is returned by value, and as a temporary it outlives the call that views it as a
  // u16string_view. The two entries below capture this lambda by copy, since they remain after
  // this function has returned.
  auto format = [](const Array& a, size_t i) {
    const Value v = argument(a, i);
    return v.isNullish() ? std::u16string(u"yyyy-MM-dd") : v.toString();
  };
  c.statics.emplace(u"getDateString", withArguments([format](const Array& a) {
                      return Value(Tool::getDateString(argument(a, 0), format(a, 1)));
                    }));
  c.statics.emplace(u"getDateString2", withArguments([format](const Array& a) {
                      return Value(Tool::getDateString2(argument(a, 0), format(a, 1)));
                    }));
  // Takes no pattern, unlike the two entries above, so a second item in the array is ignored.
  c.statics.emplace(u"getDateString3", withArguments([](const Array& a) {
                      return Value(Tool::getDateString3(argument(a, 0)));
                    }));
  c.statics.emplace(u"getWeekStr", withArguments([](const Array& a) {
                      return Value(Tool::getWeekStr(argument(a, 0)));
                    }));
  c.statics.emplace(u"compareDate", withArguments([](const Array& a) {
                      return Value(Tool::compareDate(argument(a, 0), argument(a, 1)));
                    }));
  // getSunday and getSunday2 already answer a Value, so their results are returned without
  // wrapping.
  c.statics.emplace(u"getSunday",
                    withArguments([](const Array& a) { return Tool::getSunday(argument(a, 0)); }));
  c.statics.emplace(u"getSunday2",
                    withArguments([](const Array& a) { return Tool::getSunday2(argument(a, 0)); }));
  c.statics.emplace(u"getYearWeek", withArguments([](const Array& a) {
                      return Value(Tool::getYearWeek(argument(a, 0)));
                    }));
  c.statics.emplace(u"getCircleNum", withArguments([](const Array& a) {
                      return Value(Tool::getCircleNum(argument(a, 0)));
                    }));
  c.statics.emplace(u"getUrl", withArguments([](const Array& a) {
                      return Value(Tool::getUrl(argument(a, 0), argument(a, 1), argument(a, 2)));
                    }));
  // The list is wrapped as a shared pointer, so dynamic code receives the same ArrayList object
  // that the static made.
  c.statics.emplace(u"getDicIcon", withArguments([](const Array& a) {
                      return Value(Tool::getDicIcon(argument(a, 0), argument(a, 1)));
                    }));
  return c;
}};

}  // namespace

}  // namespace orvo::teacher
