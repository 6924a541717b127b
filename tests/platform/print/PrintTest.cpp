/*
 * Exercises Print, which scales each object to fit the paper when its page is added and gives the
 * old scale back when the job is sent or destroyed. Each test starts a job on 500 by 700 paper in
 * a scratch folder, adds pages, then looks at the object's scale, the file's bytes or the
 * rasterized pages. start() has to come before addPage(), and send() before the file is read.
 */
#include "platform/print/Print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PdfPages.h"
#include "platform/display/Sprite.h"

namespace orvo::platform::print {
namespace {

using display::Rectangle;
using display::Sprite;
using test::ScratchFolder;

// The sprite keeps scale 1, so a page added without an area measures w by h: 100 by 50 gives
// min(500 / 100, 700 / 50) = 5.
std::shared_ptr<Sprite> block(double w, double h, uint32_t color = 0xFF0000) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(color);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

bool holds(const std::vector<uint8_t>& bytes, const std::string& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST(Print, TheAreaIsScaledToFitThePaper) {
  // The smaller ratio wins: 1000 by 500 gives min(0.5, 1.4) = 0.5, and 250 by 1400 gives min(2,
  // 0.5) = 0.5. The corner of the area plays no part.
  struct Case {
    Rectangle area;
    double scale;
  } cases[] = {
      {{0, 0, 1000, 500}, 0.5},
      {{0, 0, 200, 100}, 2.5},
      {{0, 0, 500, 700}, 1},
      {{100, 100, 250, 1400}, 0.5},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.width);
    EXPECT_DOUBLE_EQ(Print::fitScale(c.area, 500, 700), c.scale);
    Print job(folder.path(), 500, 700);
    ASSERT_TRUE(job.start());
    auto s = block(10, 10);
    s->setScaleX(3);
    s->setScaleY(0.25);
    job.addPage(s, c.area);
    // Both scales are replaced, not multiplied.
    EXPECT_DOUBLE_EQ(s->scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(s->scaleY(), c.scale);
    ASSERT_TRUE(job.send());
    EXPECT_EQ(s->scaleX(), 3);
    EXPECT_EQ(s->scaleY(), 0.25);
  }
}

TEST(Print, EachObjectGetsBackTheScaleItHadBeforeItsFirstPage) {
  ScratchFolder folder;
  Print job(folder.path(), 500, 700);
  ASSERT_TRUE(job.start());
  auto shown = block(100, 50);
  shown->setScaleX(2);
  shown->setScaleY(2);
  auto other = block(250, 350);
  job.addPage(shown, Rectangle{0, 0, 100, 50});   // scale 5
  job.addPage(other);                             // its own size: scale 2
  job.addPage(shown, Rectangle{0, 0, 1000, 50});  // scale 0.5
  EXPECT_EQ(other->scaleX(), 2);
  EXPECT_EQ(shown->scaleX(), 0.5);
  ASSERT_TRUE(job.send());
  EXPECT_EQ(job.pageCount(), 3);
  // The scale saved at the first page counts. Saving again at the third page would bring back 5
  // here.
  EXPECT_EQ(shown->scaleX(), 2);
  EXPECT_EQ(shown->scaleY(), 2);
  EXPECT_EQ(other->scaleX(), 1);
  EXPECT_EQ(other->scaleY(), 1);
}

TEST(Print, ScalesComeBackAlsoWhenTheJobIsNotSent) {
  ScratchFolder folder;
  auto s = block(100, 50);
  {
    // The end of this scope destroys the unsent job, which must both restore the scale and remove
    // the file.
    Print job(folder.path(), 500, 700);
    ASSERT_TRUE(job.start());
    job.addPage(s);
    EXPECT_EQ(s->scaleX(), 5);
    // A page that fails is still given back its scale.
    EXPECT_THROW(job.addPage(s, Rectangle{0, 0, -1, 5}), std::invalid_argument);
  }
  EXPECT_EQ(s->scaleX(), 1);
  EXPECT_TRUE(folder.files(".pdf").empty());
}

TEST(Print, PagesArePicturesUnlessOptionsSayOtherwise) {
  ScratchFolder folder;
  std::vector<uint8_t> picture, vector;
  for (bool bitmap : {true, false}) {
    Print job(folder.path() / (bitmap ? "bitmap" : "vector"), 500, 700);
    ASSERT_TRUE(job.start());
    if (bitmap)
      job.addPage(block(100, 50));
    else
      job.addPage(block(100, 50), std::nullopt, PrintJobOptions{false});
    ASSERT_TRUE(job.send());
    (bitmap ? picture : vector) = test::readBytes(job.path());
  }
  // An image in a PDF is a stream, whose dictionary stays plain text even when its data is
  // compressed, so a byte search finds it.
  EXPECT_TRUE(holds(picture, "/Subtype /Image"));
  EXPECT_FALSE(holds(vector, "/Subtype /Image"));
}

TEST(Print, ThePageShowsTheObjectFillingThePaperWidth) {
  TAVELO_REQUIRE_PDFTOPPM();
  ScratchFolder folder;
  Print job(folder.path(), 500, 700);
  ASSERT_TRUE(job.start());
  auto s = block(100, 50);
  s->graphics().beginFill(0x0000FF);
  s->graphics().drawRect(90, 40, 10, 10);
  s->graphics().endFill();
  job.addPage(s);  // scale 5: 500 by 250 points
  ASSERT_TRUE(job.send());
  const auto pages = test::rasterize(job.path(), 36);  // half a pixel per point
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  EXPECT_EQ(page.width(), 250);
  EXPECT_EQ(page.height(), 350);
  auto rgb = [&](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(10, 10), 0xFF0000u);
  EXPECT_EQ(rgb(200, 100), 0xFF0000u);
  // The square covers 450..500 by 200..250 points, which is 225..250 by 100..125 pixels.
  EXPECT_EQ(rgb(240, 120), 0x0000FFu);  // the corner square, 25 pixels on the page
  EXPECT_EQ(rgb(100, 140), 0xFFFFFFu);  // below the object: paper
}

}  // namespace
}  // namespace orvo::platform::print
