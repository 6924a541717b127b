#pragma once

#include <string>
#include <string_view>

#include "framework/component/ContentLayer.h"
#include "framework/component/UIComponent.h"

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework::component {

// The inner layer of a Container, which holds the container's children. The container clips
// it to its display area with the layer's scrollRect and shifts that rectangle to scroll;
// the children never move for a scroll.
//
// To the component tree the layer is transparent (ContentLayer): a child's getParent() is
// the container. Value changes that bubble along the display tree pass through it. The
// container makes it 1 by 1 pixel at background alpha 0 and sizes it to the content extent;
// its skin is the base skin, so the empty parts of the content still catch a touch that can
// start a scroll.
//
// The container prints its content layer (Container::_print); the layer offers, read-only by
// name, printPageWidth and printPageHeight: its container's, so that long content is cut into
// pages of the container's page size (its own size while it is in no container).
class Content : public UIComponent, public ContentLayer {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Content";

  Content();
  ~Content() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // The base's store and skin, without asking the container to lay out: the container is the
  // one that sizes the layer, from inside its own layout.
  bool sizeChange(double w, double h) override;
};

}  // namespace orvo::framework::component
