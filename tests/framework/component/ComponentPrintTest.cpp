#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "platform/debug/Trace.h"
#include "platform/print/PdfPages.h"
#include "platform/print/Print.h"
#include "platform/system/Settings.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::debug::TraceCapture;
using platform::system::Settings;
using platform::value::makeFunction;
using platform::value::Value;

// Print jobs write into a scratch folder while alive.
class PrintFolder {
 public:
  explicit PrintFolder(const std::filesystem::path& folder) {
    const std::vector<std::string> args{"--print-dir=" + folder.string()};
    previous_ = std::make_unique<Settings>(
        Settings::install(Settings::parse(args, Settings::processEnvironment()).settings));
  }
  ~PrintFolder() { Settings::install(*previous_); }

 private:
  std::unique_ptr<Settings> previous_;
};

// The page's colour at a point given in points, compared with `expected` channel by channel
// (the rasterizer's scaling may shift a channel by a step or two).
::testing::AssertionResult colourAt(const platform::image::Bitmap& page, double xPoints,
                                    double yPoints, int dpi, uint32_t expected) {
  const uint32_t actual =
      page.pixel(static_cast<int>(xPoints * dpi / 72), static_cast<int>(yPoints * dpi / 72));
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > 6)
      return ::testing::AssertionFailure()
             << std::hex << (actual & 0xFFFFFF) << " is not " << expected;
  return ::testing::AssertionSuccess();
}

// A red 300 by 200 panel with a green square that does not print at (10, 10) and a yellow
// one that does at (200, 100), both 50 by 50.
class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = scene.add(20, 30, 300, 200, 0xFF0000);
    hidden = scene.add(10, 10, 50, 50, 0x00FF00, panel.get());
    shown = scene.add(200, 100, 50, 50, 0xFFFF00, panel.get());
    hidden->setPrintVisible(false);
    panel->setBeginPrintEvent(Value(makeFunction([this] {
      events.push_back(std::string("begin, hidden ") + (hidden->visible() ? "shows" : "hides"));
    })));
    panel->setEndPrintEvent(Value(makeFunction([this] {
      events.push_back(std::string("end, hidden ") + (hidden->visible() ? "shows" : "hides"));
    })));
  }

  ComponentScene scene;
  std::shared_ptr<UIComponent> panel, hidden, shown;
  std::vector<std::string> events;
  orvo::test::ScratchFolder folder;
  PrintFolder printFolder{folder.path()};
};

TEST_F(Printing, APrintedComponentFillsThePageWidthAndLeavesOutWhatDoesNotPrint) {
  TAVELO_REQUIRE_PDFTOPPM();
  TraceCapture trace;
  panel->print();
  EXPECT_EQ(trace.text(), u"");  // no alert
  EXPECT_EQ(events, (std::vector<std::string>{"begin, hidden hides", "end, hidden shows"}));
  // Everything is as it was.
  EXPECT_TRUE(hidden->visible());
  EXPECT_TRUE(panel->mouseEnabled());
  EXPECT_TRUE(panel->mouseChildren());
  EXPECT_EQ(panel->scaleX(), 1);
  EXPECT_EQ(panel->scaleY(), 1);

  const auto pdfs = folder.files(".pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  std::vector<std::filesystem::path> pngs;
  constexpr int kDpi = 50;
  const auto pages = orvo::test::rasterize(pdfs[0], kDpi, &pngs);
  ASSERT_EQ(pages.size(), 1u);
  const auto& page = pages[0];
  EXPECT_NEAR(page.width(), platform::print::PrintJob::kA4Width * kDpi / 72, 1);
  EXPECT_NEAR(page.height(), platform::print::PrintJob::kA4Height * kDpi / 72, 1);
  // Scale: the paper's width over the panel's, 595.276 / 300.
  const double s = platform::print::PrintJob::kA4Width / 300;
  EXPECT_TRUE(colourAt(page, 150 * s, 50 * s, kDpi, 0xFF0000));
  EXPECT_TRUE(colourAt(page, 35 * s, 35 * s, kDpi, 0xFF0000));    // the square that does not print
  EXPECT_TRUE(colourAt(page, 225 * s, 125 * s, kDpi, 0xFFFF00));  // the one that does
  EXPECT_TRUE(colourAt(page, 290 * s, 190 * s, kDpi, 0xFF0000));  // the far corner
  EXPECT_TRUE(colourAt(page, 150 * s, 215 * s, kDpi, 0xFFFFFF));  // below the panel: paper
  if (const char* keep = std::getenv("TAVELO_KEEP_PRINTS"))
    std::filesystem::copy_file(pngs[0], std::filesystem::path(keep) / "component-print.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Printing, WithAJobGivenOnlyThePageIsAdded) {
  auto job = std::make_shared<platform::print::Print>(folder.path());
  ASSERT_TRUE(job->start());
  panel->print(job);
  shown->print(job);
  EXPECT_TRUE(events.empty());  // the caller prepares and restores its view
  EXPECT_EQ(job->pageCount(), 2);
  EXPECT_NE(panel->scaleX(), 1);  // scaled until the job is sent
  ASSERT_TRUE(job->send());
  EXPECT_EQ(panel->scaleX(), 1);
  EXPECT_EQ(shown->scaleX(), 1);
}

TEST_F(Printing, APrinterThatCannotStartIsReportedAndNothingIsPrepared) {
  std::filesystem::create_directories(folder.path() / "blocked");
  std::filesystem::path file = folder.path() / "blocked" / "file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  PrintFolder unusable(file / "pages");
  TraceCapture trace;
  panel->print();
  EXPECT_EQ(trace.text(), u"打印机无法启动!\n");
  EXPECT_TRUE(events.empty());
}

TEST_F(Printing, APageThatFailsIsReportedOnceAndThePrintEnds) {
  panel->sizeChange(0, 200);  // nothing to print
  TraceCapture trace;
  panel->print();
  EXPECT_EQ(events, (std::vector<std::string>{"begin, hidden hides", "end, hidden shows"}));
  EXPECT_EQ(trace.text(), u"the print area is empty\n");
  EXPECT_TRUE(folder.files(".pdf").empty());
  EXPECT_TRUE(panel->mouseEnabled());
}

TEST(PrintState, InputComesBackAsItWasAndADisabledComponentIsLeftAlone) {
  auto ui = std::make_shared<UIComponent>();
  auto child = std::make_shared<UIComponent>();
  ui->addChild(child);
  ui->setDesignMode(1);  // no input
  ui->beginPrint();
  EXPECT_FALSE(ui->mouseEnabled());
  ui->endPrint();
  EXPECT_FALSE(ui->mouseEnabled());  // still none in design mode 1
  ui->setDesignMode(0);
  ui->beginPrint();
  EXPECT_FALSE(ui->mouseEnabled());
  EXPECT_FALSE(child->mouseEnabled());
  ui->endPrint();
  EXPECT_TRUE(ui->mouseEnabled());
  EXPECT_TRUE(child->mouseEnabled());
  ui->setEnabled(false);
  ui->beginPrint();
  EXPECT_FALSE(ui->mouseEnabled());  // as the disabled component had it
  ui->endPrint();
  ui->endPrint();  // a second end changes nothing
  EXPECT_TRUE(ui->visible());
}

}  // namespace
}  // namespace orvo::framework::component::test
