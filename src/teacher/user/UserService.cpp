/*
 * Keeps the signed-in user, the role flags and the label dictionary in static members, and turns
 * each account or institution request into an ESB call whose reply reaches a caller's callback.
 * Sign-in runs from login through _login, which sends the cached name, a digest and the dictionary
 * version, to loginComplete, which merges the dictionary changes, caches the sign-in and sets the
 * current user. Calls that take an id from the current user send null for it until that has
 * happened. The dictionary lives both in memory and in the local cache, and mergeDic writes the
 * two together. The age functions hold no state and convert between dates, month counts and
 * Chinese age texts.
 */
#include "teacher/user/UserService.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "framework/esb/ESB.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/IMain.h"
#include "framework/tools/Cache.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/MD5.h"
#include "framework/tools/Qiniu.h"
#include "platform/debug/Trace.h"
#include "platform/net/SystemBrowser.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"
#include "teacher/user/PasswordUtil.h"

namespace orvo::teacher::user {

namespace value = platform::value;
using framework::ArrayList;
using framework::esb::ESB;
using framework::system::Alert;
using value::Array;
using value::Record;
using value::Value;

// Null until loginComplete runs and again after destory. userField turns that null into null field
// values, so readers need no check of their own.
Value UserService::currentUser = Value::null();
// Both flags change together in setUser, and destory leaves them as they were.
bool UserService::isManager = false;
bool UserService::canManageOrg = false;
// Serves both as the picture for a user without a portrait and as the value currentUserPortrait
// compares with, to tell a stored default from a cloud key.
std::u16string UserService::defaultBabyImage = u"images/register/head.png";
// A record with "version" and "data", where data maps a table name to a record of id to label. It
// is null until loaded from the cache or filled by mergeDic.
Value UserService::dic_ = Value::null();

namespace {

// This path and kDicName form the cache key of the stored dictionary. kDicServer below is the
// remote class that answers getDic, so the two paths are not interchangeable.
constexpr char16_t kDicClassPath[] = u"orvo.plim.dic";
constexpr char16_t kDicName[] = u"Dic";
constexpr char16_t kDicServer[] = u"orvo.plim.common.dic.Dic";
constexpr char16_t kCodeServer[] = u"orvo.plim.code.ValidateCode";

// The order of items is the order of the remote method's parameters.
std::shared_ptr<Array> args(std::initializer_list<Value> items) {
  auto a = Array::make();
  for (const Value& v : items) a->push(v);
  return a;
}

// Calls a callback value with the first of `values` it declares; null and non-functions
// run nothing.
void callBack(const Value& f, std::initializer_list<Value> values) {
  if (!f.isFunction()) return;
  const auto fn = f.asFunction();
  std::vector<Value> given(values);
  // A callback with more parameters than values gets null for the rest: one that declares three
  // and is given {reply} runs as (reply, null, null). The max keeps a negative arity from turning
  // into a huge size in the cast.
  given.resize(static_cast<size_t>(std::max(fn->arity(), 0)), Value::null());
  fn->apply(given);
}

// Gives null instead of failing when nobody is signed in, so a call built from it still goes out,
// with null in that place.
Value userField(std::u16string_view key) {
  return UserService::currentUser.isRecord() ? UserService::currentUser.get(key) : Value::null();
}

bool strictEq(const Value& a, const Value& b) { return a.strictEquals(b); }

// Sends a missing name filter as an empty text, so the server receives a string in that position.
Value nameFilter(const Value& v) { return v.isNullish() ? Value(u"") : v; }

// "yyyy-MM-dd" of a date value; "" for anything else.
std::u16string dayText(const Value& v) {
  // A value of another kind passes through as its own text, and null or undefined gives an empty
  // one. This lets a date and the text "2015-03-02" for the same day compare equal in
  // updateUserInfo.
  if (v.kind() != value::Kind::Date) return v.isNullish() ? u"" : v.toString();
  return framework::tools::DateUtil::formatDate(v, u"yyyy-MM-dd");
}

// The record of a value held as a record, else a fresh empty one.
std::shared_ptr<Record> recordOf(const Value& v) {
  auto r = v.asRecord();
  return r ? r : Record::make();
}

}  // namespace

// ---- signed-in user -------------------------------------------------------------------------

Value UserService::currentUserPortrait() {
  const Value portrait = userField(u"portrait");
  // The default picture is a path inside the app and not a cloud key, so it is returned as it
  // stands and must not reach createThumbUrl.
  if (portrait.isNullish() || portrait.toString().empty() ||
      portrait.toString() == defaultBabyImage)
    return Value(defaultBabyImage);
  return framework::tools::Qiniu::createThumbUrl(portrait, 200, 200);
}

void UserService::setUser(const Value& userMap) {
  // Replaces the in-memory dictionary with the stored copy, so changes have to be merged and
  // stored before this runs. loginComplete keeps that order.
  dic_ = Value(framework::tools::Cache::getCache(Value(kDicClassPath), Value(kDicName)));
  currentUser = userMap;
  // The role counts only as the text "0" or "1". With another value, or the number 1, both flags
  // keep what they held before.
  const Value role = userMap.isRecord() ? userMap.get(u"is_manager") : Value();
  if (role.isString() && role.toString() == u"0") {
    isManager = canManageOrg = false;
  } else if (role.isString() && role.toString() == u"1") {
    isManager = canManageOrg = true;
  }
}

// Storing an empty record under the sign-in key makes the next login find no username and open the
// login page. The dictionary is dropped from memory only, so version() can load it again from the
// cache.
void UserService::destory() {
  addCache(Value(Record::make()));
  currentUser = Value::null();
  dic_ = Value::null();
}

// ---- dictionary -----------------------------------------------------------------------------

Value UserService::version() {
  // Loads the stored dictionary on first need. This also prepares dic_ for the mergeDic that
  // follows the server's reply.
  if (dic_.isNull() || !dic_.isRecord())
    dic_ = Value(framework::tools::Cache::getCache(Value(kDicClassPath), Value(kDicName)));
  const Value v = dic_.get(u"version");
  // Without a stored version an empty record is sent in its place, so the server gets a record and
  // not null.
  if (v.isNullish()) return Value(Record::make());
  return v;
}

// Applies the server's changes to the dictionary table by table and stores the result. A null or
// undefined delta changes nothing and writes nothing.
void UserService::mergeDic(const Value& delta) {
  if (delta.isNullish()) return;
  // Starts from an empty dictionary if none is in memory, and the store at the end then overwrites
  // the cached one. Callers therefore run version() before the request, which loads the cached
  // tables first.
  if (!dic_.isRecord()) dic_ = Value(Record::make());
  auto held = dic_.asRecord();
  const Value v = delta.get(u"version");
  // An absent version removes the held one, so the next request goes out as if no version were
  // known.
  if (v.isUndefined()) {
    held->remove(u"version");
  } else {
    held->set(u"version", v);
  }
  const Value data = delta.get(u"data");
  const Value heldData = held->get(u"data");
  // A table in the delta replaces the held table of that name whole, and tables it does not name
  // stay. Held {a, b} merged with {b, c} gives the old a, the new b and c. If either side has no
  // record as data, the delta's data takes the place of the held data.
  if (heldData.isRecord() && data.isRecord()) {
    auto into = heldData.asRecord();
    for (const auto& [name, table] : data.asRecord()->entries()) into->set(name, table);
  } else {
    held->set(u"data", data);
  }
  framework::tools::Cache::addCache(Value(kDicClassPath), Value(kDicName), dic_);
}

void UserService::updateDic(const Value& complete) {
  // Once data is in memory the callback runs at once, without asking the server. Later changes
  // therefore arrive with a sign-in and not through this call.
  if (dic_.isRecord() && !dic_.get(u"data").isNullish()) {
    callBack(complete, {dic_});
    return;
  }
  ESB::send4(kDicServer, u"getDic", args({version()}),
             Value(value::makeFunction([complete](Value delta) {
               // The merge comes first, so the callback sees the updated dictionary. After an
               // empty reply it gets the dictionary as it was.
               mergeDic(delta);
               callBack(complete, {dic_});
             })));
}

// Null when the dictionary, its data or the named table is not a record. The lookups and lists
// below treat that as an empty table.
std::shared_ptr<Record> UserService::table(const Value& dicName) {
  if (!dic_.isRecord()) return nullptr;
  const Value data = dic_.get(u"data");
  if (!data.isRecord()) return nullptr;
  return data.get(dicName.toString()).asRecord();
}

std::u16string UserService::getDicValue(const Value& dicName, const Value& id) {
  const auto t = table(dicName);
  if (!t) return u"";
  const Value label = t->get(id.toString());
  return label.isNullish() ? u"" : label.toString();
}

int32_t UserService::getDicId(const Value& dicName, const Value& v) {
  const auto t = table(dicName);
  // 0 stands for "not found", so a caller cannot tell it from a real id of 0. If two ids share a
  // label, the first in the table's order wins.
  if (!t || v.isNullish() || v.toString().empty()) return 0;
  for (const auto& [id, label] : t->entries())
    if (label.toString() == v.toString()) return Value(id).toInt32();
  return 0;
}

namespace {

// Builds {label, value} items ordered by the number in the id, so "9" comes before "10", which
// text order would reverse. With idAsText the value stays "9", otherwise it is the integer 9. A
// missing table gives an empty list, not null.
std::shared_ptr<ArrayList> sortedList(const std::shared_ptr<Record>& t, bool idAsText) {
  auto list = ArrayList::make();
  if (!t) return list;
  std::vector<std::pair<double, Value>> items;
  for (const auto& [id, label] : t->entries()) {
    auto item = Record::make(
        {{u"label", label}, {u"value", idAsText ? Value(id) : Value(Value(id).toInt32())}});
    items.emplace_back(Value(id).toNumber(), Value(item));
  }
  // The stable sort keeps ids of equal number, such as "1" and "01", in the table's order.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, item] : items) list->addItem(item);
  return list;
}

}  // namespace

std::shared_ptr<ArrayList> UserService::getDicList(const Value& dicName) {
  return sortedList(table(dicName), false);
}

std::shared_ptr<ArrayList> UserService::getDicList2(const Value& dicName) {
  return sortedList(table(dicName), true);
}

// Labels come in the table's own order, unlike the two lists above, which sort by id.
std::shared_ptr<ArrayList> UserService::getDicLabelList(const Value& dicName) {
  auto list = ArrayList::make();
  if (const auto t = table(dicName))
    for (const auto& [id, label] : t->entries()) list->addItem(label);
  return list;
}

// ---- ages -----------------------------------------------------------------------------------

namespace {

struct Day {
  int year, month, day;
};

// The local calendar day of a date value.
Day localDay(const Value& date) {
  // The time is in milliseconds. Rounding down, not toward zero, keeps moments before 1970 on the
  // right day: -500 ms becomes second -1, the last second of the day before in UTC, and not second
  // 0.
  const auto t = static_cast<std::time_t>(std::floor(date.asDate().time / 1000));
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, hence the two additions.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace

// Counts whole months between two local calendar days, then words them. Below a year the text has
// months and days, from a year on it has years and months, without days. Values that are not
// finite dates give an empty text.
std::u16string UserService::getAgeText(const Value& birthday, const Value& nowDate,
                                       bool hasDay) {
  if (birthday.kind() != value::Kind::Date || nowDate.kind() != value::Kind::Date) return u"";
  if (!std::isfinite(birthday.asDate().time) || !std::isfinite(nowDate.asDate().time)) return u"";
  const Day born = localDay(birthday);
  const Day now = localDay(nowDate);
  // Counting both dates in months removes the year boundary: from March 2015 to May 2016 is 14,
  // before the day of the month is looked at.
  int months = (now.year * 12 + now.month) - (born.year * 12 + born.month);
  int days = 0;
  if (now.day > born.day) {
    days = now.day - born.day;
  } else if (now.day < born.day && months != 0) {
    // The last month is not complete, so it is given back as 30 days, whatever its real length.
    // From 20 March 2015 to 10 May 2016, 14 months become 13 and the days are 10 - 20 + 30 = 20.
    // The months != 0 test stops a day earlier in the birth month from making the count negative.
    --months;
    days = now.day - born.day + 30;
  }
  const auto num = [](int n) { return value::fromUtf8(std::to_string(n)); };
  if (months < 12) {
    std::u16string text;
    if (months > 0) {
      text = num(months) + u"个月";
    } else if (days == 0) {
      // No full month and no day gives "0岁", as on the day of birth.
      return u"0岁";
    }
    // One month and 20 days gives "1个月+20天", or "1个月" without hasDay. Less than a month without
    // hasDay leaves the text empty, which the next line turns into "0岁".
    if (hasDay && days > 0)
      text = text.empty() ? num(days) + u"天" : text + u"+" + num(days) + u"天";
    return text.empty() ? u"0岁" : text;
  }
  const int years = months / 12;
  months %= 12;
  // 13 months give "1岁+1个月". With hasDay false the months are dropped too, leaving "1岁".
  if (months == 0 || !hasDay) return num(years) + u"岁";
  return num(years) + u"岁+" + num(months) + u"个月";
}

std::u16string UserService::getAgeText2(const Value& birthday, const Value& nowDate, bool hasDay) {
  using framework::tools::DateUtil;
  // A missing date becomes null, which getAgeText answers with an empty text.
  const auto parse = [](const Value& v) {
    return v.isNullish() ? Value::null()
                         : DateUtil::unformatDate(v.toString(), DateUtil::kDefaultFormat);
  };
  return getAgeText(parse(birthday), parse(nowDate), hasDay);
}

// 27 months give "2岁3月", 24 give "2岁" and 5 give "5月". getMonthAge2 reads these forms back into
// months, so the two must change together.
std::u16string UserService::getAgeTextByMonth(int32_t age) {
  const int32_t years = age / 12;
  const int32_t rest = age % 12;
  const auto num = [](int n) { return value::fromUtf8(std::to_string(n)); };
  if (years > 0 && rest > 0) return num(years) + u"岁" + num(rest) + u"月";
  if (years > 0) return num(years) + u"岁";
  return num(rest) + u"月";
}

int32_t UserService::getMonthAge2(const Value& ageValue) {
  if (!ageValue.isString()) return 0;
  const std::u16string age = ageValue.toString();
  // A part that is not a finite number counts as 0, so one unreadable part does not spoil the
  // other.
  const auto number = [](std::u16string_view text) {
    const int32_t n = Value(text).toInt32();
    const double d = Value(text).toNumber();
    return std::isfinite(d) ? n : 0;
  };
  const size_t sui = age.find(u'岁');
  if (!age.empty() && age.back() == u'月') {
    // In "2岁3月" the year sign is at index 1 and the length is 4, so the month part starts at 2 and
    // has 4 - 1 - 2 = 1 character. The result is 2 * 12 + 3 = 27.
    if (sui != std::u16string::npos)
      return number(std::u16string_view(age).substr(0, sui)) * 12 +
             number(std::u16string_view(age).substr(sui + 1, age.size() - sui - 2));
    return number(std::u16string_view(age).substr(0, age.size() - 1));
  }
  if (!age.empty() && age.back() == u'岁')
    return number(std::u16string_view(age).substr(0, age.size() - 1)) * 12;
  // A text ending in neither sign, a bare number included, counts as 0 months.
  return 0;
}

// ---- account and institution calls ----------------------------------------------------------

void UserService::_login(const Value& username, const Value& password, const Value& resultHander,
                         const Value& iOErrorHander) {
  const Value digest(PasswordUtil::getPassword(username, password));
  // Sending the dictionary version lets the reply carry dictionary changes, which loginComplete
  // merges. Calling version() here also loads the stored dictionary that those changes are merged
  // into.
  ESB::send3(Value(0), kClassPath, u"login", args({username, digest, version()}),
             Value(value::makeFunction([username, password, resultHander](Value reply) {
               if (!reply.isRecord()) {
                 callBack(resultHander, {Value::null()});
                 return;
               }
               // An account in another state is handed back as it came, without loginComplete, so
               // currentUser and the cached sign-in stay untouched. The callback has to check the
               // state itself.
               if (reply.get(u"state").toString() != kActive) {
                 callBack(resultHander, {reply});
                 return;
               }
               const auto main = framework::system::IMain::published();
               const Value appVersion = reply.get(u"appVersion");
               // The update question is asked only when the app is not known to run on iOS; a
               // missing main object counts as not iOS.
               if ((main == nullptr || !main->isIOS()) && appVersion.isRecord()) {
                 const std::u16string android = appVersion.get(u"android").isNullish()
                                                    ? u""
                                                    : appVersion.get(u"android").toString();
                 const bool compulsory = appVersion.get(u"android_update").toBoolean();
                 const std::u16string mine = main ? main->appVersion() : u"";
                 if (!android.empty() && isOlderVersion(mine, android)) {
                   auto labels = Array::make();
                   labels->push(Value(u"放弃"));
                   labels->push(Value(u"更新"));
                   Alert::show(
                       Value(u"有新的版本" + android + u"，是否要更新？"),
                       Value(value::makeFunction([=](Value label) {
                         // Choosing the update opens the download and leaves the sign-in
                         // unfinished. Declining continues the sign-in if the update is optional;
                         // for a compulsory one it stops there and resultHander is not called.
                         if (label.toString() == u"更新") {
                           const std::u16string root = main ? main->rootUrl() : u"";
                           platform::net::SystemBrowser::open(value::toUtf8(root + u"Teacher.apk"));
                           return;
                         }
                         if (!compulsory) loginComplete(username, password, reply, resultHander);
                       })),
                       Value(labels));
                   return;
                 }
               }
               loginComplete(username, password, reply, resultHander);
             })),
             Value::null(), iOErrorHander);
}

// Sends just the fields that differ from the signed-in user. The callback gets the current user if
// nothing changed, the reply after a successful update, or null if the reply is not a record.
void UserService::updateUserInfo(const Value& userInfo, const Value& complete) {
  auto changed = Record::make();
  if (userInfo.isRecord()) {
    for (const auto& [key, given] : userInfo.asRecord()->entries()) {
      const Value held = userField(key);
      // A form holds texts where the record holds numbers: 5 and "5" are the same value.
      const bool same =
          key == u"birthday" ? dayText(held) == dayText(given) : held.looseEquals(given);
      if (!same) changed->set(key, given);
    }
  }
  if (changed->empty()) {
    callBack(complete, {currentUser});
    return;
  }
  ESB::send4(kClassPath, u"updateUserInfo", args({userField(u"info_id"), Value(changed)}),
             Value(value::makeFunction([complete](Value reply) {
               if (!reply.isRecord()) {
                 callBack(complete, {Value::null()});
                 return;
               }
               auto r = reply.asRecord();
               // Dropped before the copy below, so the reply's id cannot overwrite the current
               // user's own, which getTeacherInfo and queryCurrentOrganizations send.
               r->remove(u"id");
               // Has to be worked out before the reply is copied into currentUser. Afterwards both
               // sides would be equal and the screens would not be refreshed.
               const bool renamed =
                   (r->has(u"name") && !strictEq(r->get(u"name"), userField(u"name"))) ||
                   (r->has(u"portrait") && !strictEq(r->get(u"portrait"), userField(u"portrait")));
               if (currentUser.isRecord())
                 for (const auto& [key, v] : r->entries()) currentUser.asRecord()->set(key, v);
               if (renamed) {
                 // These screens show the name or portrait and are refreshed after the copy, so
                 // they can read the new values. They are looked up by class path, and one whose
                 // static is not found as a function is passed over.
                 for (const auto& [path, name] : {std::pair{kUserCenterPath, u"updateUserInfo"},
                                                  std::pair{kHeadPath, u"updatePortrait"}}) {
                   const Value f = value::ClassRegistry::global().findStatic(path, name);
                   if (f.isFunction()) callBack(f, {});
                 }
               }
               callBack(complete, {reply});
             })));
}

namespace {

// Shortens the calls below by filling in the first and sixth ESB arguments, which are the same for
// them. Callers without an error handler pass null as ioError.
void send3(std::u16string_view classPath, std::u16string_view method,
           std::shared_ptr<Array> arguments, const Value& result, const Value& ioError) {
  ESB::send3(Value(0), classPath, method, arguments, result, Value::null(), ioError);
}

}  // namespace

void UserService::queryDepartmentByName(const Value& name, const Value& hasManager,
                                        const Value& complete, const Value& ioErrorHander) {
  send3(kClassPath, u"queryDepartmentByName", args({nameFilter(name), hasManager}), complete,
        ioErrorHander);
}

void UserService::queryDepartmentByName2(const Value& name, const Value& complete,
                                         const Value& ioErrorHander) {
  // Calls the same remote method as queryDepartmentByName but leaves out the hasManager argument.
  send3(kClassPath, u"queryDepartmentByName", args({nameFilter(name)}), complete, ioErrorHander);
}

void UserService::getCurrentOrganizationDetail(const Value& complete, const Value& ioErrorHander) {
  send3(kClassPath, u"getOrganizationDetail", args({userField(u"org_id")}), complete,
        ioErrorHander);
}

void UserService::getOrganizationDetail(const Value& org_id, const Value& complete,
                                        const Value& ioErrorHander) {
  send3(kClassPath, u"getOrganizationDetail", args({org_id}), complete, ioErrorHander);
}

void UserService::getOrganizationInfo(const Value& complete, const Value& ioErrorHander) {
  send3(kClassPath, u"getOrganizationInfo", args({userField(u"org_id")}), complete, ioErrorHander);
}

void UserService::updateOrganizationDetail(const Value& dept, const Value& complete,
                                           const Value& ioErrorHander) {
  // The edited record goes first and the signed-in user's institution second, so this can change
  // only the user's current institution.
  send3(kClassPath, u"updateOrganizationDetail", args({dept, userField(u"org_id")}), complete,
        ioErrorHander);
}

void UserService::sendCode(const Value& phone, const Value& testPhone, const Value& resultHander) {
  ESB::send4(kCodeServer, u"sendCode", args({phone, testPhone}), resultHander);
}

void UserService::testCode(const Value& phone, const Value& code, const Value& resultHander) {
  ESB::send4(kCodeServer, u"testCode", args({phone, code}), resultHander);
}

void UserService::resetPassword(const Value& phone, const Value& password,
                                const Value& resultHander) {
  ESB::send4(kClassPath, u"resetPassword", args({phone, framework::tools::MD5::getMD5(password)}),
             resultHander);
}

void UserService::register_(const Value& phone, const Value& password, const Value& name,
                            const Value& sex, const Value& birthday, const Value& school,
                            const Value& years, const Value& is_manager, const Value& org,
                            const Value& course, const Value& profile, const Value& testPhone,
                            const Value& resultHander) {
  ESB::send4(kClassPath, u"register",
             args({phone, framework::tools::MD5::getMD5(password), name, Value(sex.toInt32()),
                   Value(dayText(birthday)), school, Value(years.toInt32()),
                   Value(is_manager.toInt32()), org, course, profile, testPhone}),
             resultHander);
}

void UserService::getParentInfo(const Value& parent_id, const Value& resultHander) {
  send3(kClassPath, u"getParentInfo", args({parent_id}), resultHander, Value::null());
}

void UserService::getTeacherInfo(const Value& resultHander) {
  send3(kClassPath, u"getTeacherInfo", args({userField(u"id")}), resultHander, Value::null());
}

void UserService::queryCurrentOrganizations(const Value& resultHander) {
  send3(kClassPath, u"queryCurrentOrganizations", args({userField(u"id"), userField(u"info_id")}),
        resultHander, Value::null());
}

void UserService::setDefaultOrg(const Value& teacher_org_id, const Value& resultHander) {
  send3(kClassPath, u"setDefaultOrg", args({userField(u"info_id"), teacher_org_id}), resultHander,
        Value::null());
}

void UserService::applyManagerOrTeacher(const Value& uid, const Value& info_id, const Value& org,
                                        const Value& is_manager, const Value& changeDefaultOrg,
                                        const Value& resultHander) {
  auto a = args({org, uid, info_id});
  // The argument count depends on the kind of org. A text gives [org, uid, info_id, is_manager,
  // changeDefaultOrg]; another kind leaves is_manager out and sends four.
  if (org.isString()) a->push(is_manager);
  a->push(changeDefaultOrg);
  send3(kClassPath, u"applyManagerOrTeacher", a, resultHander, Value::null());
}

void UserService::updateState(const Value& id, const Value& state, const Value& teacher_id,
                              const Value& resultHander) {
  send3(kClassPath, u"updateState", args({id, state, teacher_id}), resultHander, Value::null());
}

void UserService::managerLeave(const Value& id, const Value& org_id, const Value& resultHander) {
  send3(kClassPath, u"managerLeave", args({id, org_id}), resultHander, Value::null());
}

void UserService::getTeachers(const Value& teacherName, const Value& resultHander,
                              const Value& ioErrorHander) {
  send3(kClassPath, u"getTeachers", args({userField(u"org_id"), nameFilter(teacherName)}),
        resultHander, ioErrorHander);
}

// ---- the sign-in road -----------------------------------------------------------------------

bool UserService::isOlderVersion(std::u16string_view mine, std::u16string_view theirs) {
  // Splits at the dots and reads each part as a number, with an unreadable part counting as 0. For
  // "1.0" the second search finds no dot, so min ends the part at the text's length 3, and start
  // becomes 4 and ends the loop.
  const auto parts = [](std::u16string_view text) {
    std::vector<double> out;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t dot = std::min(text.find(u'.', start), text.size());
      const double n = Value(text.substr(start, dot - start)).toNumber();
      out.push_back(std::isfinite(n) ? n : 0);
      start = dot + 1;
    }
    return out;
  };
  std::vector<double> a = parts(mine);
  std::vector<double> b = parts(theirs);
  const size_t n = std::max(a.size(), b.size());
  // Padding with zeros makes "1.2" and "1.2.0" equal, so neither is older. Without it the
  // comparison would call the shorter one older.
  a.resize(n, 0);
  b.resize(n, 0);
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

bool UserService::addCache(const Value& userData) {
  return framework::tools::Cache::addCache(Value(kClassPath), Value(u"user"), userData);
}

// Reads what addCache stored under the same key. After destory this is an empty record.
std::shared_ptr<Record> UserService::getCache() {
  return framework::tools::Cache::getCache(Value(kClassPath), Value(u"user"));
}

void UserService::loginComplete(const Value& username, const Value& password, const Value& userMap,
                                const Value& resultHander) {
  (void)username;
  auto user = recordOf(userMap);
  // Merging comes before setUser, because setUser reloads the dictionary from the cache and so
  // picks up what was just stored here.
  mergeDic(user->get(u"dic"));
  user->set(u"password", password);
  addCache(Value(Record::make(
      {{u"username", user->get(u"username")}, {u"password", user->get(u"password")}})));
  setUser(Value(user));
  // Runs last, so the callback can already use currentUser, the role flags and the dictionary. The
  // home page opened from login depends on this.
  callBack(resultHander, {Value(user)});
}

void UserService::openPage(std::u16string_view classPath, const Value& data) {
  // A class path that cannot be created, or that is not a UIComponent, leaves the current screen
  // in place and writes a trace line.
  auto page = framework::reflect::Reflect::reflect(Value(classPath))
                  .as<framework::component::UIComponent>();
  if (!page) {
    platform::debug::Trace::write(u"cannot open the page " + std::u16string(classPath));
    return;
  }
  // The data is set before the page opens, so the page has it from the start. Null means the page
  // is opened without a setData call.
  if (!data.isNullish()) page->setData(data);
  framework::system::Application::open(page);
}

void UserService::login() {
  const auto cached = getCache();
  // Both fields must be present for a silent sign-in; otherwise the login page opens empty.
  if (!cached->has(u"username") || !cached->has(u"password")) {
    openPage(kLoginPath, Value::null());
    return;
  }
  const Value kept(cached);
  _login(cached->get(u"username"), cached->get(u"password"),
         Value(value::makeFunction([kept](Value reply) {
           // A reply that is not a record opens an empty login page, an inactive account gets its
           // message and a filled-in login page, and an active one goes to the home page.
           if (!reply.isRecord()) {
             openPage(kLoginPath, Value::null());
           } else if (reply.get(u"state").toString() != kActive) {
             change(reply);
             openPage(kLoginPath, kept);
           } else {
             openPage(kHeadPath, Value::null());
           }
         })),
         Value(value::makeFunction([kept]() { openPage(kLoginPath, kept); })));
}

// Words the alert for an account that is not active, from its state and role, where "0" is a
// teacher and "1" a manager. Combinations not listed leave the message empty and show nothing.
void UserService::change(const Value& userMap) {
  const std::u16string role = userMap.get(u"is_manager").toString();
  const std::u16string state = userMap.get(u"state").toString();
  const std::u16string org =
      userMap.get(u"org_name").isNullish() ? u"" : userMap.get(u"org_name").toString();
  std::u16string message;
  bool offersApplication = true;
  if (state == u"未审核") {
    // An application still under review gives a plain notice. The rejected and expired states ask
    // instead whether to apply again.
    offersApplication = false;
    if (role == u"0") message = u"账号审核中，请联系" + org + u"机构的店长！";
    if (role == u"1") message = u"账号审核中，请联系Ravuno相关人员！";
  } else if (state == u"审核不通过") {
    if (role == u"0") message = org + u"机构的教师申请未通过，是否要切换机构！";
    if (role == u"1") message = org + u"机构的店长申请未通过，是否要切换机构！";
  } else if (state == u"过期" && (role == u"0" || role == u"1")) {
    message = u"账号已过期，请联系" + org + u"机构的店长，是否要再次申请！";
  }
  if (message.empty()) return;
  if (!offersApplication) {
    Alert::show(Value(message));
    return;
  }
  auto labels = Array::make();
  labels->push(Value(u"否"));
  labels->push(Value(u"是"));
  Alert::show(Value(message), Value(value::makeFunction([userMap](Value label) {
                if (label.toString() != u"是") return;
                auto page = framework::reflect::Reflect::reflect(Value(kApplyPath))
                                .as<framework::component::UIComponent>();
                auto stack = framework::system::Application::current();
                // Checks both the page and the page stack before setting anything, so a failure
                // leaves the screens as they were.
                if (!page || stack == nullptr) {
                  platform::debug::Trace::write(u"cannot open the application page");
                  return;
                }
                page->setProperty(u"changeDefaultOrg", Value(true));
                // The account's record is passed along because an inactive account is not stored
                // in currentUser, so the page could not find it there.
                page->setProperty(u"userMap", userMap);
                // Nothing has to happen here after the application, so the page is given a
                // function that does nothing.
                page->setProperty(u"applyComplete", Value(value::makeFunction([] {})));
                stack->addPage(page);
              })),
              Value(labels));
}

// The text is built on the first call and kept; each call returns its own copy.
std::u16string UserService::getProtocol() {
  // The service agreement the mobile number step shows on its own page.
  static const std::u16string text =
      uR"(欢迎您使用Ravuno教师端服务！在使用本服务之前，请您仔细阅读本协议的全部内容，特别是免除或者限制责任的条款、法律适用和争议解决条款。
您点击同意、完成注册或实际使用Ravuno服务，即视为您已阅读并同意接受本协议的全部约束；如您不同意本协议的任何内容，请立即停止注册和使用。
一、服务条款的确认和接纳
Ravuno各项服务的所有权和运营权归Ravuno所有。用户在注册及使用过程中应当遵守本协议以及Ravuno不时发布的操作规则。
本协议可由Ravuno随时更新，更新后的协议一经公布即代替原来的协议条款，用户可在本应用中查阅最新版协议。
二、服务内容、变更、中断与终止
2.1 Ravuno为培训机构的教师和店长提供课程安排、课表查询、课堂表现记录、作业布置与批阅、学员管理等服务，上述服务的具体范围以应用当前版本实际提供的功能为准，部分功能可能仅对店长或经机构审核通过的教师开放。
2.2 服务的具体内容由Ravuno根据实际情况提供，Ravuno有权对服务内容进行调整、补充或删减，对于服务内容的重大变更，Ravuno将通过应用内公告或消息等方式通知用户，用户继续使用服务即视为接受变更。
2.3 用户应自行准备使用服务所需的设备，并自行承担网络通信等相关费用，包括但不限于手机、平板电脑等终端设备以及接入互联网所需的网络服务。
2.4 Ravuno可能对服务进行升级或维护，在此期间服务可能暂时中断，Ravuno将尽可能事先通知，维护期间给用户造成的不便，Ravuno将尽力降低其影响。
2.5 因不可抗力、黑客攻击、系统故障或通信线路故障等原因导致的服务中断，Ravuno不承担责任。
2.6 用户违反本协议约定的，Ravuno有权暂停或终止向该用户提供服务，并有权删除其发布的违规内容，由此造成的损失由用户自行承担。
2.7 用户可以随时停止使用服务，并可联系所在机构或Ravuno注销账号。
2.8 服务终止后，Ravuno没有义务为用户保留或向用户披露其账号中的任何信息。
三、会员账号及密码
用户注册成功后将获得一个以手机号码为登录名的账号，用户应妥善保管账号和密码，不得将账号转让、出借给他人使用。
因用户保管不善导致账号被盗用或密码泄露的，由用户自行承担责任；发现账号被非法使用时，用户应立即通知Ravuno。
用户忘记密码的，可以通过注册手机号接收验证码重置密码。
四、注册信息和隐私保护
4.1 用户应当提供真实、准确、完整的个人资料，并在资料发生变化时及时更新。
4.2 Ravuno重视对用户隐私的保护，用户的个人信息和学员信息仅用于提供和改进本服务，Ravuno将采取合理的技术措施和管理措施保护用户信息的安全，防止信息泄露、毁损或丢失。
4.3 未经用户同意，Ravuno不会向任何第三方公开或透露用户的个人信息，但下列情形除外：
• 事先获得用户的明确授权；
• 根据法律法规的规定或有权机关的要求；
• 为维护社会公共利益；
• 为维护Ravuno或用户的合法权益，且在合理必要的范围内；
• 用户违反本协议或相关规则，需要向第三方披露的。
4.4 用户所在机构的店长可以查看与该机构教学相关的教师资料和教学记录，教师调离机构或账号过期后，原机构仍可保留其在职期间形成的教学记录。
五、用户的权利和义务
5.1 用户有权在本协议约定的范围内使用Ravuno提供的各项服务。
5.2 用户对其发布的课程内容、课堂记录、作业和图片等信息承担全部责任，用户应确保所发布的信息真实、合法，并与机构的教学活动相关。
5.3 用户不得利用本服务制作、复制、发布、传播含有下列内容的信息：
• 反对宪法所确定的基本原则的；
• 危害国家安全、泄露国家秘密的；
• 散布谣言，扰乱社会秩序，破坏社会稳定的；
• 散布淫秽、色情、赌博、暴力、恐怖或者教唆犯罪的；
• 侮辱或者诽谤他人，侵害他人合法权益的；
• 含有法律、行政法规禁止的其他内容的。
5.4 用户不得从事下列行为：
• 冒用他人名义注册或使用账号；
• 未经许可收集、使用其他用户或学员的个人信息；
• 干扰、破坏本服务的正常运行，或对服务进行反向工程；
• 利用本服务从事任何违法或不正当的活动。
5.5 用户应尊重学员及其家长的隐私，不得擅自公开学员的照片、成绩和表现记录，如需公开展示，应事先取得学员家长的同意。
5.6 用户应保证其上传的图片等内容不侵犯任何第三方的合法权益。
5.7 用户违反上述规定给Ravuno或第三方造成损失的，应承担相应的赔偿责任。
5.8 用户对服务有任何意见或建议，可以通过应用内的反馈渠道告知Ravuno。
六、知识产权
6.1 Ravuno提供的软件、界面设计、图标、文字及其他内容的知识产权归Ravuno所有。
6.2 用户在使用服务中发布的原创内容，其知识产权归用户或相关权利人所有，但用户应保证其对所发布的内容享有相应的权利。
6.3 用户同意Ravuno在提供服务的范围内免费使用用户发布的内容。
6.4 未经Ravuno书面许可，任何人不得复制、修改、传播或用于商业目的使用Ravuno的任何内容。
七、其他规定
7.1 本协议的订立、执行和解释及争议的解决均适用中华人民共和国法律。
7.2 因本协议引起的争议，双方应友好协商解决；协商不成的，任何一方可向Ravuno所在地人民法院提起诉讼，诉讼期间，本协议中不涉及争议的部分仍应继续履行。
7.3 本协议的任何条款被认定为无效或不可执行的，不影响其余条款的效力。
7.4 Ravuno未行使或执行本协议的任何权利或规定，不构成对该权利或规定的放弃。
7.5 Ravuno通过应用内消息、短信或电子邮件向用户发出的通知，发送即视为送达。
7.6 用户在使用服务过程中与所在机构发生的纠纷，由双方自行解决，Ravuno可以提供必要的协助。
7.7 Ravuno有权根据业务发展需要，将本协议项下的权利义务转让给关联公司。
7.8 本协议的标题仅为方便阅读而设，不影响条款的含义和解释。
7.9 本协议未尽事宜，以Ravuno不时发布的服务规则为准。
7.10 本协议自用户同意之日起生效，最终解释权在法律允许的范围内归Ravuno所有。
用户在使用Ravuno服务时，还应遵守所在培训机构的管理制度，服从机构对课程安排、课堂纪律和教学质量的要求。
Ravuno提醒用户，培训机构与学员及其家长之间的服务关系由双方另行约定，Ravuno仅作为技术服务的提供方。
用户在课堂表现、作业点评等记录中应客观、公正地评价学员，不得发布带有歧视、侮辱性质的评语。
用户上传的图片、视频等资料可能存储于Ravuno委托的云存储服务商处，Ravuno将要求其履行相应的保密和安全义务。
如用户是未满十八周岁的未成年人，应在监护人的陪同和指导下阅读本协议并使用本服务。
对于用户通过本服务与其他用户或机构之间进行的任何交流和合作，Ravuno不作任何形式的保证。
用户理解并同意，Ravuno有权根据相关法律法规和监管要求，对服务中的信息内容进行必要的审核和处理。
感谢您对Ravuno的信任与支持！
如您对本协议有任何疑问，请通过应用内的“关于我们”页面与我们联系。
Ravuno运营团队
本协议最近更新日期：2026年12月26日。
请您在使用服务的过程中随时关注本协议的更新。)";
  return text;
}

namespace {

// The framework reaches the road by class path: the root starts it, sign-out clears it.
const value::ClassRegistration registration{[] {
  value::ClassInfo c;
  c.path = UserService::kClassPath;
  c.statics[u"login"] = value::makeFunction([] { UserService::login(); });
  c.statics[u"destory"] = value::makeFunction([] { UserService::destory(); });
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::user
