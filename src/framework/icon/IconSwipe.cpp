/*
 * Turns touch moves on a tile into a drag along one axis, and the end of that drag into a change
 * of selection. The state between calls lives in the tile: swipePoint_ holds where an undecided
 * gesture began, and home_ holds the tile's place from the start of the drag to its end. touchMove
 * decides when a gesture counts and calls start, which sets home_, syncs the drag limits and hands
 * over to DragManager; complete later uses home_ to judge the distance and put the tile back. sync
 * has to follow every change of home_, because the swipe's bounds are derived from it.
 */
#include "framework/icon/IconSwipe.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "framework/component/DragManager.h"
#include "framework/icon/Icon.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

namespace orvo::framework::icon {

using component::DragManager;
using component::UIComponent;
using platform::display::Point;
using platform::display::Rectangle;
using platform::value::Value;

namespace {

std::optional<Point> stagePoint(const Value& event) {
  if (auto t = event.as<platform::input::TouchEvent>()) return Point{t->stageX(), t->stageY()};
  if (auto m = event.as<platform::input::MouseEvent>()) return Point{m->stageX(), m->stageY()};
  return std::nullopt;
}

bool hasAxis(const std::u16string& mode) { return mode == u"vertical" || mode == u"horizontal"; }

}  // namespace

void IconSwipe::touchMove(Icon& tile, const Value& event) {
  const std::u16string mode = tile.autoSelectMode();
  // Forgetting the point here keeps a start from before the drag or mode change from counting
  // towards a later gesture.
  if (DragManager::dragState() > 0 || mode == u"none") {
    tile.swipePoint_.reset();
    return;
  }
  const std::optional<Point> p = stagePoint(event);
  if (!p) return;
  if (!tile.swipePoint_) {
    tile.swipePoint_ = p;
    return;
  }
  const Point from = *tile.swipePoint_;
  const double dx = std::abs(p->x - from.x), dy = std::abs(p->y - from.y);
  if (!hasAxis(mode)) {
    tile.swipePoint_.reset();
    return;
  }
  const bool vertical = mode == u"vertical";
  const double along = vertical ? dy : dx, across = vertical ? dx : dy;
  // Below the threshold the point is kept, so slow moves add up. In horizontal mode, a gesture
  // from (100, 50) waits at (102, 50) and starts the drag at (104, 51), 4 pixels along and 1
  // across.
  if (along < Icon::kSwipeStart) return;
  tile.swipePoint_.reset();
  // Mostly across the axis: the next move starts a new gesture.
  if (across > along) return;
  start(tile, event);
}

void IconSwipe::start(Icon& tile, const Value& event) {
  auto self = std::dynamic_pointer_cast<UIComponent>(tile.selfValue().asInstance());
  if (!self) return;
  // The order matters: sync computes the bounds from home_, and the drag service reads those
  // bounds from the base's fields, so both steps come before startDrag.
  tile.home_ = Point{tile.x(), tile.y()};
  sync(tile);
  DragManager::startDrag(self, event);
  // A drag that did not start leaves no home behind.
  if (DragManager::currentDragTarget() != self) {
    tile.home_.reset();
    sync(tile);
  }
}

void IconSwipe::complete(Icon& tile, const Value& event) {
  // Without a home no swipe is under way, so the end of any other drag leaves the position and
  // selection alone.
  if (!tile.home_) return;
  const Point home = *tile.home_;
  const std::optional<Point> finger = stagePoint(event);
  const Point topLeft = tile.localToGlobal({0, 0});
  const Point bottomRight = tile.localToGlobal({tile.width(), tile.height()});
  bool toggle = false;
  if (finger) {
    // The distance is measured along the axis and the finger checked across it. In vertical mode,
    // a tile dragged from y 200 to 188 has moved 12 pixels and toggles if the finger's x lies
    // strictly between the tile's edges.
    if (tile.autoSelectMode() == u"vertical") {
      toggle = std::abs(tile.y() - home.y) > Icon::kSwipeToggle && finger->x > topLeft.x &&
               finger->x < bottomRight.x;
    } else {
      toggle = std::abs(tile.x() - home.x) > Icon::kSwipeToggle && finger->y > topLeft.y &&
               finger->y < bottomRight.y;
    }
  }
  // The tile goes home whatever the selection handlers do.
  const Value keep = tile.selfValue();
  // The destructor does the return, so it also runs when setSelected throws. home_ is cleared
  // before sync so that the swipe range gives way to the tile's own bounds.
  struct GoHome {
    Icon& tile;
    Point home;
    ~GoHome() {
      tile.moveTo(home.x, home.y);
      tile.home_.reset();
      sync(tile);
    }
  } goHome{tile, home};
  if (toggle) tile.setSelected(!tile.selected());
}

// The zero extent locks the other axis. For home (10, 100) and a scaled height of 80, vertical
// mode gives y 60 with height 80, so the top-left corner moves between 60 and 140 while x stays
// 10.
Rectangle IconSwipe::range(const Icon& tile, Point home) {
  if (tile.autoSelectMode() == u"vertical")
    return Rectangle{home.x, home.y - tile.scaleHeight() / 2, 0, tile.scaleHeight()};
  return Rectangle{home.x - tile.scaleWidth() / 2, home.y, tile.scaleWidth(), 0};
}

void IconSwipe::sync(Icon& tile) {
  UIComponent& base = tile;
  base.setAutoDrag(tile.autoDrag());
  base.setDragEnd(tile.dragEnd());
  // Bounds set on the tile itself take precedence over the swipe range.
  if (!tile.dragBounds_ && tile.home_ && tile.parent() && hasAxis(tile.autoSelectMode()))
    base.setDragBounds(range(tile, *tile.home_));
  else
    base.setDragBounds(tile.dragBounds_);
}

}  // namespace orvo::framework::icon
