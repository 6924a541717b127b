/*
 * Opens a window on a private X server and checks that Clipboard::current() is an SdlClipboard
 * until the window is destroyed, then the earlier object again.
 */
#include "platform/sdl/SdlClipboard.h"

#include <gtest/gtest.h>

#include "platform/sdl/SdlWindow.h"
#include "platform/system/Clipboard.h"
#include "support/window/WindowTools.h"
#include "support/window/XvfbServer.h"

using orvo::platform::sdl::SdlClipboard;
using orvo::platform::sdl::SdlWindow;
using orvo::platform::system::Clipboard;
using orvo::tests::XvfbServer;
using namespace orvo::tests::window;

namespace {

TEST(SdlClipboard, AnOpenWindowLendsTheAppTheWindowSystemsClipboard) {
  TAVELO_REQUIRE_WINDOW_TOOLS();
  XvfbServer x;
  ASSERT_TRUE(x.ok()) << x.error();
  useDisplay(x.display());
  Clipboard* before = &Clipboard::current();
  {
    SdlWindow window;
    window.open();
    Clipboard& clipboard = Clipboard::current();
    ASSERT_NE(dynamic_cast<SdlClipboard*>(&clipboard), nullptr);
    // The emoji is two code points and four UTF-16 units, so surrogate pairs must survive the trip
    // through SDL's UTF-8 text.
    clipboard.setText(u"复制的文字 \U0001F44D\U0001F3FD");
    EXPECT_EQ(clipboard.text(), u"复制的文字 \U0001F44D\U0001F3FD");
    clipboard.setText(u"");
    EXPECT_EQ(clipboard.text(), u"");
  }
  EXPECT_EQ(&Clipboard::current(), before) << "closing the window gives the clipboard back";
}

}  // namespace
