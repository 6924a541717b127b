#include "platform/print/PrintJob.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "PdfPages.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace orvo::platform::print {
namespace {

using display::Rectangle;
using display::Shape;
using display::Sprite;
using test::ScratchFolder;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

bool near(uint32_t a, uint32_t b, int tolerance = 8) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  return true;
}

// A red 100 by 50 block with a blue 20 by 20 square at (80, 30), placed somewhere on a
// stage at scale 2: the page shows it at scale 2 from the page's corner.
std::shared_ptr<Sprite> drawing() {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 100, 50);
  s->graphics().endFill();
  auto square = std::make_shared<Shape>();
  square->setX(80);
  square->setY(30);
  square->graphics().beginFill(0x0000FF);
  square->graphics().drawRect(0, 0, 20, 20);
  square->graphics().endFill();
  s->addChild(square);
  s->setX(300);
  s->setY(200);
  s->setScaleX(2);
  s->setScaleY(2);
  return s;
}

TEST(PrintJob, PagesShowTheObjectAtItsScaleFromThePageCornerAsVectorsOrPictures) {
  TAVELO_REQUIRE_PDFTOPPM();
  ScratchFolder folder;
  auto stage = std::make_shared<display::Stage>(800, 600);
  auto s = drawing();
  stage->addChild(s);
  PrintJob job(folder.path(), 400, 300);
  ASSERT_TRUE(job.start()) << job.error();
  job.addPage(s, Rectangle{0, 0, 100, 50});
  job.addPage(s, Rectangle{0, 0, 100, 50}, PrintJobOptions{true});
  job.addPage(s, Rectangle{50, 25, 50, 25});  // only the lower right quarter
  ASSERT_TRUE(job.send()) << job.error();
  EXPECT_EQ(job.pageCount(), 3);
  EXPECT_EQ(folder.files(".pdf"), std::vector{job.path()});

  // At 72 dots per inch one point is one pixel.
  const auto pages = test::rasterize(job.path(), 72);
  ASSERT_EQ(pages.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].width(), 400);
    EXPECT_EQ(pages[i].height(), 300);
    EXPECT_TRUE(near(pages[i].pixel(20, 20), kRed));
    EXPECT_TRUE(near(pages[i].pixel(140, 80), kRed));
    EXPECT_TRUE(near(pages[i].pixel(170, 70), kBlue));  // the square at (160, 60)..(200, 100)
    EXPECT_TRUE(near(pages[i].pixel(220, 20), kWhite));
    EXPECT_TRUE(near(pages[i].pixel(20, 120), kWhite));
  }
  EXPECT_TRUE(near(pages[2].pixel(10, 10), kRed));
  EXPECT_TRUE(near(pages[2].pixel(70, 20), kBlue));    // (80, 30) of the object at 2x from (50, 25)
  EXPECT_TRUE(near(pages[2].pixel(120, 20), kWhite));  // beyond the area
  // Printing changes nothing of the object.
  EXPECT_EQ(s->x(), 300);
  EXPECT_EQ(s->scaleX(), 2);
}

TEST(PrintJob, MisuseRaisesAndFailuresLeaveNoFile) {
  ScratchFolder folder;
  auto s = drawing();
  {
    PrintJob job(folder.path());
    EXPECT_THROW(job.addPage(s), std::logic_error);
    EXPECT_FALSE(job.send());
    ASSERT_TRUE(job.start());
    EXPECT_FALSE(job.start());
    EXPECT_THROW(job.addPage(nullptr), std::invalid_argument);
    EXPECT_THROW(job.addPage(s, Rectangle{0, 0, 0, 10}), std::invalid_argument);
    EXPECT_EQ(folder.files(".pdf").size(), 1u);  // started: the file is there
    EXPECT_FALSE(job.send());                    // no page
    EXPECT_THROW(job.addPage(s), std::logic_error);
  }
  EXPECT_TRUE(folder.files(".pdf").empty());
  {
    PrintJob job(folder.path());
    ASSERT_TRUE(job.start());
    job.addPage(s);
  }  // never sent
  EXPECT_TRUE(folder.files(".pdf").empty());

  // A file where the folder should be: the job cannot start.
  std::ofstream(folder.path() / "taken") << "x";
  PrintJob blocked(folder.path() / "taken" / "pages");
  EXPECT_FALSE(blocked.start());
  EXPECT_FALSE(blocked.error().empty());
}

TEST(PrintJob, TheFolderIsMadeAndEveryJobWritesANewFile) {
  ScratchFolder folder;
  auto s = drawing();
  const auto pages = folder.path() / "a" / "b";
  std::filesystem::path first;
  for (int i = 0; i < 2; ++i) {
    PrintJob job(pages);
    ASSERT_TRUE(job.start()) << job.error();
    job.addPage(s);
    ASSERT_TRUE(job.send());
    EXPECT_NE(job.path(), first);
    first = job.path();
    struct stat info {};
    ASSERT_EQ(::stat(job.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // printed pages may hold personal data
    EXPECT_EQ(job.path().extension(), ".pdf");
  }
  std::error_code ignored;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pages, ignored), {}), 2);
}

// Changes PATH while alive.
class PathChange {
 public:
  explicit PathChange(const std::string& path) {
    const char* old = std::getenv("PATH");
    if (old) saved_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~PathChange() { setenv("PATH", saved_.c_str(), 1); }
  PathChange(const PathChange&) = delete;
  PathChange& operator=(const PathChange&) = delete;

 protected:
  std::string saved_;
};

// A folder first on PATH.
class PathPrefix : public PathChange {
 public:
  explicit PathPrefix(const std::string& dir)
      : PathChange(dir + (std::getenv("PATH") ? ":" + std::string(std::getenv("PATH")) : "")) {}
};

// Only that folder on PATH.
using PathOnly = PathChange;

TEST(PrintJob, TheQueueGetsTheFileAsOneArgumentWithoutAShell) {
  ScratchFolder bin;
  // A stand-in for the system's lp that writes down what it was given.
  const auto lp = bin.path() / "lp";
  const auto seen = bin.path() / "args.txt";
  std::ofstream(lp) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << seen.string() << "'\n";
  ::chmod(lp.c_str(), 0700);
  PathPrefix path(bin.path().string());
  ASSERT_EQ(PrintJob::queueCommand(), lp);

  ScratchFolder folder;
  // A folder name that a shell would take for two commands.
  const auto pages = folder.path() / "pages; touch pwned";
  PrintJob job(pages);
  job.setSendToQueue(true);
  ASSERT_TRUE(job.start());
  job.addPage(drawing());
  ASSERT_TRUE(job.send());
  EXPECT_TRUE(job.queued()) << job.error();
  std::ifstream in(seen);
  std::string dashes, file;
  std::getline(in, dashes);
  std::getline(in, file);
  EXPECT_EQ(dashes, "--");
  EXPECT_EQ(file, job.path().string());
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));

  // A queue that refuses: the file is still written, queued() says it did not go.
  std::ofstream(lp) << "#!/bin/sh\nexit 1\n";
  PrintJob refused(pages);
  refused.setSendToQueue(true);
  ASSERT_TRUE(refused.start());
  refused.addPage(drawing());
  EXPECT_TRUE(refused.send());
  EXPECT_FALSE(refused.queued());
  EXPECT_TRUE(std::filesystem::exists(refused.path()));
}

TEST(PrintJob, WithoutAQueueTheFileIsStillWritten) {
  ScratchFolder empty;
  ScratchFolder folder;
  PrintJob job(folder.path());
  {
    PathOnly path(empty.path().string());
    EXPECT_TRUE(PrintJob::queueCommand().empty());
    job.setSendToQueue(true);
    ASSERT_TRUE(job.start());
    job.addPage(drawing());
    EXPECT_TRUE(job.send());
    EXPECT_FALSE(job.queued());
  }
  EXPECT_TRUE(std::filesystem::exists(job.path()));
}

}  // namespace
}  // namespace orvo::platform::print
