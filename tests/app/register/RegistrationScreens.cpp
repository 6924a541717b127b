/*
 * Drives the registration screens for tests through a SignInRoad. Rows are looked up by the field
 * they are bound to, then typed into or read, while presses and album picks are handed straight to
 * the road. The helpers for the number step need that page on top and throw when it isn't; one
 * helper edits the server's database instead of the screen.
 */
#include "RegistrationScreens.h"

#include <stdexcept>

#include "framework/component/CheckBox.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/Text.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "teacher/user/register/RegisterTelephone.h"

using orvo::framework::component::FormItem;
using orvo::framework::component::UIComponent;

namespace registration {

void press(SignInRoad& road, const UIComponent& ui) { road.press(ui); }

void type(SignInRoad& road, const FormItem& row, const std::u16string& text) {
  if (!row.componentUI()) throw std::runtime_error("a row without a field");
  road.typeInto(*row.componentUI(), text);
}

std::u16string shown(const FormItem& row) { return row.getValue().toString(); }

// Looks at direct children only; the first match wins, and children that aren't form rows are
// skipped.
std::shared_ptr<FormItem> row(const UIComponent& form, const std::u16string& valueField) {
  for (int i = 0; i < form.numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<FormItem>(form.getChildAt(i));
    if (item && item->valueField() == valueField) return item;
  }
  return nullptr;
}

void pickFromAlbum(SignInRoad& road, const UIComponent& tile) { road.pickFromAlbum(tile); }

void typeLastCode(SignInRoad& road, const std::string& mobile) {
  auto page =
      std::dynamic_pointer_cast<orvo::teacher::user::register_::RegisterTelephone>(road.topPage());
  if (!page) throw std::runtime_error("the number step is not on top");
  type(road, *page->codeRow(), orvo::platform::value::fromUtf8(road.lastCode(mobile)));
}

void tickAgreement(SignInRoad& road) {
  auto page =
      std::dynamic_pointer_cast<orvo::teacher::user::register_::RegisterTelephone>(road.topPage());
  if (!page || !page->agreement()) throw std::runtime_error("no agreement box on top");
  const auto& box = *page->agreement();
  // Aims just right of the box's middle: a box size of 20 gives x = 12, short of the caption.
  const auto at = box.localToGlobal({box.boxSize() / 2.0 + 2, box.height() / 2});
  road.stage().tap(at.x, at.y);
  road.settle();
}

void forgetRecentSends(SignInRoad& road) {
  road.server().database().transaction([](orvo::server::db::Connection& c) {
    // Applies to every number's codes; 61 leaves a full minute behind even under a strict
    // comparison.
    c.execute("UPDATE verification_codes SET sent_at = sent_at - 61");
  });
}

}  // namespace registration
