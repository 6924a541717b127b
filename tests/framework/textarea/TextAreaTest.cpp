#include "framework/component/TextArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/Text.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/display/Stage.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

constexpr int kX = 20, kY = 30;

// A text area of 300 by 200 with paddings of 10 at (kX, kY) on a headless stage, refreshed.
struct AreaScene {
  AreaScene() : stage(400, 400) {
    Theme::reset();
    area = std::make_shared<TextArea>();
    area->moveTo(kX, kY);
    area->sizeChange(300, 200);
    for (const char16_t* side : {u"top", u"bottom", u"left", u"right"})
      area->setProperty(side, Value(10));
    area->refresh();
    stage.stage().addChild(area);
  }
  ~AreaScene() {
    area->destory();
    Theme::reset();
  }
  // Gives the inner field the keyboard focus, as a tap does.
  void focus() { stage.stage().setFocus(area->textField()); }
  // Lines "line 1" to "line n", one per paragraph.
  static std::u16string lines(int n) {
    std::u16string s;
    for (int i = 1; i <= n; ++i) {
      if (i > 1) s += u"\n";
      s += u"line " + platform::value::fromUtf8(std::to_string(i));
    }
    return s;
  }
  // The first and last line wholly inside the display area at the current scroll position.
  std::pair<int, int> visibleLines() const {
    const double h = area->text()->height() / area->numLines();
    const double top = area->verticalScrollPosition();
    const double bottom = top + area->displayAreaHeight();
    int first = -1, last = -1;
    for (int l = 0; l < area->numLines(); ++l) {
      if (l * h >= top - 0.5 && (l + 1) * h <= bottom + 0.5) {
        if (first < 0) first = l;
        last = l;
      }
    }
    return {first, last};
  }

  platform::headless::HeadlessStage stage;
  std::shared_ptr<TextArea> area;
};

TEST(TextAreaLook, DefaultsWhileUnset) {
  AreaScene s;
  TextArea& a = *s.area;
  EXPECT_EQ(a.backgroundAlpha(), 1);
  EXPECT_TRUE(a.background());
  EXPECT_EQ(a.backgroundColor(), 0xFFFFFFu);
  EXPECT_TRUE(a.border());
  EXPECT_EQ(a.borderColor(), Theme::textBorderColor);
  EXPECT_EQ(a.borderSize(), Theme::borderSize);
  EXPECT_EQ(a.borderAlpha(), Theme::textBorderAlpha);
  EXPECT_FALSE(a.complex());
  EXPECT_FALSE(a.storeChildren());
  EXPECT_FALSE(a.verticalScrollEnabled());
  EXPECT_FALSE(a.horizontalScrollEnabled());
  EXPECT_TRUE(a.editable());
  EXPECT_TRUE(a.wordWrap());
  EXPECT_TRUE(a.selectable());
  EXPECT_EQ(a.maxChars(), 0);
  EXPECT_FALSE(a.restrict().has_value());

  // The inner text takes the styles at refresh.
  a.setProperty(u"fontSize", Value(u"22"));
  a.setProperty(u"bold", Value(1));
  a.setProperty(u"leading", Value(3.8));
  EXPECT_NE(a.text()->fontSize(), 22);
  a.refresh();
  const Text& t = *a.text();
  EXPECT_EQ(t.fontSize(), 22);
  EXPECT_TRUE(t.bold());
  EXPECT_EQ(t.leading(), 3);
  EXPECT_TRUE(t.multiline());
  EXPECT_EQ(t.horizontalAlign(), u"left");
  EXPECT_EQ(t.verticalAlign(), u"top");
  EXPECT_EQ(t.backgroundAlpha(), 0);

  // By name: each property is at its default while unset, and setDefault unsets it again.
  for (const char16_t* p : {u"fontSize", u"bold", u"leading", u"editable", u"border"}) {
    SCOPED_TRACE(platform::value::toUtf8(p));
    a.setProperty(p, a.getProperty(p));
    EXPECT_FALSE(a.isDefault(p));
    a.setDefault(p);
    EXPECT_TRUE(a.isDefault(p));
  }
  EXPECT_TRUE(a.editable());
  EXPECT_TRUE(a.border());
}

TEST(TextAreaLook, FontAlphaChangesTheTextsAlphaNotItsColour) {
  AreaScene s;
  s.area->setFontColor(0x336699);
  s.area->refresh();
  s.area->setFontAlpha(0.4);
  s.area->refresh();
  EXPECT_DOUBLE_EQ(s.area->textField()->alpha(), 0.4);
  EXPECT_EQ(*s.area->textField()->defaultTextFormat().color, 0x336699u);
}

TEST(TextAreaFit, AnEmptyAreaFillsItsDisplayAreaAndDoesNotScroll) {
  AreaScene s;
  const Text& t = *s.area->text();
  EXPECT_EQ(t.width(), 280);
  EXPECT_EQ(t.height(), 180);
  EXPECT_LE(s.area->verticalMaxScrollPosition(), 0);
  EXPECT_EQ(s.area->verticalScrollPosition(), 0);
  // A new size fits again.
  s.area->sizeChange(260, 120);
  EXPECT_EQ(t.width(), 240);
  EXPECT_EQ(t.height(), 100);
}

TEST(TextAreaFit, ALongTextGrowsTheInnerTextAndTheNextRefreshShowsTheEnd) {
  AreaScene s;
  s.area->setValue(Value(AreaScene::lines(30)));
  const std::u16string v = s.area->getValue().toString();
  s.area->setSelection(static_cast<int32_t>(v.size()), static_cast<int32_t>(v.size()));
  s.area->refresh();
  const Text& t = *s.area->text();
  EXPECT_DOUBLE_EQ(t.height(), t.textHeight());
  EXPECT_GT(t.height(), 180);
  s.area->refresh();
  EXPECT_GT(s.area->verticalMaxScrollPosition(), 0);
  EXPECT_DOUBLE_EQ(s.area->verticalScrollPosition(), s.area->verticalMaxScrollPosition());
  EXPECT_EQ(s.visibleLines().second, 29);
  // A shorter text shrinks it back to the display area.
  s.area->setValue(Value(u"short"));
  s.area->refresh();
  EXPECT_EQ(t.height(), 180);
}

TEST(TextAreaFit, TheDownArrowOnTheLastVisibleLineBringsTheNextLineIntoView) {
  AreaScene s;
  s.area->setValue(Value(AreaScene::lines(30)));
  s.area->setSelection(0, 0);
  s.area->refresh();
  s.area->refresh();
  ASSERT_EQ(s.area->verticalScrollPosition(), 0);
  const int lastVisible = s.visibleLines().second;
  ASSERT_GT(lastVisible, 2);
  s.focus();
  // Put the caret on the last visible line, then press the down arrow.
  const std::u16string text = s.area->getValue().toString();
  int32_t onLast = 0;
  for (int l = 0; l < lastVisible; ++l) onLast = static_cast<int32_t>(text.find(u'\n', onLast)) + 1;
  ASSERT_EQ(s.area->text()->getLineIndexOfChar(onLast), lastVisible);
  s.area->setSelection(onLast, onLast);
  s.stage.key(40);
  const auto [first, last] = s.visibleLines();
  EXPECT_GE(last, lastVisible + 1);
  EXPECT_GT(first, 0);
  // Keys other than the arrows do not scroll.
  const double at = s.area->verticalScrollPosition();
  s.area->setSelection(0, 0);
  s.stage.key(65);
  EXPECT_EQ(s.area->verticalScrollPosition(), at);
  // The up arrow at the first line scrolls back to the top.
  s.stage.key(38);
  EXPECT_EQ(s.area->verticalScrollPosition(), 0);
}

TEST(TextAreaFit, DraggingASelectionTowardTheBottomEdgeScrollsWithThreeLinesToSpare) {
  AreaScene s;
  s.area->setValue(Value(AreaScene::lines(30)));
  s.area->setSelection(0, 0);
  s.area->refresh();
  s.area->refresh();
  ASSERT_EQ(s.area->verticalScrollPosition(), 0);
  const double lineHeight = s.area->text()->height() / s.area->numLines();
  const double x = kX + 60;
  const double top = kY + 10 + lineHeight / 2;
  // A move without the button held changes nothing.
  s.stage.hover(x, kY + 185);
  EXPECT_EQ(s.area->verticalScrollPosition(), 0);
  // Pressed on the first line and dragged to the last visible one.
  const auto& field = *s.area->textField();
  const auto local = field.globalToLocal({x, kY + 185});
  const int under = field.getLineIndexAtPoint(local.x, local.y);
  ASSERT_GT(under, 3);
  s.stage.press(x, top);
  s.stage.move(x, kY + 185);
  EXPECT_GT(s.area->verticalScrollPosition(), 0);
  EXPECT_GE(s.visibleLines().second, std::min(under + 2, 29));
  s.stage.release(x, kY + 185);
}

TEST(TextAreaValue, SetValueConvertsAndReportsOnlyRealChanges) {
  AreaScene s;
  std::vector<std::string> log;
  s.area->setChange(Value(makeFunction([&](const Value& ui, const Value& target) {
    log.push_back((ui.as<TextArea>() ? std::string("area") : std::string("?")) + ":" +
                  (target.as<Text>() == s.area->text() ? "inner" : "?"));
  })));
  struct Case {
    Value v;
    std::u16string shown;
    size_t reports;
  };
  const Case cases[] = {
      {Value(12), u"12", 1},   {Value(u"12"), u"12", 0}, {Value(true), u"true", 1},
      {Value::null(), u"", 1}, {Value(), u"", 0},        {Value(2.5), u"2.5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::value::toUtf8(c.shown));
    log.clear();
    s.area->setValue(c.v);
    EXPECT_EQ(s.area->getValue().toString(), c.shown);
    EXPECT_EQ(log.size(), c.reports);
    if (!log.empty()) {
      EXPECT_EQ(log[0], "area:inner");
    }
  }
}

TEST(TextAreaValue, TypingReportsEachEditAndRestrictAndMaxCharsApplyAtOnce) {
  AreaScene s;
  int changes = 0;
  s.area->setChange(Value(makeFunction([&] { ++changes; })));
  s.focus();
  // No limit with maxChars 0, before any refresh.
  s.area->setMaxChars(0);
  s.stage.type(u"abc123");
  EXPECT_EQ(s.area->getValue().toString(), u"abc123");
  EXPECT_GT(changes, 0);
  // restrict reaches the field at once.
  s.area->setValue(Value(u""));
  s.area->setRestrict(u"0-9");
  s.stage.type(u"a1b2");
  EXPECT_EQ(s.area->getValue().toString(), u"12");
  s.area->setMaxChars(3);
  s.stage.type(u"345");
  EXPECT_EQ(s.area->getValue().toString(), u"123");
}

TEST(TextAreaValue, RequiredAndEmptyFailsWithTheValueFieldMessage) {
  AreaScene s;
  platform::debug::TraceCapture trace;
  s.area->setRequired(true);
  s.area->setValueField(u"简介");
  EXPECT_FALSE(s.area->validate(true));
  EXPECT_TRUE(trace.contains(u"简介不允许为空！"));
  s.area->setValue(Value(u"有内容"));
  EXPECT_TRUE(s.area->validate(false));

  // As a leaf, a form-like parent reads its value under its value field.
  auto group = std::make_shared<VGroup>();
  group->addChild(s.area);
  EXPECT_EQ(group->getValue().get(u"简介").toString(), u"有内容");
  group->removeChild(s.area.get());
  group->destory();
}

TEST(TextAreaDesigner, PropertyListOffersTheTextAreasRows) {
  AreaScene s;
  auto list = s.area->propertyList();
  ASSERT_TRUE(list);
  std::vector<std::u16string> fields;
  for (int i = 0; i < list->length(); ++i) {
    const Value args = list->getItemAt(i).get(u"args");
    fields.push_back(args.get(u"valueField").toString());
  }
  auto has = [&](std::u16string_view f) {
    return std::find(fields.begin(), fields.end(), f) != fields.end();
  };
  for (const char16_t* f :
       {u"x", u"required", u"validateTip", u"borderColor", u"top", u"right", u"fontFamily",
        u"underline", u"restrict", u"maxChars", u"selectable", u"editable", u"leading"})
    EXPECT_TRUE(has(f)) << platform::value::toUtf8(f);
  for (const char16_t* f : {u"reg", u"multiline", u"isHtmlText", u"displayAsPassword"})
    EXPECT_FALSE(has(f)) << platform::value::toUtf8(f);
  // The skin rows come before the text rows.
  const auto pos = [&](std::u16string_view f) {
    return std::find(fields.begin(), fields.end(), f) - fields.begin();
  };
  EXPECT_LT(pos(u"borderColor"), pos(u"fontFamily"));
  EXPECT_LT(pos(u"top"), pos(u"fontFamily"));
}

TEST(TextAreaLook, Screenshot) {
  AreaScene s;
  s.area->setValue(
      Value(u"我叫小明，今年七岁，喜欢画画和踢足球。\n在培训班里我学会了用水彩画出彩虹，"
            u"也认识了很多新朋友。老师说我的颜色用得很大胆。\nI also like reading stories "
            u"about animals and the sea."));
  s.area->refresh();
  if (const char* dir = std::getenv("TAVELO_SHOT_DIR")) {
    EXPECT_TRUE(s.stage.writePng(std::string(dir) + "/text-area.png"));
  }
  // The border is drawn at the area's edge in the text border colour.
  const uint32_t edge = s.stage.getPixel(kX + 150, kY);
  EXPECT_NE(edge & 0xFFFFFF, 0xFFFFFFu);
  // The text is clipped to the display area (below the top padding and the border): nothing
  // dark in the bottom padding.
  const int clipBottom = kY + 10 + static_cast<int>(s.area->borderSize()) + 180;
  int dark = 0;
  for (int y = clipBottom; y < kY + 200 - static_cast<int>(s.area->borderSize()); ++y) {
    for (int x = kX + 11; x < kX + 289; ++x) {
      const uint32_t p = s.stage.getPixel(x, y);
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) ++dark;
    }
  }
  EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace orvo::framework::component::test
