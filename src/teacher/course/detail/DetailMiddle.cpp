/*
 * Shows a lesson's class record and its teaching content as two tabs over one area. The first
 * refresh() builds both views, and from then on switching tabs only changes visibility and
 * colours. The record comes from classPerform when that is set, else from a query whose reply
 * fills it; the content is read from data() during the build. Handlers and replies hold the
 * component weakly, so it must be owned by a shared_ptr before refresh() runs.
 */
#include "teacher/course/detail/DetailMiddle.h"

#include "framework/component/Container.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "teacher/ContentImageViewer.h"
#include "teacher/Tool.h"
#include "teacher/perform/ClassService.h"

namespace orvo::teacher::course::detail {

using framework::component::Container;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

namespace {

constexpr double kHeight = 450;  // design pixels
constexpr double kBarHeight = 80;
constexpr double kContentHeight = 300;

}  // namespace

DetailMiddle::DetailMiddle() {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

DetailMiddle::~DetailMiddle() = default;

std::u16string DetailMiddle::classPath() const { return std::u16string(kClassPath); }

void DetailMiddle::refresh() {
  const double r = Theme::ratio;
  // recordTab_ marks the views as built; destory() resets it, so the next refresh() builds again.
  const bool first = !recordTab_;
  if (first) {
    setHeight(kHeight * r);
    const double w = width();
    const auto me = std::dynamic_pointer_cast<DetailMiddle>(shared_from_this());
    // The tab labels belong to this component, so a strong pointer in their click handlers would
    // form a cycle and keep it alive.
    const std::weak_ptr<DetailMiddle> weak = me;
    Tool::createImage(Value(u"images/course/content.png"), 40 * r, 40 * r, 30 * r, 20 * r, me);
    const auto tab = [&](const char16_t* caption, double x, bool record) {
      auto label = Tool::createLabel(Value(caption), 160 * r, 56 * r, x, 12 * r,
                                     Value(Record::make({{u"horizontalAlign", Value(u"center")},
                                                         {u"background", Value(true)},
                                                         {u"backgroundColor", Value(kActiveColor)},
                                                         {u"backgroundAlpha", Value(0)}})),
                                     me);
      label->setClick(Value(platform::value::makeFunction([weak, record] {
        auto self = weak.lock();
        if (!self) return;
        if (record)
          self->showRecord();
        else
          self->showContent();
      })));
      return label;
    };
    recordTab_ = tab(u"课堂记录", 90 * r, true);
    // The first tab starts at 90 and is 160 wide, so this one joins it at 250.
    contentTab_ = tab(u"课堂内容", 250 * r, false);
    addChild(Tool::createGapUI(0xEEEEEE, w, 1, 1, 0, kBarHeight * r));

    recordView_ = std::make_shared<Container>();
    recordView_->setWidth(w);
    // One pixel goes to the divider: at ratio 1 the view starts at 81 and is 369 high, ending at
    // kHeight, 450.
    recordView_->setHeight((kHeight - kBarHeight) * r - 1);
    recordView_->moveTo(0, kBarHeight * r + 1);
    recordView_->setVerticalScrollEnabled(true);
    viewer_ = std::make_shared<ContentImageViewer>();
    viewer_->setWidth(w);
    viewer_->left = viewer_->right = viewer_->top = viewer_->bottom = 30 * r;
    recordView_->addChild(viewer_);
    recordView_->refresh();
    addChild(recordView_);

    contentView_ =
        Tool::createRTEditor(w, kContentHeight * r, data().get(u"teach_content"), false, true);
    contentView_->moveTo(0, kBarHeight * r + 1);
    addChild(contentView_);
  }
  UIComponent::refresh();
  // Runs after the build because it switches views that must exist by then, and just once, so a
  // later refresh() keeps the tab the user chose.
  if (first) showRecord();
}

// classPerform is kept, so a rebuilt view shows the record again without a query.
void DetailMiddle::destory() {
  UIComponent::destory();
  recordTab_.reset();
  contentTab_.reset();
  recordView_.reset();
  viewer_.reset();
  contentView_.reset();
}

void DetailMiddle::activate(bool record) {
  recordShown_ = record;
  for (const auto& [tab, on] : {std::pair{recordTab_, record}, std::pair{contentTab_, !record}}) {
    // The tabs and views are null before the first refresh() and after destory(); then just
    // recordShown_ changes.
    if (!tab) continue;
    tab->setFontColor(on ? 0x000000 : 0x999999);
    tab->setBackgroundAlpha(on ? 1 : 0);
    tab->drawSkin();
  }
  if (recordView_) recordView_->setVisible(record);
  if (contentView_) contentView_->setVisible(!record);
}

void DetailMiddle::showRecord() {
  activate(true);
  if (!classPerform.isNullish()) {
    show(classPerform);
    return;
  }
  const std::weak_ptr<DetailMiddle> weak =
      std::dynamic_pointer_cast<DetailMiddle>(shared_from_this());
  // While no record is known, each call asks again, so tapping the tab repeats the query.
  perform::ClassService::queryClassPerform(
      data().get(u"auid"), Value(platform::value::makeFunction([weak](Value record) {
        auto self = weak.lock();
        // A record set while the query was running wins over the late reply, and an empty reply
        // leaves the view as it is.
        if (!self || record.isNullish() || !self->classPerform.isNullish()) return;
        self->classPerform = record;
        self->show(record);
      })));
}

void DetailMiddle::showContent() {
  activate(false);
  // Keeps the editor's width and puts its height back to 300 * ratio, whatever it was before.
  if (contentView_) contentView_->sizeChange(contentView_->width(), kContentHeight * Theme::ratio);
}

void DetailMiddle::show(const Value& record) {
  // A reply can arrive after destory() while the object still lives, when there is no viewer to
  // fill.
  if (!viewer_ || !recordView_) return;
  viewer_->setData(Value(Record::make(
      {{u"content", record.get(u"content")}, {u"files", Tool::getFiles(record.get(u"files"))}})));
  viewer_->refresh();
  // The scroll area is measured after the viewer has refreshed, because its size depends on the
  // new text and files.
  recordView_->calculateWHAndUpdateScroll();
}

platform::value::ClassInfo DetailMiddle::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<DetailMiddle>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return DetailMiddle::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::detail
