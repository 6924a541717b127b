/*
 * Fills a page with a scrolling list of cards grouped by month, fetched from the server in
 * batches. The first refresh() builds the list and starts the first query; after that, a pull on
 * the list either starts over or asks for the batch that follows the last card. Replies arrive in
 * callbacks that hold the page weakly, and both paths hand their records to append(). No cursor is
 * stored: the last card in the list tells where to go on and whether a new month begins.
 */
#include "teacher/perform/detail/StudentPerforms.h"

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/Tool.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/detail/PerformDetialItem.h"

namespace orvo::teacher::perform::detail {

using framework::ArrayList;
using framework::component::Label;
using framework::component::UIComponent;
using framework::component::VGroup;
using framework::system::Theme;
using framework::tools::DateUtil;
using platform::value::Value;

namespace {

constexpr char16_t kMonth[] = u"yyyy年MM月";

}  // namespace

StudentPerforms::StudentPerforms() { setTitle(u"课堂表现"); }

StudentPerforms::~StudentPerforms() = default;

std::u16string StudentPerforms::classPath() const { return std::u16string(kClassPath); }

void StudentPerforms::refresh() {
  // list_ doubles as the "already built" flag; destory() resets it, so a later refresh() would
  // build and load again.
  const bool first = !list_;
  if (first) {
    list_ = std::make_shared<VGroup>();
    list_->setVerticalScrollEnabled(true);
    list_->setBackground(true);
    list_->setBackgroundColor(Theme::systemBackgroundColor);
    list_->setBackgroundAlpha(1);
    list_->setBottom(20 * Theme::ratio);
    // The page owns the list and the list keeps the handler, so a strong pointer here would close
    // a cycle and neither would be freed.
    const std::weak_ptr<StudentPerforms> weak =
        std::dynamic_pointer_cast<StudentPerforms>(shared_from_this());
    list_->setScrollRefresh(Value(platform::value::makeFunction([weak](Value, Value down) {
      auto self = weak.lock();
      if (!self) return;
      if (down.toBoolean())
        self->refreshPerforms();
      else
        self->reloadPerforms();
    })));
    setPageMiddle(Value(list_));
  }
  Page::refresh();
  // Loading waits for the base refresh because the cards and placeholders take their size from the
  // list.
  if (first) refreshPerforms();
}

void StudentPerforms::destory() {
  Page::destory();
  // Replies still on their way find list_ null and do nothing, even while the page object lives
  // on.
  list_.reset();
}

void StudentPerforms::refreshPerforms() {
  if (!list_) return;
  list_->clearChildren();
  const std::weak_ptr<StudentPerforms> weak =
      std::dynamic_pointer_cast<StudentPerforms>(shared_from_this());
  course::CourseService::queryStudentsPerforms(
      data().get(u"id"), Value::null(), Value(platform::value::makeFunction([weak](Value records) {
        auto self = weak.lock();
        if (!self || !self->list_) return;
        // Cleared again on arrival: after two quick pulls both replies come in, and the second
        // must replace the cards of the first, not follow them.
        self->list_->clearChildren();
        auto list = records.as<ArrayList>();
        // A reply that is not an ArrayList counts as empty.
        if (!list || list->length() == 0) {
          Tool::createNoContent(self->list_->width(), self->list_->height(), self->list_);
          return;
        }
        self->append(records);
      })),
      Value(platform::value::makeFunction([weak] {
        auto self = weak.lock();
        if (!self || !self->list_) return;
        self->list_->clearChildren();
        Tool::createNonetwork(self->list_->width(), self->list_->height(), self->list_);
      })));
}

void StudentPerforms::reloadPerforms() {
  const Value last = lastRecord();
  // An empty list or a placeholder gives no time to continue from, so no query is sent.
  if (last.isNullish()) return;
  const std::weak_ptr<StudentPerforms> weak =
      std::dynamic_pointer_cast<StudentPerforms>(shared_from_this());
  course::CourseService::queryStudentsPerforms(
      data().get(u"id"), Value(DateUtil::formatDate(last.get(u"dateline"), u"yyyy-MM-dd HH:mm:ss")),
      Value(platform::value::makeFunction([weak](Value records) {
        if (auto self = weak.lock()) self->append(records);
      })),
      Value::null());
}

Value StudentPerforms::lastRecord() const {
  if (!list_) return Value::null();
  // Searches from the end and lets the cast skip children that are not cards, such as month
  // headers and placeholders.
  for (int i = list_->numChildren() - 1; i >= 0; --i)
    if (auto card = std::dynamic_pointer_cast<PerformDetialItem>(list_->getChildAt(i)))
      return card->data();
  return Value::null();
}

void StudentPerforms::append(const Value& records) {
  auto list = records.as<ArrayList>();
  if (!list_ || !list) return;
  const double r = Theme::ratio;
  // A month that goes on from the card above gets no second header.
  Value previous = lastRecord();
  for (int32_t i = 0; i < list->length(); ++i) {
    const Value record = list->getItemAt(i);
    const std::u16string month = DateUtil::formatDate(record.get(u"dateline"), kMonth);
    // Starting from an empty list, records of May, May and April get headers above the first and
    // the third.
    if (previous.isNullish() || month != DateUtil::formatDate(previous.get(u"dateline"), kMonth)) {
      auto header = std::make_shared<Label>();
      header->setWidth(list_->width());
      header->setHeight(70 * r);
      header->setLeftMargin(20 * r);
      header->setFontColor(0x666666);
      header->refresh();
      header->setValueWithOutChange(Value(month));
      list_->addChild(header);
    }
    // Only neighbours are compared, so one header per month depends on records arriving in time
    // order.
    previous = record;
    auto card = std::make_shared<PerformDetialItem>();
    card->setWidth(list_->width());
    card->setData(record);
    card->refresh();
    list_->addChild(card);
  }
}

platform::value::ClassInfo StudentPerforms::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Page::kClassPath);
  // refresh() calls shared_from_this(), so a page has to be owned by a shared_ptr, as it is here.
  c.factory = [] { return std::make_shared<StudentPerforms>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return StudentPerforms::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::perform::detail
