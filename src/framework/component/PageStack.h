#pragma once

namespace orvo::framework::component {

// Marks a page stack: a component whose children are pages shown one at a time
// (system::Application), so that the component core finds stacks without depending on the
// shell. A component finds the stack that holds it through UIComponent::application(), which
// answers the nearest PageStack up the component tree (the component itself when it is one),
// or null when none holds it, so callers must be ready for no stack.
class PageStack {
 public:
  virtual ~PageStack();
};

}  // namespace orvo::framework::component
