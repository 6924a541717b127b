/*
 * Answers painting, bounds and hit tests of a display object from the Graphics it owns.
 */
#include "platform/display/Shape.h"

namespace orvo::platform::display {

// The callback captures this, so it stays tied to the address of this very object.
Shape::Shape() : graphics_([this] { invalidateContent(); }) {}

Shape::~Shape() = default;

std::u16string Shape::classPath() const { return u"orvo.platform.display.Shape"; }

void Shape::paintContent(detail::PaintContext& context) const { graphics_.paint(context); }

Rectangle Shape::contentBounds() const { return graphics_.bounds(); }

Rectangle Shape::opaqueBounds() const { return graphics_.opaqueBounds(); }

bool Shape::hitTestContent(Point local) const { return graphics_.hitTest(local); }

}  // namespace orvo::platform::display
