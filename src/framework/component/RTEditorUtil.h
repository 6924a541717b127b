#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TextFormat.h"
#include "platform/value/Value.h"

namespace orvo::platform::text {
class TextField;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class Image;
class Text;
class UIComponent;

// The codec of rich content: the list of items in which the server keeps formatted documents
// (lesson content, evaluation methods, course briefs), read and written by the blocks of the
// rich content viewer.
//
// An item is a plain array: ["text", runs, text], ["img", horizontalAlign, file id] or
// ["video", source]. The runs of a text item are a list of records {beginIndex, endIndex,
// textFormat}, indices in UTF-16 units, textFormat a record {font, color, size, bold, italic,
// underline, leading, align} or null for the text's default format. Stored sizes are pixels of
// a 320-pixel-wide screen: decoding multiplies them by Theme::ratio320, encoding records the
// size the text shows.
//
// Runs overlap on purpose: every run but the last ends one character past its own format, on
// the first character of the next run, so they must be applied in list order (the later run
// wins on the shared character) and never sorted or merged.
//
// Lists are taken as ArrayList or plain arrays; items that are not what they should be are
// skipped. No operation keeps state.
class RTEditorUtil {
 public:
  using Value = platform::value::Value;
  using TextFormat = platform::text::TextFormat;
  using TextField = platform::text::TextField;

  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.RTEditorUtil";

  RTEditorUtil() = delete;

  // The item of one block: an Image gives ["img", its horizontalAlign, its value]; a Text gives
  // null when its value is empty, else ["text", getTextFormats(text, 0, length), its value];
  // any other component ["video", its value]; null gives null.
  static Value getItemData(const std::shared_ptr<UIComponent>& ui);

  // The runs covering [beginIndex, endIndex) of the text (a new ArrayList), or null for a null
  // or empty text, or an endIndex of 0. Equal indices mean the whole text; indices outside the
  // text are brought into it, and a range that is then empty gives null.
  static std::shared_ptr<ArrayList> getTextFormats(const Text* text, int32_t beginIndex,
                                                   int32_t endIndex);
  // The same, the runs then shifted by operateValue (see plusOrSubtract).
  static std::shared_ptr<ArrayList> _getTextFormats(const Text* text, int32_t beginIndex,
                                                    int32_t endIndex, int32_t operateValue,
                                                    bool isPlus = false);
  // Moves every run right by operateValue with isPlus, else left; nothing for a shift of 0 or
  // less, or a null or empty list.
  static void plusOrSubtract(const std::shared_ptr<ArrayList>& tfs, int32_t operateValue,
                             bool isPlus = false);
  // The scan from nextBeginIndex up to endIndex, appending one run per stretch of equal format
  // to tfs (beginIndex has no effect). Each run starts at its first character and ends one past
  // the first character of another format (the start of the next run); the last ends at
  // endIndex. Compares the eight stored properties only.
  static void findNextBeginIndex(const TextField& textField, ArrayList& tfs, int32_t nextBeginIndex,
                                 int32_t beginIndex, int32_t endIndex);
  // The stored record of a character format; null for none. A property the format leaves
  // unset (mixed) is stored as null.
  static Value getTextFormatObj(const std::optional<TextFormat>& tf);
  // True when both formats exist and agree in alignment, bold, colour, font, italic, leading,
  // size and underline.
  static bool sameTextFormat(const std::optional<TextFormat>& tf1,
                             const std::optional<TextFormat>& tf2);
  // Applies the runs to the text in list order; nothing for a null or empty text or list. A run
  // without a format puts back the text's default format; one with a format sets what the
  // record holds (size times Theme::ratio320). Runs are cut to the text; a run that lies
  // outside it, or is not a record, is skipped.
  static void setTextFormats(Text* text, const Value& tfs);

  // Builds a text block and inserts it into parentUI at index (none for a negative index; an
  // index past the end appends): the look and background given, top-aligned, word-wrapped and
  // multi-line, as wide as the parent's inner width, resizing itself to its text and
  // refreshing its parent whenever its value changes; then its value (null is ""), its line
  // spacing of 12 design pixels and the runs, which stay visible. textHeight is accepted and
  // has no effect; focusIn may be null.
  static void createText(const std::u16string& fontFamily, uint32_t fontColor, int32_t fontSize,
                         bool background, double backgroundAlpha, uint32_t backgroundColor,
                         bool editable, double textHeight, const Value& focusIn,
                         const std::shared_ptr<UIComponent>& parentUI, int32_t index = 0,
                         const Value& value = Value::null(),
                         const Value& textFormats = Value::null());
  // Builds a picture block of the parent's inner width showing fileauid ("adapt", border size
  // 1, the alignment given or "left"), with the tap and key-up handlers given. Each completed
  // load sizes it: scaled to its width when the picture's width times Theme::ratio320 exceeds
  // it, else at the picture's own height; then a container parent fits its content. Inserted
  // at index unless that is negative; answered either way.
  static std::shared_ptr<Image> createImage(bool background, double backgroundAlpha,
                                            uint32_t backgroundColor,
                                            const std::shared_ptr<UIComponent>& parentUI,
                                            const Value& click,
                                            const Value& deleteClick = Value::null(),
                                            int32_t index = 0, const Value& fileauid = Value(0),
                                            const Value& horizontalAlign = Value(u"left"));

  // The width a block takes in parent: its width less both borders, and less the paddings of a
  // container. 0 without a parent.
  static double innerWidth(const UIComponent* parent);
};

}  // namespace orvo::framework::component
