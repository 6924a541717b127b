/*
 * Runs a swipe gallery on top of SlipViewer: it gives the slots their pictures, swaps a shown
 * thumbnail for the full-size version, and lays a counter or dots and a removal check over them.
 * refresh() sets up the slots and the mark band and ends in displayCurrent(), which brings the
 * overlays in line with selectedIndex and the centre slot. Taps and finished loads come back
 * through the handlers made in slotArgs(). Marks are kept by key in unSelectedImages_ and outlast
 * a refresh, while the overlay components are dropped and built anew.
 */
#include "framework/component/ImagesViewer.h"

#include <cmath>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/Qiniu.h"
#include "platform/display/Graphics.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::makeFunction;
using platform::value::Record;
using platform::value::Value;
using system::Theme;
using tools::Qiniu;

ImagesViewer::ImagesViewer(bool needTimer) : unSelectedImages_(ArrayList::make()) {
  if (!needTimer) return;
  // The loop is remembered so that stopTimer() cancels on the loop that issued the task; without a
  // current loop timer_ stays 0 and nothing advances by itself.
  timerLoop_ = platform::loop::MainLoop::current();
  if (timerLoop_ == nullptr) return;
  // The callback holds a bare this, so the task must be cancelled before the object is gone;
  // destory() and the destructor both see to it.
  timer_ = timerLoop_->addTimer(kAdvanceMs, 0, [this] { advance(); });
}

ImagesViewer::~ImagesViewer() { stopTimer(); }

std::u16string ImagesViewer::classPath() const { return std::u16string(kClassPath); }

Value ImagesViewer::getProperty(std::u16string_view name) const {
  if (name == u"imageClick") return imageClick;
  if (name == u"outOfImageClick") return outOfImageClick;
  if (name == u"imageField") return Value(imageField);
  if (name == u"canDelete") return Value(canDelete);
  if (name == u"needCircle") return Value(needCircle);
  if (name == u"unSelectedImages") return Value(unSelectedImages_);
  return SlipViewer::getProperty(name);
}

// Values are only stored here: canDelete takes effect at the next refresh(), which builds the
// band, and needCircle at the next displayCurrent().
bool ImagesViewer::setProperty(std::u16string_view name, Value v) {
  if (name == u"imageClick") {
    imageClick = std::move(v);
  } else if (name == u"outOfImageClick") {
    outOfImageClick = std::move(v);
  } else if (name == u"imageField") {
    imageField = v.toString();
  } else if (name == u"canDelete") {
    canDelete = v.toBoolean();
  } else if (name == u"needCircle") {
    needCircle = v.toBoolean();
  } else if (name == u"unSelectedImages") {
    return false;  // read only
  } else {
    return SlipViewer::setProperty(name, std::move(v));
  }
  return true;
}

// Can be called repeatedly, since 0 stands for no task.
void ImagesViewer::stopTimer() {
  if (timer_ != 0 && timerLoop_ != nullptr) timerLoop_->cancel(timer_);
  timer_ = 0;
}

Value ImagesViewer::slotArgs() {
  // The slots' handlers must not keep the gallery alive: they hold it weakly.
  const std::weak_ptr<ImagesViewer> self =
      std::dynamic_pointer_cast<ImagesViewer>(selfValue().asInstance());
  auto args = Record::make();
  args->set(u"background", Value(true));
  args->set(u"backgroundColor", Value(0));
  args->set(u"showOriginal", Value(true));
  args->set(u"fillMode", Value(u"adapt"));
  args->set(u"click", Value(makeFunction([self](const Value& slot, const Value& event) {
              if (auto g = self.lock()) g->slotTapped(slot, event);
            })));
  args->set(u"complete", Value(makeFunction([self](const Value& slot, const Value&) {
              if (auto g = self.lock()) g->slotLoaded(slot);
            })));
  return Value(args);
}

void ImagesViewer::refresh() {
  // Dropping the old overlays makes displayCurrent() create new ones after the children are
  // cleared.
  counter_.reset();
  dots_.reset();
  band_.reset();
  check_.reset();
  checkPicture_.clear();
  clearChildren();
  // The slot class and its arguments are set before the base refresh so that they are in place
  // when it runs.
  slotClassPath = Value(std::u16string(Image::kClassPath));
  args = slotArgs();
  SlipViewer::refresh();
  if (canDelete) {
    const double r = Theme::ratio;
    band_ = std::make_shared<UIComponent>();
    band_->setBackground(true);
    band_->setBackgroundAlpha(0);
    band_->sizeChange(width(), 120 * r);
    check_ = std::make_shared<Image>();
    check_->sizeChange(40 * r, 40 * r);
    // The check is centred in the band's height, 40 units from the right edge: with width 640 and
    // ratio 1 it covers x 560 to 600 and y 40 to 80.
    check_->moveTo(band_->width() - 80 * r, 40 * r);
    check_->refresh();
    showCheck(kKept);
    band_->addChild(check_);
    band_->setClick(Value(makeFunction([this](const Value&) { toggleMark(); })));
    band_->refresh();
    addChild(band_);
  }
  displayCurrent();
}

void ImagesViewer::destory() {
  stopTimer();
  counter_.reset();
  dots_.reset();
  band_.reset();
  check_.reset();
  SlipViewer::destory();
}

// An index outside the list, such as the -1 used left of the first picture, gives the slot a null
// value and so empties it.
void ImagesViewer::setItemValue(UIComponent& ui, int32_t index) {
  Value v = Value::null();
  if (index >= 0 && index < count()) {
    const Value item = dataProvider->getItemAt(index);
    ui.setData(item);
    // A double without a fraction counts as a file id: 7.0 is shown directly, while 7.5 is treated
    // like a record and asked for imageField.
    const bool wholeNumber =
        item.isInt() ||
        (item.isDouble() && item.asDouble() == static_cast<int64_t>(item.asDouble()));
    if (item.isString() || wholeNumber || item.isBytes() || item.isInstance())
      v = item;
    else
      v = item.get(imageField);
  }
  ui.setValue(v);
}

std::u16string ImagesViewer::centreKey() const {
  const auto& c = centerUI();
  if (!c) return {};
  return Qiniu::getKey(c->getValue().toString());
}

// The check's current picture decides the direction, so it must match the list; displayCurrent()
// restores that match for the centre slot. An empty slot can't be marked.
void ImagesViewer::toggleMark() {
  if (!check_ || !centerUI() || centerUI()->getValue().isNullish()) return;
  const std::u16string key = centreKey();
  if (checkPicture_ == kMarked) {
    showCheck(kKept);
    unSelectedImages_->removeItem(Value(key));
  } else {
    showCheck(kMarked);
    unSelectedImages_->addItem(Value(key));
  }
}

void ImagesViewer::showCheck(std::u16string_view picture) {
  checkPicture_ = std::u16string(picture);
  if (check_) check_->setValue(Value(checkPicture_));
}

void ImagesViewer::displayCurrent() {
  if (canDelete && check_ && centerUI() && !centerUI()->getValue().isNullish()) {
    const bool marked = unSelectedImages_->indexOf(Value(centreKey())) >= 0;
    showCheck(marked ? kMarked : kKept);
  }
  if (!needCircle && count() > 1) {
    if (!counter_) {
      counter_ = std::make_shared<Label>();
      counter_->setEditable(false);
      counter_->setBackground(false);
      counter_->setFontColor(0xFFFFFF);
    }
    if (counter_->parent() != this) addChild(counter_);
    // selectedIndex counts from zero, so index 1 of 5 reads "2/5".
    counter_->setValue(
        Value(Value(selectedIndex + 1).toString() + u"/" + Value(count()).toString()));
    // The text has to be set and refreshed before it is measured, and the label sized before it
    // can be centred along the bottom edge.
    counter_->refresh();
    counter_->sizeChange(counter_->textWidth(), counter_->textHeight());
    counter_->moveTo((width() - counter_->width()) / 2, height() - counter_->height());
  }
  if (needCircle) {
    if (!dots_) {
      dots_ = std::make_shared<UIComponent>();
      // The dots' layer covers the whole gallery, so it must not take the mouse input meant for
      // the slots below.
      dots_->setMouseEnabled(false);
      dots_->setMouseChildren(false);
    }
    if (dots_->parent() != this) addChild(dots_);
    dots_->sizeChange(width(), height());
    drawCircles();
  }
}

void ImagesViewer::drawCircles() {
  if (!dots_) return;
  const double r = Theme::ratio;
  auto& g = dots_->graphics();
  g.clear();
  const int32_t n = count();
  const double w = dots_->width();
  const double y = dots_->height() - 22 * r;
  for (int32_t i = 0; i < n; ++i) {
    // Dot centres lie 30 units apart: with width 300, ratio 1 and three dots they fall at 112.5,
    // 142.5 and 172.5. Only the selected dot is filled.
    const double x = (w - n * 30 * r + 15 * r) / 2 + i * 30 * r;
    g.lineStyle(2 * r, Theme::systemColor, 1);
    if (i == selectedIndex) g.beginFill(Theme::systemColor, 1);
    g.drawCircle(x, y, 7 * r);
    if (i == selectedIndex) g.endFill();
  }
}

void ImagesViewer::slotTapped(const Value& slot, const Value& event) {
  auto image = slot.as<Image>();
  if (!image) return;
  // A slot without content counts as hit, so a tap on it still reaches imageClick; otherwise the
  // stage position is tested against the picture itself, not its box.
  bool onPicture = !image->content();
  if (!onPicture) {
    double x = 0, y = 0;
    if (auto m = event.as<platform::input::MouseEvent>()) {
      x = m->stageX();
      y = m->stageY();
    } else if (auto t = event.as<platform::input::TouchEvent>()) {
      x = t->stageX();
      y = t->stageY();
    }
    onPicture = image->content()->hitTestPoint(x, y);
  }
  const Value self = selfValue();
  if (onPicture) {
    const auto f = imageClick.asFunction();
    if (!f) return;
    if (f->arity() == 2)
      f->call({self, slot});
    else if (f->arity() == 3)
      f->call({self, slot, Value(unSelectedImages_)});
    return;
  }
  executeEvent(outOfImageClick, slot);
}

// Setting the original address starts another load, which ends in this handler again; the test for
// "?" stops the cycle once the address carries none.
void ImagesViewer::slotLoaded(const Value& slot) {
  auto image = slot.as<Image>();
  if (!image) return;
  const Value v = image->getValue();
  if (!v.isString()) return;
  const std::u16string& s = v.asString();
  if (s.starts_with(u"qiniu:") && s.find(u'?') != std::u16string::npos)
    image->setValue(Qiniu::createOriginalUrl(v));
}

// A tick is skipped, not postponed, while scrolling is disabled or no centre slot exists.
void ImagesViewer::advance() {
  if (!Container::canScroll || !centerUI()) return;
  const int32_t n = count();
  // Wraps to the start: with five pictures, index 4 is followed by 0. An empty list stays at 0.
  selectedIndex = n == 0 || selectedIndex + 1 >= n ? 0 : selectedIndex + 1;
  stopSnap();
  // Returning to the start is no step to a neighbour, so all three slots are filled afresh, the
  // left one as empty.
  if (selectedIndex == 0) {
    setItemValue(*leftUI(), -1);
    setItemValue(*centerUI(), 0);
    setItemValue(*rightUI(), 1);
  } else {
    // The index is put back so that turnNext() starts from the picture still shown.
    --selectedIndex;
    turnNext();
  }
  // The new centre starts one width to the right with its neighbours placed around it, and the
  // snap then brings it in.
  centerUI()->setX(centerUI()->width());
  placeSides();
  startSnap();
}

platform::value::ClassInfo ImagesViewer::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(SlipViewer::kClassPath);
  // Galleries made through the registry get the default needTimer of false and don't advance by
  // themselves.
  c.factory = [] { return std::make_shared<ImagesViewer>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ImagesViewer::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
