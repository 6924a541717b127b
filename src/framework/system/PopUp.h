#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::system {

// The anchored pop-up layer of the root system component: it shows one pop at a time above
// the page stacks and the pop-up window, at the pop's own position or next to a reference
// component, over a light grey veil (0xD9D9D9 at alpha 0.2) that covers the whole layer. A
// tap on the veil (a touch that ends on the layer itself, outside the pop) closes the pop; so
// does the back key through the root. There is no modal form.
//
// There is one layer: a second construction fails. The layer's space is the screen's (the
// root lies at the stage's origin), so positions are screen pixels. A pop belongs to the
// layer while shown: closing it runs its `disappear` handler value and destroys it.
class PopUp : public component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.system.PopUp";
  static constexpr uint32_t kVeilColor = 0xD9D9D9;
  static constexpr double kVeilAlpha = 0.2;
  // Kept between a pop placed next to its reference and the layer's right and bottom edges,
  // in window pixels (not scaled).
  static constexpr double kMargin = 10;

  // Hidden, with its veil as skin. A second layer while one lives raises an illegal-operation
  // error "PopUp不可重复初始化".
  PopUp();
  ~PopUp() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The one layer while it lives; null before and after.
  static PopUp* layer();
  // The pop shown, or null.
  static std::shared_ptr<UIComponent> currentPop();

  // Shows `pop`, first closing the one shown: it goes on top of the layer and is refreshed.
  // Without a reference it keeps its own position; with one it goes below the reference, or
  // above it when it would come closer than kMargin to the layer's bottom, and starts at the
  // reference's left edge, moved left when it would come closer than kMargin to the right
  // edge (never left of 0). The pop shown is placed again, not closed. A null pop, or no
  // layer, shows nothing.
  static void show(const std::shared_ptr<UIComponent>& pop,
                   const std::shared_ptr<UIComponent>& referenceUI = nullptr);
  // Closes the pop shown; with `pop` given, only when it is the one shown. False when a pop
  // was given that is not the one shown (nothing changes then), else true, also when nothing
  // was shown. The closed pop leaves the layer, the layer hides, then its `disappear`
  // handler runs (which may show another pop) and it is destroyed.
  static bool close(const std::shared_ptr<UIComponent>& pop = nullptr);

  void destory() override;

 private:
  // A tap whose touch ends on the layer itself.
  void veilTapped(const Value& event);

  std::shared_ptr<UIComponent> current_;
};

}  // namespace orvo::framework::system
