#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orvo::framework::component {
class PageTop;
}

namespace orvo::teacher::perform {

// The title bar of the record pages: the usual bar with a text at its right whose tap runs
// `onTap` (which the bar holds; it should hold its page weakly).
class RightTextBar {
 public:
  static std::shared_ptr<framework::component::PageTop> make(std::u16string text,
                                                             std::function<void()> onTap);
};

}  // namespace orvo::teacher::perform
