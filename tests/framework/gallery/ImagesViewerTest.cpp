/*
 * Drives an ImagesViewer on a GalleryScene with drags, taps and the virtual clock, and checks
 * which picture each slot shows, the counter or dots, the delete marks, the click handlers and the
 * automatic advance. Pictures come from the seeded cache or from bytes made here, so they show
 * without a download. The fixture's make() sets up a viewer, adds it to the root and refreshes it;
 * gestures are followed by settle(), which runs frames until the slide is over, before the slots
 * are read.
 */
#include "framework/component/ImagesViewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "GalleryScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"

using orvo::framework::ArrayList;
using orvo::framework::component::Image;
using orvo::framework::component::ImagesViewer;
using orvo::framework::component::test::GalleryScene;
using orvo::framework::system::Theme;
using orvo::platform::value::ByteArray;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;

namespace {

Value png(int w, int h) {
  orvo::platform::image::Bitmap b(w, h, 0xFFFF0000);
  return Value(ByteArray::make(orvo::platform::image::ImageCodec::encodePng(b).bytes));
}

class ImagesViewerTest : public ::testing::Test {
 protected:
  // Thumbnail addresses of cloud pictures the cache holds.
  std::shared_ptr<ArrayList> keys(std::initializer_list<const char16_t*> ks) {
    // seed() answers the thumbnail address, so the list holds those and not the plain keys; the
    // tests can then watch the change to the full-size address.
    auto list = ArrayList::make();
    for (auto k : ks) list->addItem(Value(scene.seed(k)));
    return list;
  }
  std::shared_ptr<ImagesViewer> make(std::shared_ptr<ArrayList> list, bool circles,
                                     bool canDelete = false) {
    auto v = std::make_shared<ImagesViewer>();
    v->sizeChange(720, 400);
    v->needCircle = circles;
    v->canDelete = canDelete;
    v->setBackground(true);
    v->setBackgroundColor(0);
    // The options and the list are set before the refresh, which builds the slots and the counter,
    // dots or mark band from them.
    v->dataProvider = std::move(list);
    scene.root->addChild(v);
    v->refresh();
    viewers.push_back(v);
    return v;
  }
  void settle() {
    // Ten frames are about 167 ms of virtual time.
    for (int i = 0; i < 10; ++i) scene.frame();
  }
  void swipeLeft() {
    scene.swipe(600, 300, -500, 100);
    settle();
  }
  void swipeRight() {
    scene.swipe(100, 300, 500, 100);
    settle();
  }
  ~ImagesViewerTest() override {
    // Runs before the members are destroyed, so the scene still exists while the viewers are torn
    // down.
    for (auto& v : viewers) v->destory();
  }

  GalleryScene scene;
  std::vector<std::shared_ptr<ImagesViewer>> viewers;
};

TEST_F(ImagesViewerTest, TheCounterFollowsTheCentreAndASinglePictureHasNone) {
  auto v = make(keys({u"a", u"b", u"c", u"d", u"e"}), false, true);
  ASSERT_TRUE(v->counter());
  EXPECT_EQ(v->counter()->getValue().toUtf8(), "1/5");
  EXPECT_EQ(v->counter()->fontColor(), 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(v->counter()->y() + v->counter()->height(), 400);
  EXPECT_NEAR(v->counter()->x() + v->counter()->width() / 2, 360, 0.5);
  swipeLeft();
  EXPECT_EQ(v->counter()->getValue().toUtf8(), "2/5");

  // Saves a picture of the stage to the folder named by the variable. When it is unset nothing is
  // written, and no expectation depends on it.
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    scene.stage.writePng(std::string(keep) + "/media-gallery.png");

  auto single = make(keys({u"a"}), false);
  EXPECT_FALSE(single->counter());
}

TEST_F(ImagesViewerTest, SlotsTakeTextsNumbersAndBytesAsTheyAreAndRecordsByTheirField) {
  auto list = ArrayList::make();
  list->addItem(Value(scene.seed(u"a")));
  list->addItem(Value(12));
  auto record = orvo::platform::value::Record::make({{u"ico", Value(scene.seed(u"b"))}});
  list->addItem(Value(record));
  auto v = make(list, true);
  // Each thumbnail, once shown, makes way for the full-size picture.
  EXPECT_EQ(v->centerUI()->getValue().toUtf8(), "qiniu:a");
  EXPECT_EQ(v->rightUI()->getValue().toNumber(), 12);
  // The first picture has nothing before it, so the left slot is empty and does not wrap round to
  // the last one.
  EXPECT_TRUE(v->leftUI()->getValue().isNull());
  v->selectedIndex = 1;
  v->refresh();
  EXPECT_EQ(v->rightUI()->getValue().toUtf8(), "qiniu:b");
  // The slot's value is the address taken from the record's ico field, but its data stays the
  // whole record.
  EXPECT_TRUE(v->rightUI()->data().isRecord());
  auto image = std::dynamic_pointer_cast<Image>(v->centerUI());
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->showOriginal());
  EXPECT_EQ(image->fillMode(), u"adapt");
  EXPECT_EQ(image->backgroundColor(), 0u);
}

TEST_F(ImagesViewerTest, AThumbnailIsFollowedByTheFullSizePicture) {
  auto v = make(keys({u"a"}), true);
  auto image = std::dynamic_pointer_cast<Image>(v->centerUI());
  const auto complete = image->complete().asFunction();
  ASSERT_TRUE(complete);
  // Runs the handler by hand, as if a load had finished. The second call matters: the address is
  // the full-size one by then and must not be converted again.
  complete->call({Value(image), Value::null()});
  EXPECT_EQ(image->getValue().toUtf8(), "qiniu:a");
  complete->call({Value(image), Value::null()});
  EXPECT_EQ(image->getValue().toUtf8(), "qiniu:a");
}

TEST_F(ImagesViewerTest, MarksCollectKeysInOrderAndStayWithTheirPicture) {
  auto v = make(keys({u"a", u"b", u"c"}), false, true);
  ASSERT_TRUE(v->markBand());
  EXPECT_DOUBLE_EQ(v->markBand()->height(), 120);
  EXPECT_EQ(v->checkPicture(), u"images/radioButtonCheck.png");
  EXPECT_DOUBLE_EQ(v->checkImage()->x(), 640);
  EXPECT_DOUBLE_EQ(v->checkImage()->y(), 40);

  swipeLeft();
  // The band is 120 high, so y = 60 hits its middle and marks the picture instead of counting as a
  // tap on it.
  scene.stage.tap(360, 60);  // the band over b
  settle();
  EXPECT_EQ(v->checkPicture(), u"images/unselected.png");
  swipeLeft();
  EXPECT_EQ(v->checkPicture(), u"images/radioButtonCheck.png");
  v->toggleMark();  // c
  swipeRight();
  EXPECT_EQ(v->checkPicture(), u"images/unselected.png");
  // The list holds the cloud keys b and c, not the thumbnail addresses the viewer was given.
  EXPECT_EQ(v->unSelectedImages()->join(u","), u"b,c");
  v->toggleMark();  // b kept again
  EXPECT_EQ(v->unSelectedImages()->join(u","), u"c");
  EXPECT_EQ(v->checkPicture(), u"images/radioButtonCheck.png");
}

TEST_F(ImagesViewerTest, DotsAreCentredWithTheCurrentOneFilled) {
  auto v = make(keys({u"a", u"b", u"c"}), true);
  ASSERT_TRUE(v->dots());
  // With r = 1 the first centre lies at (720 - 75) / 2 = 322.5, the others 30 apart.
  const int y = 400 - 22;
  EXPECT_EQ(scene.stage.getPixel(322, y) & 0xFFFFFF, Theme::systemColor);
  EXPECT_NE(scene.stage.getPixel(352, y) & 0xFFFFFF, Theme::systemColor);  // a ring's hole
  // 7 pixels left of the centre lies on the ring itself. Without this check the hole above would
  // also pass if no dot were drawn at all.
  EXPECT_EQ(scene.stage.getPixel(352 - 7, y) & 0xFFFFFF, Theme::systemColor);
  swipeLeft();
  EXPECT_EQ(scene.stage.getPixel(352, y) & 0xFFFFFF, Theme::systemColor);
  EXPECT_NE(scene.stage.getPixel(322, y) & 0xFFFFFF, Theme::systemColor);
}

TEST_F(ImagesViewerTest, TapsOnThePictureAndBesideItRunTheirHandlers) {
  auto list = ArrayList::make();
  list->addItem(png(100, 50));
  auto v = make(list, true);
  scene.stage.advance(1);
  std::vector<std::string> log;
  int marked = -1;
  v->imageClick = Value(makeFunction([&](const Value& g, const Value& slot) {
    log.push_back(g.asInstance() == v && slot.asInstance() == v->centerUI() ? "on" : "?");
  }));
  v->outOfImageClick =
      Value(makeFunction([&](const Value&, const Value&) { log.push_back("off"); }));
  // adapt: the 2:1 picture fills 720 x 360 in the middle of the 400-pixel-high slot.
  scene.stage.tap(360, 200);
  // The picture covers y = 20 to 380, since (400 - 360) / 2 = 20, so y = 10 is inside the slot but
  // beside the picture.
  scene.stage.tap(360, 10);
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));

  v->imageClick = Value(makeFunction([&](const Value&, const Value&, const Value& keys) {
    // The third argument must be the viewer's own list of marked keys, the same object and not an
    // equal copy.
    marked = keys.as<ArrayList>() == v->unSelectedImages() ? 1 : 0;
  }));
  scene.stage.tap(360, 200);
  EXPECT_EQ(marked, 1);
  v->imageClick = Value(makeFunction([&](const Value&) { marked = 7; }));
  scene.stage.tap(360, 200);
  // Still 1 and not 7: a handler that takes only one parameter is not run.
  EXPECT_EQ(marked, 1);
}

TEST_F(ImagesViewerTest, TheAutoAdvanceWrapsAndEndsWithTheGallery) {
  auto v = std::make_shared<ImagesViewer>(true);
  v->sizeChange(720, 400);
  v->dataProvider = keys({u"a", u"b"});
  scene.root->addChild(v);
  v->refresh();
  viewers.push_back(v);
  EXPECT_TRUE(v->timerRunning());
  scene.stage.advance(ImagesViewer::kAdvanceMs);
  EXPECT_EQ(v->selectedIndex, 1);
  // The index changes at once, while the new centre slot starts to the right and slides to x = 0
  // during settle().
  EXPECT_GT(v->centerUI()->x(), 0);
  settle();
  EXPECT_EQ(v->centerUI()->x(), 0);
  scene.stage.advance(ImagesViewer::kAdvanceMs);
  // From the last of two pictures the next step leads back to index 0.
  EXPECT_EQ(v->selectedIndex, 0);
  EXPECT_EQ(v->centerUI()->getValue().toUtf8(), "qiniu:a");
  // The viewer is also in the fixture's list, so destory() runs on it a second time at the end and
  // has to allow that.
  v->destory();
  EXPECT_FALSE(v->timerRunning());
}

}  // namespace
