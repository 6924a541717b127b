/*
 * Drives the alert layer through its static show call and checks the panel's geometry, its pixels,
 * the callbacks and the queue of waiting alerts. A test reads the current panel with shownPanel,
 * taps a button, then reads the panel again, because closing an alert drops its panel and may open
 * the next. The theme, the global layer and the class registry are shared state, so the fixture
 * lets go of the layer and the scene after each test. Lengths are given for a root width of 720
 * (ratio 1) and grow by 1.5 at 1080.
 */
#include "framework/system/Alert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayerScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::system::test {
namespace {

using component::Label;
using component::UIComponent;
using platform::debug::TraceCapture;
using platform::value::Array;
using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::makeFunction;
using platform::value::Value;

Value labels(std::initializer_list<Value> items) { return Value(Array::of(items)); }

// The message and the buttons of the panel shown, left to right.
struct Panel {
  // Shared pointers keep the panel and its labels alive after the alert has closed, so a test can
  // still look at what became of them.
  std::shared_ptr<UIComponent> panel;
  std::shared_ptr<Label> message;
  std::vector<std::shared_ptr<Label>> buttons;
};

Panel shownPanel(const Alert& alert) {
  Panel p;
  p.panel = alert.panel();
  // Without an open alert all the members stay empty, so callers check panel or message before
  // using it.
  if (!p.panel) return p;
  for (int i = 0; i < p.panel->numChildren(); ++i) {
    auto label = std::dynamic_pointer_cast<Label>(p.panel->getChildAt(i));
    // Children that are not labels, such as the tip picture, are skipped.
    if (!label) continue;
    // The message is told from the buttons by its value field alone; every other label counts as a
    // button, in child order.
    if (label->valueField() == u"content")
      p.message = label;
    else
      p.buttons.push_back(label);
  }
  return p;
}

std::vector<double> radii(const UIComponent& c) {
  std::vector<double> out;
  // Gives an empty list when the radius is not an array. In the arrays compared here the order is
  // top left, top right, bottom left, bottom right.
  if (auto a = c.cornerRadius().asArray())
    for (const Value& v : a->items) out.push_back(v.toNumber());
  return out;
}

class AlertTest : public ::testing::Test {
 protected:
  void make(int width = 720, int height = 1280) {
    // The layer goes before the scene that holds it. The old scene must also be released
    // explicitly, as make_unique would otherwise build the new one while the old one still exists.
    alert.reset();
    scene.reset();
    scene = std::make_unique<LayerScene>(width, height);
    alert = scene->addLayer(std::make_shared<Alert>());
  }
  void TearDown() override {
    alert.reset();
    scene.reset();
  }
  // Taps the middle of a button through the stage.
  void tap(const Label& button) {
    const auto p = button.localToGlobal({button.width() / 2, button.height() / 2});
    scene->stage.tap(p.x, p.y);
    // Lets work put off until after the tap run, so the caller can check its results at once.
    scene->stage.advance(0);
  }

  std::unique_ptr<LayerScene> scene;
  std::shared_ptr<Alert> alert;
};

TEST_F(AlertTest, ButtonRowsSplitThePanelWidthWithOneLineBetweenNeighbours) {
  struct Button {
    double x, width;
    uint32_t color;
    std::vector<double> radii;
  };
  struct Case {
    int rootWidth;
    Value labels;
    std::vector<Button> buttons;
    std::vector<int> lines;  // x of the vertical lines
  };
  const uint32_t grey = Alert::kOtherButtonColor;
  // Read before any scene is made; the accent is expected to be the same at both root widths.
  const uint32_t accent = Theme::systemColor;
  const Case cases[] = {
      {720, Value::null(), {{0, 400, accent, {0, 0, 10, 10}}}, {}},
      {720, labels({}), {{0, 400, accent, {0, 0, 10, 10}}}, {}},
      {720,
       labels({u"否", u"是"}),
       {{0, 200, grey, {0, 0, 10, 0}}, {201, 199, accent, {0, 0, 0, 10}}},
       {200}},
      {720,
       labels({u"a", u"b", u"c"}),
       {{0, 133, grey, {0, 0, 10, 0}},
        {134, 132, grey, {0, 0, 0, 0}},
        {267, 133, accent, {0, 0, 0, 10}}},
       {133, 266}},
      {1080,
       labels({u"否", u"是"}),
       {{0, 299, grey, {0, 0, 15, 0}}, {301, 299, accent, {0, 0, 0, 15}}},
       {299}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootWidth);
    // One pixel more than 16:9, so that the centred panel sits on whole pixels.
    make(c.rootWidth, c.rootWidth * 16 / 9 + 1);
    Alert::show(u"提示", Value::null(), c.labels);
    const Panel p = shownPanel(*alert);
    ASSERT_TRUE(p.panel);
    // Read after make, since building the scene sets the theme's sizes for this root width.
    const double B = Theme::borderSize;
    const double Hb = 1.5 * Theme::componentHeight;
    EXPECT_DOUBLE_EQ(p.panel->width(), 400 * Theme::ratio);
    ASSERT_EQ(p.buttons.size(), c.buttons.size());
    const double H = p.panel->height();
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      SCOPED_TRACE(i);
      const Label& b = *p.buttons[i];
      EXPECT_DOUBLE_EQ(b.x(), c.buttons[i].x);
      EXPECT_DOUBLE_EQ(b.width(), c.buttons[i].width);
      EXPECT_DOUBLE_EQ(b.y(), H - Hb);
      EXPECT_DOUBLE_EQ(b.height(), Hb);
      EXPECT_EQ(b.fontColor(), c.buttons[i].color);
      EXPECT_EQ(b.fontSize(), static_cast<int>(1.3 * Theme::fontSize));
      EXPECT_EQ(radii(b), c.buttons[i].radii);
      EXPECT_TRUE(b.mouseOverrideEffect());
    }
    // The lines: one across above the buttons, one right of each button but the last.
    const auto bounds = p.panel->graphics().bounds();
    EXPECT_DOUBLE_EQ(bounds.y, H - Hb - B);
    // A single button has only the line across, which is B high. Lines between buttons reach down
    // over the whole button row and add Hb.
    EXPECT_DOUBLE_EQ(bounds.height, c.lines.empty() ? B : Hb + B);
    EXPECT_DOUBLE_EQ(bounds.width, p.panel->width());
    const int px = static_cast<int>(p.panel->x());
    // A third of the button height above the panel's bottom edge, where no glyph can be mistaken
    // for the line.
    const int py = static_cast<int>(p.panel->y() + H - Hb / 3);  // below the captions
    for (int x : c.lines) {
      SCOPED_TRACE(x);
      // The first and last pixels of the line must be grey and the pixels on either side white,
      // which pins both its place and its width.
      EXPECT_TRUE(near(scene->pixel(px + x, py), Alert::kLineColor, 3));
      EXPECT_TRUE(near(scene->pixel(px + x + static_cast<int>(B) - 1, py), Alert::kLineColor, 3));
      EXPECT_TRUE(near(scene->pixel(px + x - 1, py), 0xFFFFFF));
      EXPECT_TRUE(near(scene->pixel(px + x + static_cast<int>(B), py), 0xFFFFFF));
    }
  }
}

TEST_F(AlertTest, AOneLineMessageGivesThePanelItsLeastHeightAndIsCentred) {
  make();
  Alert::show(u"保存成功！");
  const Panel p = shownPanel(*alert);
  ASSERT_TRUE(p.message);
  EXPECT_TRUE(alert->visible());
  EXPECT_EQ(p.message->getText(), u"保存成功！");
  EXPECT_DOUBLE_EQ(p.message->x(), 0);
  // From top to bottom: 96 above the message, 90 for the message, 1 for the line and 90 for the
  // buttons, in all 277. Hence the line is at 186 and the buttons at 187.
  EXPECT_DOUBLE_EQ(p.message->y(), 96);
  EXPECT_DOUBLE_EQ(p.message->width(), 400);
  EXPECT_DOUBLE_EQ(p.message->height(), 90);
  EXPECT_TRUE(p.message->multiline());
  EXPECT_TRUE(p.message->wordWrap());
  EXPECT_EQ(p.message->horizontalAlign(), u"center");
  EXPECT_EQ(radii(*p.message), (std::vector<double>{10, 10, 0, 0}));
  EXPECT_DOUBLE_EQ(p.panel->height(), 277);
  ASSERT_EQ(p.buttons.size(), 1u);
  EXPECT_EQ(p.buttons[0]->getText(), u"确定");
  EXPECT_DOUBLE_EQ(p.buttons[0]->y(), 187);
  EXPECT_DOUBLE_EQ(p.panel->graphics().bounds().y, 186);
  // Centred on the layer: (720 - 400) / 2 = 160 across and (1280 - 277) / 2 = 501.5 down. The
  // position is not rounded.
  EXPECT_DOUBLE_EQ(p.panel->x(), 160);
  EXPECT_DOUBLE_EQ(p.panel->y(), (1280 - 277) / 2.0);

  // A resize centres it again.
  alert->sizeChange(1000, 1000);
  EXPECT_DOUBLE_EQ(p.panel->x(), 300);
  EXPECT_DOUBLE_EQ(p.panel->y(), (1000 - 277) / 2.0);
}

TEST_F(AlertTest, ALongMessageWrapsAndTheButtonsMoveDown) {
  make();
  Alert::show(std::u16string(200, u'长'));
  const Panel p = shownPanel(*alert);
  ASSERT_TRUE(p.message);
  EXPECT_GT(p.message->height(), 90);
  // The same sum as for a short message, with only the message's height free to grow: buttons,
  // line, message and the 96 above it.
  EXPECT_DOUBLE_EQ(p.panel->height(), 90 + 1 + p.message->height() + 96);
  EXPECT_DOUBLE_EQ(p.buttons[0]->y(), p.message->y() + p.message->height() + 1);
}

TEST_F(AlertTest, TheLayerIsAFaintVeilThatStartsHiddenAndThePanelCastsAShadow) {
  make(1080, 1920);
  EXPECT_EQ(Alert::global(), alert.get());
  EXPECT_FALSE(alert->visible());
  EXPECT_TRUE(alert->background());
  EXPECT_EQ(alert->backgroundColor(), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(alert->backgroundAlpha(), 0.1);
  EXPECT_FALSE(alert->border());
  // A second layer must not take over as the global one while the first is alive.
  auto later = std::make_shared<Alert>();
  EXPECT_EQ(Alert::global(), alert.get());
  later.reset();

  Alert::show(u"x");
  ASSERT_EQ(alert->panel()->filters().size(), 1u);
  const auto& f = alert->panel()->filters()[0];
  // The shadow's distance grows with the ratio, 8 * 1.5 = 12 at this width, while its blur stays
  // at 4.
  EXPECT_DOUBLE_EQ(f.distance, 8 * 1.5);
  EXPECT_DOUBLE_EQ(f.angle, 45);
  EXPECT_EQ(f.color, 0u);
  EXPECT_DOUBLE_EQ(f.alpha, 0.3);
  EXPECT_DOUBLE_EQ(f.blurX, 4);
  EXPECT_DOUBLE_EQ(f.blurY, 4);
  EXPECT_DOUBLE_EQ(f.strength, 1);
  EXPECT_EQ(f.quality, 1);
}

TEST_F(AlertTest, APressedButtonClosesTheAlertAndGivesItsLabelToTheCallback) {
  make();
  std::vector<std::u16string> pressed;
  // Here the labels come wrapped in an ArrayList; other tests pass a plain array, and both forms
  // must work.
  Alert::show(u"删除？", makeFunction([&](Value label) { pressed.push_back(label.toString()); }),
              Value(ArrayList::make(labels({u"否", u"是"}))));
  const Panel p = shownPanel(*alert);
  ASSERT_EQ(p.buttons.size(), 2u);
  tap(*p.buttons[1]);
  // The callback gets the caption of the pressed button, not its index.
  EXPECT_EQ(pressed, std::vector<std::u16string>{u"是"});
  EXPECT_FALSE(alert->visible());
  // p still owns the old panel, so the lines below can check that it has left the layer and lost
  // its children.
  EXPECT_EQ(alert->panel(), nullptr);
  EXPECT_EQ(p.panel->parent(), nullptr);
  EXPECT_EQ(p.panel->numChildren(), 0);  // destroyed once the tap was over

  // The callback runs once: the old panel takes no further taps.
  scene->stage.tap(500, 730);
  EXPECT_EQ(pressed.size(), 1u);

  // A callback that declares no parameter, and none at all.
  int calls = 0;
  Alert::show(u"a", makeFunction([&] { ++calls; }));
  tap(*shownPanel(*alert).buttons[0]);
  Alert::show(u"b");
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(alert->visible());
}

TEST_F(AlertTest, AlertsAskedForWhileOneIsShownWaitAndShowInOrder) {
  make();
  std::vector<std::string> log;
  // Each callback keeps its own copy of who but refers to the shared log, which shows both the
  // order and the pressed caption.
  auto record = [&](std::string who) {
    return makeFunction(
        [&log, who](Value label) { log.push_back(who + ":" + utf8(label.toString())); });
  };
  Alert::show(u"a", record("a"));
  Alert::show(u"b", record("b"), labels({u"取消", u"好"}));
  Alert::show(u"c", record("c"));
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"a");
  // Counts only the alerts still waiting, not the one on screen.
  EXPECT_EQ(alert->waitingCount(), 2u);

  tap(*shownPanel(*alert).buttons[0]);
  // Read anew after every tap, since each alert has its own panel and labels.
  Panel b = shownPanel(*alert);
  EXPECT_EQ(b.message->getText(), u"b");
  ASSERT_EQ(b.buttons.size(), 2u);
  tap(*b.buttons[0]);
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"c");
  tap(*shownPanel(*alert).buttons[0]);
  // The alerts without labels of their own report the default caption, and the waiting one has
  // kept its own pair.
  EXPECT_EQ(log, (std::vector<std::string>{"a:确定", "b:取消", "c:确定"}));
  EXPECT_FALSE(alert->visible());
  EXPECT_EQ(alert->waitingCount(), 0u);
}

TEST_F(AlertTest, AnAlertOpenedByACallbackIsANewAlertBehindTheWaitingOnes) {
  make();
  std::vector<std::string> log;
  Alert::show(u"first", makeFunction([&](Value) {
                // Runs while the first alert is being closed; the alert opened here must neither
                // be lost nor be closed along with it.
                log.push_back("first");
                Alert::show(u"from callback", makeFunction([&](Value) { log.push_back("new"); }));
              }));
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"from callback");
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "new"}));

  // With one already waiting, the callback's alert comes after it.
  Alert::show(u"a", makeFunction([&](Value) { Alert::show(u"c"); }));
  // Queued before the tap that makes the first callback ask for "c", so the order is b, then c.
  Alert::show(u"b");
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"b");
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"c");
}

TEST_F(AlertTest, ACallbackThatFailsStillLetsTheNextAlertShow) {
  make();
  // The return type is spelled out because a body that only throws would give void.
  Alert::show(u"a", makeFunction([](Value) -> Value { throw std::runtime_error("broken"); }));
  Alert::show(u"b");
  // Starts before the tap, so that the callback's error message falls within the capture.
  TraceCapture trace;
  tap(*shownPanel(*alert).buttons[0]);
  EXPECT_TRUE(trace.contains(u"broken"));
  ASSERT_TRUE(alert->panel());
  EXPECT_EQ(shownPanel(*alert).message->getText(), u"b");
}

TEST_F(AlertTest, BeforeTheLayerExistsTheMessageGoesToTheTrace) {
  // Deliberately runs without make. It holds only if the layers of earlier tests are gone, which
  // TearDown sees to.
  ASSERT_EQ(Alert::global(), nullptr);
  TraceCapture trace;
  Alert::show(u"网络错误", makeFunction([](Value) {}));
  EXPECT_TRUE(trace.contains(u"网络错误"));
}

TEST_F(AlertTest, TheTipPictureComesFromTheAppsWidgetFactory) {
  make();
  {
    TraceCapture trace;
    Alert::show(u"x");
    // No factory is registered yet, so the missing path is named in the trace and the alert still
    // opens.
    EXPECT_TRUE(trace.contains(u"orvo.teacher.Tool.createImage"));
    EXPECT_DOUBLE_EQ(shownPanel(*alert).message->y(), 96);  // laid out as with the picture
    // Closes this alert; otherwise the next one would only join the queue and the factory would
    // not be asked in time.
    tap(*shownPanel(*alert).buttons[0]);
  }
  // A stand-in factory records what the alert asks of it.
  std::vector<Value> args;
  ClassInfo tool;
  tool.path = std::u16string(Alert::kToolPath);
  tool.statics.emplace(u"createImage", Value(makeFunction([&](Value a) {
                         // The arguments arrive as one array. They are copied out for the checks
                         // below, and the sixth is the parent to which the factory itself adds the
                         // picture.
                         if (auto array = a.asArray()) args = array->items;
                         auto picture = std::make_shared<UIComponent>();
                         if (auto parent = args.at(5).as<UIComponent>()) parent->addChild(picture);
                         return Value(picture);
                       })));
  ClassRegistry::global().add(tool);
  Alert::show(u"y");
  // Removed as soon as the alert is shown and before any assertion can leave the test: the
  // registry outlives the test, while the function refers to the local args.
  ClassRegistry::global().remove(Alert::kToolPath);
  ASSERT_EQ(args.size(), 7u);
  EXPECT_EQ(args[0].toString(), u"images/tip.png");
  EXPECT_DOUBLE_EQ(args[1].toNumber(), 244);
  EXPECT_DOUBLE_EQ(args[2].toNumber(), 96);
  // 244 + 156 = 400, the panel's width, so the two arguments together reach its right edge.
  EXPECT_DOUBLE_EQ(args[3].toNumber(), 400 - 244);
  EXPECT_DOUBLE_EQ(args[4].toNumber(), 0);
  EXPECT_EQ(args[5].as<UIComponent>(), alert->panel());
  EXPECT_TRUE(args[6].isNull());
}

TEST_F(AlertTest, ThePanelIsDrawnOverTheVeil) {
  make(720, 1281);  // the panel then sits on whole pixels
  scene->addPage(0, 0, 720, 1281, 0x336699);
  Alert::show(u"提示", Value::null(), labels({u"否", u"是"}));
  // A plain pointer is enough here, as the layer owns the panel for as long as the alert is open.
  const auto* panel = alert->panel().get();
  // At a height of 1281 the panel starts at (1281 - 277) / 2 = 502, so the cast cuts nothing off.
  const int px = static_cast<int>(panel->x()), py = static_cast<int>(panel->y());
  EXPECT_TRUE(near(scene->pixel(px + 300, py + 186), Alert::kLineColor, 3));  // the line across
  EXPECT_TRUE(near(scene->pixel(px + 200, py + 250), Alert::kLineColor, 3));  // between buttons
  EXPECT_TRUE(near(scene->pixel(px + 5, py + 140), 0xFFFFFF));                // the message
  EXPECT_TRUE(near(scene->pixel(px + 30, py + 200), 0xFFFFFF));               // "否"
  // Outside the panel the page shows through the faint veil.
  const uint32_t veiled = scene->pixel(20, 20);
  // White at alpha 0.1 lifts red from 51 to about 71, green from 102 to about 117 and blue from
  // 153 to about 163. That is more than 3 away, so the veil is there, and less than 40, so the
  // page still shows.
  EXPECT_FALSE(near(veiled, 0x336699, 3));
  EXPECT_TRUE(near(veiled, 0x336699, 40));
}

}  // namespace
}  // namespace orvo::framework::system::test
