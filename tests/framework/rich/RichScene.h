#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/component/Text.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Value.h"

namespace orvo::framework::component::test {

// A headless stage (its loop is the current one) with the theme at its initial values, which
// are put back afterwards. ratio and ratio320 are set by the tests that need a phone screen.
struct RichScene {
  explicit RichScene(int width = 720, int height = 1280);
  ~RichScene();
  // Scales the theme for a root of the given width (720: ratio 1, ratio320 2.25).
  static void screenWidth(double w);

  platform::headless::HeadlessStage stage;
};

// A refreshed multi-line text of the given characters, 400 wide, in its default look.
std::shared_ptr<Text> makeText(const std::u16string& chars);

// The eight stored properties of the format of character i of the text, as a stored record.
platform::value::Value storedFormatAt(const Text& t, int i);

// The runs of a list as (begin, end) pairs.
std::vector<std::pair<int, int>> ranges(const platform::value::Value& runs);

std::string json(const platform::value::Value& v);
std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::component::test
