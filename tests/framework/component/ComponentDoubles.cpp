/*
 * Registers a simple label and picture in the global class registry when nothing holds their class
 * paths yet. Containers make both by path and reach them through the methods registered here, so
 * the doubles need no link to the real classes. A test has to call ensureRegistered() before it
 * builds something that looks these paths up.
 */
#include "ComponentDoubles.h"

#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::test {

using platform::value::ClassInfo;
using platform::value::ClassRegistry;
using platform::value::Instance;
using platform::value::Method;
using platform::value::Value;

namespace {

constexpr char16_t kLabelPath[] = u"orvo.framework.component.Label";
constexpr char16_t kImagePath[] = u"orvo.framework.component.Image";

// Wraps a body written for T as a registry method, which is handed a plain Instance. An instance
// of another class gives null instead of running the body.
template <class T>
Method method(int arity, std::function<Value(T&, std::span<const Value>)> body) {
  return {arity, [body](Instance& self, std::span<const Value> a) {
            auto* t = dynamic_cast<T*>(&self);
            return t ? body(*t, a) : Value::null();
          }};
}

}  // namespace

std::u16string LabelDouble::classPath() const { return kLabelPath; }

std::u16string ImageDouble::classPath() const { return kImagePath; }

void ImageDouble::refresh() {
  graphics().clear();
  graphics().beginFill(0x00FF00, 1);
  graphics().drawRect(0, 0, width(), height());
  graphics().endFill();
}

// Safe to repeat: each path is looked up first, so a second call adds nothing and a class already
// registered stays in place.
void ensureRegistered() {
  auto& registry = ClassRegistry::global();
  if (!registry.find(kLabelPath)) {
    ClassInfo c;
    c.path = kLabelPath;
    c.basePath = std::u16string(UIComponent::kClassPath);
    c.factory = [] {
      auto label = std::make_shared<LabelDouble>();
      label->setBackground(false);
      return label;
    };
    // The body reads a[0], so the caller has to pass the one argument that the arity declares.
    c.methods[u"setValue"] = method<LabelDouble>(1, [](LabelDouble& l, std::span<const Value> a) {
      l.text = a[0].toString();
      return Value();
    });
    c.methods[u"getValue"] = method<LabelDouble>(
        0, [](LabelDouble& l, std::span<const Value>) { return Value(l.text); });
    c.methods[u"textWidth"] = method<LabelDouble>(0, [](LabelDouble& l, std::span<const Value>) {
      // A text of 3 characters measures 3 * 10 + 24 = 54, so tests can work out widths without a
      // font.
      return Value(static_cast<double>(l.text.size() * 10 + 24));
    });
    registry.add(std::move(c));
  }
  if (!registry.find(kImagePath)) {
    ClassInfo c;
    c.path = kImagePath;
    c.basePath = std::u16string(UIComponent::kClassPath);
    c.factory = [] { return std::make_shared<ImageDouble>(); };
    c.methods[u"setValue"] = method<ImageDouble>(1, [](ImageDouble& i, std::span<const Value> a) {
      i.value = a[0];
      return Value();
    });
    c.methods[u"getValue"] =
        method<ImageDouble>(0, [](ImageDouble& i, std::span<const Value>) { return i.value; });
    registry.add(std::move(c));
  }
}

}  // namespace orvo::framework::component::test
