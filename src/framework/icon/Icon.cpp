/*
 * Builds a tile from a caption, a picture, a skin, a check mark and a badge, and keeps them in
 * step with the tile's state. refresh() hands the caption styles to Text and then redraws look,
 * check mark and badge, while layout() places caption and picture by direction. setSelected()
 * changes the state first, redraws from it and only then runs the handlers. Picture loading, swipe
 * tracking and the property table are left to IconPicture, IconSwipe and IconProperties, which
 * reach the tile's private fields as friends.
 */
#include "framework/icon/Icon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/UIProperties.h"
#include "framework/icon/IconCache.h"
#include "framework/icon/IconLabel2.h"
#include "framework/icon/IconPicture.h"
#include "framework/icon/IconProperties.h"
#include "framework/icon/IconSwipe.h"
#include "framework/system/Alert.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/StringUtil.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"

namespace orvo::framework::icon {

using component::Image;
using component::UIComponent;
using platform::display::Point;
using platform::value::Value;
using system::Theme;

namespace {

// Scaled by Theme::ratio where it is read: a ratio of 2 makes an unset margin 6 pixels.
constexpr double kMargin = 3;  // design pixels
constexpr uint32_t kSelectedBorderColor = 0x392969;
// The check mark: the corner triangle's place and the tick's points, in plain pixels.
constexpr double kCheckX = 35;
constexpr double kCheckXAfterResize = 34;
constexpr double kTickWidth = 3;
// Relative to the check mark shape, not the tile. Each point has x greater than y, which keeps the
// tick inside the triangle (0,0), (34,0), (34,34).
constexpr Point kTick[] = {{18, 11}, {23, 16}, {29, 6}};
// The room between the caption and the picture of a "right" tile, in pixels, after the margin.
constexpr double kRightCaptionGap = 4;

// The number 0 is not empty: label2 set to 0 shows a badge, whereas setLabel2ByNum(0) removes it.
bool isEmptyValue(const Value& v) {
  return v.isNullish() || (v.isString() && v.asString().empty());
}

}  // namespace

Icon::Icon() { setMouseOverrideEffect(true); }

Icon::~Icon() = default;

std::u16string Icon::classPath() const { return std::u16string(kClassPath); }

platform::value::ClassInfo Icon::classInfo() { return IconProperties::classInfo(); }

const component::PropertyAccessors& Icon::accessors() const { return IconProperties::table(); }

// --- Size, frame and caption styles ---

double Icon::width() const { return widthSet_ ? Text::width() : defaultSide(); }

double Icon::height() const { return heightSet_ ? Text::height() : defaultSide(); }

void Icon::setWidth(double w) {
  widthSet_ = !std::isnan(w);
  Text::setWidth(w);
}

void Icon::setHeight(double h) {
  heightSet_ = !std::isnan(h);
  Text::setHeight(h);
}

// Text's stored value counts only once the property has been set. Until then the tile's own
// default stands in, here and in the three getters below.
bool Icon::border() const { return isDefault(u"border") ? true : Text::border(); }

double Icon::borderSize() const {
  return isDefault(u"borderSize") ? Theme::borderSize + 1 : Text::borderSize();
}

uint32_t Icon::borderColor() const {
  return isDefault(u"borderColor") ? backgroundColor() : Text::borderColor();
}

double Icon::borderAlpha() const {
  return isDefault(u"borderAlpha") ? backgroundAlpha() : Text::borderAlpha();
}

uint32_t Icon::fontColor() const { return selected_ ? selectedFontColor() : Text::fontColor(); }

// Falls back to Text::fontColor() by its qualified name: the tile's own fontColor() calls back
// into this method while selected, so an unqualified call would never end.
uint32_t Icon::selectedFontColor() const { return selectedFontColor_.value_or(Text::fontColor()); }

uint32_t Icon::selectedBorderColor() const {
  return selectedBorderColor_.value_or(kSelectedBorderColor);
}

double Icon::selectedBorderAlpha() const { return selectedBorderAlpha_.value_or(1); }

double Icon::leftMargin() const { return leftMargin_.value_or(kMargin * Theme::ratio); }

void Icon::setLeftMargin(double m) {
  leftMargin_ = m;
  syncCaptionStyles();
}

double Icon::rightMargin() const { return rightMargin_.value_or(kMargin * Theme::ratio); }

void Icon::setRightMargin(double m) {
  rightMargin_ = m;
  syncCaptionStyles();
}

void Icon::setMultiline(bool on) {
  multiline_ = on;
  syncCaptionStyles();
}

void Icon::setWordWrap(bool on) {
  wordWrap_ = on;
  syncCaptionStyles();
}

// The calls must stay qualified with Text::, because the tile's own setters of the same names call
// this method again and would recurse without end.
void Icon::syncCaptionStyles() {
  // Text reads these from its own fields; the tile's unset defaults differ from Text's and
  // follow the theme at the moment of reading, so they are handed on before each use.
  Text::setLeftMargin(leftMargin());
  Text::setRightMargin(rightMargin());
  Text::setMultiline(multiline());
  Text::setWordWrap(wordWrap());
}

bool Icon::useImageBackGround() const {
  return useImageBackGround_.value_or(direction() == u"bottom");
}

void Icon::setTargetColor(const Value& c) {
  targetColor_ = c;
  if (image_) image_->setTargetColorValue(c);
}

// --- The picture ---

void Icon::setIcon(const Value& v) { IconPicture::set(*this, v); }

void Icon::loadImage(const Value& obj, std::shared_ptr<BitmapData> bitmap) {
  IconPicture::load(*this, obj, std::move(bitmap));
}

void Icon::loaderImageComplete(const std::shared_ptr<Image>& picture) {
  IconPicture::complete(*this, picture);
}

// --- Layout ---

void Icon::layout() {
  TextField& f = *textField();
  const double b = borderSize();
  const double w = width(), h = height();
  const std::u16string dir = direction();
  // Returns the caption to its first line, so that a text taller than its field shows its
  // beginning.
  f.setScrollV(1);
  if (dir == u"bottom") {
    // The caption gets a band of one and a half font sizes at the bottom edge. For a 120 by 120
    // tile with font size 20, border 2 and a text 24 high, the band is 30 and the field starts at
    // 92 for "center", 94 for "bottom" and 90 otherwise.
    const double band = 1.5 * fontSize();
    const double fieldHeight = std::min(textHeight(), band);
    f.setX(0);
    f.setWidth(w);
    f.setHeight(fieldHeight);
    const std::u16string align = verticalAlign();
    if (align == u"center")
      f.setY(h - band - b + (band + b - fieldHeight) / 2);
    else if (align == u"bottom")
      f.setY(h - fieldHeight - b);
    else
      f.setY(h - band);
    if (image_) {
      // In the same example the picture is offered 86 by 86: 120 - 30 - 4 across and 120 - 30 - 2
      // - 2 down. Its position uses the size it reports afterwards, so a picture that ends up
      // smaller is still centred.
      image_->sizeChange(w - band - 2 * b, h - band - 2 - b);
      image_->setX((w - image_->width()) / 2);
      image_->setY((h - band - image_->height()) / 2);
    }
  } else if (dir == u"right") {
    const bool noCaption = getText().empty();
    if (image_) {
      // The padding applies only beside a caption; a picture alone may fill the tile's height.
      // With height 60 and padding 5 the side is 50, and a picture of that size sits at (5, 5) in
      // the square at the left end.
      const double side = noCaption ? h : h - 2 * iconPadding();
      image_->sizeChange(side, side);
      image_->setX((h - image_->width()) / 2);
      image_->setY((h - image_->height()) / 2);
      f.setWidth(w - image_->width());
      f.setX(image_->width() + leftMargin() + kRightCaptionGap);
    } else {
      f.setX(0);
      f.setWidth(w);
    }
    // Measured after the field's width is set, because the height of a wrapped text depends on
    // that width.
    const double fieldHeight = std::min(textHeight(), h);
    f.setHeight(fieldHeight);
    const std::u16string align = verticalAlign();
    if (align == u"center")
      f.setY((h - fieldHeight) / 2);
    else if (align == u"bottom")
      f.setY(h - fieldHeight - b);
    else
      f.setY(b);
    // Centres picture and text as one group. With width 200, a picture 50 wide, a text 60 wide and
    // margins of 3, the picture moves to 42 and ends at 92. The field is 150 wide and starts at
    // 50, so a text centred in it runs from 95 to 155, one left margin after the picture.
    if (image_ && horizontalAlign() == u"center") {
      const double pw = image_->width();
      image_->setX((w - pw - f.textWidth() - leftMargin() - rightMargin()) / 2);
      f.setX((w - f.width()) / 2 + pw / 2);
    }
  } else if (image_) {
    // Any direction other than "bottom" and "right" gives the picture the whole tile and leaves
    // the caption field unplaced. The frame is left free only when the border is on.
    const double inset = border() ? b : 0;
    image_->sizeChange(w - 2 * inset, h - 2 * inset);
    image_->setX((w - image_->width()) / 2);
    image_->setY((h - image_->height()) / 2);
  }
}

// --- Skin and press effect ---

void Icon::drawSkin() {
  if (selected_)
    _drawSkin(selectedColor(), selectedAlpha(), selectedBorderColor(), selectedBorderAlpha());
  else
    _drawSkin(backgroundColor(), backgroundAlpha(), borderColor(), borderAlpha());
}

// A default format affects only text written after it is set, so the caption has to be written
// again for a new colour to show. The order of format first, text second must therefore stay.
void Icon::applyCaptionLook(uint32_t color, double alpha) {
  TextField& f = *textField();
  TextFormat colour;
  colour.color = color;
  f.setDefaultTextFormat(colour);
  f.setAlpha(alpha);
  f.setSelectable(selectable());
  if (isHtmlText())
    f.setHtmlText(captionMarkup_ ? *captionMarkup_ : f.htmlText());
  else
    rewritePlainCaption();
}

void Icon::rewritePlainCaption() {
  TextField& f = *textField();
  // The copy keeps the source text independent of the field that is being rewritten.
  f.setText(std::u16string(f.text()));
}

void Icon::beginMouseOver(const Value&) {
  applyCaptionLook(mouseOverFontColor(), mouseOverFontAlpha());
  // A selected tile keeps its selected skin while pressed and changes only its caption. An
  // unselected one takes the press colours with the selected frame.
  if (selected_)
    drawSkin();
  else
    _drawSkin(mouseOverColor(), mouseOverAlpha(), selectedBorderColor(), selectedBorderAlpha());
}

// Also serves as the plain "draw the current look" step for refresh() and sizeChange(). The
// argument is not used.
void Icon::beginMouseOut(const Value&) {
  applyCaptionLook(fontColor(), fontAlpha());
  drawSkin();
}

void Icon::setValue(const Value& v, bool valueType) {
  // Stored before Text::setValue(), so a caption rewrite during that call already finds the new
  // markup. Null is remembered as empty text, which keeps old markup from coming back.
  if (isHtmlText()) captionMarkup_ = v.isNullish() ? std::u16string() : v.toString();
  Text::setValue(v, valueType);
}

// --- Selection and check mark ---

void Icon::setSelected(bool on) {
  if (on == selected_) return;
  // The handlers may drop the last owner of the tile.
  const Value keep = selfValue();
  // Set before any drawing, since the colours, the skin and the check mark are all chosen by this
  // flag.
  selected_ = on;
  refresh();
  applyCaptionLook(fontColor(), fontAlpha());
  drawSkin();
  drawCheck();
  executeEvent(beginSelectedChange_, Value::null());
  // If the first handler destroys the tile, destory() has already set this handler to null, and
  // `keep` still holds the object while the field is read.
  executeEvent(selectedChange_, Value::null());
}

// The shape is made at the first need and afterwards only hidden, so it keeps its place among the
// children.
void Icon::drawCheck() {
  if (!(selected_ && needCheck())) {
    if (checkIcon_) checkIcon_->setVisible(false);
    return;
  }
  if (!checkIcon_) {
    checkIcon_ = std::make_shared<platform::display::Shape>();
    addChild(checkIcon_);
  }
  auto& g = checkIcon_->graphics();
  // Redrawn from empty at each showing, so that changed colours take effect and old strokes do not
  // pile up.
  g.clear();
  platform::display::LineStyle hairline;
  hairline.thickness = 0;
  hairline.color = selectedBorderColor();
  hairline.alpha = selectedBorderAlpha();
  hairline.caps = platform::display::CapsStyle::Square;
  hairline.joints = platform::display::JointStyle::Miter;
  g.lineStyle(hairline);
  g.beginFill(selectedBorderColor(), selectedBorderAlpha());
  g.moveTo(0, 0);
  // The path runs along the top edge, down the right edge and back along the diagonal, which fills
  // the top right corner of the shape.
  g.lineTo(kCheckSize, 0);
  g.lineTo(kCheckSize, kCheckSize);
  g.lineTo(0, 0);
  g.endFill();
  platform::display::LineStyle tick;
  tick.thickness = kTickWidth;
  tick.color = checkColor();
  tick.alpha = 1;
  tick.caps = platform::display::CapsStyle::None;
  g.lineStyle(tick);
  g.moveTo(kTick[0].x, kTick[0].y);
  g.lineTo(kTick[1].x, kTick[1].y);
  g.lineTo(kTick[2].x, kTick[2].y);
  checkIcon_->setX(width() - kCheckX);
  checkIcon_->setY(0);
  checkIcon_->setVisible(true);
}

// --- Badge ---

void Icon::setLabel2(const Value& lab) {
  // Drawing precedes placing because the bottom right position is computed from the badge's
  // finished size.
  label2_ = lab;
  drawLabel2();
  layoutLabel2();
}

void Icon::setLabel2ByNum(double num) {
  // NaN compares false here and removes the badge, as 0 and negative numbers do.
  setLabel2(num > 0 ? Value(platform::value::numberValue(num).toString()) : Value::null());
}

void Icon::drawLabel2() {
  if (isEmptyValue(label2_)) {
    if (text2_) {
      // The member is emptied before the badge is taken down, so code run by the removal finds no
      // badge on the tile. The local pointer keeps it alive until its teardown is finished.
      std::shared_ptr<IconLabel2> old = std::exchange(text2_, nullptr);
      // The badge may have been detached or moved elsewhere already, and removeChild() is only
      // meant for a child of this tile.
      if (old->parent() == this) removeChild(old.get());
      old->destory();
    }
    return;
  }
  if (!text2_) {
    text2_ = std::make_shared<IconLabel2>();
    // The badge's text is no value of the tile's.
    text2_->bubble = false;
    addChild(text2_);
  }
  text2_->setValue(label2_);
  text2_->refresh();
  // Sized after the refresh, when the new text can be measured: a text 12 by 16 gives a badge 12
  // by 20.
  text2_->sizeChange(text2_->textWidth(), text2_->textHeight() + 4);
}

void Icon::layoutLabel2() {
  if (!text2_) return;
  // "right" tiles carry the badge at the bottom right, others at the top left, so it starts in a
  // different corner from the check mark.
  if (direction() == u"right")
    text2_->moveTo(width() - text2_->width(), height() - text2_->height());
  else
    text2_->moveTo(0, 0);
}

// --- Cache ---

void Icon::clearCache() {
  // The cache lets go of its bitmaps first; a collection before that would find them still in use.
  IconCache::clear();
  system::OrvoSystem::gc();
  system::Alert::show(Value(u"图标缓存清理完毕!"));
}

void Icon::clearCacheByPath(const Value& path) {
  IconCache::remove(tools::StringUtil::formatAsPath(path));
}

// --- Life cycle ---

void Icon::setArgs(const Value& d) {
  auto record = d.asRecord();
  if (!record) return;
  // A copy: a setter may change the record.
  const auto entries = record->entries();
  // Points into the local copy, so it stays valid while the other setters run, even if they change
  // the record.
  const Value* icon = nullptr;
  for (const auto& [key, value] : entries) {
    if (key == u"icon") {
      icon = &value;
      continue;
    }
    // Keys without an accessor are skipped silently, so a record may carry entries that are not
    // tile properties.
    if (accessors().find(key)) setProperty(key, value);
  }
  if (icon) setProperty(u"icon", *icon);
}

void Icon::refresh() {
  // Must come before Text::refresh(), which works with the styles in Text's own fields.
  syncCaptionStyles();
  Text::refresh();
  beginMouseOut(selfValue());
  drawCheck();
  drawLabel2();
  layoutLabel2();
}

bool Icon::sizeChange(double w, double h) {
  const bool changed = Text::sizeChange(w, h);
  if (changed) {
    if (checkIcon_) checkIcon_->setX(width() - kCheckXAfterResize);
    beginMouseOut(selfValue());
    layoutLabel2();
  }
  return changed;
}

void Icon::destory() {
  Text::destory();
  // The picture and the badge are component children, destroyed by the base.
  image_.reset();
  // Only the tile's references are dropped here, after the base has done the destroying.
  text2_.reset();
  swipePoint_.reset();
  home_.reset();
  // Handlers that capture the tile would otherwise keep it alive.
  beginSelectedChange_ = Value::null();
  selectedChange_ = Value::null();
  // Assigned directly, since setDragEnd() would run IconSwipe::sync() on a tile already torn down.
  dragEnd_ = Value::null();
}

std::shared_ptr<ArrayList> Icon::propertyList() const {
  using component::UIProperties;
  // The flags are matched by position alone. A new one in the middle would shift those after it
  // without a compile error; the named ones mark rows left out.
  std::shared_ptr<ArrayList> list = UIProperties::basic(
      true, true, true, true, /*complex*/ false, true, true, true, true, /*reg*/ false, true, true,
      /*validateTip*/ false, true, true, /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(UIProperties::skin()));
  list->addAll(Value(UIProperties::text(
      true, true, true, true, true, true, true, true, true, true, true, /*leading*/ false,
      /*restrict*/ false, true, true, /*maxChars*/ false, true, /*oftenValidateAbled*/ false,
      /*isHtmlText*/ false, true, /*displayAsPassword*/ false)));
  list->addAll(Value(UIProperties::icon()));
  // Needs the icon group in the list already, because it adds the browse action to the icon row.
  IconProperties::addBrowseAction(list);
  return list;
}

// --- Swipe toggle and drag hooks ---

void Icon::setAutoSelectMode(std::u16string mode) {
  autoSelectMode_ = std::move(mode);
  const bool on = autoSelectMode() != u"none";
  // The handlers are given by method name, so renaming either method means changing its text here.
  // A null handler detaches the event.
  addOrRemoveEvent(platform::input::TouchEvent::TOUCH_MOVE,
                   on ? Value(u"BeginTouchMove") : Value::null(), u"begin");
  addOrRemoveEvent(platform::input::MouseEvent::RIGHT_CLICK,
                   on ? Value(u"beginRightClick") : Value::null(), u"begin");
  // Forgets a half-made gesture, so that a later swipe mode does not start from an old point.
  if (!on) swipePoint_.reset();
  IconSwipe::sync(*this);
}

bool Icon::autoDrag() const {
  // The stored flag survives "none": set to true there, it reads false until a swipe mode is
  // chosen and then true.
  return autoSelectMode() == u"none" ? false : autoDrag_.value_or(false);
}

void Icon::setAutoDrag(bool on) {
  autoDrag_ = on;
  IconSwipe::sync(*this);
}

std::optional<Icon::Rectangle> Icon::dragBounds() const {
  if (dragBounds_) return dragBounds_;
  const std::u16string mode = autoSelectMode();
  // While a swipe runs, the range is built around the remembered home and not the moving position,
  // so the bounds do not travel with the tile.
  if (parent() && (mode == u"vertical" || mode == u"horizontal"))
    return IconSwipe::range(*this, home_.value_or(Point{x(), y()}));
  return UIComponent::dragBounds();
}

void Icon::setDragBounds(std::optional<Rectangle> bounds) {
  dragBounds_ = bounds;
  IconSwipe::sync(*this);
}

Value Icon::dragEnd() const {
  // A swipe mode hides the stored handler without losing it; it is returned again once the mode is
  // "none".
  return autoSelectMode() != u"none" ? Value(u"dragComplete") : dragEnd_;
}

void Icon::setDragEnd(Value h) {
  dragEnd_ = std::move(h);
  IconSwipe::sync(*this);
}

void Icon::beginTouchBegin(const Value& ui, const Value& event) {
  if (autoDrag()) {
    // Recorded and synced before the base handles the touch, so the drag fields are current by
    // then. A tile touched at x 40 keeps 40 as its home however far it is dragged.
    home_ = Point{x(), y()};
    IconSwipe::sync(*this);
  }
  Text::beginTouchBegin(ui, event);
}

void Icon::BeginTouchMove(const Value& event) { IconSwipe::touchMove(*this, event); }

void Icon::dragComplete(const Value& event) { IconSwipe::complete(*this, event); }

// Goes through setSelected(), so the redraw and both handlers run as for any other change.
void Icon::beginRightClick(const Value&) { setSelected(!selected_); }

}  // namespace orvo::framework::icon
