#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Container;
class FormItem;
class Image;
class Label;
class TextInput;
class UIComponent;
}  // namespace orvo::framework::component

namespace orvo::teacher {

// The app's widget factory: static builders, each making one fully configured component so
// that a screen lays itself out in a few lines. It keeps no state; what a builder returns
// belongs to the caller, or to the parent it was added to.
//
// Sizes and positions are window pixels as the callers compute them (design pixels times
// Theme::ratio). The builders are also statics of the class in the registry, so that the
// framework reaches them by class path (the alert makes its tip picture through
// "createImage"). A callable value declares at most three parameters, so each such static
// takes one array holding the arguments in the order below; missing ones take the defaults.
class Tool {
 public:
  using Value = platform::value::Value;
  using UIComponent = framework::component::UIComponent;

  static constexpr std::u16string_view kClassPath = u"orvo.teacher.Tool";
  static constexpr std::u16string_view kIconPath = u"orvo.framework.icon.Icon";
  static constexpr std::u16string_view kCheckBoxPath = u"orvo.framework.component.CheckBox";
  static constexpr std::u16string_view kStarsPath = u"orvo.framework.component.Stars";
  static constexpr std::u16string_view kDateChoserPath = u"orvo.framework.component.DateChoser";
  static constexpr std::u16string_view kRTEditorViewerPath =
      u"orvo.framework.component.RTEditorViewer";

  Tool() = delete;

  // A picture of ww by hh at (xx, yy), stretched to exactly that box (fill mode "scale");
  // `clickFun` becomes its tap handler unless null; refreshed, then given `value` (an app
  // picture path such as "images/tip.png", a file id, a cloud address, bytes), then added to
  // `parentUI` when there is one.
  static std::shared_ptr<framework::component::Image> createImage(
      const Value& value, double ww, double hh, double xx, double yy,
      const std::shared_ptr<UIComponent>& parentUI, const Value& clickFun = Value::null());

  // As createImage, but the picture keeps the component's own fill mode ("adapt": fitted,
  // proportions kept, centred) unless `args` (a property map, applied after size and place)
  // sets one; a non-null `clickFun` replaces a "click" of the map.
  static std::shared_ptr<framework::component::Image> createImage2(
      const Value& path, double ww, double hh, double xx, double yy, const Value& args,
      const std::shared_ptr<UIComponent>& parentUI, const Value& clickFun = Value::null());
  // createImage without a tap handler, the four numbers given in design pixels of a 1242- or
  // a 720-pixel-wide screen.
  static std::shared_ptr<framework::component::Image> createImageRatio1242(
      const Value& path, double ww, double hh, double xx, double yy,
      const std::shared_ptr<UIComponent>& parentUI);
  static std::shared_ptr<framework::component::Image> createImageRatio(
      const Value& path, double ww, double hh, double xx, double yy,
      const std::shared_ptr<UIComponent>& parentUI);

  // A read-only text of ww by hh at (xx, yy): the property map `args` is applied (keys that
  // name no property of a label are ignored), the label refreshed, then given `value` and
  // added to `parentUI` when there is one.
  static std::shared_ptr<framework::component::Label> createLabel(
      const Value& value, double ww, double hh, double xx, double yy, const Value& args,
      const std::shared_ptr<UIComponent>& parentUI);
  static std::shared_ptr<framework::component::Label> createLabelRatio1242(
      const Value& value, double ww, double hh, double xx, double yy, const Value& args,
      const std::shared_ptr<UIComponent>& parentUI);
  static std::shared_ptr<framework::component::Label> createLabelRatio(
      const Value& value, double ww, double hh, double xx, double yy, const Value& args,
      const std::shared_ptr<UIComponent>& parentUI);

  // A text field of ww by hh that starts as a tappable HTML caption: centred, not editable,
  // no frame, no underline; `clickFun` its tap handler (also when null), `d` its data. The
  // map comes after those settings, so it can make the field editable or replace the click.
  // Not added to a parent.
  static std::shared_ptr<framework::component::TextInput> createTextInput(
      double ww, double hh, const Value& d, const Value& value,
      const Value& clickFun = Value::null(), const Value& args = Value::null());

  // The builders below make widgets of other folders by class path (a trace line and null
  // while a class is not there), so that the factory needs no change when they land.

  // A caption tile (picture plus caption): transparent, the picture fitted, the caption
  // single-line and vertically centred, no border, no press effect, at whole pixels. `args`
  // goes through the tile's own map setter (its picture last). A size of 0 or less keeps the
  // tile's own default for that side. Refreshed only when `needRefresh`; the caption last.
  // Not added to a parent.
  static std::shared_ptr<UIComponent> createIcon(const Value& args, const Value& value, double ww,
                                                 double hh, double xx, double yy,
                                                 bool needRefresh = true);
  // A display-only check box: disabled, the caption after a box of 20 design pixels, its
  // value set before the refresh, then as wide as its caption needs. Not added to a parent.
  static std::shared_ptr<UIComponent> createCheckBox(const Value& label, double hh,
                                                     uint32_t fontColor, int32_t fontSize,
                                                     double leftMargin, bool value = true);
  // A row of five stars ww by hh at (xx, yy), filled from the left by `percent` (0 to 100,
  // 20 per star); refreshed, not added.
  static std::shared_ptr<UIComponent> createStars2(double ww, double hh, double xx, double yy,
                                                   double gap, double percent,
                                                   uint32_t backgroundColor, double borderSize,
                                                   uint32_t borderColor);
  // Opens a date wheel picker across the bottom of the screen on the anchored pop-up layer
  // (7 component heights high); `changeFun` runs with the picker after every wheel change.
  // The null dates leave the picker's own defaults. The picker always shows year, month and
  // day: `level` does not reduce them.
  static void createDateChoser(const Value& defaultDate, const Value& changeFun,
                               const Value& maxDate = Value::null(), int level = 3,
                               const Value& minDate = Value::null());
  static void _createDateChoser(double ww, double hh, double xx, double yy,
                                const Value& defaultDate, const Value& changeFun,
                                const Value& maxDate, int level = 3,
                                const Value& miniDate = Value::null());
  // A read-only rich-content view ww by hh on white, with top and bottom paddings in design
  // pixels; given `value` after its refresh and, with `toRealHeight`, fitted to its content
  // (and its parent container too when `parentNeedToRealHealHeight`). Not added to a parent.
  static std::shared_ptr<UIComponent> createRTEditor(double ww, double hh,
                                                     const Value& value = Value::null(),
                                                     bool toRealHeight = false,
                                                     bool verticalScrollEnabled = false,
                                                     double top = 20, double bottom = 20,
                                                     bool parentNeedToRealHealHeight = false);

  // A page's bottom button, 720 by 100 design pixels: the caption in the big font size,
  // centred, on the background colour; while touched drawn in `mouseOverColor` at alpha 0.5;
  // a disabled one is drawn at alpha 0.7 and takes no taps. Neither refreshed nor added: a
  // page builds it as its bottom bar.
  static std::shared_ptr<framework::component::Label> createPageButtom_Button(
      uint32_t fontColor, bool bold, uint32_t backgroundColor, uint32_t mouseOverColor,
      const Value& value, const Value& clickFun, bool enabled = true);

  // A search bar over the top of `parentUI` (80 design pixels high, as wide as the container
  // is now), kept outside its scrolling content: an input that shows `defaultText` in grey as
  // its placeholder, emptied and turned black on focus and given the placeholder back when it
  // is left empty, and the button "搜索" running `clickFun`. Answers the input; a search
  // whose value equals the placeholder is an empty one.
  static std::shared_ptr<framework::component::TextInput> createSearchUI(
      const std::u16string& defaultText,
      const std::shared_ptr<framework::component::Container>& parentUI, const Value& clickFun);

  // The placeholder panels a list shows instead of its content, ww by hh, refreshed and
  // added to `parent`: nothing to show ("images/nocontent.png", "sorry！无内容"), or no
  // network (the panel's default picture and note). Neither has a button.
  static void createNoContent(double ww, double hh, const std::shared_ptr<UIComponent>& parent);
  static void createNonetwork(double ww, double hh, const std::shared_ptr<UIComponent>& parent);

  // A plain component of ww by hh at (xx, yy), its background on in the colour and alpha,
  // refreshed, not added to a parent. When left or right is above 0 only the band from x =
  // left to x = ww - right is filled, over the whole height (an inset separator).
  static std::shared_ptr<UIComponent> createGapUI(uint32_t backgroundColor, double ww, double hh,
                                                  double backgroundAlpha = 1, double xx = 0,
                                                  double yy = 0, double left = 0, double right = 0);

  // The thumbnail addresses (200 by 200) of a "files" text of cloud keys joined by ",", in
  // order, empty parts kept; null for null or "".
  static Value getFiles(const Value& files);
  // Pushes the full-screen gallery of `images` onto the page stack holding `ui`, opened at the
  // picture `ui` shows (by cloud key; for a picture shown from its bytes, the key in its
  // `data`): the counter instead of dots, removal marks when `canDelete`, black and opaque, 40
  // design pixels between pictures. A tap on the picture runs `imageClick` as the gallery's
  // handler, or, without one, goes back one page. Nothing is shown when `ui` is on no page
  // stack (a trace line says so).
  static void displayImages(const std::shared_ptr<UIComponent>& ui,
                            const std::shared_ptr<framework::ArrayList>& images,
                            bool canDelete = false, const Value& imageClick = Value::null());
  // The tap handler of a thumbnail whose data is a record with a "files" array (list or
  // array): the gallery of all that record's pictures, opened at the tapped one.
  static void viewImage(const std::shared_ptr<UIComponent>& ui);
  // Tap handlers of a form row that shows a picture, given the row and the tap event. A tap
  // on the row's picture (the event's target lies in a picture component or a caption tile
  // of the row) opens the gallery on that picture alone. Any other tap (label, caption, background)
  // offers the camera and the album and uploads the picture to the cloud store: as JPEG, then the
  // row's picture component shows "qiniu:" + the new key; or, for the transparent form, as PNG,
  // then `complete` gets "qiniu:" + the key and the row is left to the caller. The transparent
  // form's row holds a caption tile (Icon) whose picture is the one shown.
  static void uploadImageForFormItem(const std::shared_ptr<framework::component::FormItem>& fi,
                                     const Value& e);
  static void uploadImageForFormItemTransparent(
      const std::shared_ptr<framework::component::FormItem>& fi, const Value& e,
      const Value& complete);
  // Calls complete(bytes) with a fresh copy of the encoded picture of a camera or album
  // result: its bytes, or an event or record carrying them as "data". A result without a
  // picture (the user left) calls nothing.
  static void loadBytes(const Value& mp, const Value& complete);

  // --- Date and number texts; dates are local dates, today is the device clock's ---

  // The timestamp text of a list entry: "" for no date; "今天" or "昨天" followed by the time
  // "HH:mm" for a date on today's or the previous calendar day; for another day of this year
  // the date by `formatString` without its first five characters (the year and what follows
  // it); the whole formatted text for another year.
  static std::u16string getDateString(const Value& date,
                                      std::u16string_view formatString = u"yyyy-MM-dd");
  // getDateString of a text read by the pattern "yyyy-MM-dd HH:mm:ss".
  static std::u16string getDateString2(const Value& date,
                                       std::u16string_view formatString = u"yyyy-MM-dd");
  // "MM-dd" of the date; "" for none.
  static std::u16string getDateString3(const Value& date);
  // "周日" to "周六"; "" for no date.
  static std::u16string getWeekStr(const Value& date);
  // -1 when d1 is no date, else 1 when d2 is none, else -1, 0 or 1 as d1 is before, at or
  // after d2.
  static int32_t compareDate(const Value& d1, const Value& d2);
  // The Sunday on or before, and on or after, the date, at the same time of day (whole days
  // of 24 hours away); the date itself on a Sunday. Null for no date.
  static Value getSunday(const Value& date);
  static Value getSunday2(const Value& date);
  // The week of the year: with S the Sunday on or after 1 January 00:00, the number of
  // started weeks from S to the date; 0 up to S, -1 for no date.
  static int32_t getYearWeek(const Value& date);
  // The circled digit (light on dark) of 0 to 20; "" for any other value.
  static std::u16string getCircleNum(const Value& num);
  // The server address of a stored file: rootUrl + tableName + "/" + id + "." + type.
  static std::u16string getUrl(const Value& tableName, const Value& id, const Value& type);
  // One entry {icon: "images/task/" + field + "/" + id + ".png", value: label} per entry of
  // the server dictionary `label`, by id; empty when the dictionary lacks it.
  static std::shared_ptr<framework::ArrayList> getDicIcon(const Value& field, const Value& label);

  // The circled digits 0 to 20, light on dark.
  static constexpr std::u16string_view _sircleNums = u"⓿❶❷❸❹❺❻❼❽❾❿⓫⓬⓭⓮⓯⓰⓱⓲⓳⓴";
};

}  // namespace orvo::teacher
