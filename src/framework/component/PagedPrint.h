#pragma once

#include <memory>

namespace orvo::platform::print {
class Print;
}

namespace orvo::framework::component {

class UIComponent;

// Printing of a view cut into pages (a container's content layer, Container::_print).
class PagedPrint {
 public:
  PagedPrint() = delete;

  // With a job: the view goes on it as one page; an error shows as an alert with its text.
  // Without: a new job (the alert "打印机无法启动!" when it cannot start); between the view's
  // beginPrint and endPrint its clip is opened to its whole size and it is cut into pages of
  // its printPageWidth by printPageHeight (its own size when it offers none or nonsense),
  // page i showing (0, i * page height) on, at most maxPages of them; errors while paging go
  // to the debug trace. Then the job is sent (an alert when the document could not be
  // written) and the view's clip put back.
  static void print(const std::shared_ptr<UIComponent>& view,
                    const std::shared_ptr<platform::print::Print>& job, int maxPages);
};

}  // namespace orvo::framework::component
