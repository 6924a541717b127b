/*
 * Pins which SDL system cursor Cursors::shapeFor() picks for each stage cursor name, without
 * opening a window or starting SDL.
 */
#include "platform/sdl/Cursors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/value/Utf.h"

using orvo::platform::sdl::Cursors;

namespace {

TEST(Cursors, StageCursorNamesPickSystemShapesAndUnknownNamesTheArrow) {
  // SDL names the diagonals by compass points: left top to right bottom runs northwest to
  // southeast, hence SIZENWSE, and the other diagonal is SIZENESW.
  struct Case {
    std::u16string name;
    SDL_SystemCursor shape;
  } cases[] = {
      {u"auto", SDL_SYSTEM_CURSOR_ARROW},
      {u"arrow", SDL_SYSTEM_CURSOR_ARROW},
      {u"button", SDL_SYSTEM_CURSOR_HAND},
      {u"hand", SDL_SYSTEM_CURSOR_HAND},
      {u"ibeam", SDL_SYSTEM_CURSOR_IBEAM},
      {u"move", SDL_SYSTEM_CURSOR_SIZEALL},
      {u"horizontal", SDL_SYSTEM_CURSOR_SIZEWE},
      {u"vertical", SDL_SYSTEM_CURSOR_SIZENS},
      {u"leftTop_rightBottom", SDL_SYSTEM_CURSOR_SIZENWSE},
      {u"rightTop_leftBottom", SDL_SYSTEM_CURSOR_SIZENESW},
      {u"no-such-shape", SDL_SYSTEM_CURSOR_ARROW},
      {u"", SDL_SYSTEM_CURSOR_ARROW},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cursors::shapeFor(c.name), c.shape) << orvo::platform::value::toUtf8(c.name);
  }
}

}  // namespace
