#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Record;
}

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::component {

class UIComponent;

// The design host: what the visual form designer (not part of the app) offers the
// components it edits. A component reaches its host through UIComponent::design(); in the
// app none is ever attached.
//
// The components use changePropertyBox (the properties they just changed, to show them in
// the designer's property box: a record keyed by property names), multModeXYChange (a move
// of several selected components: {Tx, Ty}, the offset in the parent's pixels), viewContent
// (the surface forms are shown on) and selectedComponents.
class IDesign {
 public:
  virtual ~IDesign();

  virtual bool editAbled() const = 0;
  virtual bool multselectEnabled() const = 0;
  virtual std::shared_ptr<UIComponent> selectedComponent() const = 0;
  // Null when nothing is selected.
  virtual std::shared_ptr<ArrayList> selectedComponents() const = 0;
  virtual void changePropertyBox(const std::shared_ptr<platform::value::Record>& properties) = 0;
  virtual void multModeXYChange(const std::shared_ptr<platform::value::Record>& offset) = 0;
  // Null while no form is shown.
  virtual std::shared_ptr<UIComponent> viewContent() const = 0;
  virtual bool isArrowMode() const = 0;
  virtual double maxId() const = 0;
};

}  // namespace orvo::framework::component
