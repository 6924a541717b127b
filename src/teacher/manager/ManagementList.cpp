/*
 * Runs the cycle of load, sort and batched drawing for the management lists. refreshData() empties
 * the list and sends fetch(); answered() sorts the reply and nextBatch() turns it into rows
 * through createRow(), again at each pull-up. loads_ numbers the loads, and a reply counts only if
 * it carries the latest number.
 */
#include "teacher/manager/ManagementList.h"

#include "framework/ArrayList.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/value/Function.h"
#include "teacher/Failure.h"
#include "teacher/Tool.h"

namespace orvo::teacher::manager {

using framework::ArrayList;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;

ManagementList::ManagementList(std::u16string placeholder, int32_t batchLimit, bool startFiltered)
    : limit(batchLimit), placeholder_(std::move(placeholder)) {
  // With "" in force from the start, a first search with empty text does nothing; with the filter
  // unset it loads.
  if (startFiltered) currentName = u"";
}

ManagementList::~ManagementList() = default;

void ManagementList::refresh() {
  if (pm_) {
    Page::refresh();
    return;
  }
  const double r = Theme::ratio;
  const std::weak_ptr<ManagementList> weak =
      std::dynamic_pointer_cast<ManagementList>(shared_from_this());
  // pm_ also marks the page as built, so later refreshes neither add a second search bar nor load
  // again.
  pm_ = std::make_shared<VGroup>();
  pm_->setVerticalScrollEnabled(true);
  pm_->setTop(80 * r);
  pm_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
    auto self = weak.lock();
    if (!self) return;
    if (down.toBoolean())
      self->refreshData();
    else
      self->nextBatch();
  })));
  setPageMiddle(Value(pm_));
  buildParts();
  Page::refresh();
  // The search bar is made after the frame is drawn, and the first load comes last, when the list
  // is ready to take rows or a panel.
  textInput_ = Tool::createSearchUI(placeholder_, pm_, Value(makeFunction([weak] {
                                      if (auto self = weak.lock()) self->query();
                                    })));
  refreshData();
}

void ManagementList::destory() {
  // Makes the replies still under way stale, so they are dropped.
  ++loads_;
  Page::destory();
  pm_.reset();
  textInput_.reset();
  fetched_.reset();
}

std::vector<std::shared_ptr<UIComponent>> ManagementList::rows() const {
  std::vector<std::shared_ptr<UIComponent>> out;
  if (!pm_) return out;
  for (int i = 0; i < pm_->numChildren(); ++i) {
    auto child = std::dynamic_pointer_cast<UIComponent>(pm_->getChildAt(i));
    if (child && !std::dynamic_pointer_cast<Failure>(child)) out.push_back(child);
  }
  return out;
}

void ManagementList::refreshData() {
  if (!pm_) return;
  pm_->clearChildren();
  currentIndex = 0;
  // With no fetched list, a pull-up during the load draws nothing.
  fetched_.reset();
  const uint64_t load = ++loads_;
  const std::weak_ptr<ManagementList> weak =
      std::dynamic_pointer_cast<ManagementList>(shared_from_this());
  // An unset filter is sent as "" but stays unset. If load 4 is still out when a search sends load
  // 5, the reply to 4 finds loads_ at 5 and is dropped.
  fetch(currentName.value_or(u""), Value(makeFunction([weak, load](Value list) {
          if (auto self = weak.lock()) self->answered(load, list);
        })),
        Value(makeFunction([weak, load] {
          if (auto self = weak.lock()) self->failed(load);
        })));
}

void ManagementList::answered(uint64_t load, const Value& answer) {
  if (load != loads_ || !pm_) return;
  auto list = answer.as<ArrayList>();
  if (!list || list->length() == 0) {
    Tool::createNoContent(pm_->displayAreaWidth(), pm_->displayAreaHeight(), pm_);
    return;
  }
  // Sorted once, before the first batch, so that later batches carry on in the same order.
  sortFetched(*list);
  fetched_ = list;
  nextBatch();
}

void ManagementList::failed(uint64_t load) {
  if (load != loads_ || !pm_) return;
  Tool::createNonetwork(pm_->displayAreaWidth(), pm_->displayAreaHeight(), pm_);
}

void ManagementList::nextBatch() {
  if (!fetched_ || !pm_) return;
  // The end is fixed before the loop moves currentIndex. With limit 9 and 25 records the calls
  // draw 0 to 9, 10 to 19 and 20 to 24; a fourth draws none.
  const int32_t end = std::min(fetched_->length(), currentIndex + limit + 1);
  for (; currentIndex < end; ++currentIndex) addRow(fetched_->getItemAt(currentIndex));
}

std::shared_ptr<UIComponent> ManagementList::addRow(const Value& record, int index) {
  auto row = createRow(record);
  if (!row || !pm_) return row;
  // An index outside the list, such as the default -1, appends the row. currentIndex is left
  // alone, so rows added directly do not shift the batches.
  if (index < 0 || index > pm_->numChildren()) index = pm_->numChildren();
  pm_->addChildAt(row, index);
  return row;
}

void ManagementList::query() {
  if (!textInput_) return;
  std::u16string text = textInput_->getText();
  if (text == placeholder_) text.clear();
  if (currentName && text == *currentName) return;
  currentName = text;
  refreshData();
}

}  // namespace orvo::teacher::manager
