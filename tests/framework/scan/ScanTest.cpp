/*
 * Checks a scan field, an inner text with a row of caption buttons at its right end, on a headless
 * stage. Each test builds its fields through ScanScene, which applies the setup before the first
 * refresh so that the first layout already sees it. Layout is then read back from the display
 * children, clicks arrive as stage taps at absolute positions, and colours are read as pixels.
 * Property changes made later are followed by a refresh before their effect on the inner text or
 * the layout is checked.
 */
#include "framework/component/Scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/LinkButton.h"
#include "framework/component/Text.h"
#include "framework/system/Theme.h"
#include "platform/display/Stage.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;
using system::Theme;

constexpr int kX = 10, kY = 40, kH = 60;

struct ScanScene {
  ScanScene() : stage(400, 200) { Theme::reset(); }
  ~ScanScene() {
    // The destructor's body runs before the members go, so the fields are destroyed while the
    // stage still exists and before the theme returns to its initial values.
    for (auto& s : made) s->destory();
    Theme::reset();
  }
  // A Scan of width w at (kX, kY) on the stage, configured before its refresh.
  std::shared_ptr<Scan> make(double w, const std::function<void(Scan&)>& setup = nullptr) {
    auto s = std::make_shared<Scan>();
    s->moveTo(kX, kY);
    s->sizeChange(w, kH);
    if (setup) setup(*s);
    s->refresh();
    stage.stage().addChild(s);
    // Shares ownership, so the field stays alive until the scene's destructor has destroyed it,
    // even if the test lets go of its own pointer.
    made.push_back(s);
    return s;
  }
  platform::headless::HeadlessStage stage;
  std::vector<std::shared_ptr<Scan>> made;
};

// The LinkButton display children of the Scan, as (x, width, caption).
struct Placed {
  double x, width;
  std::u16string caption;
  bool operator==(const Placed&) const = default;
};
std::vector<Placed> buttonsOf(const Scan& s) {
  std::vector<Placed> out;
  for (int i = 0; i < s.numChildren(); ++i) {
    // Children of another class, such as the inner text, fail the cast and are left out.
    if (auto b = std::dynamic_pointer_cast<LinkButton>(s.getChildAt(i)))
      out.push_back({b->x(), b->width(), b->getValue().toString()});
  }
  return out;
}

TEST(ScanLayout, ButtonsSitAtTheRightEndAndNarrowTheText) {
  ScanScene scene;
  struct Case {
    const char* name;
    std::function<void(Scan&)> setup;
    std::vector<Placed> buttons;
    double textWidth;
  };
  // Positions are counted back from the right edge. With width 50 and gap 2, one button starts at
  // 300 - 50 = 250 and the text ends at 250 - 2 = 248; a second button starts at 248 - 50 = 198
  // and leaves 196. With width 60 and gap 5 the button starts at 240 and the text ends at 235.
  // Without captions the text takes the whole 300.
  const Case cases[] = {
      {"defaults", nullptr, {{250, 50, u"浏览"}}, 248},
      {"two captions",
       [](Scan& s) { s.setButtonLabels(u"选择,清除"); },
       {{198, 50, u"选择"}, {250, 50, u"清除"}},
       196},
      {"no captions", [](Scan& s) { s.setButtonLabels(u""); }, {}, 300},
      {"wider buttons and gap",
       [](Scan& s) {
         s.setProperty(u"buttonWidth", Value(60));
         s.setProperty(u"buttonGap", Value(5));
       },
       {{240, 60, u"浏览"}},
       235},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = scene.make(300, c.setup);
    // Compares in child order too, so the buttons must be added from left to right.
    EXPECT_EQ(buttonsOf(*s), c.buttons);
    EXPECT_EQ(s->text()->width(), c.textWidth);
    EXPECT_EQ(s->text()->height(), kH);
    for (const auto& b : s->buttons()) {
      EXPECT_EQ(b->height(), kH);
      EXPECT_EQ(b->y(), 0);
    }
  }
}

TEST(ScanLayout, ResizingRebuildsTheButtonsNeverMore) {
  ScanScene scene;
  auto s = scene.make(300, [](Scan& s) { s.setButtonLabels(u"a,b"); });
  s->sizeChange(400, kH);
  // The same arithmetic at the new width: 400 - 50 = 350, then 350 - 2 - 50 = 298, and 296 is left
  // for the text.
  EXPECT_EQ(buttonsOf(*s), (std::vector<Placed>{{298, 50, u"a"}, {350, 50, u"b"}}));
  EXPECT_EQ(s->text()->width(), 296);
  s->refresh();
  s->sizeChange(400, kH);  // no change: nothing is laid out again
  s->sizeChange(320, kH);
  // Two different counts: the first looks at the display children, the second at the field's own
  // list. Old buttons left behind by a rebuild in either one would show here.
  EXPECT_EQ(buttonsOf(*s).size(), 2u);
  EXPECT_EQ(s->buttons().size(), 2u);
  // Turning the captions off removes the buttons at the next layout.
  s->setButtonLabels(u"");
  s->refresh();
  EXPECT_TRUE(buttonsOf(*s).empty());
  EXPECT_EQ(s->text()->width(), 320);
}

TEST(ScanButtons, ATapRunsButtonClickWithTheScanTheCaptionAndTheEvent) {
  ScanScene scene;
  std::vector<std::string> log;
  std::shared_ptr<Scan> s;
  // The handler captures s by reference because s is still empty while the setup runs. It is
  // assigned when make returns, before the first tap compares it.
  s = scene.make(300, [&](Scan& sc) {
    sc.setButtonLabels(u"选择,清除");
    sc.setButtonClick(
        Value(makeFunction([&](const Value& ui, const Value& caption, const Value& event) {
          log.push_back((ui.as<Scan>() == s ? "scan:" : "?:") + caption.toUtf8() +
                        (event.isNullish() ? ":no event" : ":event"));
        })));
  });
  // With two captions the buttons cover 198 to 248 and 250 to 300 within the field, so 275 hits
  // the second and 220 the first. The log therefore starts with the second caption.
  scene.stage.tap(kX + 275, kY + kH / 2);
  scene.stage.tap(kX + 220, kY + kH / 2);
  scene.stage.tap(kX + 100, kY + kH / 2);  // the text: no button
  EXPECT_EQ(log, (std::vector<std::string>{"scan:清除:event", "scan:选择:event"}));

  // A handler that declares fewer parameters gets fewer arguments.
  std::vector<std::string> captions;
  // Replaces the first handler, so this tap adds to captions and no longer to log.
  s->setButtonClick(Value(makeFunction(
      [&](const Value&, const Value& caption) { captions.push_back(caption.toUtf8()); })));
  scene.stage.tap(kX + 275, kY + kH / 2);
  EXPECT_EQ(captions, (std::vector<std::string>{"清除"}));
}

TEST(ScanProperties, DefaultsStylesAndTheInnerText) {
  ScanScene scene;
  auto s = scene.make(300);
  EXPECT_EQ(s->buttonLabels(), u"浏览");
  EXPECT_FALSE(s->editable());
  EXPECT_TRUE(s->border());
  EXPECT_EQ(s->borderColor(), Theme::textBorderColor);
  EXPECT_TRUE(s->text()->border());
  EXPECT_FALSE(s->text()->editable());

  // Reading the button width or gap while unset stores the default.
  auto fresh = std::make_shared<Scan>();
  // The order of these checks matters: isDefault must be asked before the first read, since the
  // read itself stores the value and turns the answer to false.
  EXPECT_TRUE(fresh->isDefault(u"buttonWidth"));
  EXPECT_EQ(fresh->getProperty(u"buttonWidth").toNumber(), 50);
  EXPECT_FALSE(fresh->isDefault(u"buttonWidth"));
  EXPECT_TRUE(fresh->isDefault(u"buttonGap"));
  EXPECT_EQ(fresh->buttonGap(), 2);
  EXPECT_FALSE(fresh->isDefault(u"buttonGap"));
  // Goes back to the unset state, undoing what the read of buttonGap stored.
  fresh->setDefault(u"buttonGap");
  EXPECT_TRUE(fresh->isDefault(u"buttonGap"));
  fresh->destory();

  // Font alpha reaches only the text's alpha, never its colour.
  s->setFontColor(0x336699);
  s->refresh();
  // The colour was set and refreshed first, so a refresh that mixed the alpha into it would change
  // the 0x336699 expected below.
  s->setProperty(u"fontAlpha", Value(0.3));
  s->refresh();
  EXPECT_DOUBLE_EQ(s->text()->textField()->alpha(), 0.3);
  EXPECT_EQ(*s->text()->textField()->defaultTextFormat().color, 0x336699u);

  s->setEditable(true);
  s->setBorderColor(0x112233);
  s->refresh();
  EXPECT_TRUE(s->text()->editable());
  EXPECT_EQ(s->text()->borderColor(), 0x112233u);

  // The value is the inner text's.
  s->setValue(Value(u"forms/student"));
  EXPECT_EQ(s->text()->getValue().toString(), u"forms/student");
  EXPECT_EQ(s->getValue().toString(), u"forms/student");
}

TEST(ScanProperties, PropertyListNamesTheBrowseRows) {
  ScanScene scene;
  auto s = scene.make(300);
  auto list = s->propertyList();
  std::vector<std::u16string> fields;
  for (int i = 0; i < list->length(); ++i)
    fields.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  auto has = [&](std::u16string_view f) {
    return std::find(fields.begin(), fields.end(), f) != fields.end();
  };
  for (const char16_t* f :
       {u"x", u"valueField", u"printVisible", u"cornerRadius", u"fontAlpha", u"editable", u"italic",
        u"buttonClick", u"buttonLabels", u"buttonGap", u"buttonWidth"})
    EXPECT_TRUE(has(f)) << platform::value::toUtf8(f);
  for (const char16_t* f : {u"required", u"mouseOverColor", u"multiline", u"labelWidth"})
    EXPECT_FALSE(has(f)) << platform::value::toUtf8(f);
}

}  // namespace
}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
namespace {

TEST(ScanLook, Screenshot) {
  ScanScene scene;
  auto one = scene.make(300, [](Scan& s) { s.setValue(Value(u"icons/lesson.png")); });
  auto two = scene.make(360, [](Scan& s) {
    s.setButtonLabels(u"选择,清除");
    s.setEditable(true);
  });
  // Both fields were made at the same place. The second moves to y = 40 + 60 + 20 = 120 and ends
  // at 180, still within the stage's height of 200.
  two->moveTo(kX, kY + kH + 20);
  // The inner text draws the border; the button fills its own box.
  EXPECT_NE(scene.stage.getPixel(kX + 100, kY) & 0xFFFFFF, 0xFFFFFFu);
  // The single button starts at 250, so this point lies 2 pixels inside its left edge, away from
  // the caption in the middle.
  EXPECT_EQ(scene.stage.getPixel(kX + 252, kY + 5) & 0xFFFFFF, 0x094AB2u);
  // The picture is written only on request; the pixel checks above run either way.
  if (const char* dir = std::getenv("TAVELO_SHOT_DIR")) {
    EXPECT_TRUE(scene.stage.writePng(std::string(dir) + "/scan.png"));
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
