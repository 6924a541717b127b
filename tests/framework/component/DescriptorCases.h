#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

// What the descriptor builder tests share: a readable summary of each descriptor, the
// standard settings of each editor kind, and the table of every builder with its parameters,
// defaults and rows.
namespace orvo::framework::component::test {

using List = UIProperties::List;
using RecordPtr = std::shared_ptr<platform::value::Record>;

std::vector<RecordPtr> rowsOf(const List& list);
RecordPtr argsOf(const RecordPtr& row);
std::string text(const platform::value::Value& v);
std::string field(const RecordPtr& row);

// One line per descriptor: caption ("-" for none), edited property and editor with the
// settings that set it apart from its kind's standard ones ("bare" for a row without caption
// and editor, "none" for a captioned row without editor).
std::string summary(const RecordPtr& row);
std::vector<std::string> summaries(const List& list);

// Checks the row's keys and that its `args` carry its kind's standard settings and nothing
// but the settings that kind may add.
void expectStandardSettings(const RecordPtr& row);

// A builder with its parameters, their defaults and its rows with every flag on.
struct Builder {
  const char* name;
  std::vector<std::u16string> params;
  std::vector<bool> defaults;
  std::function<List(const std::vector<bool>&)> build;
  std::function<List()> buildWithDefaults;
  // The group of every row; "" when the rows carry their own (or none).
  std::u16string group;
  std::vector<std::string> allRows;
  // Parameters that switch rows other than the one named like them ({} for none).
  std::map<std::u16string, std::vector<std::string>> switches = {};
  // Parameters whose rows depend on other flags too (tested apart).
  std::set<std::u16string> interlocked = {};
};

const std::vector<Builder>& builders();

// The rows of `all` whose properties are not in `off`.
std::vector<std::string> without(const std::vector<std::string>& all,
                                 const std::set<std::string>& off);
// The properties a parameter switches.
std::vector<std::string> switchedBy(const Builder& b, const std::u16string& param);

}  // namespace orvo::framework::component::test
