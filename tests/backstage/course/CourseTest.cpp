/*
 * Checks courses from the editor's data to the stored row and back. A brief has two forms: the
 * editor's record, with one text and a comma-separated string of pictures, and the stored rich
 * content, a list of items such as ["img", "center", "12"]. The first test calls static functions
 * of Course without a server; the others send a call through the fixture's CourseServer, wait for
 * the Reply and compare the answer, and in places the SQL rows or the recorded calls as well.
 */
#include "backstage/course/Course.h"

#include <gtest/gtest.h>

#include "CourseServer.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::plim::backstage::course::test {
namespace {

using framework::ArrayList;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// Makes a brief in the editor's form; files holds the pictures as one string such as "12,15".
Value brief(const char16_t* content, const char16_t* files) {
  return Value(Record::make({{u"content", Value(content)}, {u"files", Value(files)}}));
}

TEST(CourseBrief, GoesOutAsRichContentUnlessEmpty) {
  auto map = Value(Record::make({{u"brief", brief(u"abc", u"12,15")}}));
  Course::briefToRichContent(map);
  const auto items = map.get(u"brief").as<ArrayList>();
  ASSERT_TRUE(items);
  // One item for the text and one for each picture: "abc" with "12,15" gives 1 + 2 = 3.
  ASSERT_EQ(items->length(), 3);
  EXPECT_EQ(items->getItemAt(0).at(0).toString(), u"text");
  EXPECT_TRUE(items->getItemAt(0).at(1).isNull());
  EXPECT_EQ(items->getItemAt(0).at(2).toString(), u"abc");
  EXPECT_EQ(items->getItemAt(1).at(1).toString(), u"center");
  // Splitting "12,15" must leave strings. A strict comparison would fail if the picture became the
  // number 15.
  EXPECT_TRUE(items->getItemAt(2).at(2).strictEquals(Value(u"15")));

  auto picture = Value(Record::make({{u"brief", brief(u"", u"12")}}));
  Course::briefToRichContent(picture);
  // An empty text adds no item, so only the picture is left.
  EXPECT_EQ(picture.get(u"brief").as<ArrayList>()->length(), 1);
  const Value empty = brief(u"", u"");
  auto unchanged = Value(Record::make({{u"brief", empty}}));
  Course::briefToRichContent(unchanged);
  // With neither text nor pictures the brief isn't converted at all. Comparing identities proves
  // that the very same record stays in the map, not an equal copy.
  EXPECT_EQ(unchanged.get(u"brief").identity(), empty.identity());

  // Ages are given in months: 30 is 2 years and 6 months, 72 is exactly 6 years and so shows no
  // months. A 0 leaves its side of the dash open, and two zeros give an empty text instead of a
  // lone dash.
  EXPECT_EQ(Course::getFitAge2(30, 72), u"2岁6月-6岁");
  EXPECT_EQ(Course::getFitAge2(0, 36), u"-3岁");
  EXPECT_EQ(Course::getFitAge2(18, 0), u"1岁6月-");
  EXPECT_EQ(Course::getFitAge2(0, 0), u"");
}

// The test framework makes a new fixture object for each test, so each one has its own server and
// begins with the DAOs unloaded.
class CourseTest : public ::testing::Test {
 protected:
  // Adds a course and waits for the answer. The result is null when no answer arrives, so callers
  // assert it before reading fields.
  std::shared_ptr<Record> added(Value map) {
    Reply r;
    Course::add(map, r.callback());
    if (!s.wait(r)) return nullptr;
    return r.value().asRecord();
  }
  CourseServer s;
};

TEST_F(CourseTest, ACourseKeepsItsBriefAsRichContentAndReadsItBackForTheEditor) {
  auto map = Value(Record::make({{u"type_id", Value(1)},
                                 {u"name", Value(u"水彩入门")},
                                 {u"teacher_id", listOf({Value(2)})},
                                 {u"teacher_name", Value(u"演示老师")},
                                 {u"course_count", Value(12)},
                                 {u"start_time", Value(u"2026-03-01")},
                                 {u"end_time", Value(u"2026-07-01")},
                                 {u"start_fit", Value(30)},
                                 {u"end_fit", Value(72)},
                                 {u"money", Value(1999.5)},
                                 {u"brief", brief(u"认识颜色", u"12,15")},
                                 {u"train_id", Value(u"1,2")},
                                 {u"creator", Value(u"99")}}));
  // The map carries a creator of "99" and no organization; the checks below show what is stored in
  // their place.
  const auto row = added(map);
  ASSERT_TRUE(row);
  const auto id = row->get(u"auid").toInt32();
  EXPECT_GT(id, 0);
  EXPECT_EQ(row->get(u"brief").get(u"content").toString(), u"认识颜色");
  EXPECT_EQ(row->get(u"brief").get(u"files").toString(), u"12,15");
  // The names are worked out from the stored keys: type_id 1 reads as 美术, and the train_id "1,2"
  // becomes two names joined by a comma.
  EXPECT_EQ(row->get(u"typeName").toString(), u"美术");
  EXPECT_EQ(row->get(u"teacher_name").toString(), u"演示老师");
  EXPECT_EQ(row->get(u"train_name").toString(), u"小班教学,一对一");
  EXPECT_EQ(row->get(u"fitAge").toString(), Course::getFitAge2(30, 72));
  EXPECT_EQ(row->get(u"is_release_name").toString(), u"未发布");
  EXPECT_EQ(row->get(u"organization_name").toString(), u"演示培训学校");
  // The row holds organization 1 and creator 1, so the "99" sent in the map didn't get through.
  // The brief is stored as JSON in the rich form, while the answer above already has it in the
  // editor's form.
  EXPECT_EQ(s.rows("SELECT organization_id, creator, brief FROM courses WHERE auid = " +
                       std::to_string(id),
                   3),
            (std::vector<std::string>{"1|1|[[\"text\",null,\"认识颜色\"],[\"img\",\"center\","
                                      "\"12\"],[\"img\",\"center\",\"15\"]]"}));

  // The update goes out also with nothing changed, then the course is read again.
  Reply publish;
  Course::update(Value(id),
                 Value(Record::make({{u"is_release", Value(u"1")}, {u"brief", brief(u"", u"")}})),
                 publish.callback());
  ASSERT_TRUE(s.wait(publish));
  const auto published = publish.value().asRecord();
  ASSERT_TRUE(published);
  EXPECT_EQ(published->get(u"is_release_name").toString(), u"已发布");
  EXPECT_EQ(published->get(u"brief").get(u"content").toString(), u"");
  // An emptied brief is stored as an empty array, not as a record with two empty fields, and reads
  // back above as an empty content.
  EXPECT_EQ(s.rows("SELECT is_release, brief FROM courses WHERE auid = " + std::to_string(id), 2),
            (std::vector<std::string>{"1|[]"}));
  const auto calls = s.recorder.calls();
  ASSERT_GE(calls.size(), 2u);
  // Only the last two calls are compared, since adding the course has left earlier ones in the
  // record. The write must come before the read, or the answer would show the old values.
  EXPECT_EQ(calls[calls.size() - 2], "orvo.framework.db.Dao.updateReturnMapData");
  EXPECT_EQ(calls.back(), "orvo.framework.db.Dao.getForFlash");

  Reply gone;
  // No course has this id, and the update then answers null instead of failing or never answering.
  Course::update(Value(9999), Value(Record::make({{u"name", Value(u"x")}})), gone.callback());
  ASSERT_TRUE(s.wait(gone));
  EXPECT_TRUE(gone.value().isNull());
}

// Reading back joins the texts in order and skips what the editor can't show: "ab", "" and "cd"
// give "abcd", the video item is dropped and the one picture gives "12". A null brief gives two
// empty strings.
TEST_F(CourseTest, TheEditorsBriefTakesTheTextsAndPicturesOfTheRichContent) {
  auto item = [](std::initializer_list<Value> parts) { return Value(Array::of(parts)); };
  for (const auto& [stored, content, files] :
       std::vector<std::tuple<Value, const char16_t*, const char16_t*>>{
           {listOf({item({Value(u"text"), Value::null(), Value(u"ab")}),
                    item({Value(u"video"), Value(u"x.mp4")}),
                    item({Value(u"text"), Value::null(), Value(u"")}),
                    item({Value(u"img"), Value(u"center"), Value(u"12")}),
                    item({Value(u"text"), Value::null(), Value(u"cd")})}),
            u"abcd", u"12"},
           {Value::null(), u"", u""}}) {
    Reply r;
    // The row goes in through the DAO, not Course::add, so the brief is stored in the rich form as
    // given, including the video item that the editor's form has no place for.
    Course::dao()->add(Value(Record::make({{u"name", Value(u"简介")},
                                           {u"type_id", Value(1)},
                                           {u"start_time", Value(u"2026-03-01")},
                                           {u"end_time", Value(u"2026-07-01")},
                                           {u"organization_id", Value(u"1")},
                                           {u"brief", stored}})),
                       r.callback());
    ASSERT_TRUE(s.wait(r));
    const auto course = r.value().as<Course>();
    ASSERT_TRUE(course);
    const Value brief = course->getData2()->get(u"brief");
    EXPECT_EQ(brief.get(u"content").toString(), content);
    EXPECT_EQ(brief.get(u"files").toString(), files);
    s.server.execute("DELETE FROM courses WHERE name = '简介'");
  }
}

// The added name contains a percent sign and a quote, both special in SQL. Searching "%" must find
// that course alone and "'" must not break the query, while "_" finds nothing, where as a wildcard
// it would match any character.
TEST_F(CourseTest, TheCatalogueSearchesNamesAndTypeNamesLiterally) {
  ASSERT_TRUE(added(Value(Record::make({{u"name", Value(u"100%兴趣 ' 课")},
                                        {u"type_id", Value(2)},
                                        {u"start_time", Value(u"2026-03-01")},
                                        {u"end_time", Value(u"2026-07-01")}}))));
  struct Case {
    const char16_t* text;
    int found;
  };
  for (const Case& c : std::vector<Case>{
           {u"", 6}, {u"英语", 2}, {u"美术", 2}, {u"%", 1}, {u"'", 1}, {u"_", 0}, {u"乐高", 1}}) {
    SCOPED_TRACE(platform::value::toUtf8(c.text));
    Reply r;
    // The first argument is a list of conditions, each an array of field, operator and value. It
    // limits the search to organization 1, so the empty text finds the 6 courses of that
    // organization, the added one among them.
    Course::queryAll(
        Value(ArrayList::make(Value(
            Array::of({Value(Array::of({Value(u"organization_id"), Value(u"="), Value(u"1")}))})))),
        Value(u"queryCourseByTypeNameOrName"), Value(Array::of({Value(c.text)})), r.callback());
    ASSERT_TRUE(s.wait(r));
    ASSERT_TRUE(r.value().as<ArrayList>());
    EXPECT_EQ(r.value().as<ArrayList>()->length(), c.found);
  }
}

}  // namespace
}  // namespace orvo::plim::backstage::course::test
