/*
 * Checks how a comma-separated text of picture keys becomes thumbnail addresses and how those
 * pictures open in a full-screen viewer on a page stack. The fixture puts one plain page on a
 * stack, so a gallery that opens becomes the stack's last child and closing it brings that page
 * back to the top. Some tests open the gallery directly from a tile, others through a media grid's
 * own click handler. The grid tests then follow marked pictures back into the grid's value and
 * children.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/ImagesViewer.h"
#include "framework/component/Label.h"
#include "framework/component/MediaTable.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"

namespace orvo::teacher {
namespace {

using framework::ArrayList;
using framework::component::Image;
using framework::component::ImagesViewer;
using framework::component::MediaTable;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Array;
using platform::value::ByteArray;
using platform::value::ClassRegistry;
using platform::value::makeFunction;
using platform::value::Value;

// Goes through the class registry instead of calling Tool directly, so the registered name is
// tested as well. A name that isn't registered yields undefined.
Value callStatic(std::u16string_view name, std::initializer_list<Value> args) {
  const auto f = ClassRegistry::global().findStatic(Tool::kClassPath, name).asFunction();
  if (!f) return Value::undefined();
  return f->call({Value(Array::of(args))});
}

// Encoded at run time, so the tests need no picture file. The value holds bytes and no address,
// which forces a lookup by key.
Value pngBytes() {
  return Value(ByteArray::make(
      platform::image::ImageCodec::encodePng(platform::image::Bitmap(8, 8, 0xFF336699)).bytes));
}

// An address that already carries a scheme and a size is rewritten, not wrapped again: "qiniu:k"
// at 50 x 50 comes out once, at 200 x 200.
TEST(ToolGetFiles, TurnsAFilesTextIntoThumbnailAddressesInOrder) {
  const struct {
    Value files;
    const char* expected;  // joined by " | "; "null" for none
  } cases[] = {
      {Value::null(), "null"},
      {Value(u""), "null"},
      {Value(u"a,b"), "qiniu:a?imageView2/1/w/200/h/200 | qiniu:b?imageView2/1/w/200/h/200"},
      {Value(u"qiniu:k?imageView2/1/w/50/h/50"), "qiniu:k?imageView2/1/w/200/h/200"},
  };
  for (const auto& c : cases) {
    const Value out = callStatic(u"getFiles", {c.files});
    // A null result is spelled out, because an empty list would join to an empty text and the two
    // must stay distinct.
    std::string joined = out.isNull() ? "null" : "";
    if (auto a = out.asArray())
      for (size_t i = 0; i < a->items.size(); ++i)
        joined += (i ? " | " : "") + a->items[i].toUtf8();
    EXPECT_EQ(joined, c.expected);
  }
  // The empty entry between the commas keeps its place, so "a,,b" gives three items and the
  // positions of later pictures don't shift.
  const auto withEmpty = Tool::getFiles(Value(u"a,,b")).asArray();
  ASSERT_TRUE(withEmpty);
  EXPECT_EQ(withEmpty->items.size(), 3u);
}

class ToolGallery : public ::testing::Test {
 protected:
  ToolGallery() {
    framework::system::Theme::reset();
    stack = std::make_shared<Application>();
    stack->sizeChange(720, 1280);
    page = std::make_shared<UIComponent>();
    stack->addPage(page);
  }
  // Runs before the members are destroyed, so the stage still exists while the stack is taken
  // down.
  ~ToolGallery() override { stack->destory(); }

  // Null while the top of the stack is something other than a viewer, such as the fixture's own
  // page.
  std::shared_ptr<ImagesViewer> gallery() const {
    return std::dynamic_pointer_cast<ImagesViewer>(stack->getLastChild());
  }
  // The data carries the picture's key and the value what it shows. The tile becomes a child of
  // the page, which links it to the stack.
  std::shared_ptr<Image> tile(const Value& value, const Value& data = Value::null()) {
    auto t = std::make_shared<Image>();
    t->setData(data);
    t->setValue(value);
    page->addChild(t);
    return t;
  }
  static std::shared_ptr<ArrayList> thumbs() {
    return ArrayList::make(Tool::getFiles(Value(u"a,b,c")));
  }

  // A loop on a clock that stands still: cloud pictures stay loading, keeping their values.
  platform::headless::HeadlessStage stage;
  std::shared_ptr<Application> stack;
  std::shared_ptr<UIComponent> page;
};

TEST_F(ToolGallery, OpensAFullScreenGalleryAtTheTappedPicture) {
  // The tile's plain "qiniu:b" has to match the list's sized address for b, which gives index 1
  // and the one-based counter "2/3".
  Tool::displayImages(tile(Value(u"qiniu:b")), thumbs(), true);
  auto g = gallery();
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->needCircle);
  EXPECT_TRUE(g->canDelete);
  EXPECT_DOUBLE_EQ(g->gap, 40);
  EXPECT_EQ(g->backgroundColor(), 0u);
  EXPECT_DOUBLE_EQ(g->backgroundAlpha(), 1);
  EXPECT_DOUBLE_EQ(g->width(), 720);
  EXPECT_EQ(g->selectedIndex, 1);
  ASSERT_TRUE(g->counter());
  EXPECT_EQ(g->counter()->getValue().toUtf8(), "2/3");

  // Without a handler a tap on the picture goes back.
  const auto click = g->imageClick.asFunction();
  ASSERT_TRUE(click);
  click->call({Value(g), Value(g->centerUI())});
  EXPECT_EQ(stack->getLastChild(), page);
}

TEST_F(ToolGallery, APictureShownFromItsBytesOpensAtItsKeyAndAnUnknownOneAtTheFirst) {
  // The value is bytes here, so the key "c" in the data is what leads to index 2.
  Tool::displayImages(tile(pngBytes(), Value(u"c")), thumbs());
  EXPECT_EQ(gallery()->selectedIndex, 2);
  EXPECT_FALSE(gallery()->canDelete);
  // The viewer has to leave first, as the next check reads whatever lies on top of the stack.
  stack->back();
  Tool::displayImages(tile(Value(u"qiniu:z")), thumbs());
  EXPECT_EQ(gallery()->selectedIndex, 0);
  stack->back();
  // On no page stack nothing opens.
  auto loose = std::make_shared<Image>();
  Tool::displayImages(loose, thumbs());
  EXPECT_EQ(stack->getLastChild(), page);
}

TEST_F(ToolGallery, TheGridsGalleryRemovesTheMarkedPicturesWhenAPictureIsTapped) {
  auto grid = std::make_shared<MediaTable>();
  page->addChild(grid);
  grid->refresh();
  for (auto k : {u"a", u"b", u"c"}) grid->addUploaded(Value(k), pngBytes());
  auto second = std::dynamic_pointer_cast<UIComponent>(grid->getChildAt(1));
  ASSERT_TRUE(second);

  // Runs the tile's own click handler directly, without pointer input.
  second->executeEvent(second->click());
  auto g = gallery();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->selectedIndex, 1);
  EXPECT_TRUE(g->canDelete);
  // Leaving without a mark keeps everything.
  g->imageClick.asFunction()->call({Value(g), Value(g->centerUI())});
  EXPECT_EQ(stack->getLastChild(), page);
  EXPECT_EQ(grid->getValue().toUtf8(), "a,b,c");

  second->executeEvent(second->click());
  // Looked up again, since the viewer held in g left the stack with the first tap.
  g = gallery();
  // The mark falls on the centre picture, b at index 1. The grid is checked after the tap that
  // closes the viewer.
  g->toggleMark();
  g->imageClick.asFunction()->call({Value(g), Value(g->centerUI())});
  EXPECT_EQ(stack->getLastChild(), page);
  EXPECT_EQ(grid->getValue().toUtf8(), "a,c");
  // Two pictures remain, and the grid holds one child more than its pictures. The next check shows
  // that c has moved up into b's place.
  EXPECT_EQ(grid->numChildren(), 3);
  EXPECT_EQ(std::dynamic_pointer_cast<UIComponent>(grid->getChildAt(1))->data().toUtf8(), "c");
}

TEST_F(ToolGallery, ABackEndGridShowsItsPicturesByFileId) {
  auto grid = std::make_shared<MediaTable>();
  // With this off, the gallery's list holds the numeric file ids themselves, as the checks for 12
  // and 13 below show, instead of cloud addresses.
  grid->toQiniu = false;
  page->addChild(grid);
  grid->refresh();
  for (int id : {12, 13}) grid->addUploaded(Value(id), pngBytes());
  EXPECT_EQ(grid->getValue().toUtf8(), "12,13");
  auto second = std::dynamic_pointer_cast<UIComponent>(grid->getChildAt(1));
  second->executeEvent(second->click());
  auto g = gallery();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->selectedIndex, 1);
  EXPECT_EQ(g->dataProvider->getItemAt(0).toNumber(), 12);
  EXPECT_EQ(g->centerUI()->getValue().toNumber(), 13);
  g->toggleMark();
  g->imageClick.asFunction()->call({Value(g), Value(g->centerUI())});
  EXPECT_EQ(grid->getValue().toUtf8(), "12");
  // One picture, 12, and the grid's one further child.
  EXPECT_EQ(grid->numChildren(), 2);
}

}  // namespace
}  // namespace orvo::teacher
