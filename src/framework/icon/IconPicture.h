#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace orvo::platform::display {
class BitmapData;
}

namespace orvo::framework::component {
class Image;
}

namespace orvo::framework::icon {

class Icon;

// The picture of an icon tile: how an `icon` value becomes a picture component, and what
// happens when that picture has shown (layout, the icon cache, the background taken from the
// picture, the release look). The steps of Icon::setIcon, Icon::loadImage and
// Icon::loaderImageComplete.
class IconPicture {
 public:
  IconPicture() = delete;

  // Stores v and replaces the tile's picture (see Icon::setIcon).
  static void set(Icon& tile, const platform::value::Value& v);
  // A new picture component beneath every other child, sized provisionally for the tile's
  // direction and set up from the tile's settings, then given `obj` or, when set, `bitmap`.
  static void load(Icon& tile, const platform::value::Value& obj,
                   std::shared_ptr<platform::display::BitmapData> bitmap);
  // After `picture` has shown. A packaged picture ("图标/..." by its path form) that is not
  // cached yet is stored as loaded; one that completes without content raises
  // IllegalOperationError "缓存添加失败：" + the key.
  static void complete(Icon& tile, const std::shared_ptr<component::Image>& picture);
};

}  // namespace orvo::framework::icon
