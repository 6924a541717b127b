/*
 * Drives the media grid from the tap on its add tile to the finished upload, against a server that
 * runs inside the test. A choice in the bottom sheet leads to the camera or to an album picker,
 * and the result comes back asynchronously, so the tests pump the server with runUntil until the
 * value or the trace changes. What a test then compares is the grid's value, its number of
 * children and the busy indicator. Failures and cancels must leave the value empty, only the add
 * tile in place and the indicator down.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "MediaServer.h"
#include "framework/ArrayList.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/MediaButton.h"
#include "framework/component/MediaTable.h"
#include "framework/esb/ESB.h"
#include "framework/system/Busy.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/PopUpWindow.h"
#include "framework/system/Theme.h"
#include "framework/tools/MediaLib.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "server/db/Database.h"

using orvo::framework::component::Image;
using orvo::framework::component::Label;
using orvo::framework::component::MediaTable;
using orvo::framework::component::UIComponent;
using orvo::framework::system::Busy;
using orvo::framework::system::PopUp;
using orvo::framework::system::PopUpWindow;
using orvo::platform::debug::TraceCapture;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Value;

namespace {

// The temporary stream is closed at the end of the statement, so the whole file is on disk before
// the camera or album is opened.
void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Runs the click handler directly; no pointer event goes through a stage.
void tap(const std::shared_ptr<UIComponent>& ui) { ui->executeEvent(ui->click()); }

// The grid on a root with the pop-up window, anchored pop-up and busy layers, against a
// tavelo-server; alerts go to the debug trace, which the tests read.
class GridUpload : public ::testing::Test {
 protected:
  GridUpload() {
    orvo::framework::system::Theme::reset();
    root = std::make_shared<orvo::framework::system::OrvoSystem>();
    root->sizeChange(720, 1280);
    root->refresh();
    // These layers have to exist before the first tap: the sheet, the album picker and the busy
    // indicator are each looked up through them.
    for (auto layer : std::vector<std::shared_ptr<UIComponent>>{std::make_shared<PopUpWindow>(),
                                                                std::make_shared<PopUp>(),
                                                                std::make_shared<Busy>()}) {
      layer->sizeChange(720, 1280);
      layer->refresh();
      root->addChild(layer);
    }
    grid = std::make_shared<MediaTable>();
    // The layers are already children, so index 0 puts the grid beneath all three and pop-ups
    // cover it.
    root->addChildAt(grid, 0);
    grid->refresh();
  }
  ~GridUpload() override {
    // The grid goes before its root. The server is the first member declared and therefore the
    // last destroyed, so it outlives the components that talk to it.
    grid->destory();
    root->destory();
  }

  // The grid's value as text: empty without pictures, otherwise the entries in order, separated by
  // commas.
  std::string files() const { return grid->getValue().toUtf8(); }
  // Without a global busy layer this counts as not busy.
  bool busy() const { return Busy::global() && Busy::global()->visible(); }

  // Taps the add tile and the sheet's row `text`.
  void choose(const std::u16string& text) {
    tap(grid->addButton());
    auto sheet = PopUpWindow::global()->currentPop();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(sheet);
    // The sheet must sit flush with the lower edge of the 1280 high root.
    EXPECT_DOUBLE_EQ(sheet->y() + sheet->height(), 1280);
    for (int i = 0; i < sheet->numChildren(); ++i) {
      auto row = std::dynamic_pointer_cast<Label>(sheet->getChildAt(i));
      // Rows are found by their exact caption, and children that are not labels are skipped. The
      // return ends the search, so the failure below is reached only if no row matches.
      if (row && row->getValue().asString() == text) return tap(row);
    }
    ADD_FAILURE() << "no row";
  }

  void signIn() {
    bool done = false;
    // The reply arrives later, while runUntil pumps the server, and the callback then sets the
    // local flag.
    orvo::framework::esb::ESB::send4(u"test.Session", u"signIn",
                                     orvo::platform::value::Array::make({}),
                                     Value(makeFunction([&done](const Value&) { done = true; })));
    ASSERT_TRUE(srv.runUntil([&] { return done; }));
  }

  MediaServer srv;
  TraceCapture trace;
  std::shared_ptr<orvo::framework::system::OrvoSystem> root;
  std::shared_ptr<MediaTable> grid;
};

TEST_F(GridUpload, CameraAndAlbumPicturesGoToTheCloudStoreAndShowAsTiles) {
  writeFile(srv.cameraFolder() / "a.png", pngOf(400, 300, 0xFF0000FF));
  choose(u"拍照");
  // The sheet closes as soon as the camera is chosen, without waiting for the upload.
  EXPECT_FALSE(PopUpWindow::global()->currentPop());
  ASSERT_TRUE(srv.runUntil([&] { return !files().empty(); }));
  const std::string first = files();
  EXPECT_EQ(first.find(','), std::string::npos);
  // The full-size picture is seeded into the cache: never downloaded on this device.
  EXPECT_TRUE(
      srv.runUntil([&] { return std::filesystem::exists(srv.appData() / "qiniu" / first); }));
  // One picture plus the add tile.
  EXPECT_EQ(grid->numChildren(), 2);
  EXPECT_FALSE(busy());

  writeFile(srv.albumFolder() / "b.jpg", pngOf(100, 200, 0xFF00FF00));
  choose(u"从手机相册选择");
  // The album picker opens in the PopUp layer, whereas the sheet belongs to PopUpWindow.
  auto picker = PopUp::currentPop();
  ASSERT_TRUE(picker);
  std::shared_ptr<Image> tile;
  // A std::function, so that the lambda can call itself by reference. It searches depth first and
  // stops at the first Image, because every loop also tests `tile`.
  std::function<void(const std::shared_ptr<UIComponent>&)> find =
      [&](const std::shared_ptr<UIComponent>& ui) {
        for (int i = 0; i < ui->numChildren() && !tile; ++i) {
          auto child = std::dynamic_pointer_cast<UIComponent>(ui->getChildAt(i));
          if (auto image = std::dynamic_pointer_cast<Image>(child))
            tile = image;
          else if (child)
            find(child);
        }
      };
  find(picker);
  ASSERT_TRUE(tile);
  tap(tile);
  EXPECT_FALSE(PopUp::currentPop());
  // A comma appears once a second entry is in the value, so it marks the end of this upload.
  ASSERT_TRUE(srv.runUntil([&] { return files().find(',') != std::string::npos; }));
  // The new entry is appended: the old value followed by a comma has to be the prefix, hence the
  // length plus 1.
  EXPECT_EQ(files().substr(0, first.size() + 1), first + ",");
  EXPECT_EQ(grid->numChildren(), 3);
  EXPECT_FALSE(busy());
  EXPECT_FALSE(trace.contains(u"上传失败！"));
}

TEST_F(GridUpload, TheBackEndAnswersAFileIdAndSuccessIsShown) {
  // Sends the upload to the back end instead of the cloud store, so the value becomes a numeric
  // file id. That route needs a session, hence the sign-in before the picture is chosen.
  grid->toQiniu = false;
  grid->filePath = Value(u"图标/机构logo");
  signIn();
  writeFile(srv.cameraFolder() / "a.png", pngOf(300, 300, 0xFF0000FF));
  choose(u"拍照");
  ASSERT_TRUE(srv.runUntil([&] { return !files().empty(); }));
  EXPECT_TRUE(trace.contains(u"上传成功！"));
  const int64_t id = std::stoll(files());
  std::string label;
  // Looks in the server's own table to prove that filePath arrived as the file's label. If the id
  // has no row, `label` stays empty and the comparison fails.
  srv.server().database().transaction([&](orvo::server::db::Connection& c) {
    auto q = c.prepare("SELECT label FROM files WHERE id = ?");
    // Parameters are counted from 1 and result columns from 0.
    q.bind(1, id);
    if (q.step()) label = q.text(0);
  });
  EXPECT_EQ(label, "图标/机构logo");
  EXPECT_EQ(grid->numChildren(), 2);
  EXPECT_FALSE(busy());
}

TEST_F(GridUpload, FailuresAddNothingAndTakeTheBusyIndicatorDown) {
  // Not signed in: the server refuses the back-end upload.
  grid->toQiniu = false;
  writeFile(srv.cameraFolder() / "a.png", pngOf(30, 30, 0xFF0000FF));
  choose(u"拍照");
  ASSERT_TRUE(srv.runUntil([&] { return trace.contains(u"请先登录"); }));
  // Waits for the indicator to go down before the next attempt. The result is not checked here,
  // because the end of the test asserts it for the whole sequence.
  srv.runUntil([&] { return !busy(); }, 2000);

  // A camera picture that does not decode.
  std::filesystem::remove(srv.cameraFolder() / "a.png");
  // Two letters under a .png name: the file can be found and read but is no image.
  writeFile(srv.cameraFolder() / "b.png", {'n', 'o'});
  choose(u"拍照");
  ASSERT_TRUE(srv.runUntil([&] { return trace.contains(u"上传失败！"); }));

  // A camera without pictures reports a cancel.
  srv.setCamera((srv.cameraFolder() / "none").string());
  choose(u"拍照");
  srv.runUntil([&] { return !busy(); }, 2000);

  // Checked once after all three attempts, so a trace left by any of them would show up.
  EXPECT_EQ(files(), "");
  EXPECT_EQ(grid->numChildren(), 1);
  EXPECT_FALSE(busy());
}

TEST_F(GridUpload, WithoutACameraOrAnAlbumTheSheetStaysOpen) {
  srv.setCamera("");
  choose(u"拍照");
  EXPECT_TRUE(trace.contains(u"无法打开相机！"));
  // Unlike a successful choice, a refused one leaves the sheet up, so another row can still be
  // tapped.
  EXPECT_TRUE(PopUpWindow::global()->currentPop());
  EXPECT_FALSE(busy());
  // Closes the sheet left open by the refusal, so the album attempt starts without it.
  PopUpWindow::close();

  std::filesystem::remove_all(srv.albumFolder());
  choose(u"从手机相册选择");
  EXPECT_TRUE(trace.contains(u"无法浏览相册！"));
  EXPECT_TRUE(PopUpWindow::global()->currentPop());
  // The sheet from the album attempt is still open when this taps the add tile again. Cancelling
  // must leave no sheet at all.
  choose(u"取消");
  EXPECT_FALSE(PopUpWindow::global()->currentPop());
  EXPECT_EQ(grid->numChildren(), 1);
}

TEST_F(GridUpload, LeavingTheAlbumAddsNothing) {
  writeFile(srv.albumFolder() / "a.png", pngOf(10, 10, 0xFF0000FF));
  // Covers both ways out of the picker, its cancel label and a close from outside. The second
  // round also shows that the grid can open the album again after a cancel.
  for (bool backKey : {false, true}) {
    choose(u"从手机相册选择");
    auto picker = PopUp::currentPop();
    ASSERT_TRUE(picker);
    // The indicator is already up while the user is still picking, so leaving without a picture
    // has to take it down.
    EXPECT_TRUE(busy());
    if (backKey) {
      PopUp::close();
    } else {
      // The cancel label is expected as the picker's first child, and its caption is checked
      // before the tap.
      auto cancel = std::dynamic_pointer_cast<Label>(picker->getChildAt(0));
      ASSERT_TRUE(cancel);
      EXPECT_EQ(cancel->getValue().toUtf8(), "取消");
      tap(cancel);
    }
    EXPECT_FALSE(PopUp::currentPop());
    EXPECT_FALSE(busy());
  }
  EXPECT_EQ(files(), "");
}

}  // namespace
