/*
 * Checks texts against a fixed table of named patterns and answers the caption and the message
 * that belong to a name. validateByName finds the row in kValidators and searches with the pattern
 * compiled for that name, held by the single instance that current() makes on first use. That
 * instance also offers the rows as read-only properties, while the static methods are registered
 * by name for use through reflection. Patterns are compiled in the constructor, so one that does
 * not compile is traced there and its name then rejects every text.
 */
#include "framework/tools/RegExps.h"

#include <array>
#include <map>

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/regex/RegExp.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"
#include "platform/value/Record.h"

namespace orvo::framework::tools {

using platform::regex::RegExp;
using platform::regex::SearchResult;
using platform::value::Value;

namespace {

// The views own nothing; they must point at constants that last as long as the program.
struct Validator {
  std::u16string_view name;
  std::u16string_view pattern;
  std::u16string_view caption;
  std::u16string_view tip;
};

// The size has to match the rows: a missing row would leave an entry with empty views, and one too
// many does not compile.
constexpr std::array<Validator, 10> kValidators = {{
    {u"phone", RegExps::phone, RegExps::phone_cn, RegExps::phone_tip},
    {u"tel", RegExps::tel, RegExps::tel_cn, RegExps::tel_tip},
    {u"mob", RegExps::mob, RegExps::mob_cn, RegExps::mob_tip},
    {u"email", RegExps::email, RegExps::email_cn, RegExps::email_tip},
    {u"idCard", RegExps::idCard, RegExps::idCard_cn, RegExps::idCard_tip},
    {u"date", RegExps::date, RegExps::date_cn, RegExps::date_tip},
    {u"integer", RegExps::integer, RegExps::integer_cn, RegExps::integer_tip},
    {u"number", RegExps::number, RegExps::number_cn, RegExps::number_tip},
    {u"qq", RegExps::qq, RegExps::qq_cn, RegExps::qq_tip},
    {u"studentNumber", RegExps::studentNumber, RegExps::studentNumber_cn,
     RegExps::studentNumber_tip},
}};

// Set only while current() makes the table, the one construction that is allowed.
bool makingCurrent = false;

// The validator named by a text value, or null (with a trace line for a text that names none).
const Validator* findValidator(const Value& name) {
  if (!name.isString() || name.asString().empty()) return nullptr;
  for (const Validator& v : kValidators) {
    // Names are compared exactly, so "idcard" does not find "idCard".
    if (v.name == name.asString()) return &v;
  }
  platform::debug::Trace::write(u"RegExps: no validator named \"" + name.asString() + u"\"");
  return nullptr;
}

// A constant member of the table by its name: a pattern, a caption ("_cn") or a message
// ("_tip").
const std::u16string_view* findConstant(std::u16string_view member) {
  for (const Validator& v : kValidators) {
    if (member == v.name) return &v.pattern;
    // The length test makes prefix and suffix cover the whole member name. "phone_cn" has 5 + 3
    // characters and matches; without the test "phoneX_cn" would match as well.
    if (member.size() == v.name.size() + 3 && member.starts_with(v.name) &&
        member.ends_with(u"_cn")) {
      return &v.caption;
    }
    if (member.size() == v.name.size() + 4 && member.starts_with(v.name) &&
        member.ends_with(u"_tip")) {
      return &v.tip;
    }
  }
  return nullptr;
}

// Registering needs no instance: the functions are static, and the patterns are compiled only when
// current() is first called, for example by validateByName.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = RegExps::kClassPath;
  // No factory: the table cannot be made by reflection.
  c.statics[u"validateByName"] = platform::value::makeFunction(
      [](Value name, Value str) { return RegExps::validateByName(name, str); });
  c.statics[u"getChineseName"] =
      platform::value::makeFunction([](Value name) { return RegExps::getChineseName(name); });
  c.statics[u"getTip"] =
      platform::value::makeFunction([](Value name) { return RegExps::getTip(name); });
  return c;
}};

}  // namespace

std::shared_ptr<ArrayList> RegExps::regs() {
  // Each value is a name that validateByName accepts. "studentNumber" is in the validator table
  // but is not among these choices.
  static constexpr std::pair<std::u16string_view, std::u16string_view> kOffered[] = {
      {u"电话", u"phone"},   {u"固定电话", u"tel"},  {u"手机", u"mob"},
      {u"邮箱", u"email"},   {u"身份证", u"idCard"}, {u"日期", u"date"},
      {u"整型", u"integer"}, {u"数值型", u"number"}, {u"QQ", u"qq"},
  };
  auto list = ArrayList::make();
  for (const auto& [label, value] : kOffered)
    list->addItem(
        Value(platform::value::Record::make({{u"label", Value(label)}, {u"value", Value(value)}})));
  return list;
}

// The map keys are views of the names in kValidators, so they need no storage of their own.
struct RegExps::Compiled {
  // Compiled patterns by validator name; null where a pattern failed to compile.
  std::map<std::u16string_view, std::shared_ptr<const RegExp>> patterns;
};

RegExps::RegExps() {
  // make_shared needs a constructor it can call, so the rule of a single instance is enforced at
  // run time by this flag.
  if (!makingCurrent) {
    throw platform::value::IllegalOperationError(u"RegExps为单例模式！");
  }
  compiled_ = std::make_unique<Compiled>();
  std::map<std::u16string_view, std::shared_ptr<const RegExp>> byPattern;
  for (const Validator& v : kValidators) {
    // This is a reference into the map, so the compile below fills the entry, and names with the
    // same pattern text share one compiled object. After a failure the entry stays null, and the
    // next name with that pattern tries again and gets its own trace line.
    auto& shared = byPattern[v.pattern];
    if (!shared) {
      std::u16string error;
      shared = RegExp::compile(v.pattern, u"", &error);
      if (!shared) {
        platform::debug::Trace::write(u"RegExps: the pattern of \"" + std::u16string(v.name) +
                                      u"\" does not compile: " + error);
      }
    }
    // Stored even when null, so that `at` in validateByName finds an entry for every name in the
    // table.
    compiled_->patterns[v.name] = shared;
  }
}

// Defaulted here because Compiled is a complete type at this point, which destroying compiled_
// requires.
RegExps::~RegExps() = default;

const std::shared_ptr<RegExps>& RegExps::current() {
  // A local static is initialised once, even with several threads calling, so the flag is raised
  // for a single construction.
  static const std::shared_ptr<RegExps> table = [] {
    makingCurrent = true;
    auto made = std::make_shared<RegExps>();
    makingCurrent = false;
    return made;
  }();
  return table;
}

bool RegExps::validateByName(const Value& name, const Value& str) {
  // A null or empty text fails before the name is looked up, so it leaves no trace line and does
  // not cause the table to be built.
  if (str.isNullish()) return false;
  std::u16string text = str.toString();
  if (text.empty()) return false;
  const Validator* validator = findValidator(name);
  if (!validator) return false;
  const auto& pattern = current()->compiled_->patterns.at(validator->name);
  if (!pattern) return false;
  // Only a definite match passes. A search that timed out or failed counts as a rejection, and its
  // trace line gives the length of the text, not its content.
  switch (pattern->search(text)) {
    case SearchResult::Match:
      return true;
    case SearchResult::NoMatch:
      return false;
    case SearchResult::TimedOut:
      platform::debug::Trace::write(u"RegExps: \"" + std::u16string(validator->name) +
                                    u"\" gave up at its time limit on a text of " +
                                    Value(int64_t(text.size())).toString() +
                                    u" characters; the text does not pass");
      return false;
    case SearchResult::Failed:
      platform::debug::Trace::write(
          u"RegExps: \"" + std::u16string(validator->name) + u"\" could not search a text of " +
          Value(int64_t(text.size())).toString() + u" characters; the text does not pass");
      return false;
  }
  return false;
}

Value RegExps::getChineseName(const Value& name) {
  const Validator* validator = findValidator(name);
  // An unknown name answers an empty text and not null, so a caller can show the result directly.
  return Value(validator ? validator->caption : std::u16string_view());
}

Value RegExps::getTip(const Value& name) {
  const Validator* validator = findValidator(name);
  return Value(validator ? validator->tip : std::u16string_view());
}

Value RegExps::getProperty(std::u16string_view name) const {
  // Constants come before the instance's own properties: "phone" answers the pattern, "phone_cn"
  // the caption and "phone_tip" the message.
  if (const auto* constant = findConstant(name)) return Value(*constant);
  return Instance::getProperty(name);
}

bool RegExps::setProperty(std::u16string_view name, Value v) {
  // Refusing the write here keeps a key of the same name from being stored where getProperty would
  // never reach it.
  if (findConstant(name)) return false;
  return Instance::setProperty(name, std::move(v));
}

bool RegExps::hasProperty(std::u16string_view name) const {
  return findConstant(name) || Instance::hasProperty(name);
}

}  // namespace orvo::framework::tools
