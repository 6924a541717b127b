/*
 * Checks how a cursor name is recorded, how it reaches the stage and how it is looked up by name
 * at run time. The recorded name is static state shared by the tests, so the fixture clears it
 * after each one. Once a scene has put a root on a stage, setting, hiding and showing act on that
 * stage.
 */
#include "framework/system/Cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "LayerScene.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::system::test {
namespace {

using platform::value::ClassRegistry;
using platform::value::Value;

class CursorTest : public ::testing::Test {
 protected:
  void TearDown() override { Cursor::setCursor(Value::null()); }
};

TEST_F(CursorTest, RecordsTheNameSetAndAutoForNothing) {
  EXPECT_EQ(Cursor::cursor(), u"auto");
  struct Case {
    Value set;
    std::u16string read;
  } cases[] = {
      {Value(Cursor::vertical), u"vertical"},
      {Value(Cursor::hand_clench), u"hand_clench"},
      {Value::null(), u"auto"},
      {Value(Cursor::toRight), u"toRight"},
      {Value(u""), u"auto"},
      {Value(Cursor::move), u"move"},
      {Value(), u"auto"},
  };
  // Empty values stand between real names in the table, so falling back to auto is seen each time
  // after another name was in force.
  for (const Case& c : cases) {
    Cursor::setCursor(c.set);
    EXPECT_EQ(Cursor::cursor(), c.read);
  }
}

TEST_F(CursorTest, TheRootsStageShowsTheShape) {
  Cursor::setCursor(Value(Cursor::ibeam));  // no root yet: only recorded
  LayerScene scene;
  auto& stage = scene.stage.stage();
  EXPECT_EQ(stage.cursor(), u"auto");
  Cursor::setCursor(Value(Cursor::leftTop_rightBottom));
  EXPECT_EQ(stage.cursor(), u"leftTop_rightBottom");
  Cursor::setCursor(Value::null());
  EXPECT_EQ(stage.cursor(), u"auto");
  Cursor::hide();
  EXPECT_FALSE(stage.cursorVisible());
  Cursor::show();
  EXPECT_TRUE(stage.cursorVisible());
}

TEST_F(CursorTest, DynamicCodeFindsTheNamesAsStatics) {
  // Lookup goes by class path and member name: the shape names come back as strings, hide as a
  // callable.
  const auto& registry = ClassRegistry::global();
  EXPECT_EQ(registry.findStatic(Cursor::kClassPath, u"auto").toString(), u"auto");
  EXPECT_EQ(registry.findStatic(Cursor::kClassPath, u"rightTop_leftBottom").toString(),
            u"rightTop_leftBottom");
  EXPECT_TRUE(registry.findStatic(Cursor::kClassPath, u"hide").asFunction());
}

}  // namespace
}  // namespace orvo::framework::system::test
