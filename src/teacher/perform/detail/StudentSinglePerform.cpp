/*
 * Shows one record, already present in the page's data, as a single card inside a scrolling list.
 * The first refresh() creates the list, lets the base page lay it out and then adds the card;
 * later calls only refresh the base page.
 */
#include "teacher/perform/detail/StudentSinglePerform.h"

#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "teacher/perform/detail/PerformDetialItem.h"

namespace orvo::teacher::perform::detail {

using framework::component::VGroup;
using framework::system::Theme;
using platform::value::Value;

StudentSinglePerform::StudentSinglePerform() { setTitle(u"学生表现"); }

StudentSinglePerform::~StudentSinglePerform() = default;

std::u16string StudentSinglePerform::classPath() const { return std::u16string(kClassPath); }

void StudentSinglePerform::refresh() {
  const bool first = !built_;
  std::shared_ptr<VGroup> list;
  if (first) {
    // The flag is not cleared again here, so the data must be set before the first refresh(); data
    // set later does not reach the card.
    built_ = true;
    list = std::make_shared<VGroup>();
    list->setVerticalScrollEnabled(true);
    list->setBackground(true);
    list->setBackgroundColor(Theme::systemBackgroundColor);
    list->setBackgroundAlpha(1);
    setPageMiddle(Value(list));
  }
  Page::refresh();
  if (!first || !list) return;
  auto card = std::make_shared<PerformDetialItem>();
  // The card takes its width from the list, so it is made after Page::refresh().
  card->setWidth(list->width());
  card->setData(data());
  card->refresh();
  list->addChild(card);
}

platform::value::ClassInfo StudentSinglePerform::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<StudentSinglePerform>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{
    [] { return StudentSinglePerform::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform::detail
