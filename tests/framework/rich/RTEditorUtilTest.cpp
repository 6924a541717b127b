/*
 * Checks how RTEditorUtil scans the character formats of a text into a list of runs, applies such
 * a list to a text, and turns whole blocks into items or builds blocks from values. Many cases
 * start from a letter pattern that gives each character its own format, then compare the resulting
 * index ranges or the stored format records. Neighbouring runs share one character, so the order
 * of a list is part of its meaning. Each test creates its RichScene first, and those that depend
 * on scaling set the screen width before they build or format anything.
 */
#include "framework/component/RTEditorUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "RichScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Text.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/display/BitmapData.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::text::TextFormat;
using platform::text::TextFormatAlign;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

// Three formats that differ from each other and from the default look in several of the
// eight stored properties (none of them a paragraph property, so each can cover one character).
TextFormat formatOf(char16_t letter) {
  // Properties left unset here do not touch the text when the format is applied, so a character in
  // format A keeps the default font and size and changes in colour and boldness alone.
  TextFormat f;
  switch (letter) {
    case u'A':
      f.color = 0xC00000;
      f.bold = true;
      break;
    case u'B':
      f.size = 20;
      f.italic = true;
      break;
    case u'C':
      f.font = u"DejaVu Serif";
      f.underline = true;
      f.color = 0x0000C0;
      break;
    default:
      break;
  }
  return f;
}

// A text with one character per letter of `pattern`, each in the format the letter names.
std::shared_ptr<Text> patterned(const std::u16string& pattern) {
  auto t = makeText(std::u16string(pattern.size(), u'x'));
  // Each call covers [i, i + 1), so for "AAB" the ranges are (0, 1), (1, 2) and (2, 3).
  for (size_t i = 0; i < pattern.size(); ++i)
    t->setTextFormat(formatOf(pattern[i]), static_cast<int>(i), static_cast<int>(i) + 1);
  return t;
}

// A run ends one past the first character that differs, and the next run begins at that same
// character. In AABBA the change at 2 gives an end of 3 and a begin of 2, and the change at 4
// gives an end of 5 and a begin of 4. The last run closes at the length of the text.
TEST(RichCodecScan, WorkedCasesGiveOverlappingRunsInOrder) {
  RichScene scene;
  struct Case {
    std::u16string pattern;
    std::vector<std::pair<int, int>> runs;
  };
  const Case cases[] = {
      {u"AAA", {{0, 3}}},
      {u"AAB", {{0, 3}, {2, 3}}},
      {u"AB", {{0, 2}, {1, 2}}},
      {u"ABC", {{0, 2}, {1, 3}, {2, 3}}},
      {u"AABBA", {{0, 3}, {2, 5}, {4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.pattern));
    auto t = patterned(c.pattern);
    auto runs = RTEditorUtil::getTextFormats(t.get(), 0, t->length());
    ASSERT_TRUE(runs);
    EXPECT_EQ(ranges(Value(runs)), c.runs);
    // Each run carries the format of its first character.
    for (int i = 0; i < runs->length(); ++i) {
      const Value r = runs->getItemAt(i);
      // The first character is the one to compare: the last character of a run may already belong
      // to the next format. The scan began at 0, so the index can be used on the text as it is.
      const int begin = r.get(u"beginIndex").toInt32();
      EXPECT_EQ(json(r.get(u"textFormat")), json(storedFormatAt(*t, begin)));
    }
  }
}

// Applying in list order lets the later run overwrite the shared character. For AAB the first run
// paints 0 to 2 in A, then the second repaints 2 in B. Reversed, B goes on 2 first and A then
// covers it.
TEST(RichCodecScan, RunsAppliedInOrderReproduceEveryCharacterAndReversedTheyDoNot) {
  RichScene scene;
  for (const std::u16string pattern : {u"AAB", u"AB", u"ABC", u"AABBA", u"ABCCBA"}) {
    SCOPED_TRACE(utf8(pattern));
    auto source = patterned(pattern);
    auto runs = RTEditorUtil::getTextFormats(source.get(), 0, source->length());
    ASSERT_TRUE(runs);

    auto copy = makeText(std::u16string(pattern.size(), u'x'));
    // The copy starts in the default look, so its formats can come from the runs alone. The
    // scene's width stays as it is, because a ratio320 other than 1 would scale the size 20 of
    // format B and the comparison would fail.
    RTEditorUtil::setTextFormats(copy.get(), Value(runs));
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i)
      EXPECT_EQ(json(storedFormatAt(*copy, i)), json(storedFormatAt(*source, i))) << i;

    // Reversed, an earlier run wins the character it shares with the next one.
    auto reversed = ArrayList::make();
    for (int i = runs->length() - 1; i >= 0; --i) reversed->addItem(runs->getItemAt(i));
    auto wrong = makeText(std::u16string(pattern.size(), u'x'));
    RTEditorUtil::setTextFormats(wrong.get(), Value(reversed));
    // One flag covers all characters because just the shared ones come out wrong: for AB reversed,
    // index 0 still matches and index 1 shows A.
    bool allSame = true;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i)
      allSame = allSame && json(storedFormatAt(*wrong, i)) == json(storedFormatAt(*source, i));
    EXPECT_FALSE(allSame);
  }
}

TEST(RichCodecScan, RangesAndDegenerateTexts) {
  RichScene scene;
  // The format changes at 4 and 8, which gives the whole-text runs [0, 5), [4, 9) and [8, 12).
  // Scanning 2 to 6 meets the change at 4, so the first run ends at 5 and the second is cut at 6.
  auto twelve = patterned(u"AAAABBBBCCCC");
  // Equal indices scan the whole text.
  EXPECT_EQ(ranges(Value(RTEditorUtil::getTextFormats(twelve.get(), 5, 5))),
            (std::vector<std::pair<int, int>>{{0, 5}, {4, 9}, {8, 12}}));
  // A part of the text: the runs stay inside it.
  EXPECT_EQ(ranges(Value(RTEditorUtil::getTextFormats(twelve.get(), 2, 6))),
            (std::vector<std::pair<int, int>>{{2, 5}, {4, 6}}));
  // An end past the text is cut to it; an end of 0 gives nothing.
  EXPECT_EQ(ranges(Value(RTEditorUtil::getTextFormats(twelve.get(), 8, 99))),
            (std::vector<std::pair<int, int>>{{8, 12}}));
  EXPECT_FALSE(RTEditorUtil::getTextFormats(twelve.get(), 3, 0));
  // A begin past the twelve characters gives a null list, not an empty one, so callers have to
  // test the result before using it.
  EXPECT_FALSE(RTEditorUtil::getTextFormats(twelve.get(), 20, 30));

  auto one = patterned(u"B");
  EXPECT_EQ(ranges(Value(RTEditorUtil::getTextFormats(one.get(), 0, 1))),
            (std::vector<std::pair<int, int>>{{0, 1}}));

  auto empty = makeText(u"");
  EXPECT_FALSE(RTEditorUtil::getTextFormats(empty.get(), 0, 0));
  EXPECT_FALSE(RTEditorUtil::getTextFormats(nullptr, 0, 3));
}

// With the flag true the amount is added to both indices, but 0 and negative amounts leave the
// runs alone. An amount of -1 therefore does not move them left.
TEST(RichCodecShift, ShiftMovesEveryRunOnlyForAPositiveAmount) {
  RichScene scene;
  auto t = patterned(u"AABBA");
  const std::vector<std::pair<int, int>> original{{0, 3}, {2, 5}, {4, 5}};
  for (int shift : {0, -1}) {
    // The runs are scanned again in each round because plusOrSubtract changes the list it is
    // given.
    auto runs = RTEditorUtil::getTextFormats(t.get(), 0, 5);
    RTEditorUtil::plusOrSubtract(runs, shift, true);
    EXPECT_EQ(ranges(Value(runs)), original);
  }
  auto right = RTEditorUtil::_getTextFormats(t.get(), 0, 5, 3, true);
  EXPECT_EQ(ranges(Value(right)), (std::vector<std::pair<int, int>>{{3, 6}, {5, 8}, {7, 8}}));
  // Without the flag the amount is subtracted, and nothing is cut at 0: [0, 3) moved by 2 becomes
  // [-2, 1).
  auto left = RTEditorUtil::getTextFormats(t.get(), 0, 5);
  RTEditorUtil::plusOrSubtract(left, 2);
  EXPECT_EQ(ranges(Value(left)), (std::vector<std::pair<int, int>>{{-2, 1}, {0, 3}, {2, 3}}));
  RTEditorUtil::plusOrSubtract(nullptr, 3, true);  // nothing to shift
}

TEST(RichCodecFormat, StoredRecordHoldsExactlyTheEightKeysAndComparesOnThem) {
  RichScene scene;
  auto t = patterned(u"A");
  // This second format sets alignment and leading alone. The colour and boldness of pattern A must
  // survive it, which the checks on the record below rely on.
  t->setTextFormat([] {
    TextFormat f;
    f.align = TextFormatAlign::Center;
    f.leading = 6;
    return f;
  }());
  const Value r = storedFormatAt(*t, 0);
  auto record = r.asRecord();
  ASSERT_TRUE(record);
  std::vector<std::u16string> keys;
  for (const auto& [k, v] : record->entries()) keys.push_back(k);
  // Comparing vectors checks the order of the keys as well as their names, so a key added or moved
  // in the record fails here.
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"font", u"color", u"size", u"bold", u"italic",
                                               u"underline", u"leading", u"align"}));
  EXPECT_EQ(r.get(u"color").toNumber(), 0xC00000);
  EXPECT_TRUE(r.get(u"bold").toBoolean());
  EXPECT_EQ(r.get(u"align").toString(), u"center");
  EXPECT_EQ(r.get(u"leading").toNumber(), 6);
  EXPECT_TRUE(RTEditorUtil::getTextFormatObj(std::nullopt).isNull());

  const TextFormat a = t->textField()->getTextFormat(0, 1);
  TextFormat b = a;
  EXPECT_TRUE(RTEditorUtil::sameTextFormat(a, b));
  b.url = u"http://elsewhere";  // not one of the eight
  b.leftMargin = 40;
  EXPECT_TRUE(RTEditorUtil::sameTextFormat(a, b));
  b.leading = 7;
  EXPECT_FALSE(RTEditorUtil::sameTextFormat(a, b));
  EXPECT_FALSE(RTEditorUtil::sameTextFormat(a, std::nullopt));
  // Two missing formats count as different, so a true result means that both sides hold a format.
  EXPECT_FALSE(RTEditorUtil::sameTextFormat(std::nullopt, std::nullopt));
}

// Builds a run in the shape the scan returns, with endIndex one past the last character. A null
// format is a valid entry that puts the default look back; it does not mean "leave unchanged".
Value runOf(int begin, int end, Value format) {
  return Value(Record::make(
      {{u"beginIndex", Value(begin)}, {u"endIndex", Value(end)}, {u"textFormat", format}}));
}

Value storedFormat(double size, uint32_t color, bool bold) {
  return Value(Record::make({{u"font", Value(u"DejaVu Serif")},
                             {u"color", Value(color)},
                             {u"size", Value(size)},
                             {u"bold", Value(bold)},
                             {u"italic", Value(false)},
                             {u"underline", Value(true)},
                             {u"leading", Value(3)},
                             {u"align", Value(u"left")}}));
}

TEST(RichCodecApply, StoredSizesAreScaledAndEncodingKeepsTheShownSize) {
  RichScene scene;
  RichScene::screenWidth(720);
  ASSERT_DOUBLE_EQ(Theme::ratio320, 2.25);
  auto t = makeText(u"hello");
  RTEditorUtil::setTextFormats(
      t.get(),
      Value(ArrayList::make(Value(Array::of({runOf(0, 5, storedFormat(14, 0x336699, true))})))));
  // One run covers all five characters, so the range has a single value for each property and the
  // optionals below can be dereferenced.
  const TextFormat f = t->textField()->getTextFormat(0, 5);
  EXPECT_DOUBLE_EQ(*f.size, 31.5);
  EXPECT_EQ(*f.color, 0x336699u);
  EXPECT_EQ(*f.font, u"DejaVu Serif");
  EXPECT_TRUE(*f.bold && *f.underline && !*f.italic);
  EXPECT_EQ(*f.leading, 3);
  // Encoding records what the text shows, not the stored 14.
  auto runs = RTEditorUtil::getTextFormats(t.get(), 0, 5);
  ASSERT_TRUE(runs);
  EXPECT_DOUBLE_EQ(runs->getItemAt(0).get(u"textFormat").get(u"size").toNumber(), 31.5);
}

TEST(RichCodecApply, NullFormatResetsEarlierRunsAndBadRunsAreSkipped) {
  RichScene scene;
  auto t = makeText(u"abcdef");
  const Value defaultLook = storedFormatAt(*t, 0);
  auto runs = ArrayList::make(Value(Array::of({
      runOf(0, 6, storedFormat(20, 0xFF0000, true)),
      runOf(2, 4, Value::null()),                        // back to the default look
      Value(u"not a run"),                               // skipped
      runOf(-5, 1, storedFormat(20, 0x00FF00, false)),   // cut to [0, 1)
      runOf(40, 50, storedFormat(20, 0x0000FF, false)),  // outside: skipped
  })));
  // In list order, red covers all six characters, the null run clears 2 and 3, and the run cut to
  // [0, 1) turns 0 green. That leaves green at 0, red at 1, 4 and 5, and the default look between
  // them. The entries that are skipped do not stop the ones after them.
  RTEditorUtil::setTextFormats(t.get(), Value(runs));
  EXPECT_EQ(storedFormatAt(*t, 0).get(u"color").toNumber(), 0x00FF00);
  EXPECT_EQ(storedFormatAt(*t, 1).get(u"color").toNumber(), 0xFF0000);
  // Leading and alignment belong to the whole paragraph; the character properties go back.
  for (int i : {2, 3}) {
    for (const char16_t* key : {u"font", u"color", u"size", u"bold", u"underline"})
      EXPECT_EQ(json(storedFormatAt(*t, i).get(key)), json(defaultLook.get(key))) << i;
  }
  EXPECT_EQ(storedFormatAt(*t, 5).get(u"color").toNumber(), 0xFF0000);

  // Nothing happens on an empty text, with no runs, or with an empty list.
  auto empty = makeText(u"");
  RTEditorUtil::setTextFormats(empty.get(), Value(runs));
  auto plain = makeText(u"abc");
  const std::string before = json(storedFormatAt(*plain, 1));
  RTEditorUtil::setTextFormats(plain.get(), Value::null());
  RTEditorUtil::setTextFormats(plain.get(), Value(ArrayList::make()));
  RTEditorUtil::setTextFormats(nullptr, Value(runs));
  EXPECT_EQ(json(storedFormatAt(*plain, 1)), before);
}

// A player of the tests' own: its value is its source.
class FakePlayer : public UIComponent {
 public:
  // The unnamed namespace keeps this class apart from the FakePlayer in RTEditorViewerTest.cpp,
  // which has other members; without it the two definitions would clash in one program.
  Value source = Value::null();
  Value getValue(const Value& = Value::null(), bool = true) const override { return source; }
  void setValue(const Value& v, bool = true) override { source = v; }
};

TEST(RichCodecItems, EachKindOfBlockGivesItsItem) {
  RichScene scene;
  auto image = std::make_shared<Image>();
  image->setHorizontalAlign(u"right");
  image->setValue(Value(42));
  EXPECT_EQ(json(RTEditorUtil::getItemData(image)), R"(["img","right",42])");

  auto text = patterned(u"AB");
  const Value item = RTEditorUtil::getItemData(text);
  ASSERT_TRUE(item.isArray());
  EXPECT_EQ(item.at(0).toString(), u"text");
  EXPECT_EQ(ranges(item.at(1)), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
  EXPECT_EQ(item.at(2).toString(), u"xx");

  EXPECT_TRUE(RTEditorUtil::getItemData(makeText(u"")).isNull());
  EXPECT_TRUE(RTEditorUtil::getItemData(nullptr).isNull());

  // A component that is neither an Image nor a Text comes out as a video item with its value, so
  // no player class has to be registered here.
  auto player = std::make_shared<FakePlayer>();
  player->setValue(Value(u"http://example.org/a.mp4"));
  EXPECT_EQ(json(RTEditorUtil::getItemData(player)), R"(["video","http://example.org/a.mp4"])");
  image->destory();
}

std::shared_ptr<platform::value::ByteArray> png(int w, int h) {
  platform::image::Bitmap b(w, h, 0xFF3366CCu);
  auto encoded = platform::image::ImageCodec::encodePng(b);
  return platform::value::ByteArray::make(std::move(encoded.bytes));
}

// ratio320 decides whether a picture is too wide but does not enlarge it: the small one keeps a
// height of 100, not 225. The large one gets 100 × 700 / 400 = 175. Both blocks are as wide as the
// row, whatever the picture's own width.
TEST(RichCodecBuild, PictureBlockFitsItsRowOnlyWhenTheScaledPictureIsWider) {
  RichScene scene;
  RichScene::screenWidth(720);
  auto row = std::make_shared<VGroup>();
  row->sizeChange(700, 300);
  row->refresh();
  // 200 × 2.25 = 450 < 700 keeps its own height; 400 × 2.25 = 900 > 700 scales to the width.
  auto small = RTEditorUtil::createImage(false, 1, 0xFFFFFF, row, Value::null(), Value::null(), 0,
                                         Value(png(200, 100)), Value(u"center"));
  EXPECT_EQ(small->width(), 700);
  EXPECT_EQ(small->height(), 100);
  EXPECT_EQ(small->horizontalAlign(), u"center");
  auto large = RTEditorUtil::createImage(false, 1, 0xFFFFFF, row, Value::null(), Value::null(), -1,
                                         Value(png(400, 100)));
  EXPECT_EQ(large->height(), 175);
  EXPECT_EQ(large->horizontalAlign(), u"left");
  EXPECT_EQ(row->numChildren(), 1);  // -1 inserts nothing
  // The large picture was never inserted into the row, so it has to be destroyed by itself.
  row->destory();
  large->destory();
}

TEST(RichCodecBuild, TextBlockTakesTheInnerWidthItsRunsAndGrowsWithItsText) {
  RichScene scene;
  auto parent = std::make_shared<VGroup>();
  parent->sizeChange(300, 500);
  parent->setLeft(20);
  parent->setRight(10);
  parent->setBorder(true);
  parent->setBorderSize(2);
  parent->refresh();
  // Index 2 lies in both runs. The null run comes second, so that character ends in the block's
  // own colour, 0x333333, and not in red.
  auto runs = ArrayList::make(Value(
      Array::of({runOf(0, 3, storedFormat(14, 0xFF0000, true)), runOf(2, 5, Value::null())})));
  RTEditorUtil::createText(u"DejaVu Sans", 0x333333, 16, true, 0.5, 0xEEEEEE, false, 999,
                           Value::null(), parent, 7, Value(u"hello"), Value(runs));
  ASSERT_EQ(parent->numChildren(), 1);  // an index past the end appends
  auto t = std::dynamic_pointer_cast<Text>(parent->getChildAt(0));
  ASSERT_TRUE(t);
  // The parent's 300 loses the border on both sides, 2 × 2, and the insets, 20 + 10, which leaves
  // 266.
  EXPECT_EQ(t->width(), 300 - 4 - 30);
  EXPECT_EQ(t->getValue().toString(), u"hello");
  EXPECT_FALSE(t->editable());
  EXPECT_EQ(t->leading(), 12);
  EXPECT_EQ(t->verticalAlign(), u"top");
  EXPECT_EQ(storedFormatAt(*t, 1).get(u"color").toNumber(), 0xFF0000);
  EXPECT_EQ(storedFormatAt(*t, 2).get(u"color").toNumber(), 0x333333);
  EXPECT_DOUBLE_EQ(t->height(), t->textHeight());

  const double oneLine = t->height();
  // The height has to follow a value set after creation too, so the block must measure itself
  // again on each change.
  t->setValue(Value(u"a much longer text that certainly wraps over several lines of the block"));
  EXPECT_GT(t->height(), oneLine);
  EXPECT_DOUBLE_EQ(t->height(), t->textHeight());
  parent->destory();
}

}  // namespace
}  // namespace orvo::framework::component::test
