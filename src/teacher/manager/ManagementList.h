#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component/Page.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class TextInput;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager {

// What the management lists share (classes, pupils, courses): a search bar over a vertically
// scrolling list with pull-to-refresh. One server call fetches every row of the filter; the
// page keeps the answer, sorted, and draws it in batches of `limit` + 1 rows: a load the
// first, each released pull-up the next (no call). A released pull-down, and a search whose
// text differs from the filter in force, load again. An empty or null answer shows the
// no-content panel, a network failure the no-network panel; a server error leaves the list
// empty. The search text is taken as typed; the placeholder counts as "".
//
// A load empties the list when it is sent; an answer to an older load than the last one
// sent is dropped.
class ManagementList : public framework::component::Page {
 public:
  ~ManagementList() override;

  // The last offset of a batch: a batch draws limit + 1 rows.
  int32_t limit;
  // The position in the fetched list of the first record without a row.
  int32_t currentIndex = 0;
  // The filter of the list shown; unset until the first load when the page starts without
  // one (then the first search always loads).
  std::optional<std::u16string> currentName;

  // The first refresh builds the list, the frame and the search bar, then loads.
  void refresh() override;
  void destory() override;

  // Load: rows and panels leave the list, the fetched list is dropped and the query for the
  // filter goes out.
  void refreshData();
  // Draws the next batch of fetched records; nothing when none is left.
  void nextBatch();
  // The search button: loads when the text differs from the filter in force.
  void query();

  const std::shared_ptr<framework::component::VGroup>& pm() const { return pm_; }
  const std::shared_ptr<framework::component::TextInput>& textInput() const { return textInput_; }
  // The records of the last answer, sorted; null before an answer and while a load runs.
  const std::shared_ptr<framework::ArrayList>& fetched() const { return fetched_; }
  // The list's children that are rows (not a placeholder panel), top to bottom.
  std::vector<std::shared_ptr<framework::component::UIComponent>> rows() const;

 protected:
  // `placeholder`: the search bar's prompt; `startFiltered`: the filter is "" from the start.
  ManagementList(std::u16string placeholder, int32_t batchLimit, bool startFiltered);

  // Sends the query for `filter`; `result` takes the answer (a list or null), `ioError` a
  // network failure.
  virtual void fetch(const std::u16string& filter, const Value& result, const Value& ioError) = 0;
  // Puts the fetched records in their order.
  virtual void sortFetched(framework::ArrayList& list) = 0;
  // A row for the record, not yet added.
  virtual std::shared_ptr<framework::component::UIComponent> createRow(const Value& record) = 0;
  // Builds the page's own parts before the frame is built (the bottom bar).
  virtual void buildParts() {}

  // Adds a row for the record at `index` of the list (-1: at the end).
  std::shared_ptr<framework::component::UIComponent> addRow(const Value& record, int index = -1);

 private:
  void answered(uint64_t load, const Value& list);
  void failed(uint64_t load);

  std::u16string placeholder_;
  std::shared_ptr<framework::component::VGroup> pm_;
  std::shared_ptr<framework::component::TextInput> textInput_;
  std::shared_ptr<framework::ArrayList> fetched_;
  uint64_t loads_ = 0;
};

}  // namespace orvo::teacher::manager
