/*
 * Specialises Text into a caption by turning the background off until one is set and by offering
 * the designer a narrower choice of rows. Everything else is inherited, and the class registers
 * itself during static initialisation.
 */
#include "framework/component/Label.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/UIProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;

std::u16string Label::classPath() const { return std::u16string(kClassPath); }

// Asks whether the property was set at all, so an explicit true still shows a background.
bool Label::background() const { return isDefault(u"background") ? false : Text::background(); }

std::shared_ptr<ArrayList> Label::propertyList() const {
  using P = UIProperties;
  // The flags are matched by position, so their order must follow the parameters of basic() and
  // text(); the named ones are the rows left out.
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ false, true, true, true, true, true, true, true,
               true, true, true, /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(P::skin()));
  list->addAll(Value(P::text(true, true, true, true, true, true, true, true, true, true,
                             /*underline*/ false, true, /*restrict*/ false, true, true,
                             /*maxChars*/ false, true, /*oftenValidateAbled*/ false,
                             /*isHtmlText*/ false, true, /*displayAsPassword*/ false)));
  return list;
}

platform::value::ClassInfo Label::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<Label>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Label::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
