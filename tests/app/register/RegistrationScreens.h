#pragma once

#include <memory>
#include <string>

#include "app/signin/SignInRoad.h"

namespace orvo::framework::component {
class FormItem;
class UIComponent;
}  // namespace orvo::framework::component

// What the registration tests do to the screens on top of the sign-in road's app.
namespace registration {

// The page on top when it is a T; null otherwise.
template <class T>
std::shared_ptr<T> top(const SignInRoad& road) {
  return std::dynamic_pointer_cast<T>(road.topPage());
}

// Runs the tap handler of `ui` as a tap would, then lets the calls finish (for controls that
// may lie outside the visible part of a scrolled form).
void press(SignInRoad& road, const orvo::framework::component::UIComponent& ui);
// Types `text` into the text field of a form row.
void type(SignInRoad& road, const orvo::framework::component::FormItem& row,
          const std::u16string& text);
// The text a form row shows.
std::u16string shown(const orvo::framework::component::FormItem& row);
// The row of `form` (any container) bound to `valueField`, or null.
std::shared_ptr<orvo::framework::component::FormItem> row(
    const orvo::framework::component::UIComponent& form, const std::u16string& valueField);

// Puts a picture into the app's album and picks it from the picture sheet that a tap on
// `tile` opens; the upload is then under way (settled).
void pickFromAlbum(SignInRoad& road, const orvo::framework::component::UIComponent& tile);

// Pushes the last code the server sent to `mobile` into the number step's code row.
void typeLastCode(SignInRoad& road, const std::string& mobile);

// Ticks the agreement box of the number step on top by its box, not its caption's link.
void tickAgreement(SignInRoad& road);

// Moves the server's record of every code sent a minute into the past, so that a number may
// get another code at once (the server keeps real time, the app a virtual clock).
void forgetRecentSends(SignInRoad& road);

}  // namespace registration
