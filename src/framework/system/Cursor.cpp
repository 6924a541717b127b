/*
 * Keeps one pointer shape name for the whole process and passes it on to the stage of the current
 * root when there is one. The setter records first and shows second, so the name can be read back
 * without a stage. Visibility goes straight to the stage and is not recorded.
 */
#include "framework/system/Cursor.h"

#include "framework/system/OrvoSystem.h"
#include "platform/display/Stage.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::system {

using platform::value::Value;

namespace {

// Being a local static, the name is built at first use and so is ready even for a call made during
// static initialisation.
std::u16string& recorded() {
  static std::u16string name(Cursor::auto_);
  return name;
}

platform::display::Stage* rootStage() {
  OrvoSystem* root = OrvoSystem::current();
  return root ? root->stage() : nullptr;
}

}  // namespace

const std::u16string& Cursor::cursor() { return recorded(); }

void Cursor::setCursor(const Value& name) {
  // Null becomes an empty text here and "auto" on the next line, while "move" stays "move". Names
  // are not checked against the constants.
  std::u16string text = name.isNullish() ? std::u16string() : name.toString();
  recorded() = text.empty() ? std::u16string(auto_) : std::move(text);
  if (auto* stage = rootStage()) stage->setCursor(recorded());
}

void Cursor::show() {
  if (auto* stage = rootStage()) stage->setCursorVisible(true);
}

void Cursor::hide() {
  if (auto* stage = rootStage()) stage->setCursorVisible(false);
}

namespace {
const platform::value::ClassRegistration registration{[] {
  using platform::value::makeFunction;
  platform::value::ClassInfo c;
  c.path = std::u16string(Cursor::kClassPath);
  for (std::u16string_view name :
       {Cursor::hand, Cursor::button, Cursor::auto_, Cursor::ibeam, Cursor::move,
        Cursor::hand_clench, Cursor::horizontal, Cursor::vertical, Cursor::leftTop_rightBottom,
        Cursor::rightTop_leftBottom, Cursor::toLeft, Cursor::toRight}) {
    c.statics.emplace(std::u16string(name), Value(name));
  }
  c.statics.emplace(u"show", Value(makeFunction([] { Cursor::show(); })));
  c.statics.emplace(u"hide", Value(makeFunction([] { Cursor::hide(); })));
  return c;
}};
}  // namespace

}  // namespace orvo::framework::system
