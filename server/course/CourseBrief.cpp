/*
 * Converts a course's brief between the editor's record of text and comma-joined file ids and the
 * stored list of items, one direction per method, without touching the database.
 */
#include "server/course/CourseBrief.h"

#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/rpc/ArrayCollection.h"

namespace orvo::server::course {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

bool filled(const Value& v) { return !v.isNullish() && !v.toString().empty(); }

}  // namespace

Value CourseBrief::toRichContent(const Value& brief) {
  auto items = Array::make();
  const Value content = brief.get(u"content");
  if (filled(content))
    items->push(Value(Array::of({Value(u"text"), Value::null(), Value(content.toString())})));
  const Value files = brief.get(u"files");
  if (filled(files)) {
    const std::u16string text = files.toString();
    size_t begin = 0;
    // For "a,b" the first round takes 0 to 1; the second finds no comma, takes 2 to the end at 3
    // and sets begin to 4, which ends the loop.
    while (begin <= text.size()) {
      const size_t comma = std::min(text.find(u',', begin), text.size());
      items->push(Value(
          Array::of({Value(u"img"), Value(u"center"), Value(text.substr(begin, comma - begin))})));
      begin = comma + 1;
    }
  }
  return rpc::ArrayCollection::of(items);
}

Value CourseBrief::fromRichContent(const Value& items) {
  std::u16string content, files;
  if (auto list = rpc::ArrayCollection::itemsOf(items)) {
    for (const Value& item : list->items) {
      const auto parts = rpc::ArrayCollection::itemsOf(item);
      // Items that are no list or have fewer than three parts are skipped, so the reads of index 2
      // are in range.
      if (!parts || parts->size() < 3) continue;
      const std::u16string kind = parts->at(0).toString();
      // Several texts are run together without a separator.
      if (kind == u"text" && filled(parts->at(2))) content += parts->at(2).toString();
      if (kind == u"img") files += (files.empty() ? u"" : u",") + parts->at(2).toString();
    }
  }
  return Value(Record::make({{u"content", Value(content)}, {u"files", Value(files)}}));
}

}  // namespace orvo::server::course
