/*
 * Feeds lists of text, picture and video items to an RTEditorViewer and checks the blocks it
 * builds, their sizes and positions, and the list it reads back. setValue turns each usable item
 * into one child in list order, and getValue makes items from those children again. ViewerScene
 * provides a viewer of known width on a stage, and PlayerRegistration supplies the class that
 * video items are built from. The class registry is shared by the whole process, so tests that
 * change it put the earlier entry back. Pictures are encoded in memory where their size matters.
 */
#include "framework/component/RTEditorViewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RichScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Text.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::ByteArray;
using platform::value::ClassRegistry;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

// The tests' own video player: a dark box whose value is its source.
class FakePlayer : public UIComponent {
 public:
  FakePlayer() {
    setBackgroundColor(0x202020);
    setBackgroundAlpha(1);
  }
  Value getValue(const Value& = Value::null(), bool = true) const override { return source; }
  void setValue(const Value& v, bool = true) override { source = v; }
  // Where a real player closes its stream.
  void destory() override {
    // The flag lives in the object, so a test that still holds a pointer can read it after the
    // viewer has dropped the player. The base call must stay, since it does the component's own
    // teardown.
    destroyed = true;
    UIComponent::destory();
  }
  Value source = Value::null();
  bool destroyed = false;
};

// Registers FakePlayer under the player's class path for one test, putting back what was
// registered there before.
struct PlayerRegistration {
  PlayerRegistration() {
    // The earlier entry has to be fetched before add, which puts the new class in its place under
    // the same path.
    previous = ClassRegistry::global().find(RTEditorViewer::kVideoPlayerPath);
    platform::value::ClassInfo c;
    c.path = std::u16string(RTEditorViewer::kVideoPlayerPath);
    c.basePath = std::u16string(UIComponent::kClassPath);
    // Each call makes a new player, so two video items in one list never share a component or a
    // source.
    c.factory = [] { return std::make_shared<FakePlayer>(); };
    ClassRegistry::global().add(c);
  }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
  // the fake class does not leak into later tests.
  ~PlayerRegistration() {
    if (previous)
      ClassRegistry::global().add(*previous);
    else
      ClassRegistry::global().remove(RTEditorViewer::kVideoPlayerPath);
  }
  std::shared_ptr<const platform::value::ClassInfo> previous;
};

Value png(int w, int h, uint32_t argb = 0xFF3366CC) {
  platform::image::Bitmap b(w, h, argb);
  return Value(ByteArray::make(platform::image::ImageCodec::encodePng(b).bytes));
}

// The kind comes first and decides the rest: "text" is followed by runs and string, "img" by
// alignment and source, "video" by its source. An item is a plain Array, while contents and run
// lists are ArrayLists.
Value item(std::initializer_list<Value> entries) { return Value(Array::of(entries)); }

Value list(std::initializer_list<Value> items) {
  return Value(ArrayList::make(Value(Array::of(items))));
}

Value run(int begin, int end, Value format) {
  return Value(Record::make(
      {{u"beginIndex", Value(begin)}, {u"endIndex", Value(end)}, {u"textFormat", format}}));
}

// Alignment and leading apply to a whole paragraph, so runs within one paragraph should agree on
// them. Otherwise the run applied last decides for all of it.
Value format(double size, uint32_t color, bool bold, const char16_t* align = u"left") {
  return Value(Record::make({{u"font", Value(u"DejaVu Sans")},
                             {u"color", Value(color)},
                             {u"size", Value(size)},
                             {u"bold", Value(bold)},
                             {u"italic", Value(false)},
                             {u"underline", Value(false)},
                             {u"leading", Value(4)},
                             {u"align", Value(align)}}));
}

// A viewer on the stage of a 720-pixel-wide phone (ratio 1, ratio320 2.25), 720 wide.
struct ViewerScene : RichScene {
  ViewerScene() : RichScene(720, 1280) {
    // The ratios must be set before the viewer exists, and its width before any content, because
    // blocks take their size from both. At ratio 1 the side insets are 20 each, so the inner width
    // used in the tests is 720 - 40 = 680.
    screenWidth(720);
    viewer = std::make_shared<RTEditorViewer>();
    viewer->setWidth(720);
    viewer->refresh();
    stage.stage().addChild(viewer);
  }
  // This body runs before the members and the RichScene base are torn down, so the viewer is
  // destroyed while its stage still exists.
  ~ViewerScene() { viewer->destory(); }
  std::shared_ptr<UIComponent> block(int i) const {
    return std::dynamic_pointer_cast<UIComponent>(viewer->getChildAt(i));
  }
  std::shared_ptr<RTEditorViewer> viewer;
};

TEST(RichViewer, DefaultsWhileUnset) {
  RichScene scene;
  // A ratio other than 1 shows which defaults scale: the side insets read 40 here and 20 in the
  // 720-wide scene.
  RichScene::screenWidth(1440);  // ratio 2
  RTEditorViewer v;
  EXPECT_EQ(v.width(), 500);
  EXPECT_EQ(v.height(), 550);
  EXPECT_FALSE(v.background());
  EXPECT_EQ(v.fontFamily(), u"微软雅黑");
  EXPECT_EQ(v.fontSize(), Theme::fontSize);
  EXPECT_EQ(v.fontColor(), Theme::fontColor);
  EXPECT_EQ(v.getProperty(u"fontAlpha").toNumber(), 1);
  EXPECT_EQ(v.getProperty(u"componentHeight").toNumber(), 35);
  EXPECT_TRUE(v.getProperty(u"parentNeedToRealHealHeight").toBoolean());
  EXPECT_EQ(v.gap(), 20);
  EXPECT_EQ(v.top(), 20);
  EXPECT_EQ(v.bottom(), 20);
  EXPECT_EQ(v.left(), 40);
  EXPECT_EQ(v.right(), 40);
  EXPECT_EQ(v.horizontalAlign(), u"left");
  // The size arrives as a string and must read back as a number. setDefault then drops it, so the
  // property counts as unset again.
  v.setProperty(u"fontSize", Value(u"18"));
  EXPECT_EQ(v.fontSize(), 18);
  v.setDefault(u"fontSize");
  EXPECT_TRUE(v.isDefault(u"fontSize"));
}

TEST(RichViewer, NoContentShowsOneEmptyTextAndReadsBackEmpty) {
  ViewerScene s;
  // One viewer takes all four values in turn, so each round also proves that the previous empty
  // text was replaced and not joined by a second one.
  for (const Value& v : {Value::null(), list({}), Value(u"not a list"), item({Value(u"text")})}) {
    s.viewer->setValue(v);
    ASSERT_EQ(s.viewer->numChildren(), 1);
    auto t = std::dynamic_pointer_cast<Text>(s.block(0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getValue().toString(), u"");
    auto back = s.viewer->getValue().as<ArrayList>();
    ASSERT_TRUE(back);
    // The empty text is a placeholder and gives no item, so reading the content and setting it
    // again does not add a block.
    EXPECT_EQ(back->length(), 0);
  }
}

TEST(RichViewer, BlocksKeepTheListOrderAndUnusableEntriesLeaveNoGap) {
  ViewerScene s;
  s.viewer->setValue(list({
      item({Value(u"text"), Value::null(), Value(u"first")}),
      item({Value(u"audio"), Value(u"x")}),  // unknown kind
      Value::null(),
      item({}),
      Value(7),
      item({Value(u"img"), Value(u"left"), png(200, 100)}),
  }));
  // Two of the six entries are usable. The picture is the last entry but becomes child 1, and it
  // sits exactly one gap below the text, so skipped entries take up neither an index nor space.
  ASSERT_EQ(s.viewer->numChildren(), 2);
  auto text = std::dynamic_pointer_cast<Text>(s.block(0));
  auto image = std::dynamic_pointer_cast<Image>(s.block(1));
  ASSERT_TRUE(text && image);
  EXPECT_EQ(image->y(), text->y() + text->height() + s.viewer->gap());
}

TEST(RichViewer, PictureBlocksFollowTheInnerWidthRule) {
  ViewerScene s;
  // The large picture would be 1000 × 2.25 = 2250 wide, more than 680, so its height becomes 500 ×
  // 680 / 1000 = 340. The small one reaches 200 × 2.25 = 450, which fits, so it keeps its height
  // of 100.
  s.viewer->setValue(list({item({Value(u"img"), Value(u"center"), png(1000, 500)}),
                           item({Value(u"img"), Value(u"right"), png(200, 100)})}));
  auto large = std::dynamic_pointer_cast<Image>(s.block(0));
  auto small = std::dynamic_pointer_cast<Image>(s.block(1));
  ASSERT_TRUE(large && small);
  EXPECT_EQ(large->width(), 680);
  EXPECT_EQ(large->height(), 340);
  EXPECT_EQ(small->width(), 680);
  EXPECT_EQ(small->height(), 100);
  // The small picture shows at its natural size at the item's alignment.
  ASSERT_TRUE(small->content());
  EXPECT_EQ(small->content()->width() * small->content()->scaleX(), 200);
  EXPECT_EQ(small->content()->height() * small->content()->scaleY(), 100);
  EXPECT_EQ(small->horizontalAlign(), u"right");
}

TEST(RichViewer, TextRunsShowScaledAndTheContentReadsBack) {
  ViewerScene s;
  // Without a registered player the video item would be skipped and the viewer would hold two
  // blocks, not three.
  PlayerRegistration players;
  // Index 5, the space, lies in both runs and ends in the default look. The checks therefore read
  // [0, 5) for the red format and [6, 11) for the default one, where each range is uniform.
  const Value runs = list({run(0, 6, format(14, 0xCC0000, true)), run(5, 11, Value::null())});
  const Value content = list({
      item({Value(u"text"), runs, Value(u"Hello world")}),
      item({Value(u"img"), Value(u"center"), Value(31)}),
      item({Value(u"video"), Value(u"http://example.org/lesson.mp4")}),
  });
  s.viewer->setValue(content);
  ASSERT_EQ(s.viewer->numChildren(), 3);
  auto text = std::dynamic_pointer_cast<Text>(s.block(0));
  ASSERT_TRUE(text);
  const auto f = text->textField()->getTextFormat(0, 5);
  EXPECT_DOUBLE_EQ(*f.size, 31.5);
  EXPECT_EQ(*f.color, 0xCC0000u);
  EXPECT_TRUE(*f.bold);
  EXPECT_EQ(*text->textField()->getTextFormat(6, 11).color, Theme::fontColor);
  EXPECT_EQ(text->fontFamily(), u"微软雅黑");
  EXPECT_FALSE(text->editable());
  EXPECT_DOUBLE_EQ(text->height(), text->textHeight());

  // Every block shares the inner width; the player is 200 high and does not start itself.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.block(i)->width(), 680) << i;
  auto player = std::dynamic_pointer_cast<FakePlayer>(s.block(2));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->height(), 200);
  EXPECT_FALSE(player->getProperty(u"autoPlay").toBoolean());

  const Value back = s.viewer->getValue();
  auto items = back.as<ArrayList>();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->length(), 3);
  EXPECT_EQ(json(items->getItemAt(1)), R"(["img","center",31])");
  EXPECT_EQ(json(items->getItemAt(2)), R"(["video","http://example.org/lesson.mp4"])");
  const Value textItem = items->getItemAt(0);
  EXPECT_EQ(textItem.at(2).toString(), u"Hello world");
  // The runs are read from the characters, sizes as shown: two stretches overlapping by one.
  EXPECT_EQ(ranges(textItem.at(1)), (std::vector<std::pair<int, int>>{{0, 6}, {5, 11}}));
  EXPECT_DOUBLE_EQ(
      textItem.at(1).as<ArrayList>()->getItemAt(0).get(u"textFormat").get(u"size").toNumber(),
      31.5);
}

TEST(RichViewer, ContentWithOverlappingRunsRoundTripsUnchanged) {
  // ratio320 1: stored and shown sizes agree. A and B share the paragraph properties (leading
  // and alignment belong to the whole paragraph) and differ in all six character ones.
  RichScene scene;
  auto viewer = std::make_shared<RTEditorViewer>();
  viewer->setWidth(600);
  scene.stage.stage().addChild(viewer);
  // Each call builds a new record, so the two runs in format A do not share one.
  auto formatA = [] {
    return Value(Record::make({{u"font", Value(u"DejaVu Sans")},
                               {u"color", Value(0xCC0000)},
                               {u"size", Value(18)},
                               {u"bold", Value(true)},
                               {u"italic", Value(false)},
                               {u"underline", Value(false)},
                               {u"leading", Value(4)},
                               {u"align", Value(u"left")}}));
  };
  auto formatB = [] {
    return Value(Record::make({{u"font", Value(u"DejaVu Serif")},
                               {u"color", Value(0x0033CC)},
                               {u"size", Value(12)},
                               {u"bold", Value(false)},
                               {u"italic", Value(true)},
                               {u"underline", Value(true)},
                               {u"leading", Value(4)},
                               {u"align", Value(u"left")}}));
  };
  // The worked case A A B B A, then a text of one format and a picture between them.
  const Value content = list({
      item({Value(u"text"),
            list({run(0, 3, formatA()), run(2, 5, formatB()), run(4, 5, formatA())}),
            Value(u"xxyyx")}),
      item({Value(u"img"), Value(u"center"), Value(u"images/none.png")}),
      item({Value(u"text"), list({run(0, 4, formatB())}), Value(u"once")}),
  });
  platform::debug::TraceCapture quiet;  // the picture is not there: its failure is traced
  // The comparison is exact, so it holds only where sizes are not scaled: at a ratio320 of 2.25
  // the stored 18 would read back as 40.5.
  viewer->setValue(content);
  EXPECT_EQ(json(viewer->getValue()), json(content));
  // And once more through the viewer: what it reads back it shows the same way.
  viewer->setValue(viewer->getValue());
  EXPECT_EQ(json(viewer->getValue()), json(content));
  viewer->destory();
}

TEST(RichViewer, APictureThatFailsToLoadKeepsItsFileInTheItem) {
  ViewerScene s;
  platform::debug::TraceCapture trace;
  s.viewer->setValue(list({item({Value(u"img"), Value(u"right"), Value(u"images/none.png")})}));
  auto image = std::dynamic_pointer_cast<Image>(s.block(0));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getValue().toString(), u"images/none.png");  // it shows its fallback
  // The item must keep the file name and not the fallback picture, or reading and storing the
  // content would lose the reference.
  EXPECT_EQ(json(s.viewer->getValue()), R"([["img","right","images/none.png"]])");
}

TEST(RichViewer, VideoItemsAreSkippedWithATraceWhenNoPlayerIsRegistered) {
  // The registry entry is taken out here, the opposite of what PlayerRegistration does, so the
  // earlier class is saved and put back by hand.
  auto saved = ClassRegistry::global().find(RTEditorViewer::kVideoPlayerPath);
  ClassRegistry::global().remove(RTEditorViewer::kVideoPlayerPath);
  {
    ViewerScene s;
    platform::debug::TraceCapture trace;
    s.viewer->setValue(list({item({Value(u"video"), Value(5)}),
                             item({Value(u"text"), Value::null(), Value(u"after")})}));
    ASSERT_EQ(s.viewer->numChildren(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Text>(s.block(0)));
    // Searching for part of the class path leaves the rest of the message free to change.
    EXPECT_NE(trace.text().find(u"VideoPlayer"), std::u16string::npos);
  }
  if (saved) ClassRegistry::global().add(*saved);
}

TEST(RichViewer, EachSetValueReplacesEveryBlock) {
  ViewerScene s;
  PlayerRegistration players;
  s.viewer->setValue(list({item({Value(u"video"), Value(1)}), item({Value(u"video"), Value(2)})}));
  // This pointer keeps the first player alive after the viewer lets go of it. The test can then
  // tell removal (no parent) from teardown (the flag); a player that was merely removed would
  // never get to close its stream.
  auto first = std::dynamic_pointer_cast<FakePlayer>(s.block(0));
  ASSERT_TRUE(first);
  s.viewer->setValue(list({item({Value(u"text"), Value::null(), Value(u"only")})}));
  ASSERT_EQ(s.viewer->numChildren(), 1);
  EXPECT_FALSE(first->parent());
  EXPECT_TRUE(first->destroyed);
}

TEST(RichViewer, LoadedPictureGrowsTheViewerAndItsGroupOnlyWhenAsked) {
  for (bool parentToo : {true, false}) {
    SCOPED_TRACE(parentToo);
    ViewerScene s;
    auto group = std::make_shared<VGroup>();
    group->sizeChange(720, 100);
    group->refresh();
    s.stage.stage().addChild(group);
    s.viewer->parentNeedToRealHealHeight = parentToo;
    s.viewer->sizeChange(720, 50);
    // The viewer is already a child of the stage; adding it to the group moves it there, which
    // makes the group the parent that may have to grow.
    group->addChild(s.viewer);
    // The picture starts at 10 × 10, and the later 1000 × 500 one stands for a load that finishes
    // late. Its height must then become 340, which overflows both the viewer's 50 and the group's
    // 100.
    s.viewer->setValue(list({item({Value(u"text"), Value::null(), Value(u"caption")}),
                             item({Value(u"img"), Value(u"left"), png(10, 10)})}));
    auto picture = std::dynamic_pointer_cast<Image>(s.block(1));
    ASSERT_TRUE(picture);
    // The picture finishes loading once it is in place.
    picture->setValue(png(1000, 500));
    EXPECT_EQ(picture->height(), 340);
    const double content = picture->y() + picture->height();
    EXPECT_DOUBLE_EQ(s.viewer->height(), content + s.viewer->top() + s.viewer->bottom());
    // The group has no insets or border of its own here, so when it grows it matches the viewer
    // exactly; with the flag off it must stay at 100.
    EXPECT_DOUBLE_EQ(group->height(), parentToo ? s.viewer->height() : 100);
    group->destory();
  }
}

TEST(RichViewer, Screenshot) {
  ViewerScene s;
  PlayerRegistration players;
  s.viewer->setBackground(true);
  s.viewer->setBackgroundColor(0xFFFFFF);
  s.viewer->setBackgroundAlpha(1);
  const Value runs =
      list({run(0, 5, format(16, 0x094AB2, true, u"center")),
            run(4, 12, format(10, 0xCC3300, false, u"center")), run(11, 31, Value::null())});
  s.viewer->setValue(list({
      item({Value(u"text"), runs, Value(u"第一课 认识颜色：红黄蓝，以及它们混合出的颜色。")}),
      item({Value(u"img"), Value(u"center"), png(200, 120, 0xFFE0A030)}),
      item({Value(u"text"), Value::null(),
            Value(u"Each child paints a card with the three primary colours, then mixes two "
                  u"of them and names the new colour.")}),
      item({Value(u"video"), Value(u"lesson.mp4")}),
  }));
  // The refresh lays the blocks out first, since the height taken next depends on where they end.
  s.viewer->refresh();
  s.viewer->toRealHealHeight();
  // The picture at 120 and the player at 200 make 320, and the texts, gaps and insets must add
  // more than 80. The bound is loose because text heights vary with the fonts.
  EXPECT_GT(s.viewer->height(), 400);
  // The image is written only when the variable names a directory; otherwise the test ends with
  // the height check.
  if (const char* dir = std::getenv("TAVELO_SHOT_DIR")) {
    EXPECT_TRUE(s.stage.writePng(std::string(dir) + "/rich-viewer.png"));
  }
}

}  // namespace
}  // namespace orvo::framework::component::test
