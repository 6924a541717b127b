/*
 * Prints a view, either as a single page on a job the caller passes in or cut into strips on a job
 * of its own. In the second case the view's clip is saved, opened for the paging loop and restored
 * after sending.
 */
#include "framework/component/PagedPrint.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "framework/system/Alert.h"
#include "platform/debug/Trace.h"
#include "platform/print/Print.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component {

using platform::display::Rectangle;
using platform::value::Value;

namespace {

// An error's text for the user: the system's message for its own errors.
Value errorText(const std::exception& e) {
  if (auto* illegal = dynamic_cast<const platform::value::IllegalOperationError*>(&e))
    return Value(illegal->message());
  return Value(platform::value::fromUtf8(e.what()));
}

// A page size the view offers by name, else its own size; nonsense sizes count as none.
double pageSize(const UIComponent& view, std::u16string_view name, double own) {
  const double offered = view.hasProperty(name) ? view.getProperty(name).toNumber() : own;
  return std::isfinite(offered) && offered > 0 ? offered : own;
}

}  // namespace

void PagedPrint::print(const std::shared_ptr<UIComponent>& view,
                       const std::shared_ptr<platform::print::Print>& job, int maxPages) {
  if (!view) return;
  if (job) {
    try {
      job->addPage(view);
    } catch (const std::exception& e) {
      system::Alert::show(errorText(e));
    }
    return;
  }
  platform::print::Print own;
  if (!own.start()) {
    system::Alert::show(Value(u"打印机无法启动!"));
    return;
  }
  const std::optional<Rectangle> clip = view->scrollRect();
  int pages = 0;
  try {
    view->beginPrint();
    view->setScrollRect(Rectangle{0, 0, view->width(), view->height()});
    const double pageWidth = pageSize(*view, u"printPageWidth", view->width());
    const double pageHeight = pageSize(*view, u"printPageHeight", view->height());
    // The 0.1 keeps a sliver from taking a page of its own: a height of 1000.05 over pages of 500
    // gives ceil(1.9999) = 2, while 1001 gives 3.
    const double wanted = std::ceil((view->height() - 0.1) / pageHeight);
    // Clamping happens while the value is still a double, so the cast stays in int range; a view
    // of height 0 or a maxPages below 1 still gives one page.
    const int count = static_cast<int>(std::clamp(wanted, 1.0, double(std::max(maxPages, 1))));
    if (wanted > count)
      platform::debug::Trace::write(u"print: only the first pages of a view this long are printed");
    for (int i = 0; i < count; ++i) {
      own.addPage(view, Rectangle{0, i * pageHeight, pageWidth, pageHeight});
      ++pages;
    }
  } catch (const std::exception& e) {
    // Execution goes on after an error, so pages added before it are still sent, and endPrint()
    // and the restoring of the clip still run.
    platform::debug::Trace::write(u"print: " + errorText(e).toString());
  }
  const bool sent = own.send();
  view->endPrint();
  view->setScrollRect(clip);
  // A document that could not be written is not passed off as printed.
  if (pages > 0 && !sent) system::Alert::show(Value(platform::value::fromUtf8(own.error())));
}

}  // namespace orvo::framework::component
