/*
 * Checks how a viewer turns one record, with its optional text and pictures, into a label above a
 * grid of thumbnails, and how tall it becomes. The fixture puts an application stack with one page
 * on a headless stage, and its helper builds viewers on that page, because a tap is expected to
 * open the gallery on the stack. Data takes effect in two steps: setData stores the record and
 * refresh builds the children from it, so options are set before the refresh. Most tests compare
 * positions and heights, while the last one draws real pictures and reads a pixel back.
 */
#include "teacher/ContentImageViewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/ImagesViewer.h"
#include "framework/component/Label.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "teacher/Tool.h"

namespace orvo::teacher {
namespace {

using framework::component::ImagesViewer;
using framework::component::UIComponent;
using framework::system::Application;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// The thumbnail addresses of n cloud keys p1 ... pn.
Value files(int n) {
  // A comma goes before each key but the first, so n = 3 gives "p1,p2,p3", which getFiles takes as
  // one text.
  std::u16string keys;
  for (int i = 1; i <= n; ++i) keys += (i > 1 ? u"," : u"") + (u"p" + Value(i).toString());
  return Tool::getFiles(Value(keys));
}

// An undefined argument leaves its field out of the record, while null, an empty text or an empty
// array is stored. The tests rely on that difference to tell a missing field from an empty one.
Value entry(const Value& content, const Value& pictures) {
  auto r = Record::make();
  if (!content.isUndefined()) r->set(u"content", content);
  if (!pictures.isUndefined()) r->set(u"files", pictures);
  return Value(r);
}

// Viewers 720 wide with margins of 20 on a page of a page stack on the stage.
class ContentImageViewerPage : public ::testing::Test {
 protected:
  // The theme is static state shared between tests, so it is reset before anything is built from
  // it. The stack gets its size and its place on the stage before the page is added to it.
  ContentImageViewerPage() {
    Theme::reset();
    stack = std::make_shared<Application>();
    stack->sizeChange(720, 1280);
    stack->setVisible(true);
    stage.stage().addChild(stack);
    page = std::make_shared<UIComponent>();
    stack->addPage(page);
  }
  // The stack is torn down and taken off the stage while both still exist. The members go
  // afterwards in reverse order of declaration, the stage last.
  ~ContentImageViewerPage() override {
    stack->destory();
    stage.stage().removeChild(stack.get());
  }

  // Margins and data must be in place before the refresh, which lays the children out from them.
  // Adding the viewer to the page puts it below the stack, where the tap test looks for the
  // gallery.
  std::shared_ptr<ContentImageViewer> viewer(const Value& data, double top = 0, double bottom = 0) {
    auto v = std::make_shared<ContentImageViewer>();
    v->setWidth(720);
    v->left = v->right = 20;
    v->top = top;
    v->bottom = bottom;
    v->setData(data);
    v->refresh();
    page->addChild(v);
    return v;
  }
  // Writes each thumbnail as "x,y" with a space between them, in the viewer's own order, so one
  // comparison covers number, order and position.
  static std::string places(const ContentImageViewer& v) {
    std::string out;
    for (const auto& t : v.thumbnails())
      out += (out.empty() ? "" : " ") + Value(t->x()).toUtf8() + "," + Value(t->y()).toUtf8();
    return out;
  }

  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<Application> stack;
  std::shared_ptr<UIComponent> page;
};

TEST_F(ContentImageViewerPage, ThumbnailsGoThreeToARowAndFourMakeASquare) {
  const struct {
    int pictures;
    const char* places;
  } cases[] = {
      {1, "20,0"},
      {3, "20,0 248,0 476,0"},
      {4, "20,0 248,0 20,228 248,228"},
      {5, "20,0 248,0 476,0 20,228 248,228"},
      {9, "20,0 248,0 476,0 20,228 248,228 476,228 20,456 248,456 476,456"},
      {12, "20,0 248,0 476,0 20,228 248,228 476,228 20,456 248,456 476,456"},
  };
  // The margins leave 720 - 40 = 680, which holds three squares of 224 with two gaps of 4. Columns
  // therefore start at 20, 248 and 476, and rows are 228 apart. Four pictures wrap after two, and
  // twelve give the same nine places as nine.
  for (const auto& c : cases) {
    auto v = viewer(entry(Value(), files(c.pictures)), 0, 10);
    EXPECT_EQ(places(*v), c.places) << c.pictures;
    const auto thumbs = v->thumbnails();
    ASSERT_FALSE(thumbs.empty());
    EXPECT_DOUBLE_EQ(thumbs[0]->width(), 224);
    EXPECT_DOUBLE_EQ(thumbs[0]->height(), 224);
    EXPECT_EQ(thumbs[0]->fillMode(), u"clip");
    EXPECT_EQ(thumbs[0]->getValue().toUtf8(), "qiniu:p1?imageView2/1/w/200/h/200");
    const auto& last = thumbs.back();
    // The bottom margin of 10 follows the last row: one picture gives 0 + 224 + 10 = 234, nine
    // give 456 + 224 + 10 = 690.
    EXPECT_DOUBLE_EQ(v->height(), last->y() + last->height() + 10) << c.pictures;
  }
}

TEST_F(ContentImageViewerPage, TheTextComesFirstAndTheGridFiveBelowIt) {
  // With text alone the height is top margin, text and bottom margin, without the 5 that separates
  // text from a grid. The label's width is 720 - 20 - 20 = 680.
  auto only = viewer(entry(Value(u"今天的课很好"), Value()), 12, 8);
  ASSERT_TRUE(only->contentLabel());
  const auto* text = only->contentLabel().get();
  EXPECT_DOUBLE_EQ(text->x(), 20);
  EXPECT_DOUBLE_EQ(text->y(), 12);
  EXPECT_DOUBLE_EQ(text->width(), 680);
  EXPECT_DOUBLE_EQ(text->height(), text->textHeight());
  EXPECT_DOUBLE_EQ(only->height(), 12 + text->textHeight() + 8);

  // Top and bottom default to 0 here, so the label starts at 0 and the grid's first row lies at
  // the label's height plus 5.
  auto both = viewer(entry(Value(u"第一行\n第二行"), files(2)));
  const auto* label = both->contentLabel().get();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->numLines(), 2);
  EXPECT_DOUBLE_EQ(both->thumbnails()[0]->y(), label->height() + 5);
}

TEST_F(ContentImageViewerPage, NeedContentOffShowsTheTextOnlyWithoutPictures) {
  // Built by hand because the helper refreshes at once, and needContent has to be off before the
  // first refresh.
  auto v = std::make_shared<ContentImageViewer>();
  v->setWidth(720);
  v->needContent = false;
  v->setData(entry(Value(u"文字"), files(2)));
  v->refresh();
  EXPECT_FALSE(v->contentLabel());
  EXPECT_EQ(v->thumbnails().size(), 2u);
  // The same viewer now gets an empty array instead of two pictures. With no grid to show, the
  // text appears although needContent is still off.
  v->setData(entry(Value(u"文字"), Value(platform::value::Array::make())));
  v->refresh();
  EXPECT_TRUE(v->contentLabel());
  EXPECT_TRUE(v->thumbnails().empty());
}

TEST_F(ContentImageViewerPage, ContentHeightCutsALongText) {
  std::u16string longText;
  // Twelve lines make the text taller than the limit. The check on textHeight below confirms this,
  // so the label's height of 100 really is a cut.
  for (int i = 0; i < 12; ++i) longText += u"很长的一行评语\n";
  auto v = std::make_shared<ContentImageViewer>();
  v->setWidth(720);
  v->contentHeight = 100;
  v->setData(entry(Value(longText), Value()));
  v->refresh();
  ASSERT_TRUE(v->contentLabel());
  EXPECT_GT(v->contentLabel()->textHeight(), 100);
  EXPECT_DOUBLE_EQ(v->contentLabel()->height(), 100);
  EXPECT_DOUBLE_EQ(v->height(), 100);
}

TEST_F(ContentImageViewerPage, NothingToShowGivesNoHeight) {
  // The three cases are no record at all, an empty text without a files field, and a null text
  // with an empty array.
  for (const Value& data : {Value::null(), entry(Value(u""), Value()),
                            entry(Value::null(), Value(platform::value::Array::make()))}) {
    // Top and bottom of 30 are passed on purpose: with nothing to show they must not add up to a
    // height of 60.
    auto v = viewer(data, 30, 30);
    EXPECT_DOUBLE_EQ(v->height(), 0);
    EXPECT_EQ(v->numChildren(), 0);
  }
}

TEST_F(ContentImageViewerPage, ARefreshShowsOnlyTheCurrentRecord) {
  // The first refresh makes a label and six thumbnails. The second must drop all seven, so a child
  // count of 2 proves that none of them stays behind hidden.
  auto v = viewer(entry(Value(u"一"), files(6)));
  v->setData(entry(Value(), files(2)));
  v->refresh();
  EXPECT_FALSE(v->contentLabel());
  EXPECT_EQ(v->thumbnails().size(), 2u);
  EXPECT_EQ(v->numChildren(), 2);
}

TEST_F(ContentImageViewerPage, ATapOnAThumbnailOpensTheGalleryOfAllPicturesThere) {
  auto v = viewer(entry(Value(u"课堂照片"), files(4)));
  const auto third = v->thumbnails()[2];
  // The thumbnail's tap handler, as a tap on its loaded picture runs it.
  third->executeEvent(third->click());
  // The cast gives null if the stack's last child is something other than a gallery, and the
  // assertion then stops the test before the pointer is used.
  auto gallery = std::dynamic_pointer_cast<ImagesViewer>(stack->getLastChild());
  ASSERT_TRUE(gallery);
  // Indexes count from 0, so the third thumbnail selects 2, and the gallery receives the whole set
  // of four rather than the tapped picture alone.
  EXPECT_EQ(gallery->selectedIndex, 2);
  EXPECT_EQ(gallery->dataProvider->length(), 4);
  stack->back();

  // The flag is applied by the refresh, which builds the thumbnails again. They are fetched anew
  // here because the one held in third belongs to the earlier build.
  v->needImageClick = false;
  v->refresh();
  EXPECT_TRUE(v->thumbnails()[2]->click().isNull());
}

TEST_F(ContentImageViewerPage, APictureOfTextsWithOneFourAndNineThumbnails) {
  // Pictures shown from their bytes, each in a colour of its own.
  auto pictures = [](int n) {
    auto a = platform::value::Array::make();
    for (int i = 0; i < n; ++i) {
      // Opaque ARGB: red depends on i % 5, green on i, and blue stays at 0xC0. Picture 0 is
      // 0xFF0000C0, the colour the pixel check below expects, and picture 1 is 0xFF3020C0.
      const uint32_t colour = 0xFF000000u | (0x30 * (i % 5) << 16) | (0x20 * i << 8) | 0xC0;
      a->push(Value(platform::value::ByteArray::make(
          platform::image::ImageCodec::encodePng(platform::image::Bitmap(60, 40, colour)).bytes)));
    }
    return Value(a);
  };
  page->setBackgroundColor(0xEEEEEE);
  page->drawSkin();
  double y = 0;
  for (int n : {1, 4, 9}) {
    auto v = std::make_shared<ContentImageViewer>();
    v->setWidth(360);
    v->left = v->right = 10;
    v->top = v->bottom = 8;
    v->setBackgroundColor(0xFFFFFF);
    v->setData(
        entry(Value(u"第" + Value(n).toString() + u"条记录：孩子们今天很认真。"), pictures(n)));
    v->refresh();
    // The viewers with one and four pictures stand below each other in the left half, 10 apart,
    // and the one with nine fills the right half from the top.
    v->moveTo(n == 9 ? 360 : 0, n == 9 ? 0 : y);
    page->addChild(v);
    y += v->height() + 10;
  }
  stage.advance(0);
  // The first thumbnail of the first viewer shows its picture, filled to the square.
  const auto first = std::dynamic_pointer_cast<ContentImageViewer>(page->getChildAt(0));
  const auto t = first->thumbnails().at(0);
  // The point lies 2 pixels inside the right edge at half height. A 60 by 40 picture drawn at its
  // own size from the left would not reach it, so it shows that the picture was scaled up. The
  // viewer sits at an offset on the page, hence the conversion to stage coordinates.
  const auto c = t->localToGlobal({t->width() - 2, t->height() / 2});
  EXPECT_EQ(stage.getPixel(static_cast<int>(c.x), static_cast<int>(c.y)) & 0xFFFFFF, 0x0000C0u);
  // The picture is written to disk only when the variable names a folder, so a normal run leaves
  // no files behind.
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/content-thumbnails.png");
}

}  // namespace
}  // namespace orvo::teacher
