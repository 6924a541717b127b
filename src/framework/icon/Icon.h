#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/Text.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace orvo::platform::display {
class BitmapData;
class Shape;
}  // namespace orvo::platform::display

namespace orvo::framework::component {
class Image;
}

namespace orvo::framework::icon {

class IconLabel2;
class IconProperties;

// A tile of a picture and a caption: the caption below the picture ("bottom"), right of it
// ("right") or none ("none"). The caption is the Text's field and the tile's value is the
// caption text. On top of Text it has
//   - the picture (`image`), an Image child placed beneath every other child, made anew for
//     each `icon` value: a code-drawn vector icon class path, bytes, a server file id or an
//     address;
//   - a class-wide in-memory cache of the packaged pictures under "图标/" (IconCache): a
//     cached bitmap is shown at once as a fresh copy, without a load;
//   - a selected state with its own colours and an optional check mark in the top right
//     corner;
//   - a count badge (IconLabel2) in a corner, present while `label2` is not empty;
//   - an optional swipe toggle (`autoSelectMode`) that flips the selection when the tile is
//     dragged sideways ("horizontal") or up and down ("vertical") by more than 10 pixels.
// The press effect is on from construction.
//
// Sizes are the tile's logical pixels; borderSize and the check mark are plain pixels.
// Children above the caption come in the order they were first needed: the check mark shape,
// the badge.
//
// Handlers: beginSelectedChange and then selectedChange run as handler values with (tile,
// null) after every change of the selection, once the tile has redrawn; they may remove or
// destroy the tile.
//
// The drag properties autoDrag, dragBounds and dragEnd answer the tile's own rules (see
// their accessors); the tile keeps the base's fields in step with them, which is where the
// drag service reads them.
class Icon : public component::Text {
 public:
  using BitmapData = platform::display::BitmapData;
  using Rectangle = platform::display::Rectangle;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.icon.Icon";
  // The folder of the app's packaged pictures that the icon cache keeps.
  static constexpr std::u16string_view kCachedFolder = u"图标";
  // The side of the check mark and how far the finger must travel, in plain pixels.
  static constexpr double kCheckSize = 34;
  static constexpr double kSwipeStart = 3;
  static constexpr double kSwipeToggle = 10;

  Icon();
  ~Icon() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const component::PropertyAccessors& accessors() const override;

  // --- The picture ---
  const Value& icon() const { return icon_; }
  // Replaces the picture: the old one is removed and destroyed first, even for the same
  // value. Null or "" leaves the tile without one. A text without "/" and ":" names a vector
  // icon class; bytes and whole numbers (file ids) load as they are; any other value is
  // looked up in the icon cache by its path form and loads itself when not found. A cache
  // entry without content raises IllegalOperationError "缓存加载失败：" + the key.
  void setIcon(const Value& v);
  // The picture shown now, or null while the tile has none.
  const std::shared_ptr<component::Image>& image() const { return image_; }
  // Shown when the value is empty or the load fails (the picture's defaultImage).
  const Value& defaultIcon() const { return defaultIcon_; }
  void setDefaultIcon(Value v) { defaultIcon_ = std::move(v); }
  // The inset of the picture in "right" tiles with a caption; 0 while unset.
  double iconPadding() const { return iconPadding_.value_or(0); }
  void setIconPadding(double p) { iconPadding_ = p; }
  std::u16string iconFillMode() const { return iconFillMode_.value_or(u"adapt_noZoom"); }
  void setIconFillMode(std::u16string m) { iconFillMode_ = std::move(m); }
  std::u16string iconVerticalAlign() const { return iconVerticalAlign_.value_or(u"center"); }
  void setIconVerticalAlign(std::u16string a) { iconVerticalAlign_ = std::move(a); }
  std::u16string iconHorizontalAlign() const { return iconHorizontalAlign_.value_or(u"center"); }
  void setIconHorizontalAlign(std::u16string a) { iconHorizontalAlign_ = std::move(a); }
  // A tint colour for the picture, or null. Also handed to the current picture, where it
  // takes effect at that picture's next load.
  const Value& targetColor() const { return targetColor_; }
  void setTargetColor(const Value& c);
  // The circular crop handed to the picture; -1 while unset (none).
  double circularCuttingRadius() const { return circularCuttingRadius_.value_or(-1); }
  void setCircularCuttingRadius(double r) { circularCuttingRadius_ = r; }
  // Whether a loaded picture gives the tile its background; unset: on for "bottom" tiles.
  virtual bool useImageBackGround() const;
  void setUseImageBackGround(bool on) { useImageBackGround_ = on; }

  // --- Size and frame ---
  // 120 by 120 while unset (defaultSide()); NaN unsets a side.
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;
  // On while unset.
  bool border() const override;
  // Theme::borderSize + 1 while unset (plain pixels).
  double borderSize() const override;
  // Unset, they follow backgroundColor and backgroundAlpha, so an unselected frame does not
  // show.
  uint32_t borderColor() const override;
  double borderAlpha() const override;

  // --- Caption ---
  // "bottom" (while unset), "right" or "none".
  std::u16string direction() const { return direction_.value_or(u"bottom"); }
  void setDirection(std::u16string d) { direction_ = std::move(d); }
  // selectedFontColor while selected, else Text's fontColor.
  uint32_t fontColor() const;
  // Unset: 3 design pixels. These and the two line switches below are the tile's own fields;
  // the tile hands their values on to the caption field.
  double leftMargin() const;
  void setLeftMargin(double m);
  double rightMargin() const;
  void setRightMargin(double m);
  // Unset: on.
  bool multiline() const { return multiline_.value_or(true); }
  void setMultiline(bool on);
  bool wordWrap() const { return wordWrap_.value_or(true); }
  void setWordWrap(bool on);

  // --- Selection ---
  bool selected() const { return selected_; }
  // A different value redraws, shows or hides the check mark and runs the two handlers.
  void setSelected(bool on);
  uint32_t selectedColor() const { return selectedColor_.value_or(backgroundColor()); }
  void setSelectedColor(uint32_t rgb) { selectedColor_ = rgb; }
  double selectedAlpha() const { return selectedAlpha_.value_or(backgroundAlpha()); }
  void setSelectedAlpha(double a) { selectedAlpha_ = a; }
  // The frame while selected or pressed and the check mark's corner; 0x392969 and 1 while
  // unset.
  virtual uint32_t selectedBorderColor() const;
  void setSelectedBorderColor(uint32_t rgb) { selectedBorderColor_ = rgb; }
  virtual double selectedBorderAlpha() const;
  void setSelectedBorderAlpha(double a) { selectedBorderAlpha_ = a; }
  uint32_t selectedFontColor() const;
  void setSelectedFontColor(uint32_t rgb) { selectedFontColor_ = rgb; }
  bool needCheck() const { return needCheck_.value_or(false); }
  void setNeedCheck(bool on) { needCheck_ = on; }
  uint32_t checkColor() const { return checkColor_.value_or(0xFFFFFF); }
  void setCheckColor(uint32_t rgb) { checkColor_ = rgb; }
  const Value& beginSelectedChange() const { return beginSelectedChange_; }
  void setBeginSelectedChange(Value h) { beginSelectedChange_ = std::move(h); }
  const Value& selectedChange() const { return selectedChange_; }
  void setSelectedChange(Value h) { selectedChange_ = std::move(h); }
  // The check mark shape, null until it is first shown.
  const std::shared_ptr<platform::display::Shape>& checkIcon() const { return checkIcon_; }

  // --- Badge ---
  const Value& label2() const { return label2_; }
  // Only stores: the badge follows at the next refresh.
  void setLabel2Value(Value lab) { label2_ = std::move(lab); }
  // Stores and shows at once; null or "" removes the badge.
  void setLabel2(const Value& lab);
  // A number above 0 shows its decimal text, anything else removes the badge.
  void setLabel2ByNum(double num);
  // The badge, null while none is shown.
  const std::shared_ptr<IconLabel2>& text2() const { return text2_; }

  // --- Swipe toggle ---
  // "none" (while unset), "horizontal" or "vertical".
  std::u16string autoSelectMode() const { return autoSelectMode_.value_or(u"none"); }
  // Any mode but "none" attaches the swipe to touch moves and the toggle to the secondary
  // click; "none" detaches both.
  void setAutoSelectMode(std::u16string mode);
  // Off while autoSelectMode is "none", otherwise the flag last set.
  bool autoDrag() const;
  void setAutoDrag(bool on);
  // Bounds set explicitly win; otherwise, with a parent and a swipe mode, the swipe range
  // around the home position (the current one while no swipe runs); else the base rule.
  std::optional<Rectangle> dragBounds() const;
  void setDragBounds(std::optional<Rectangle> bounds);
  // The tile's completion step ("dragComplete") while a swipe mode is set, else the handler
  // last set.
  Value dragEnd() const;
  void setDragEnd(Value h);

  // --- Class-wide cache ---
  // Empties the icon cache, asks the runtime to collect garbage and shows "图标缓存清理完毕!".
  static void clearCache();
  // Removes the entry of the path form of `path`.
  static void clearCacheByPath(const Value& path);

  // --- Life cycle ---
  // Like the base, but `icon` is set last, once the other settings are in place.
  void setArgs(const Value& d) override;
  // Text's refresh, then the release look, the check mark, the badge and its place.
  void refresh() override;
  // Text's; when the size changed the check mark moves to width − 34, the release look is
  // redrawn and the badge placed again.
  bool sizeChange(double w, double h) override;
  // The rectangle skin in the selected or the normal colours.
  void drawSkin() override;
  // Text's teardown; the selection handlers and the stored drag end go too.
  void destory() override;
  // Remembers markup given by code, so that the caption can be written back under a new
  // colour.
  void setValue(const Value& v, bool valueType = true) override;

  // The designer's list: basic, skin, text and icon groups, the icon row with its browse
  // action.
  std::shared_ptr<ArrayList> propertyList() const override;

  // --- Steps run by name (public for the class's methods) ---
  // The end of a swipe, with the ending touch: toggles when the tile moved more than 10
  // pixels along the mode's axis and the finger is still across the tile, then sends the
  // tile home.
  void dragComplete(const Value& event);
  // A touch move: the swipe's 3-pixel and direction test, then the drag.
  void BeginTouchMove(const Value& event);
  // A secondary click toggles the selection.
  void beginRightClick(const Value& event);

 protected:
  // Places caption and picture by direction (see the class's algorithms in Icon.cpp).
  void layout() override;
  // The press and release looks; the release does not end the touch, so a finger that
  // leaves the tile and comes back before lifting still taps it.
  void beginMouseOver(const Value& ui) override;
  void beginMouseOut(const Value& ui) override;
  // Remembers the home position when autoDrag starts a swipe drag.
  void beginTouchBegin(const Value& ui, const Value& event) override;

  // The picture loading step: a new picture component for `obj` or, when `bitmap` is set,
  // for that bitmap.
  void loadImage(const Value& obj, std::shared_ptr<BitmapData> bitmap = nullptr);
  // After a picture has shown: layout, the cache store, the background taken from the
  // picture, the release look.
  void loaderImageComplete(const std::shared_ptr<component::Image>& picture);
  // Shows or hides the check mark.
  void drawCheck();
  // Makes, refreshes and sizes the badge, or removes it for an empty label2.
  void drawLabel2();
  void layoutLabel2();
  // Writes the caption's default colour and alpha and writes the caption back under them
  // (as markup while isHtmlText).
  void applyCaptionLook(uint32_t color, double alpha);
  // Writes the caption back as plain text.
  void rewritePlainCaption();
  // The side of an unset width or height.
  virtual double defaultSide() const { return 120; }

 private:
  friend class IconProperties;
  friend class IconPicture;
  friend class IconSwipe;

  // Hands the tile's caption styles to Text's fields.
  void syncCaptionStyles();

  // Whether width and height are set; kept here because the size is read on every layout
  // and hit test.
  bool widthSet_ = false;
  bool heightSet_ = false;
  std::shared_ptr<component::Image> image_;
  std::shared_ptr<platform::display::Shape> checkIcon_;
  std::shared_ptr<IconLabel2> text2_;
  // Markup last given to setValue while isHtmlText.
  std::optional<std::u16string> captionMarkup_;

  Value icon_ = Value::null();
  Value defaultIcon_ = Value::null();
  std::optional<double> iconPadding_;
  std::optional<std::u16string> iconFillMode_;
  std::optional<std::u16string> iconVerticalAlign_;
  std::optional<std::u16string> iconHorizontalAlign_;
  Value targetColor_ = Value::null();
  std::optional<double> circularCuttingRadius_;
  std::optional<bool> useImageBackGround_;
  std::optional<std::u16string> direction_;
  std::optional<double> leftMargin_;
  std::optional<double> rightMargin_;
  std::optional<bool> multiline_;
  std::optional<bool> wordWrap_;

  bool selected_ = false;
  std::optional<uint32_t> selectedColor_;
  std::optional<double> selectedAlpha_;
  std::optional<uint32_t> selectedBorderColor_;
  std::optional<double> selectedBorderAlpha_;
  std::optional<uint32_t> selectedFontColor_;
  std::optional<bool> needCheck_;
  std::optional<uint32_t> checkColor_;
  Value beginSelectedChange_ = Value::null();
  Value selectedChange_ = Value::null();
  Value label2_ = Value::null();

  std::optional<std::u16string> autoSelectMode_;
  std::optional<bool> autoDrag_;
  std::optional<Rectangle> dragBounds_;
  Value dragEnd_ = Value::null();
  // The first point of a swipe gesture (stage pixels), and where the tile sat when its swipe
  // drag started.
  std::optional<platform::display::Point> swipePoint_;
  std::optional<platform::display::Point> home_;
};

}  // namespace orvo::framework::icon
