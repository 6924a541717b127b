#pragma once

#include <memory>

#include "framework/component/UIComponent.h"

namespace orvo::platform::print {
class Print;
}

namespace orvo::framework::component {

// Printing of components (UIComponent's beginPrint, endPrint and print): a component goes
// on a page of a print job scaled to fit the paper, shown as printVisible says and taking no
// input while it is printed.
class PrintSupport {
 public:
  PrintSupport() = delete;

  static void beginPrint(UIComponent& c);
  static void endPrint(UIComponent& c);
  static void print(UIComponent& c, const std::shared_ptr<platform::print::Print>& pJob);

  // Adds c as one page of the job and answers whether it went on; an error is shown as an
  // alert with its text and the print goes on.
  static bool addPage(UIComponent& c, platform::print::Print& job);
};

}  // namespace orvo::framework::component
