#pragma once

namespace orvo::framework::component {

// Marks the inner layer in which a container keeps its children (the container's content
// layer). The layer is a component of its own in the display tree, but to the component tree
// it is transparent: UIComponent::getParent() of a component in the layer answers the
// container that holds the layer, so that size changes, application lookups and containment
// tests see the container.
class ContentLayer {
 public:
  virtual ~ContentLayer();
};

}  // namespace orvo::framework::component
