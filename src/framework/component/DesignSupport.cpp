/*
 * Turns pointer positions over a component into cursor shapes and geometry changes. mouseMove
 * records the shape that zone finds, and drag reads that name to decide where the hidden proxy
 * starts. While DragManager moves the proxy, draging compares its position with the start stored
 * in its data and sends the result to the component or the host. The recorded cursor name
 * therefore selects the operation for the whole drag, until the drag-end handler sets it back to
 * auto.
 */
#include "framework/component/DesignSupport.h"

#include <memory>
#include <optional>

#include "framework/ArrayList.h"
#include "framework/component/DragManager.h"
#include "framework/component/IDesign.h"
#include "framework/system/Cursor.h"
#include "framework/tools/ObjectUtil.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::display::Rectangle;
using platform::value::numberValue;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr std::u16string_view kDesignerPackage = u"orvo.framework.design";

// In the component's own coordinates: a component of 100 by 40 is reached in the rectangle at (-4,
// -4) of 108 by 48.
Rectangle reach(const UIComponent& c) {
  const double r = DesignSupport::kReach;
  return {-r, -r, c.width() + 2 * r, c.height() + 2 * r};
}

// Strictly between lo and hi.
bool within(double v, double lo, double hi) { return lo < v && v < hi; }

}  // namespace

// True for a component in design mode itself, or below an ancestor that is in design mode or whose
// class path starts with the designer's package. The component's own class path is not tested.
bool DesignSupport::inDesigner(const UIComponent& c) {
  if (c.designMode() > 0) return true;
  for (auto p = c.getParent(); p; p = p->getParent()) {
    if (p->designMode() > 0) return true;
    if (std::u16string_view(p->classPath()).substr(0, kDesignerPackage.size()) == kDesignerPackage)
      return true;
  }
  return false;
}

bool DesignSupport::mouseDown(const UIComponent& c, Point point) {
  return c.design() && reach(c).contains(point);
}

// Edge strips and corner squares come before the interior, because they overlap it by 4 pixels.
// For 100 by 40, (50, 2) gives vertical, (98, 20) horizontal and (99, 39) leftTop_rightBottom.
// Between a corner square and an edge strip there is a gap: (6, 2) falls through to move, while
// (6, -2) is in no zone.
std::u16string_view DesignSupport::zone(Point p, double w, double h) {
  const double x = p.x, y = p.y;
  if (8 <= x && x <= w - 8 && within(y, -4, 4)) return system::Cursor::vertical;
  if (within(x, 8, w - 8) && within(y, h - 4, h + 4)) return system::Cursor::vertical;
  if (within(x, -4, 4) && within(y, 8, h - 8)) return system::Cursor::horizontal;
  if (within(x, w - 4, w + 4) && within(y, 8, h - 8)) return system::Cursor::horizontal;
  if (within(x, -4, 4) && within(y, -4, 4)) return system::Cursor::leftTop_rightBottom;
  if (within(x, -4, 4) && within(y, h - 4, h + 4)) return system::Cursor::rightTop_leftBottom;
  if (within(x, w - 4, w + 4) && within(y, h - 4, h + 4))
    return system::Cursor::leftTop_rightBottom;
  if (within(x, w - 4, w + 4) && within(y, -4, 4)) return system::Cursor::rightTop_leftBottom;
  if (within(x, 1, w - 1) && within(y, 1, h - 1)) return system::Cursor::move;
  return {};
}

bool DesignSupport::mouseMove(UIComponent& c, Point point) {
  const bool on = mouseDown(c, point);
  // Only design mode 2 changes the cursor; the answer still tells whether the pointer reaches the
  // component.
  if (on && c.designMode() == 2) {
    const std::u16string_view name = zone(point, c.width(), c.height());
    // In no zone the last name stays recorded.
    if (!name.empty()) system::Cursor::setCursor(Value(name));
  }
  return on;
}

// The proxy starts on the side or corner being dragged. With x 30 and width 100, a horizontal drag
// from the right half starts it at 130 with `edge` true; from the left half it stays at 30 with
// `edge` false.
void DesignSupport::drag(UIComponent& c, Point point, const Value& event) {
  auto host = c.design();
  std::shared_ptr<UIComponent> view = host ? host->viewContent() : nullptr;
  if (!view) return;
  const double w = c.width(), h = c.height();
  auto proxy = std::make_shared<UIComponent>();
  proxy->setX(c.x());
  proxy->setY(c.y());
  proxy->setWidth(0);
  proxy->setHeight(0);
  proxy->setVisible(false);
  bool edge = false;
  const std::u16string& cursor = system::Cursor::cursor();
  if (cursor == system::Cursor::move) {
    proxy->setWidth(w);
    proxy->setHeight(h);
  } else if (cursor == system::Cursor::horizontal) {
    if (point.x > w / 2) {
      edge = true;
      proxy->setX(c.x() + w);
    }
  } else if (cursor == system::Cursor::vertical) {
    if (point.y > h / 2) {
      edge = true;
      proxy->setY(c.y() + h);
    }
  } else if (cursor == system::Cursor::leftTop_rightBottom) {
    if (point.x > w / 2 && point.y > h / 2) {
      edge = true;
      proxy->moveTo(c.x() + w, c.y() + h);
    }
  } else if (cursor == system::Cursor::rightTop_leftBottom) {
    if (point.x > w / 2 && point.y < h / 2) {
      edge = true;
      proxy->setX(c.x() + w);
    } else {
      // The left bottom corner is dragged here, so the proxy starts at the component's x and at
      // its bottom edge.
      proxy->setY(c.y() + h);
    }
  }
  // Having a parent before startDrag keeps the proxy off the drag layer, so its position is
  // measured in viewContent's coordinates.
  view->addChild(proxy);
  // A weak pointer, so the proxy's handler does not keep the component alive.
  std::weak_ptr<UIComponent> weak =
      std::dynamic_pointer_cast<UIComponent>(c.selfValue().asInstance());
  proxy->setDraging(platform::value::makeFunction([weak] {
    if (auto self = weak.lock()) self->designModeDraging();
  }));
  // oldX and oldY hold the proxy's start, which differs from the component's position when a right
  // or bottom side is dragged.
  proxy->setData(Value(Record::make({{u"location", edge},
                                     {u"oldX", numberValue(proxy->x())},
                                     {u"oldY", numberValue(proxy->y())},
                                     {u"oldWidth", numberValue(w)},
                                     {u"oldHeight", numberValue(h)}})));
  // Run with the proxy when the drag ends: it leaves viewContent and is torn down.
  proxy->setDragEnd(platform::value::makeFunction([](Value dragged) {
    auto p = dragged.as<UIComponent>();
    if (system::Cursor::cursor() != system::Cursor::auto_)
      system::Cursor::setCursor(Value(system::Cursor::auto_));
    if (!p) return;
    if (auto* parent = p->parent()) parent->removeChild(p.get());
    p->destory();
  }));
  DragManager::startDrag(proxy, event);
}

void DesignSupport::draging(UIComponent& c) {
  auto host = c.design();
  auto p = DragManager::currentDragTarget();
  if (!host || !p) return;
  const double px = p->x(), py = p->y();
  const Value data = p->data();
  const bool edge = data.get(u"location").toBoolean();
  const double X = data.get(u"oldX").toNumber(), Y = data.get(u"oldY").toNumber();
  const double W = data.get(u"oldWidth").toNumber(), H = data.get(u"oldHeight").toNumber();
  std::optional<double> x, y, width, height;
  const std::u16string& cursor = system::Cursor::cursor();
  const bool move = cursor == system::Cursor::move;
  if (move) {
    x = px;
    y = py;
  } else if (cursor == system::Cursor::horizontal) {
    if (edge) {
      // With width 100 and the proxy going from 130 to 150, the new width is 120.
      width = W + px - X;
    } else {
      // The right side stays in place: with width 100 and the proxy going from 30 to 10, the width
      // becomes 120 and x becomes 10.
      width = W + X - px;
      x = px;
    }
  } else if (cursor == system::Cursor::vertical) {
    if (edge) {
      height = H + py - Y;
    } else {
      height = H + Y - py;
      y = py;
    }
  } else if (cursor == system::Cursor::leftTop_rightBottom) {
    if (edge) {
      width = W + px - X;
      height = H + py - Y;
    } else {
      width = W + X - px;
      height = H + Y - py;
      x = px;
      y = py;
    }
  } else if (cursor == system::Cursor::rightTop_leftBottom) {
    if (edge) {
      // Dragging the right top corner widens to the right but grows upwards, so y follows the
      // proxy while x stays.
      width = W + px - X;
      height = H + Y - py;
      y = py;
    } else {
      width = W + X - px;
      height = H + py - Y;
      x = px;
    }
  } else {
    return;
  }
  // The whole change is dropped when one size is too small, so x or y cannot move without its
  // size. The negated comparison also refuses NaN.
  if ((width && !(*width >= kMinSize)) || (height && !(*height >= kMinSize))) return;
  auto change = Record::make();
  if (x) change->set(u"x", numberValue(*x));
  if (y) change->set(u"y", numberValue(*y));
  if (width) change->set(u"width", numberValue(*width));
  if (height) change->set(u"height", numberValue(*height));
  const std::shared_ptr<ArrayList> selected = host->selectedComponents();
  if (move && selected && selected->length() > 1) {
    // With several components selected, the host gets the distance from this component's current
    // position instead of a new position.
    host->multModeXYChange(
        Record::make({{u"Tx", numberValue(*x - c.x())}, {u"Ty", numberValue(*y - c.y())}}));
  } else {
    // The component gets a copy because propertyChange removes the keys it applies, while the
    // property box below still needs the full change.
    c.designModePropertyChange(tools::ObjectUtil::deepCopy(Value(change)));
  }
  host->changePropertyBox(change);
}

// Applies the value first, then size, x and y, then whatever keys are left, and refreshes once at
// the end. The record passed in is used up: the keys handled by name are removed so that the last
// loop does not set them again.
void DesignSupport::propertyChange(UIComponent& c, const Value& obj) {
  const std::shared_ptr<Record> r = obj.asRecord();
  if (!r) return;
  if (const Value* v = r->find(u"value")) {
    // Copied before the removal, since `v` points to the record's own entry.
    const Value value = *v;
    r->remove(u"value");
    c.setValue(value);
  }
  const Value* w = r->find(u"width");
  const Value* h = r->find(u"height");
  if (w || h) {
    // A missing side keeps its current size, so width and height reach sizeChange in one call.
    const double width = w ? w->toNumber() : c.width();
    const double height = h ? h->toNumber() : c.height();
    r->remove(u"width");
    r->remove(u"height");
    c.sizeChange(width, height);
  }
  if (const Value* x = r->find(u"x")) {
    const double v = x->toNumber();
    r->remove(u"x");
    c.setX(v);
  }
  if (const Value* y = r->find(u"y")) {
    const double v = y->toNumber();
    r->remove(u"y");
    c.setY(v);
  }
  const auto rest = r->entries();
  for (const auto& [key, value] : rest) c.setProperty(key, value);
  c.refresh();
}

}  // namespace orvo::framework::component
