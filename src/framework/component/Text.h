#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/input/EventDispatcher.h"
#include "platform/text/TextFormat.h"

namespace orvo::platform::text {
class TextField;
}

namespace orvo::framework::component {

class TextProperties;

// A component around one platform text field: plain or HTML text in its own font, colour,
// alignment and margins, single or multi-line, and, when editable, the user's input with a
// character restriction, a maximum length and password masking. Its value is its text.
//
// Styles stay unset until assigned; an unset style reads its default at the moment of reading
// (fonts and colours from Theme, margins in design pixels). Subclasses with other defaults override
// the virtual getters (font colour, alignment, margins, press font colour). Most styles reach the
// field at the next refresh(); editable (the field's type), restrict and maxChars reach it at once.
//
// Events: the class's own behaviour sits in "begin" slots: begin_CLICK of the pointer click
// (a tap puts an editable field into input and gives it the keyboard focus), FOCUS_IN and
// FOCUS_OUT of the focus events (placed while editable), beginKeyUp of key-up. The field's
// change notification (user edits only, never text set by code) runs textChange; it is
// attached by the first refresh while editable, reg set to a name or change set to a handler.
//
// Edits: with live validation each edit is checked as it happens (validateFunction), else the
// whole edit at Enter or when the focus leaves the text; an accepted change runs
// valueChanged, a text refused by reg is silently replaced by the last accepted one.
//
// Sizes are the component's logical pixels; the field fills the width inside the border and
// is as high as its text, placed by verticalAlign (layout()).
class Text : public UIComponent {
 public:
  using TextField = platform::text::TextField;
  using TextFormat = platform::text::TextFormat;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Text";

  Text();
  ~Text() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // The one field, a display child of the component for its whole life.
  const std::shared_ptr<TextField>& textField() const { return textField_; }

  // --- Text and value ---
  // The field's text, in HTML form while isHtmlText.
  std::u16string getText() const;
  // getText(); both arguments are ignored.
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // A flag or a number becomes its text, null and undefined the empty text, anything else is
  // written as its text. When that equals getValue() nothing happens; otherwise it becomes
  // the accepted text, is written (setText) and valueChanged(this, valueType) runs, so a set
  // that changes the text reports a change (setValueWithOutChange sets without one). Not
  // checked against restrict, maxChars or reg.
  void setValue(const Value& v, bool valueType = true) override;
  // Both store as the base does; a handler, or a validator name that is not empty, also
  // attaches the field's change notification.
  void setChange(const Value& handler) override;
  void setReg(std::optional<std::u16string> name) override;

  // --- Styles (see the class comment for when they reach the field) ---
  std::u16string fontFamily() const;
  void setFontFamily(std::u16string family) { fontFamily_ = std::move(family); }
  int32_t fontSize() const;
  virtual void setFontSize(int32_t size) { fontSize_ = size; }
  virtual uint32_t fontColor() const;
  void setFontColor(uint32_t rgb) { fontColor_ = rgb; }
  double fontAlpha() const { return fontAlpha_.value_or(1); }
  void setFontAlpha(double a) { fontAlpha_ = a; }
  bool bold() const { return bold_.value_or(false); }
  void setBold(bool on) { bold_ = on; }
  bool italic() const { return italic_.value_or(false); }
  void setItalic(bool on) { italic_ = on; }
  bool underline() const { return underline_.value_or(false); }
  void setUnderline(bool on) { underline_ = on; }
  // Extra space between lines, in pixels.
  int32_t leading() const { return leading_.value_or(0); }
  void setLeading(int32_t l) { leading_ = l; }
  // "left", "center" or "right"; another text lays out as "left".
  virtual std::u16string horizontalAlign() const { return horizontalAlign_.value_or(u"left"); }
  void setHorizontalAlign(std::u16string a) { horizontalAlign_ = std::move(a); }
  // "top", "center" or "bottom" (see layout()).
  std::u16string verticalAlign() const { return verticalAlign_.value_or(u"center"); }
  void setVerticalAlign(std::u16string a) { verticalAlign_ = std::move(a); }
  // Unset: 10 design pixels.
  virtual double leftMargin() const;
  void setLeftMargin(double m) { leftMargin_ = m; }
  virtual double rightMargin() const;
  void setRightMargin(double m) { rightMargin_ = m; }
  bool multiline() const { return multiline_.value_or(false); }
  void setMultiline(bool on) { multiline_ = on; }
  bool wordWrap() const { return wordWrap_.value_or(false); }
  void setWordWrap(bool on) { wordWrap_ = on; }
  // Whether the user may select the text (an editable field always may).
  bool selectable() const { return selectable_.value_or(defaultSelectable()); }
  void setSelectable(bool on) { selectable_ = on; }
  // Always true from design mode 3 on.
  bool editable() const;
  // Also makes the field an input or a display-only field at once.
  void setEditable(bool on);
  bool displayAsPassword() const { return displayAsPassword_.value_or(false); }
  void setDisplayAsPassword(bool on) { displayAsPassword_ = on; }
  bool isHtmlText() const { return isHtmlText_.value_or(false); }
  void setIsHtmlText(bool on) { isHtmlText_ = on; }
  // The characters the user may type, in the pattern form of StringUtil::restrict; nullopt
  // (unset, or set to null) allows every character, "" none. Reaches the field at once; text
  // set by code is not checked.
  const std::optional<std::u16string>& restrict() const { return restrict_; }
  void setRestrict(std::optional<std::u16string> pattern);
  // The most characters the user can type; 0 is no limit. Reaches the field at once.
  int32_t maxChars() const { return maxChars_.value_or(0); }
  void setMaxChars(int32_t n);
  // Live validation: every edit is checked as it happens; off, only at focus loss or Enter.
  bool oftenValidateAbled() const { return oftenValidateAbled_.value_or(true); }
  void setOftenValidateAbled(bool on) { oftenValidateAbled_ = on; }
  // The press effect's font colour and alpha: unset, fontColor and fontAlpha.
  virtual uint32_t mouseOverFontColor() const { return mouseOverFontColor_.value_or(fontColor()); }
  void setMouseOverFontColor(uint32_t rgb) { mouseOverFontColor_ = rgb; }
  double mouseOverFontAlpha() const { return mouseOverFontAlpha_.value_or(fontAlpha()); }
  void setMouseOverFontAlpha(double a) { mouseOverFontAlpha_ = a; }
  // The decimals that setValue rounds a number to; nullopt: the text is written as given.
  const std::optional<double>& decimalDigits() const { return decimalDigits_; }
  // Null, "" and values that are not numbers unset it.
  void setDecimalDigits(const Value& v);
  // Unset: Theme::textBorderColor.
  uint32_t borderColor() const override;

  // --- Formatting ---
  // A new format from the styles: alignment, font, colour, size, bold, italic, underline,
  // leading and both margins.
  TextFormat createTextFormat() const;
  // Applies `format` (the field's default format when nullopt) to [beginIndex, endIndex); -1
  // means from the first or to the last character.
  void setTextFormat(const std::optional<TextFormat>& format, int32_t beginIndex = -1,
                     int32_t endIndex = -1);

  // --- The field's state (UTF-16 indices; points in the field's space) ---
  int32_t length() const;
  int32_t selectionBeginIndex() const;
  int32_t selectionEndIndex() const;
  void setSelection(int32_t beginIndex, int32_t endIndex);
  int32_t caretIndex() const;
  int32_t numLines() const;
  int32_t getLineIndexOfChar(int32_t charIndex) const;
  int32_t getLineIndexAtPoint(double x, double y) const;

  // --- Measures, in pixels ---
  // The field's text height + 4 design pixels (on Windows fontSize / 4 instead).
  double textHeight() const;
  // The field's text width + both margins + 4 design pixels + both borders.
  double textWidth() const;

  // --- Designer support ---
  // The base list, then the whole text group.
  std::shared_ptr<ArrayList> propertyList() const override;
  // Store data keeps no children of a text.
  bool storeChildren() const override { return false; }

  // --- Life cycle ---
  // The skin, then the field's size, switches, type and handlers, its default format (the
  // text written again under it), then layout().
  void refresh() override;
  // The base rule; when the size changed the field follows and layout() runs.
  bool sizeChange(double w, double h) override;
  // The base teardown, then the field's change notification is detached.
  void destory() override;
  // The base setter, then refresh().
  void setDesignMode(int mode) override;

 protected:
  // The defaults a subclass changes.
  virtual bool defaultEditable() const { return false; }
  virtual bool defaultSelectable() const { return false; }

  // Writes `v` into the field (as HTML while isHtmlText), rounded first to decimalDigits when
  // that is set and `v` is not empty, then layout().
  void setText(std::u16string v);
  // Places the field: inside the border, as high as its text (at most the inner height) and
  // scrolled to its first line, centred, at the bottom or (for "top") filling the inner height.
  virtual void layout();
  // The press effect with the font's press colour and alpha, then the base's.
  void beginMouseOver(const Value& ui) override;
  void beginMouseOut(const Value& ui) override;

  // The class's handlers (see the class comment).
  virtual void begin_CLICK(const Value& event);
  virtual void FOCUS_IN(const Value& event);
  virtual void FOCUS_OUT(const Value& event);
  virtual void beginKeyUp(const Value& event);
  virtual void textChange();

  // The check of one edit: with a reg set, a text that fails validate(false) (empty while
  // required, or refused by the validator) is replaced by the last accepted text through
  // setValueWithOutChange, silently; otherwise an edit that changed the accepted text makes it
  // the accepted one. True when an accepted change happened.
  bool validateFunction();
  // Attaches textChange to the field's change notification, once.
  void attachChange();

  // The last accepted text; nullopt until setValue or an accepted edit.
  std::optional<std::u16string> tempValue;

 private:
  friend class TextProperties;

  // Writes the current text back so that a new default format applies to it.
  void rewriteText();
  void applyFieldType();
  // Whether a focus event moves the focus between the component and its own field.
  bool focusStaysInside(const Value& event) const;

  std::shared_ptr<TextField> textField_;
  // The markup code last wrote while isHtmlText, until the user edits it.
  std::optional<std::u16string> htmlSource_;
  std::optional<platform::input::EventDispatcher::ListenerId> changeListener_;

  std::optional<std::u16string> fontFamily_;
  std::optional<int32_t> fontSize_;
  std::optional<uint32_t> fontColor_;
  std::optional<double> fontAlpha_;
  std::optional<bool> bold_;
  std::optional<bool> italic_;
  std::optional<bool> underline_;
  std::optional<int32_t> leading_;
  std::optional<std::u16string> horizontalAlign_;
  std::optional<std::u16string> verticalAlign_;
  std::optional<double> leftMargin_;
  std::optional<double> rightMargin_;
  std::optional<bool> multiline_;
  std::optional<bool> wordWrap_;
  std::optional<bool> selectable_;
  std::optional<bool> editable_;
  std::optional<bool> displayAsPassword_;
  std::optional<bool> isHtmlText_;
  std::optional<std::u16string> restrict_;
  std::optional<int32_t> maxChars_;
  std::optional<bool> oftenValidateAbled_;
  std::optional<uint32_t> mouseOverFontColor_;
  std::optional<double> mouseOverFontAlpha_;
  std::optional<double> decimalDigits_;
};

}  // namespace orvo::framework::component
