/*
 * Gives a container's inner layer its size handling, property table and class registration. A size
 * change stores both sides first and redraws the skin once. The table starts as the base
 * component's and adds two page sizes, which look up the parent at each read, so they follow the
 * layer to another parent.
 */
#include "framework/component/Content.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Container.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

Content::Content() = default;

Content::~Content() = default;

std::u16string Content::classPath() const { return std::u16string(kClassPath); }

bool Content::sizeChange(double w, double h) {
  bool changed = setW(w);
  // setH stands left of || so that it runs even when the width has changed; swapped, a change of
  // both sides would store only the width.
  changed = setH(h) || changed;
  if (changed) drawSkin();
  return changed;
}

const PropertyAccessors& Content::accessors() const {
  static const PropertyAccessors table = [] {
    using platform::value::numberValue;
    using platform::value::Value;
    PropertyAccessors t = ComponentProperties::table();
    auto pageSize = [](bool wide) {
      auto get = [wide](const UIComponent& c) {
        // Null both without a parent and under a parent that is no Container; the layer's own size
        // answers then.
        const auto* container = dynamic_cast<const Container*>(c.parent());
        if (container)
          return numberValue(wide ? container->printPageWidth() : container->printPageHeight());
        return numberValue(wide ? c.width() : c.height());
      };
      return PropertyAccessors::Accessor{get, [](UIComponent&, const Value&) {}, get,
                                         [](UIComponent&) {}};
    };
    t.add(u"printPageWidth", pageSize(true));
    t.add(u"printPageHeight", pageSize(false));
    return t;
  }();
  return table;
}

platform::value::ClassInfo Content::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Content>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Content::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
