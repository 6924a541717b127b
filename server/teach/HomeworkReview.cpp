// The homework review calls of "orvo.teacher.course.CourseService": a pupil's homework from
// the teacher page by page, its attempts, the teacher's remark, and the teacher's library.
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/dao/Access.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/LibraryTasks.h"
#include "server/teach/PageKey.h"
#include "server/teach/PupilAccess.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"
#include "server/teach/TextField.h"

namespace orvo::server::teach {

namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using Pupil = PupilAccess::Pupil;

constexpr char16_t kNotHandedIn[] = u"未提交";
constexpr char16_t kInProgress[] = u"进行中";
constexpr char16_t kDone[] = u"已完成";

constexpr const char* kTasksOf =
    " FROM baby_tasks t JOIN library_tasks k ON k.id = t.task_id"
    " WHERE t.baby_id = ? AND t.uid = ? AND t.org_id = ? AND t.accept_date < ?";

// queryWorkByBabyId(baby_id, user id, endAcceptDate): the pupil's homework from the user in the
// current institution given before the bound, newest first, as BabyTask maps, as PageKey
// pages them. state: "已完成" once remarked, else "进行中" after the first attempt, else
// "未提交".
CallAnswer queryWorkByBabyId(CallContext& call, const Array& args) {
  const auto found = PupilAccess::pupil(call, args.at(0), args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Pupil& pupil = std::get<Pupil>(found);
  const auto end = PageKey::bound(args.at(2));
  if (!end) return CallAnswer::fail(u"参数错误：第3个参数应为时间");
  const int64_t user = call.session()->userId;
  const auto bindAll = [&](db::Statement& q) {
    q.bind(1, pupil.id).bind(2, user).bind(3, pupil.institution).bind(4, *end);
  };

  auto last = call.db().prepare(std::string("SELECT t.accept_date") + kTasksOf +
                                " ORDER BY t.accept_date DESC LIMIT 1 OFFSET ?");
  bindAll(last);
  last.bind(5, PageKey::kPageSize - 1);
  const std::string from = last.step() ? last.text(0) : std::string();

  auto q = call.db().prepare(
      std::string("SELECT ") + LibraryTasks::kColumns +
      ", t.id, t.accept_date, t.content,"
      " EXISTS (SELECT 1 FROM baby_task_diaries d WHERE d.baby_task_id = t.id)" +
      kTasksOf + " AND t.accept_date >= ? ORDER BY t.accept_date DESC, t.id DESC");
  bindAll(q);
  q.bind(5, from);
  constexpr int kTask = LibraryTasks::kColumnCount;
  auto items = Array::make();
  while (q.step()) {
    auto task = Record::make();
    LibraryTasks::put(q, 0, *task);
    const std::string remark = q.text(kTask + 2);
    task->set(u"id", Value(q.int64(kTask)));
    task->set(u"accept_date", PageKey::dateOf(q.text(kTask + 1)));
    task->set(u"content", Value(remark));
    task->set(u"state", Value(!remark.empty()           ? kDone
                              : q.int64(kTask + 3) != 0 ? kInProgress
                                                        : kNotHandedIn));
    items->push(Value(task));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

Value idOrNull(const db::Statement& q, int column) {
  return q.isNull(column) ? Value::null() : Value(q.int64(column));
}

// queryDiary(baby_task_id): the attempts at the user's homework, oldest first, as DiaryEntry
// maps; [] for none.
CallAnswer queryDiary(CallContext& call, const Array& args) {
  const auto found = PupilAccess::ownTask(call, args.at(0));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  auto q = call.db().prepare(
      "SELECT content, files, resultName, dateline, score, accompany_id, initiative_id,"
      " independ_id, heart_id FROM baby_task_diaries WHERE baby_task_id = ?"
      " ORDER BY dateline, id");
  q.bind(1, std::get<PupilAccess::Task>(found).id);
  auto items = Array::make();
  while (q.step())
    items->push(Value(Record::make({{u"content", Value(q.text(0))},
                                    {u"files", Value(q.text(1))},
                                    {u"resultName", Value(q.text(2))},
                                    {u"dateline", PageKey::dateOf(q.text(3))},
                                    {u"score", idOrNull(q, 4)},
                                    {u"accompany_id", idOrNull(q, 5)},
                                    {u"initiative_id", idOrNull(q, 6)},
                                    {u"independ_id", idOrNull(q, 7)},
                                    {u"heart_id", idOrNull(q, 8)}})));
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

// saveRemark(baby_task_id, remark): true once the user's homework has the remark; false for an
// empty remark or a homework remarked before, whose first remark stays.
CallAnswer saveRemark(CallContext& call, const Array& args) {
  const auto found = PupilAccess::ownTask(call, args.at(0));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  auto read = TextField::read(Value(Record::make({{u"remark", args.at(1)}})), u"remark",
                              TextField::kContent, true);
  if (auto* refused = std::get_if<CallAnswer>(&read)) return *refused;
  const std::u16string& remark = std::get<std::u16string>(read);
  const auto& task = std::get<PupilAccess::Task>(found);
  if (remark.empty() || task.remarked) return CallAnswer::ok(Value(false));
  call.db()
      .prepare("UPDATE baby_tasks SET content = ? WHERE id = ? AND content = ''")
      .bind(1, platform::value::toUtf8(remark))
      .bind(2, task.id)
      .run();
  return CallAnswer::ok(Value(call.db().changes() > 0));
}

// queryAllWorks(user id, endDate): a page of the user's library in the institutions the session
// may read (none is an error), as queryTask pages it.
CallAnswer queryAllWorks(CallContext& call, const Array& args) {
  if (auto refused = TeachingAccess::checkUser(call, args.at(0))) return *refused;
  const auto end = PageKey::bound(args.at(1));
  if (!end) return CallAnswer::fail(u"参数错误：第2个参数应为时间");
  const auto institutions = dao::Access::readable(call.session());
  if (institutions.empty()) return CallAnswer::fail(dao::Access::kNotAllowed);
  return CallAnswer::ok(
      LibraryTasks::page(call.db(), call.session()->userId, institutions, u"", *end));
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kWork{{kPath,
                                     u"queryWorkByBabyId",
                                     true,
                                     {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}},
                                     queryWorkByBabyId}};
const rpc::MethodRegistration kDiary{{kPath, u"queryDiary", true, {{ArgKind::Any}}, queryDiary}};
const rpc::MethodRegistration kRemark{
    {kPath, u"saveRemark", true, {{ArgKind::Any}, {ArgKind::Any}}, saveRemark}};
const rpc::MethodRegistration kAllWorks{
    {kPath, u"queryAllWorks", true, {{ArgKind::Any}, {ArgKind::Any}}, queryAllWorks}};

}  // namespace

}  // namespace orvo::server::teach
