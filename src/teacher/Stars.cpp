/*
 * Draws a rating as a row of thumb images, rebuilt from `level` at each refresh. refresh() empties
 * the component, lets the base class draw and calls createImg once per thumb. The registration at
 * the end describes the class to the registry, with a factory and createImg as a method of one
 * argument, while accessors() lets "level" be set by name.
 */
#include "teacher/Stars.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"

namespace orvo::teacher {

using framework::component::Image;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

namespace {
// Between two thumbs, in design pixels.
constexpr double kGap = 10;
}  // namespace

Stars::Stars() : imgWidth_(30 * Theme::ratio) {}

Stars::~Stars() = default;

std::u16string Stars::classPath() const { return std::u16string(kClassPath); }

void Stars::refresh() {
  clearChildren();
  UIComponent::refresh();
  // The step is the scaled width plus the scaled gap, 40 design pixels: level 3 puts thumbs at 0,
  // 40 and 80.
  for (int32_t i = 0; i < level; ++i) createImg(i * (imgWidth_ + kGap * Theme::ratio));
}

std::shared_ptr<Image> Stars::createImg(double xx) {
  auto thumb = std::make_shared<Image>();
  thumb->setWidth(imgWidth_);
  thumb->setHeight(imgWidth_);
  thumb->moveTo(xx, (height() - imgWidth_) / 2);
  thumb->refresh();
  thumb->setValue(Value(kThumbPath));
  addChild(thumb);
  return thumb;
}

const PropertyAccessors& Stars::accessors() const {
  // Built on the first call and shared by all instances, starting from a copy of the base table.
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"level", FieldAccessor::of(&Stars::level));
    return table;
  }();
  return t;
}

platform::value::ClassInfo Stars::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Stars>(); };
  c.methods[u"createImg"] = Registration::method<Stars>(1, [](Stars& stars, Registration::Args a) {
    return Value(stars.createImg(Registration::arg(a, 0).toNumber()));
  });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Stars::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
