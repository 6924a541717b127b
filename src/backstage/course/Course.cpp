/*
 * Converts a course's brief between the editor's form, a record with content and files, and the
 * stored form, a list of items. add and update convert the caller's map, send it through the dao
 * and answer with a row map; update first needs a true reply and then reads the record again.
 * getData2 converts back when a row map is made, and the member table and joined names describe
 * the record to the base class.
 */
#include "backstage/course/Course.h"

#include "backstage/course/Replies.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/tools/ArrayUtil.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/user/UserService.h"

namespace orvo::plim::backstage::course {

using framework::ArrayList;
using framework::db::CacheAllDao;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

namespace {

// Null, undefined and a value whose text is empty all count as not filled.
bool filled(const Value& v) { return !v.isNullish() && !v.toString().empty(); }

// The answer of add and update: the row map of a course record, or null.
void answerRow(const Value& complete, const Value& record) {
  const auto course = record.as<Course>();
  Replies::answer(complete, course ? Value(course->getData2()) : Value::null());
}

}  // namespace

Course::Course() = default;

const std::shared_ptr<CacheAllDao>& Course::dao() { return Replies::entityDao<Course>(); }

std::u16string Course::classPath() const { return std::u16string(kClassPath); }

std::shared_ptr<framework::db::Dao> Course::getDao() const { return dao(); }

void Course::queryAll(const Value& condition, const Value& queryMethod, const Value& args,
                      const Value& resultHander, const Value& ioErrorHander) {
  Replies::queryAll(dao(), condition, queryMethod, args, resultHander, ioErrorHander);
}

void Course::briefToRichContent(const Value& map) {
  const Value brief = map.get(u"brief");
  if (brief.isNullish()) return;
  auto items = ArrayList::make();
  const Value content = brief.get(u"content");
  // An item is [kind, alignment, value]; getData2 reads positions 0 and 2, so both places must
  // keep this shape.
  if (filled(content)) items->addItem(Value(Array::of({Value(u"text"), Value::null(), content})));
  const Value files = brief.get(u"files");
  if (filled(files)) {
    const std::u16string text = files.toString();
    size_t begin = 0;
    // With "12,15" (size 5) the first pass finds the comma at 2 and takes "12"; the second starts
    // at 3, finds none, so min gives 5 and it takes "15". begin is then 6 and the loop ends.
    while (begin <= text.size()) {
      const size_t comma = std::min(text.find(u',', begin), text.size());
      items->addItem(Value(
          Array::of({Value(u"img"), Value(u"center"), Value(text.substr(begin, comma - begin))})));
      begin = comma + 1;
    }
  }
  // With neither text nor pictures the map keeps the brief it came with.
  if (items->length() > 0) map.set(u"brief", Value(items));
}

void Course::add(const Value& map, const Value& complete) {
  // The caller's map itself is changed, and any organization_id or creator in it is overwritten
  // below.
  briefToRichContent(map);
  map.set(u"organization_id", Replies::userField(u"org_id"));
  map.set(u"creator", Value(Replies::userField(u"id").toString()));
  dao()->add(map, Value(platform::value::makeFunction(
                      [complete](Value record) { answerRow(complete, record); })));
}

void Course::update(const Value& auid, const Value& map, const Value& complete) {
  briefToRichContent(map);
  dao()->update(auid, map, Value(platform::value::makeFunction([auid, complete](Value stored) {
                  // Anything but a boolean true counts as a failed store; the re-read is then
                  // skipped and complete still gets its answer.
                  if (!stored.isBool() || !stored.asBool())
                    return Replies::answer(complete, Value::null());
                  // The update reply is just a flag, so the row map has to come from a fresh read.
                  // The callbacks capture by value because they can outlive this call.
                  dao()->get(auid, Value(platform::value::makeFunction(
                                       [complete](Value record) { answerRow(complete, record); })));
                })));
}

std::u16string Course::getFitAge2(int32_t start_fit, int32_t end_fit) {
  // A bound of 0 or less gives no text, but the dash stays while the other bound has one: a start
  // of 24 with an end of 0 gives the text for 24 followed by "-".
  const std::u16string from =
      start_fit > 0 ? teacher::user::UserService::getAgeTextByMonth(start_fit) : u"";
  const std::u16string to =
      end_fit > 0 ? teacher::user::UserService::getAgeTextByMonth(end_fit) : u"";
  if (from.empty() && to.empty()) return u"";
  return from + u"-" + to;
}

std::shared_ptr<Record> Course::getData2() const {
  auto row = getData(true);
  std::u16string content, files;
  const Value brief = _brief();
  // A brief that is no list leaves both texts empty, and the row still gets a record with two
  // empty strings.
  if (brief.as<ArrayList>() || brief.isArray()) {
    for (const Value& item : framework::tools::ArrayUtil::toArray(brief)->items) {
      const Value kind = item.at(0);
      // Several text items run together with no separator. Pictures 12 and 15 build up "12,15,",
      // and the last comma comes off after the loop.
      if (kind.toString() == u"text" && filled(item.at(2))) content += item.at(2).toString();
      if (kind.toString() == u"img") files += item.at(2).toString() + u",";
    }
  }
  // pop_back on an empty string is undefined, hence the check.
  if (!files.empty()) files.pop_back();
  row->set(u"brief", Value(Record::make({{u"content", Value(content)}, {u"files", Value(files)}})));
  return row;
}

std::span<const Course::Member> Course::members() const {
  static constexpr Member kMembers[] = {
      {u"type_id", Read::Integer},
      {u"name", Read::Text},
      {u"organization_id", Read::Text},
      {u"teacher_id", Read::Copy},
      {u"course_count", Read::Integer},
      {u"course_length", Read::Integer},
      {u"start_time", Read::Text},
      {u"end_time", Read::Text},
      {u"start_fit", Read::Integer},
      {u"end_fit", Read::Integer},
      {u"money", Read::Number},
      {u"brief", Read::Copy},
      {u"_brief", Read::Derived,
       [](const CacheAllDaoAble& r) { return static_cast<const Course&>(r)._brief(); }},
      {u"goalTask", Read::Text},
      {u"intelligence", Read::Text},
      {u"train_id", Read::Text},
      {u"studyType", Read::Text},
      {u"ability", Read::Copy},
      {u"target", Read::Copy},
      {u"is_release", Read::Text},
      {u"creator", Read::Text},
      {u"create_time", Read::Text},
      {u"update_time", Read::Text},
      {u"id", Read::Integer},
      {u"stu_num", Read::Integer},
      {u"length_count", Read::Integer},
      {u"courseRate", Read::Integer},
      {u"goal", Read::Held},
      {u"teache_content", Read::Held},
      {u"tese", Read::Held},
      {u"typeName", Read::Text},
      {u"organization_name", Read::Text},
      {u"teacher_name", Read::Text},
      {u"train_name", Read::Text},
      {u"fitAge", Read::Text},
      {u"is_release_name", Read::Text},
  };
  return kMembers;
}

std::span<const std::u16string_view> Course::joinedFields() const {
  // The first name belongs to the record's last value and the sixth to the one furthest from the
  // end, so the order must follow the record's.
  static constexpr std::u16string_view kJoined[] = {u"typeName",     u"organization_name",
                                                    u"teacher_name", u"train_name",
                                                    u"fitAge",       u"is_release_name"};
  return kJoined;
}

namespace {
// Built during static initialisation, with no caller; it is handed a function that makes the class
// entry, not a finished entry.
const platform::value::ClassRegistration registration{
    [] { return Replies::entityClass<Course>(); }};
}  // namespace

}  // namespace orvo::plim::backstage::course
