/*
 * Builds a full-window picker from the album's pictures and turns the user's choice into a single
 * report. A tile tap, the cancel row, the picker's disappearance and the failure to find a pop-up
 * layer all end in the same reporting function. That function closes the picker, dispatches an
 * event to listeners and then calls the matching callback. The handlers hold the browser strongly,
 * while the browser holds the picker only weakly.
 */
#include "framework/tools/MediaLib.h"

#include <utility>
#include <vector>

#include "framework/component/Container.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Table.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "platform/debug/Trace.h"
#include "platform/loop/MainLoop.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/MediaEvent.h"
#include "platform/media/PictureFiles.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"

namespace orvo::framework::tools {

using component::Container;
using component::Image;
using component::Label;
using component::Table;
using component::UIComponent;
using platform::media::MediaEvent;
using platform::value::makeFunction;
using system::Theme;

MediaLib::MediaLib() = default;
MediaLib::~MediaLib() = default;

std::u16string MediaLib::classPath() const { return u"orvo.framework.tools.MediaLib"; }

bool MediaLib::supportsBrowseForImage() {
  return platform::media::CameraRoll::supportsBrowseForImage();
}

void MediaLib::browseForImage(const Value& /*options*/) {
  // The handlers below capture this pointer to keep the browser alive, so the object must already
  // be owned by a shared_ptr.
  auto self = std::dynamic_pointer_cast<MediaLib>(shared_from_this());
  if (!self) return;
  system::OrvoSystem* root = system::OrvoSystem::current();
  if (!system::PopUp::layer() || !root) {
    platform::debug::Trace::write("album: no pop-up layer to show the pictures in");
    // Deferred so that the report does not run inside this call; the caller can still set its
    // functions after it returns.
    if (auto* loop = platform::loop::MainLoop::current())
      loop->callLater([self] { self->report(false, Value::null()); });
    return;
  }
  const double r = Theme::ratio;
  const double w = root->width();
  const double h = root->height();

  auto picker = std::make_shared<UIComponent>();
  picker->setBackground(true);
  picker->setBackgroundColor(0xFFFFFF);
  picker->setBackgroundAlpha(1);
  picker->sizeChange(w, h);

  auto cancelRow = std::make_shared<Label>();
  cancelRow->setValue(Value(u"取消"));
  cancelRow->setHorizontalAlign(u"center");
  cancelRow->setBackground(true);
  cancelRow->setBackgroundAlpha(0);
  cancelRow->sizeChange(w, 100 * r);
  cancelRow->setClick(Value(makeFunction([self] { self->report(false, Value::null()); })));
  cancelRow->refresh();
  picker->addChild(cancelRow);

  auto grid = std::make_shared<Table>();
  grid->setOrientation(u"horizontal");
  grid->setVerticalScrollEnabled(true);
  grid->setGridWidth(170 * r);
  grid->setGridHeight(170 * r);
  grid->setGridHGap(5 * r);
  grid->setGridVGap(5 * r);
  grid->setLeft(10 * r);
  grid->setRight(10 * r);
  // The cancel row takes the top 100 * r, and the grid gets the remaining height below it.
  grid->sizeChange(w, h - 100 * r);
  grid->setY(100 * r);
  grid->refresh();
  size_t shown = 0;
  for (const auto& file : platform::media::CameraRoll::pictures()) {
    if (shown == kMaxShown) break;
    auto bytes = platform::media::PictureFiles::read(file);
    // An unreadable file is skipped before it is counted, so it does not use up one of the
    // kMaxShown places.
    if (!bytes) continue;
    ++shown;
    auto tile = std::make_shared<Image>();
    tile->setFillMode(u"clip");
    tile->sizeChange(160 * r, 160 * r);
    const Value picture(platform::value::ByteArray::make(std::move(*bytes)));
    // The handler holds the picture's value itself, so a tap hands over the bytes read here
    // without reading the file again.
    tile->setClick(Value(makeFunction([self, picture] { self->report(true, picture); })));
    tile->refresh();
    tile->setValue(picture);
    grid->addChild(tile);
  }
  picker->addChild(grid);
  // Closed by the layer (the back key): a report unless one was made.
  picker->setDisappear(Value(makeFunction([self] { self->report(false, Value::null()); })));
  // Stored before the picker is shown, so a report made from then on can find it and close it. A
  // strong reference would form a cycle with the handlers.
  picker_ = picker;
  system::PopUp::show(picker);
}

void MediaLib::report(bool chosen, const Value& bytes) {
  if (reported_) return;
  // Set before anything else runs, so a report triggered again by closing the picker or by a
  // callback returns at once. It is not reset: one browser reports once in its lifetime.
  reported_ = true;
  auto self = shared_from_this();  // the functions may drop the last other owner
  if (auto picker = picker_.lock()) {
    picker_.reset();
    // Removed before closing, so that our own close does not count as the user leaving the picker.
    picker->setDisappear(Value::null());
    system::PopUp::close(picker);
  }
  // The chosen function is copied out before both members are cleared. Clearing them breaks the
  // cycle that arises when a function holds the browser.
  const Value fn = chosen ? select : cancel;
  select = Value::null();
  cancel = Value::null();
  const auto event = std::make_shared<MediaEvent>(
      std::u16string(chosen ? MediaEvent::SELECT : MediaEvent::CANCEL), bytes);
  // Listeners are told first, and also when no function is set.
  dispatchEvent(event);
  const auto f = fn.asFunction();
  if (!f) return;
  const Value me(self);
  if (f->arity() == 1)
    f->call({me});
  else
    f->call({me, Value(std::static_pointer_cast<platform::value::Instance>(event))});
}

}  // namespace orvo::framework::tools
