/*
 * Gives a rich-text viewer a value holding one video item, checks the player that the viewer
 * builds for it, then reads the value back to see that kind and path survive the round trip. The
 * streams are scripted, so no real media is opened.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ScriptedStream.h"
#include "VideoScene.h"
#include "framework/ArrayList.h"
#include "framework/component/RTEditorViewer.h"
#include "framework/component/VideoPlayer.h"
#include "platform/value/Array.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::Value;

TEST(RichContentVideo, AVideoItemShowsAPlayerThatWaitsForAPress) {
  ScriptedStream::Install scripted;
  VideoScene scene(720, 600);
  auto viewer = scene.place<RTEditorViewer>(0, 0, 720, 600);
  const Value item(Array::of({Value(u"video"), Value(u"课件/lesson.mp4")}));
  viewer->setValue(Value(ArrayList::make(Value(Array::of({item})))));
  ASSERT_EQ(viewer->numChildren(), 1);
  auto player = std::dynamic_pointer_cast<VideoPlayer>(viewer->getChildAt(0));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->height(), 200);
  EXPECT_FALSE(player->autoPlay());
  // The stream is made along with the player, so the empty list of played addresses, not a missing
  // stream, shows that nothing has started.
  ASSERT_EQ(scripted.streams().size(), 1u);
  EXPECT_TRUE(scripted.last().played.empty());  // not started

  auto back = viewer->getValue().as<ArrayList>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->length(), 1);
  const Value read = back->getItemAt(0);
  EXPECT_EQ(read.at(0).toString(), u"video");
  EXPECT_EQ(read.at(1).toString(), u"课件/lesson.mp4");
}

}  // namespace
}  // namespace orvo::framework::component::test
