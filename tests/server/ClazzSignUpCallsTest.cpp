// The class and sign-up calls straight against the server: what a class add or change takes,
// a class's courses and pupils, signing children up and taking them out, the institution's
// pupils and the lookup of a child by its parent's number, and who may reach them.
#include <gtest/gtest.h>

#include "SchoolServer.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

class ClazzSignUpCallsTest : public SchoolServer {
 protected:
  // The base set-up runs first because the lookups need its rows. Ids are found by name, so the
  // tests do not depend on the order in which the rows were inserted.
  void SetUp() override {
    SchoolServer::SetUp();
    art = number("SELECT auid FROM clazzes WHERE name = '美术一班'");
    empty = number("SELECT auid FROM clazzes WHERE name = '美术二班'");
    artCourse = number("SELECT auid FROM courses WHERE name = '创意美术'");
  }

  calls::Reply addClazz(CallClient& who, std::shared_ptr<Record> map) {
    return dao(who, u"addReturnData", {Value(kClazz), Value(map)});
  }
  // A class map for institution 1 without courses. The capacity is passed as a Value because the
  // tests send it as text, number or nonsense; an empty text means no limit.
  static std::shared_ptr<Record> clazz(const char16_t* name, Value num) {
    return Record::make({{u"name", Value(name)},
                         {u"num", std::move(num)},
                         {u"course_ids", list({})},
                         {u"org_id", Value(u"1")},
                         {u"creator", Value(u"1")}});
  }

  // A SignUpForm as the sign-up form sends it for the class `clazzId`.
  std::shared_ptr<Record> form(int64_t clazzId, const char16_t* name, const char16_t* phone) {
    // A valid form for a new child. Tests overwrite single fields, so a refusal can be traced to
    // the changed one. The course ids travel as a text here, unlike the list in a class map.
    return Record::make(
        {{u"operate_id", Value(1)},
         {u"organization_id", Value(u"1")},
         {u"organization_name", Value(u"演示培训学校")},
         {u"clazz_id", Value(static_cast<double>(clazzId))},
         {u"clazz_name", Value(u"美术二班")},
         {u"course_ids", Value(orvo::platform::value::fromUtf8(std::to_string(artCourse)))},
         {u"relation_name", Value(u"妈妈")},
         {u"relation_id", Value(2)},
         {u"baby_name", Value(name)},
         {u"birthday", Value(u"2019-03-01")},
         {u"user_phone", Value(phone)}});
  }
  // Refusals of the form's contents come back as a text in data with a null error. Missing rights
  // and foreign courses come back as an error, so tests must look at the right one.
  calls::Reply myAdd(CallClient& who, std::shared_ptr<Record> map) {
    return entity(who, kSignUp, u"myAdd", {Value(map), Value(true)});
  }

  int64_t art = 0, empty = 0, artCourse = 0;
};

// Each row sets a capacity and a course list, and either expects a stored class or gives the start
// of the error. The rows are checked in the table too, so an error that still left a class behind
// would fail.
TEST_F(ClazzSignUpCallsTest, AClassTakesAWholeCapacityAndCoursesOfItsOwnInstitution) {
  const struct {
    const char* what;
    Value num;
    Value courses;
    const char* answer;  // the error's start, or "" for a stored class
  } cases[] = {
      {"no limit", Value(u""), list({}), ""},
      {"a capacity", Value(u"12"), list({Value(static_cast<double>(artCourse))}), ""},
      {"a negative one", Value(u"-1"), list({}), "error: 字段的值不能为负数：num"},
      {"a fraction", Value(1.5), list({}), "error: 字段的值无效：num"},
      {"no number", Value(u"十"), list({}), "error: 字段的值无效：num"},
      {"another institution's course", Value(u""), list({Value(static_cast<double>(rivalCourse))}),
       "error: 引用的记录不存在或不属于本机构"},
  };
  // The counter gives the cases separate names, 新班0 to 新班5, because a second class of the same
  // name would be refused for that reason instead of the one under test.
  int n = 0;
  for (const auto& c : cases) {
    const std::u16string name = u"新班" + orvo::platform::value::fromUtf8(std::to_string(n++));
    auto map = clazz(name.c_str(), c.num);
    map->set(u"course_ids", c.courses);
    const std::string answer = said(addClazz(manager, map));
    const auto stored = rows("SELECT num, creator FROM clazzes WHERE name = '" +
                             orvo::platform::value::toUtf8(name) + "'");
    // An empty expected text marks a case that must be stored. The others are compared by their
    // beginning, so details after it may vary.
    if (*c.answer == 0) {
      EXPECT_EQ(answer.rfind("error", 0), std::string::npos) << c.what << ": " << answer;
      EXPECT_EQ(stored.size(), 1u) << c.what;
    } else {
      EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.what << ": " << answer;
      EXPECT_TRUE(stored.empty()) << c.what;
    }
  }
  // The first case sent an empty capacity, which is stored as 0. Columns are joined with a bar, so
  // "0|1" is no limit and creator 1.
  EXPECT_EQ(rows("SELECT num, creator FROM clazzes WHERE name = '新班0'"),
            std::vector<std::string>{"0|1"});

  EXPECT_EQ(said(addClazz(manager, clazz(u"美术一班", Value(u"")))),
            "error: 本机构已存在同名的班级美术一班");
  // The manager acts for institution 1 here; naming institution 2 in the map is refused, and so is
  // a teacher's attempt within institution 1.
  auto there = clazz(u"越界班", Value(u""));
  there->set(u"org_id", Value(u"2"));
  EXPECT_EQ(said(addClazz(manager, there)), "error: 无权访问");
  EXPECT_EQ(said(addClazz(teacher, clazz(u"老师的班", Value(u"")))), "error: 无权访问");
  EXPECT_EQ(number("SELECT COUNT(*) FROM clazzes WHERE name IN ('越界班', '老师的班')"), 0);
}

// The first change succeeds and the later ones are refused: a name already in use, a rival
// changing this institution's class, and the manager changing the rival's.
TEST_F(ClazzSignUpCallsTest, AClassChangeAnswersTheStoredMapWithItsIdAndKeepsNamesUnique) {
  const auto update = [&](CallClient& who, int64_t id, std::shared_ptr<Record> map) {
    return dao(who, u"updateReturnMapData",
               {Value(kClazz), Value(static_cast<double>(id)), Value(map)});
  };
  // The map carries courseNum and stuNum along with the editable fields, and their presence must
  // not make the change fail. The empty capacity comes back as the number 0.
  const auto saved = update(manager, empty,
                            Record::make({{u"name", Value(u"美术三班")},
                                          {u"num", Value(u"")},
                                          {u"course_ids", list({})},
                                          {u"courseNum", Value(0)},
                                          {u"stuNum", Value(0)}}));
  ASSERT_TRUE(saved.data.isRecord()) << said(saved);
  EXPECT_EQ(saved.data.get(u"auid").toNumber(), static_cast<double>(empty));
  EXPECT_EQ(saved.data.get(u"name").toString(), u"美术三班");
  EXPECT_EQ(saved.data.get(u"num").toNumber(), 0);
  EXPECT_EQ(said(update(manager, empty, Record::make({{u"name", Value(u"英语启蒙班")}}))),
            "error: 本机构已存在同名的班级英语启蒙班");
  EXPECT_EQ(said(update(rival, empty, Record::make({{u"name", Value(u"抢来的")}}))),
            "error: 无权访问");
  EXPECT_EQ(said(update(manager, rivalClazz, Record::make({{u"name", Value(u"抢来的")}}))),
            "error: 无权访问");
  // Read after the refused changes: the first class keeps the name from the one accepted change,
  // and the rival's class keeps its original name.
  EXPECT_EQ(rows("SELECT name FROM clazzes WHERE auid IN (" + std::to_string(empty) + ", " +
                 std::to_string(rivalClazz) + ") ORDER BY auid"),
            (std::vector<std::string>{"美术三班", "街舞班"}));
}

TEST_F(ClazzSignUpCallsTest, AClassesCoursesAndPupilsAreForItsManagersOnly) {
  // Marks the class's lowest-numbered sign-up as taken out, so the reply has a pupil to leave out
  // at the very front of the order.
  execute(
      "UPDATE sign_ups SET tag = '1' WHERE auid = (SELECT MIN(auid) FROM sign_ups"
      " WHERE clazz_id = " +
      std::to_string(art) + ")");
  const auto reply = entity(manager, kClazz, u"getCoursesAndStudents", {}, art);
  ASSERT_TRUE(reply.error.isNull()) << said(reply);
  const auto parts = reply.data.asArray();
  // The reply is a plain array of two lists, courses first and pupils second. Its size is checked
  // before either part is read.
  ASSERT_TRUE(parts && parts->size() == 2) << said(reply);
  const auto courses = rpc::ArrayCollection::itemsOf(parts->at(0));
  const auto pupils = rpc::ArrayCollection::itemsOf(parts->at(1));
  ASSERT_TRUE(courses && pupils);
  ASSERT_EQ(courses->size(), 1u);
  for (const char16_t* key :
       {u"auid", u"name", u"typeName", u"is_release", u"course_count", u"start_fit", u"end_time"})
    EXPECT_TRUE(courses->at(0).asRecord()->has(key)) << orvo::platform::value::toUtf8(key);
  EXPECT_EQ(pupils->size(), 3u) << "the pupil taken out is left out";
  // The first pupil must be the lowest sign-up still in the class. This checks the order as well
  // as the id, which is the sign-up's and not the child's.
  const auto first = pupils->at(0);
  EXPECT_EQ(first.get(u"auid").toNumber(),
            static_cast<double>(number("SELECT MIN(auid) FROM sign_ups WHERE tag <> '1' AND"
                                       " clazz_id = " +
                                       std::to_string(art))))
      << "a pupil's id is that of the sign-up";
  for (const char16_t* key : {u"bname", u"sex", u"birthday", u"phonenum", u"portrait"})
    EXPECT_TRUE(first.asRecord()->has(key)) << orvo::platform::value::toUtf8(key);

  // The teacher and the rival's manager are refused alike, the one for lack of rights within the
  // institution and the other for belonging elsewhere.
  for (CallClient* who : {&teacher, &rival})
    EXPECT_EQ(said(entity(*who, kClazz, u"getCoursesAndStudents", {}, art)), "error: 无权访问");
}

TEST_F(ClazzSignUpCallsTest, SignUpFormsAreRefusedWithATextAndNothingStoredUntilValid) {
  // Eleven characters are one over the limit of ten. The other name has eight characters and two
  // emoji, which makes 12 UTF-16 units but ten characters, so it passes later only if the limit
  // counts characters.
  const auto longName = std::u16string(11, u'小');
  // Ten characters, two of them outside the basic plane.
  const std::u16string tenWithPairs = u"小小小小小小小小\U0001F600\U0001F600";
  // Each row replaces or adds one field of a valid form. The phone rows fail in different ways: a
  // letter, ten digits, a country prefix, and eleven digits that start with 2. The date 2015-02-29
  // is well formed, but 2015 was no leap year.
  const struct {
    const char16_t* key;
    Value value;
    const char16_t* answer;
  } cases[] = {
      {u"user_phone", Value(u"12345678901x"), u"家长手机号码不正确"},
      {u"user_phone", Value(u"1380000000"), u"家长手机号码不正确"},
      {u"user_phone", Value(u"+8613900000077"), u"家长手机号码不正确"},
      {u"user_phone", Value(u"23900000077"), u"家长手机号码不正确"},
      {u"baby_name", Value(u""), u"请填写孩子的小名"},
      {u"baby_name", Value(longName), u"孩子的小名不能超过10个字"},
      {u"birthday", Value(u""), u"生日不是有效的日期"},
      {u"birthday", Value(u"2015-02-29"), u"生日不是有效的日期"},
      {u"clazz_id", Value(static_cast<double>(rivalClazz)), u"班级不存在"},
      {u"baby_id", Value(u"abc"), u"宝贝编号无效"},
  };
  // Children are counted as well as sign-ups, because a form for a new child writes both; a
  // refusal that came too late could leave a child without a sign-up.
  const auto before = rows("SELECT COUNT(*) FROM sign_ups");
  const auto children = rows("SELECT COUNT(*) FROM children");
  for (const auto& c : cases) {
    auto map = form(empty, u"新宝贝", u"13900000077");
    map->set(c.key, c.value);
    const auto reply = myAdd(manager, map);
    EXPECT_TRUE(reply.error.isNull()) << said(reply);
    EXPECT_EQ(reply.data.toString(), c.answer) << orvo::platform::value::toUtf8(c.key);
  }
  // A course of another institution is refused as an error, not as a text in data, so it stands
  // outside the table above.
  auto foreign = form(empty, u"新宝贝", u"13900000077");
  foreign->set(u"course_ids", Value(orvo::platform::value::fromUtf8(std::to_string(rivalCourse))));
  EXPECT_EQ(said(myAdd(manager, foreign)).rfind("error: 引用的记录不存在或不属于本机构", 0), 0u);
  EXPECT_EQ(said(myAdd(teacher, form(empty, u"新宝贝", u"13900000077"))), "error: 无权访问");
  EXPECT_EQ(said(myAdd(rival, form(empty, u"新宝贝", u"13900000077"))), "error: 无权访问");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM sign_ups"), before);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM children"), children);

  const auto added = myAdd(manager, form(empty, tenWithPairs.c_str(), u"13900000077"));
  ASSERT_TRUE(added.data.isRecord()) << said(added);
  for (const char16_t* key : {u"auid", u"bname", u"sex", u"birthday", u"phonenum", u"portrait"})
    EXPECT_TRUE(added.data.asRecord()->has(key)) << orvo::platform::value::toUtf8(key);
  EXPECT_EQ(added.data.get(u"bname").toString(), tenWithPairs);
  EXPECT_EQ(added.data.get(u"phonenum").toString(), u"13900000077");
  // Joins the sign-up to its child to check both rows at once. The expected text is sex 0, the
  // birthday from the form, operator 1, institution 1 and the course id in brackets.
  EXPECT_EQ(rows("SELECT c.sex, c.birthday, s.operate_id, s.organization_id, s.course_id"
                 " FROM sign_ups s JOIN children c ON c.id = s.baby_id WHERE s.auid = " +
                 std::to_string(static_cast<int64_t>(added.data.get(u"auid").toNumber()))),
            std::vector<std::string>{"0|2019-03-01|1|1|[" + std::to_string(artCourse) + "]"});
  // The same name and phone number again mean the same child, who is already in the class, so no
  // second sign-up is made.
  EXPECT_EQ(myAdd(manager, form(empty, tenWithPairs.c_str(), u"13900000077")).data.toString(),
            u"该孩子已在本班级中");
}

TEST_F(ClazzSignUpCallsTest, AFullClassTakesNoPupilAndARemovedOneFreesItsPlace) {
  // Sets the capacity to 1 directly in the table, so that a single pupil fills the class.
  execute("UPDATE clazzes SET num = 1 WHERE auid = " + std::to_string(empty));
  const auto first = myAdd(manager, form(empty, u"一号", u"13900000077"));
  ASSERT_TRUE(first.data.isRecord()) << said(first);
  EXPECT_EQ(myAdd(manager, form(empty, u"二号", u"13900000078")).data.toString(), u"班级人数已满");
  const Value signUp = first.data.get(u"auid");
  // Taking a pupil out is a change of the sign-up's tag to 1, not a deletion. The row stays, which
  // is why a second attempt can be told apart from the first.
  const auto out = [&](CallClient& who) {
    return dao(who, u"updateReturnMapData",
               {Value(kSignUp), signUp, Value(Record::make({{u"tag", Value(u"1")}}))});
  };
  // The refused attempts come before the manager's. Had one of them worked, the manager's own call
  // would find the pupil already out and answer null.
  EXPECT_EQ(said(out(teacher)), "error: 无权访问");
  EXPECT_EQ(said(out(rival)), "error: 无权访问");
  EXPECT_TRUE(out(manager).data.isRecord());
  EXPECT_EQ(said(out(manager)), "null") << "a pupil already out is not taken out again";
  // The same form that was refused as over capacity now goes through, so a sign-up tagged as taken
  // out no longer counts towards the limit.
  EXPECT_TRUE(myAdd(manager, form(empty, u"二号", u"13900000078")).data.isRecord());
}

TEST_F(ClazzSignUpCallsTest, TheInstitutionsPupilsIncludeThoseTakenOutOfEveryClass) {
  const std::string xiaoming =
      "SELECT s.auid FROM sign_ups s JOIN children c ON c.id ="
      " s.baby_id WHERE c.name = '小明'";
  // 小明 is taken out of class but keeps a paid amount, so the list must take its pupils from the
  // sign-ups and not from current class membership alone.
  execute("UPDATE sign_ups SET tag = '1', total_money = 300 WHERE auid = (" + xiaoming + ")");
  execute(
      "UPDATE sign_ups SET total_money = 120 WHERE baby_id = (SELECT id FROM children"
      " WHERE name = '小红')");
  const auto reply = entity(manager, kSignUp, u"getStudentsByOrgId", {Value(u"1"), Value(u"")});
  const auto pupils = rpc::ArrayCollection::itemsOf(reply.data);
  ASSERT_TRUE(pupils) << said(reply);
  EXPECT_EQ(pupils->size(), 12u);
  // Returns the first pupil of that name, or null if there is none; the checks below then fail on
  // the missing fields' values.
  const auto find = [&](const char16_t* name) {
    for (const Value& p : pupils->items)
      if (p.get(u"bname").toString() == name) return p;
    return Value::null();
  };
  const Value ming = find(u"小明"), hong = find(u"小红");
  // A pupil taken out is still listed, with the money paid and an empty list of class names. One
  // still in class carries the name of that class.
  EXPECT_EQ(json(ming.get(u"clazzNames")), "[]");
  EXPECT_EQ(ming.get(u"money").toNumber(), 300);
  EXPECT_EQ(json(hong.get(u"clazzNames")), R"(["美术一班"])");
  EXPECT_EQ(hong.get(u"money").toNumber(), 120);
  EXPECT_EQ(hong.get(u"relation_id").toNumber(), 2);
  EXPECT_EQ(hong.get(u"phonenum").toString(), u"15800000102");

  // As a pattern, a percent sign would match every name. An empty result shows it is taken
  // literally, since no pupil's name or number contains it. The institution id is sent as a number
  // this time and must work like the text.
  const auto filtered = entity(manager, kSignUp, u"getStudentsByOrgId", {Value(1), Value(u"%")});
  EXPECT_EQ(json(filtered.data), "[]") << "the filter is a plain text";
  for (CallClient* who : {&teacher, &rival})
    EXPECT_EQ(said(entity(*who, kSignUp, u"getStudentsByOrgId", {Value(u"1"), Value(u"")})),
              "error: 无权访问");
}

// The lookup needs both the parent's number and the child's id to agree. Its answer then feeds the
// sign-up form, which must attach the existing child.
TEST_F(ClazzSignUpCallsTest, AChildIsFoundByItsParentsNumberAndSignedUpAsThatChild) {
  const int64_t child = number("SELECT id FROM children WHERE name = '小红'");
  const std::u16string service = u"orvo.teacher.course.CourseService";
  const auto lookup = [&](CallClient& who, const char16_t* phone, int64_t id) {
    return who.call(service, u"queryBabyByPhone", {Value(phone), Value(static_cast<double>(id))});
  };
  const auto found = lookup(manager, u"15800000102", child);
  ASSERT_TRUE(found.data.isRecord()) << said(found);
  EXPECT_EQ(found.data.get(u"bname").toString(), u"小红");
  EXPECT_EQ(found.data.get(u"name").toString(), u"小红妈妈");
  EXPECT_EQ(found.data.get(u"relation_id").toNumber(), 2);
  EXPECT_TRUE(found.data.get(u"birthday").isDate());
  // Kept for the form below, where user_id has to name the very parent that the lookup found.
  const Value parent = found.data.get(u"uid");
  // Another number, a shortened one and an empty text each answer null although the child's id is
  // right, so a partial number finds nothing.
  for (const char16_t* phone : {u"15800000101", u"158000001", u""})
    EXPECT_EQ(said(lookup(manager, phone, child)), "null") << orvo::platform::value::toUtf8(phone);
  EXPECT_EQ(said(lookup(teacher, u"15800000102", child)), "error: 无权访问");

  // Signed up with the looked-up ids: the very child, no new one.
  const auto children = rows("SELECT COUNT(*) FROM children");
  // Three forms carry the same child id. In looked the phone and user id both fit, stolen has
  // another phone number, and wrongParent has the right phone but user id 1.
  auto looked = form(empty, u"小红", u"15800000102");
  looked->set(u"baby_id", Value(static_cast<double>(child)));
  looked->set(u"user_id", parent);
  auto stolen = form(empty, u"小红", u"15800000101");
  stolen->set(u"baby_id", Value(static_cast<double>(child)));
  auto wrongParent = form(empty, u"小红", u"15800000102");
  wrongParent->set(u"baby_id", Value(static_cast<double>(child)));
  wrongParent->set(u"user_id", Value(1));
  // The two mismatched forms are tried while the child is not yet in the class; afterwards a
  // refusal could also come from the child already being there.
  EXPECT_EQ(myAdd(manager, stolen).data.toString(), u"该宝贝不是此家长的孩子");
  EXPECT_EQ(myAdd(manager, wrongParent).data.toString(), u"该宝贝不是此家长的孩子");
  const auto added = myAdd(manager, looked);
  ASSERT_TRUE(added.data.isRecord()) << said(added);
  // An unchanged count of children and a sign-up pointing at the looked-up id together show that
  // the existing child was used and no copy was made.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM children"), children);
  EXPECT_EQ(number("SELECT baby_id FROM sign_ups WHERE auid = " +
                   std::to_string(static_cast<int64_t>(added.data.get(u"auid").toNumber()))),
            child);
}

}  // namespace
