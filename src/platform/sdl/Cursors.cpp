/*
 * Turns cursor names into SDL system cursors and shows them. show() handles visibility first, then
 * looks up the shape and takes its cursor from made_, creating it on first use.
 */
#include "platform/sdl/Cursors.h"

namespace orvo::platform::sdl {

Cursors::Cursors() = default;

// SDL keeps a pointer to the cursor it shows; put the default back before freeing ours.
Cursors::~Cursors() {
  // With made_ empty, no cursor of ours was ever set, so there is nothing to undo.
  if (!made_.empty()) SDL_SetCursor(SDL_GetDefaultCursor());
}

SDL_SystemCursor Cursors::shapeFor(std::u16string_view name) {
  static const std::map<std::u16string_view, SDL_SystemCursor> shapes = {
      {u"auto", SDL_SYSTEM_CURSOR_ARROW},
      {u"arrow", SDL_SYSTEM_CURSOR_ARROW},
      {u"button", SDL_SYSTEM_CURSOR_HAND},
      {u"hand", SDL_SYSTEM_CURSOR_HAND},
      {u"hand_clench", SDL_SYSTEM_CURSOR_HAND},
      {u"ibeam", SDL_SYSTEM_CURSOR_IBEAM},
      {u"move", SDL_SYSTEM_CURSOR_SIZEALL},
      {u"horizontal", SDL_SYSTEM_CURSOR_SIZEWE},
      {u"toLeft", SDL_SYSTEM_CURSOR_SIZEWE},
      {u"toRight", SDL_SYSTEM_CURSOR_SIZEWE},
      {u"vertical", SDL_SYSTEM_CURSOR_SIZENS},
      {u"leftTop_rightBottom", SDL_SYSTEM_CURSOR_SIZENWSE},
      {u"rightTop_leftBottom", SDL_SYSTEM_CURSOR_SIZENESW},
  };
  auto it = shapes.find(name);
  return it == shapes.end() ? SDL_SYSTEM_CURSOR_ARROW : it->second;
}

void Cursors::show(std::u16string_view name, bool visible) {
  // first_ forces both SDL calls the first time, when visible_ and shown_ hold only defaults.
  if (first_ || visible != visible_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  visible_ = visible;
  if (!first_ && name == shown_) return;
  first_ = false;
  // Recorded before the cursor exists, so a shape that cannot be made is not retried until another
  // name is shown.
  shown_ = std::u16string(name);
  SDL_SystemCursor shape = shapeFor(name);
  // Keyed by shape, not name: "button" and "hand" share one cursor.
  auto it = made_.find(shape);
  if (it == made_.end()) {
    CursorHandle cursor(SDL_CreateSystemCursor(shape));
    if (!cursor) return;
    it = made_.emplace(shape, std::move(cursor)).first;
  }
  SDL_SetCursor(it->second.get());
}

}  // namespace orvo::platform::sdl
