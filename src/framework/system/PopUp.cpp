/*
 * Shows one pop at a time over a veil and owns it until it closes. The statics work on the single
 * layer, which the constructor publishes and the destructor withdraws. A new pop first closes the
 * one shown, and a tap on the veil takes the same path through close(), where the disappear
 * handler runs and the pop is destroyed.
 */
#include "framework/system/PopUp.h"

#include "platform/debug/Trace.h"
#include "platform/input/Event.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::system {

using component::UIComponent;
using platform::value::Value;

namespace {
PopUp* theLayer = nullptr;
}  // namespace

PopUp::PopUp() {
  if (theLayer) throw platform::value::IllegalOperationError(u"PopUp不可重复初始化");
  setBackground(true);
  setBackgroundColor(kVeilColor);
  setBackgroundAlpha(kVeilAlpha);
  setBorder(false);
  setVisible(false);
  // The handler reaches the layer through the component it runs on, so it holds nothing.
  setClick(platform::value::makeFunction([](Value ui, Value event) {
    if (auto layer = ui.as<PopUp>()) layer->veilTapped(event);
  }));
  theLayer = this;
}

PopUp::~PopUp() {
  if (theLayer == this) theLayer = nullptr;
}

std::u16string PopUp::classPath() const { return std::u16string(kClassPath); }

PopUp* PopUp::layer() { return theLayer; }

std::shared_ptr<UIComponent> PopUp::currentPop() { return theLayer ? theLayer->current_ : nullptr; }

void PopUp::show(const std::shared_ptr<UIComponent>& pop,
                 const std::shared_ptr<UIComponent>& referenceUI) {
  if (!pop) return;
  PopUp* layer = theLayer;
  if (!layer) {
    platform::debug::Trace::write(u"PopUp.show: there is no anchored pop-up layer");
    return;
  }
  if (layer->current_ != pop) {
    // A disappear handler may show a pop of its own; this one replaces that too.
    for (int guard = 0; layer->current_ && guard < 8; ++guard) close();
    layer->current_ = pop;
    layer->addChild(pop);
  }
  // Showing the pop shown again only places it again: closing would destroy it.
  layer->setVisible(true);
  // Refreshed before its width and height are read, so the placing below uses the size it has
  // afterwards.
  pop->refresh();
  if (!referenceUI) return;

  // Example: in a layer of 800 by 600, a pop of 200 by 150 meets a reference from (650, 400) to
  // (750, 440). Below would need 440 < 600 - 150 - 10 = 440, which fails, so y = 400 - 150 = 250.
  // Since 650 is not below 800 - 200 - 10 = 590, x = 590.
  const double lw = layer->width(), lh = layer->height();
  const double pw = pop->width(), ph = pop->height();
  const auto a = layer->globalToLocal(referenceUI->localToGlobal({0, 0}));
  const auto b = layer->globalToLocal(
      referenceUI->localToGlobal({referenceUI->width(), referenceUI->height()}));
  double y = 0;
  if (b.y < lh - ph - kMargin) {
    y = b.y < 0 ? 0 : b.y;
  } else {
    y = a.y - ph;
  }
  double x = a.x < lw - pw - kMargin ? a.x : lw - pw - kMargin;
  if (x < 0) x = 0;
  pop->moveTo(x, y);
}

bool PopUp::close(const std::shared_ptr<UIComponent>& pop) {
  PopUp* layer = theLayer;
  if (!layer) return !pop;
  if (pop && pop != layer->current_) return false;
  std::shared_ptr<UIComponent> closed = std::move(layer->current_);
  layer->current_ = nullptr;
  // The pop is removed only if it is still a child here, as other code may have moved it to
  // another parent.
  if (closed && closed->parent() == layer) layer->removeChild(closed.get());
  // Slot and visibility are settled before the handler runs; hiding afterwards would also hide a
  // pop that the handler had just shown.
  layer->setVisible(false);
  if (closed) {
    // The pop is destroyed whatever its handler does.
    try {
      closed->executeEvent(closed->disappear());
    } catch (...) {
      closed->destory();
      throw;
    }
    closed->destory();
  }
  return true;
}

void PopUp::veilTapped(const Value& event) {
  auto e = event.as<platform::input::Event>();
  // A tap inside the pop has another target and must not close it.
  if (!e || e->target().get() != this) return;
  close();
}

void PopUp::destory() {
  // This bypasses close(), so the disappear handler is not called from here.
  current_ = nullptr;
  UIComponent::destory();
}

platform::value::ClassInfo PopUp::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<PopUp>(); };
  // If a conversion gives null, show does nothing, whereas close then closes whatever is shown.
  c.statics.emplace(u"show", Value(platform::value::makeFunction([](Value pop, Value ref) {
                      PopUp::show(pop.as<UIComponent>(), ref.as<UIComponent>());
                    })));
  c.statics.emplace(u"close", Value(platform::value::makeFunction(
                                  [](Value pop) { return PopUp::close(pop.as<UIComponent>()); })));
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return PopUp::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::system
