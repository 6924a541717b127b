/*
 * Gives a container a drawing of its own by passing painting, bounds and hit tests to its
 * Graphics.
 */
#include "platform/display/Sprite.h"

namespace orvo::platform::display {

// The callback holds a bare this; as a member, graphics_ is destroyed before the base it calls
// into.
Sprite::Sprite() : graphics_([this] { invalidateContent(); }) {}

Sprite::~Sprite() = default;

std::u16string Sprite::classPath() const { return u"orvo.platform.display.Sprite"; }

void Sprite::paintContent(detail::PaintContext& context) const { graphics_.paint(context); }

Rectangle Sprite::contentBounds() const { return graphics_.bounds(); }

Rectangle Sprite::opaqueBounds() const { return graphics_.opaqueBounds(); }

bool Sprite::hitTestContent(Point local) const { return graphics_.hitTest(local); }

}  // namespace orvo::platform::display
