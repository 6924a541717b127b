/*
 * Shows a pupil with a list of homework that grows as replies arrive, and leads on to the pages
 * and the note window around it. The first refresh() builds the bars and the list, puts two fixed
 * children at its top and asks for the first page; replies then go through append(), which works
 * out month headers from the rows already shown. The list itself holds the paging state, since
 * lastTask() reads the oldest shown task back from it. Callbacks hold the page weakly, so a reply
 * that comes after the page is gone does nothing to it.
 */
#include "teacher/student/StudentDetail.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/PageTop.h"
#include "framework/component/VGroup.h"
#include "framework/system/Alert.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/Reply.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/RightTextBar.h"
#include "teacher/perform/detail/StudentPerforms.h"
#include "teacher/resource/WorkDetail.h"
#include "teacher/student/NoteWindow.h"
#include "teacher/student/ParentProfile.h"
#include "teacher/student/StudentItem.h"
#include "teacher/student/TwoButtonBar.h"
#include "teacher/user/UserService.h"
#include "teacher/work/WorkItem.h"
#include "teacher/work/WorkPerform.h"

namespace orvo::teacher::student {

using framework::ArrayList;
using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Alert;
using framework::system::Application;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;

namespace {

// Sizes in design pixels.
constexpr double kHeader = 70;
constexpr double kPicture = 36;
constexpr double kInset = 20;
// The children before the homework: the pupil's row and the spacer under it.
constexpr int kFixed = 2;

}  // namespace

StudentDetail::StudentDetail() { setTitle(u"学生详情"); }

StudentDetail::~StudentDetail() = default;

std::u16string StudentDetail::classPath() const { return std::u16string(kClassPath); }

// The frame and the pupil's row are built once, while list_ is still null. Later calls refresh the
// base page and stop, so they neither read data() again nor ask for homework.
void StudentDetail::refresh() {
  const bool first = !list_;
  // The page owns the bars and the list, and these own the callbacks below. A shared pointer in a
  // callback would close that circle and keep the page alive for good.
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  if (first) {
    setPageTop(Value(perform::RightTextBar::make(u"备注", [weak] {
      if (auto self = weak.lock()) self->openNote();
    })));
    list_ = std::make_shared<VGroup>();
    list_->setVerticalScrollEnabled(true);
    list_->setBackground(true);
    list_->setBackgroundColor(Theme::systemBackgroundColor);
    list_->setBackgroundAlpha(1);
    // The first argument is ignored. A true second argument reloads from the start, a false one
    // asks for older homework.
    list_->setScrollRefresh(Value(makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (!self) return;
      if (down.toBoolean())
        self->firstPage();
      else
        self->nextPage();
    })));
    setPageMiddle(Value(list_));
    bar_ = std::make_shared<TwoButtonBar>(
        std::vector<TwoButtonBar::Button>{{u"表现", u"images/student/perform.png",
                                           [weak] {
                                             if (auto self = weak.lock()) self->openPerforms();
                                           }},
                                          {u"联系家长", u"images/student/contact.png", [weak] {
                                             if (auto self = weak.lock()) self->contactParent();
                                           }}});
    setPageBottom(Value(bar_));
  }
  // The three parts are in place before the base page refreshes, and the widths read from the
  // list's display area below are taken after it.
  Page::refresh();
  if (!first) return;
  item_ = std::make_shared<StudentItem>();
  // The four flags go in before item_->refresh(), which reads them to decide what to build. This
  // row gets the attention toggle and the note, but no arrow image and no gap, as the spacer is
  // added to the list separately.
  item_->needmoreImage = false;
  item_->needGap = false;
  item_->needFocus = true;
  item_->needNote = true;
  item_->setWidth(list_->displayAreaWidth());
  item_->setData(data());
  item_->refresh();
  list_->addChild(item_);
  list_->addChild(Tool::createGapUI(Theme::systemBackgroundColor, list_->displayAreaWidth(),
                                    kInset * Theme::ratio));
  // Must follow the two addChild() calls: firstPage() clears from index kFixed on, so the pupil's
  // row and the spacer have to hold indexes 0 and 1 by then.
  firstPage();
}

void StudentDetail::destory() {
  // The window is shown in the pop-up layer and not inside this page, so it is closed here
  // explicitly. The members dropped below also serve as a signal: with list_ null, paging and late
  // replies stop early.
  if (auto window = window_.lock()) window->close();
  Page::destory();
  list_.reset();
  item_.reset();
  bar_.reset();
}

void StudentDetail::firstPage() {
  if (!list_) return;
  // Old homework goes away at once, before the reply is in. Until then lastTask() finds nothing,
  // so a pull-up in the meantime sends no request.
  list_->clearChildrenFromTo(kFixed, list_->numChildren());
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // The null second argument asks for the newest page; nextPage() passes a time in its place.
  course::CourseService::queryWorkByBabyId(
      data().get(u"id"), Value::null(), Value(makeFunction([weak](Value tasks) {
        auto self = weak.lock();
        if (!self || !self->list_) return;
        // Clears again because rows may have arrived since the request. With two reloads under
        // way, the second reply replaces the rows of the first instead of adding the same homework
        // twice. It also makes append() start with a month header.
        self->list_->clearChildrenFromTo(kFixed, self->list_->numChildren());
        self->append(tasks);
      })));
}

void StudentDetail::nextPage() {
  const Value last = lastTask();
  if (last.isNullish()) return;
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // The accept date of the last row marks where the next page begins, written out to the second.
  // The reply is appended below the present rows, with nothing cleared.
  course::CourseService::queryWorkByBabyId(
      data().get(u"id"),
      Value(DateUtil::formatDate(last.get(u"accept_date"), u"yyyy-MM-dd HH:mm:ss")),
      Value(makeFunction([weak](Value tasks) {
        if (auto self = weak.lock()) self->append(tasks);
      })));
}

// Walks up from the bottom and stops above the fixed children. Month headers are plain
// UIComponents and fail the cast, so they are skipped. Null means that no homework is shown or the
// list is gone.
Value StudentDetail::lastTask() const {
  if (!list_) return Value::null();
  for (int i = list_->numChildren() - 1; i >= kFixed; --i)
    if (auto row = std::dynamic_pointer_cast<work::WorkItem>(list_->getChildAt(i)))
      return row->data();
  return Value::null();
}

void StudentDetail::append(const Value& tasks) {
  auto list = Reply::list(tasks);
  // A reply that gives no list leaves the rows as they are.
  if (!list_ || !list) return;
  const double r = Theme::ratio;
  const double w = list_->displayAreaWidth();
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // A month that goes on from the row above gets no second header.
  Value previous = lastTask();
  // The month text of each task is compared with that of the task before it, which for the first
  // one is the last row already shown. If that row is from May and the reply holds May, April,
  // April, one header is added, before the first April task. This relies on tasks arriving in date
  // order: a month that came back later would get a second header.
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value task = list->getItemAt(i);
    const std::u16string month = DateUtil::formatDate(task.get(u"accept_date"), kMonthPattern);
    if (previous.isNullish() ||
        month != DateUtil::formatDate(previous.get(u"accept_date"), kMonthPattern)) {
      auto header = std::make_shared<UIComponent>();
      header->setWidth(w);
      header->setHeight(kHeader * r);
      header->setBackground(true);
      header->setBackgroundColor(0xFFFFFF);
      header->setBackgroundAlpha(1);
      header->refresh();
      // In design pixels the picture sits 20 from the left and (70 - 36) / 2 = 17 from the top.
      // The month starts at 2 * 20 + 36 = 76 and is 3 * 20 + 36 = 96 narrower than the header,
      // which leaves 20 free at the right.
      Tool::createImage2(Value(kWorkImage), kPicture * r, kPicture * r, kInset * r,
                         (kHeader - kPicture) / 2 * r, Value::null(), header);
      Tool::createLabel(Value(month), w - (3 * kInset + kPicture) * r, kHeader * r,
                        (2 * kInset + kPicture) * r, 0,
                        Value(Record::make({{u"fontSize", Value(Theme::fontSize)},
                                            {u"fontColor", Value(0x666666)}})),
                        header);
      header->setName(std::u16string(kMonthHeader));
      list_->addChild(header);
    }
    // Moves on for each task, with or without a header, so the next one is compared with its
    // direct neighbour.
    previous = task;
    auto row = std::make_shared<work::WorkItem>();
    row->setWidth(w);
    row->setData(task);
    // The task is captured by value, so each row opens its own homework after the loop has ended.
    row->setClick(Value(makeFunction([weak, task] {
      if (auto self = weak.lock()) self->openTask(task);
    })));
    row->refresh();
    list_->addChild(row);
  }
}

void StudentDetail::openTask(const Value& task) {
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  course::CourseService::queryDiary(task.get(u"id"), Value(makeFunction([weak, task](Value diarys) {
                                      auto self = weak.lock();
                                      if (!self) return;
                                      auto list = Reply::list(diarys);
                                      // An unreadable reply is treated like an empty one: both
                                      // open the homework's detail. Otherwise the attempts just
                                      // fetched are handed to the page together with the task.
                                      if (!list || list->length() == 0) {
                                        auto page = std::make_shared<resource::WorkDetail>();
                                        page->setData(task);
                                        self->push(page);
                                        return;
                                      }
                                      auto page = std::make_shared<work::WorkPerform>();
                                      page->setData(task);
                                      page->diarys = list;
                                      self->push(page);
                                    })));
}

// The weak pointer alone is not enough, as a closed window may still be held elsewhere; shown()
// settles it.
std::shared_ptr<NoteWindow> StudentDetail::noteWindow() const {
  auto window = window_.lock();
  return window && window->shown() ? window : nullptr;
}

void StudentDetail::openNote() {
  auto window = std::make_shared<NoteWindow>(u"添加备注");
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // The window gets a weak pointer to the page, and the page keeps a weak one to the window, so
  // neither keeps the other alive.
  window->confirm = [weak](NoteWindow& w, const std::u16string& text) {
    if (auto self = weak.lock()) self->saveNote(w, text);
  };
  window_ = window;
  window->show();
}

// Adds a note if the record has no notes_id yet, else updates the one it names. The record and the
// row change after the server has confirmed; on failure an alert appears and the window stays open
// with the typed text.
void StudentDetail::saveNote(NoteWindow& window, const std::u16string& text) {
  if (text.empty()) {
    Alert::show(Value(u"请填写备注！"));
    return;
  }
  auto record = data().asRecord();
  if (!record) return;
  // The window may be closed and the row dropped before the reply comes, so both are held weakly.
  // The record is held strongly by the reply callbacks and is updated even then.
  const std::weak_ptr<NoteWindow> open =
      std::dynamic_pointer_cast<NoteWindow>(window.shared_from_this());
  const std::weak_ptr<StudentItem> row = item_;
  const auto saved = [open, row, text] {
    if (auto w = open.lock()) w->close();
    Alert::show(Value(u"添加成功！"));
    if (auto item = row.lock()) item->updateNotes(Value(text));
  };
  const Value id = record->get(u"notes_id");
  if (id.isNullish()) {
    course::CourseService::addNotes(record->get(u"id"), Value(text),
                                    Value(makeFunction([record, saved](Value note) {
                                      if (note.isNullish()) {
                                        Alert::show(Value(u"添加失败！"));
                                        return;
                                      }
                                      // Storing the new id sends the next save of this pupil down
                                      // the update branch instead of adding a second note.
                                      record->set(u"notes_id", note.get(u"notes_id"));
                                      record->set(u"content", note.get(u"content"));
                                      saved();
                                    })));
    return;
  }
  course::CourseService::updateNotes(id, Value(text),
                                     Value(makeFunction([record, saved, text](Value done) {
                                       if (!done.toBoolean()) {
                                         Alert::show(Value(u"添加失败！"));
                                         return;
                                       }
                                       // This reply is read just as a yes or no, so the content
                                       // comes from the typed text; the add branch takes it from
                                       // the reply.
                                       record->set(u"content", Value(text));
                                       saved();
                                     })));
}

void StudentDetail::openPerforms() {
  auto page = std::make_shared<perform::detail::StudentPerforms>();
  page->setData(data());
  push(page);
}

void StudentDetail::contactParent() {
  const std::weak_ptr<StudentDetail> weak =
      std::dynamic_pointer_cast<StudentDetail>(shared_from_this());
  // Keeps the pupil's value for the callback, which needs its baby_id once the parent has been
  // found.
  const Value row = data();
  user::UserService::getParentInfo(row.get(u"uid"), Value(makeFunction([weak, row](Value parent) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     auto record = parent.asRecord();
                                     if (!record) {
                                       Alert::show(Value(u"家长信息不存在！"));
                                       return;
                                     }
                                     // The pupil's id is added before the page receives the
                                     // record, so it is part of the data from the start.
                                     record->set(u"baby_id", row.get(u"baby_id"));
                                     auto page = std::make_shared<ParentProfile>();
                                     page->setData(parent);
                                     self->push(page);
                                   })));
}

void StudentDetail::push(const std::shared_ptr<UIComponent>& page) {
  // When the application is not of the expected type, or there is none, the page is dropped
  // without a message.
  if (auto stack = std::dynamic_pointer_cast<Application>(application())) stack->addPage(page);
}

platform::value::ClassInfo StudentDetail::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  c.factory = [] { return std::make_shared<StudentDetail>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return StudentDetail::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::student
