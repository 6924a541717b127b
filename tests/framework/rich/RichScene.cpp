/*
 * Builds rich texts for tests and turns their state into plain values that can be compared: one
 * character's stored format, the ranges of a run list, and JSON or UTF-8 text. The theme is static
 * state, so a scene resets it both on opening and on closing, and a width set with screenWidth
 * lasts only until the next reset.
 */
#include "RichScene.h"

#include "framework/ArrayList.h"
#include "framework/component/RTEditorUtil.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {

using platform::value::Value;
using system::Theme;

RichScene::RichScene(int width, int height) : stage(width, height) { Theme::reset(); }

RichScene::~RichScene() { Theme::reset(); }

void RichScene::screenWidth(double w) {
  // Drops the scaling of an earlier call, so that the result depends on w alone.
  Theme::reset();
  Theme::applyStyle(u"default", w, 160);
}

std::shared_ptr<Text> makeText(const std::u16string& chars) {
  auto t = std::make_shared<Text>();
  t->setMultiline(true);
  t->setWordWrap(true);
  t->sizeChange(400, 200);
  t->setValue(Value(chars));
  t->refresh();
  return t;
}

Value storedFormatAt(const Text& t, int i) {
  // The end index is exclusive, so i to i + 1 covers exactly one character.
  return RTEditorUtil::getTextFormatObj(t.textField()->getTextFormat(i, i + 1));
}

std::vector<std::pair<int, int>> ranges(const Value& runs) {
  std::vector<std::pair<int, int>> out;
  auto list = runs.as<ArrayList>();
  // A value that is not an ArrayList gives no pairs, just like an empty list.
  if (!list) return out;
  for (int i = 0; i < list->length(); ++i) {
    const Value r = list->getItemAt(i);
    out.emplace_back(r.get(u"beginIndex").toInt32(), r.get(u"endIndex").toInt32());
  }
  return out;
}

std::string json(const Value& v) { return platform::value::toUtf8(platform::value::toJson(v)); }

}  // namespace orvo::framework::component::test

namespace orvo::framework::component::test {
std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }
}  // namespace orvo::framework::component::test
