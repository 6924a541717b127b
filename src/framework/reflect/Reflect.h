#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework::reflect {

// Class paths (dotted class names) to classes and instances, so that screens, handlers and
// stored component trees can name classes by text. Classes of the component package may be
// named by short forms: "Label" for "orvo.framework.component.Label", ".slider.SliderThumb" for
// a sub-package, ".w.Node" for the workflow package "orvo.framework.component.workflow".
//
// Components are the instances whose class is, or derives from, componentBase. Their set-up
// is asked of their classes by method name, so that any component class takes part once it
// registers them: "setArgs" (one argument, the property map) on the new instance and
// "addChild" (one argument, the child) on the parent.
class Reflect {
 public:
  Reflect() = delete;

  static constexpr std::u16string_view componentPackage = u"orvo.framework.component";
  static constexpr std::u16string_view workflowPackage = u"orvo.framework.component.workflow";
  static constexpr std::u16string_view componentBase = u"orvo.framework.component.UIComponent";

  // The full dotted path of a short or full class path.
  static std::u16string formatClassPath(std::u16string_view classPath);
  // The short form: the bare name for the component package, ".w." + name for the workflow
  // package; the sub-package path for other sub-packages ("slider.SliderThumb", which does not
  // lead back); other packages keep their full path.
  static std::u16string unformatClassPath(std::u16string_view classPath);
  // The short form of the qualified name of the value's class.
  static std::u16string getUnformatClassPath(const platform::value::Value& obj);
  // False when either is not a non-empty text; otherwise whether their short forms are equal.
  static bool equals(const platform::value::Value& classPath1,
                     const platform::value::Value& classPath2);

  // The class registered under the full path of `classPath`; null (and a trace line) when none.
  static std::shared_ptr<const platform::value::ClassInfo> getClassByClassPath(
      std::u16string_view classPath);

  // Null for null or ""; a component answers itself; a class, or a text naming one, gives a new
  // instance of it (null when no class is found or it cannot be made without arguments); any
  // other value null. An error raised by the factory reaches the caller.
  static platform::value::Value reflect(const platform::value::Value& classOrClassPath);

  // Makes an instance of the class named by `classPathOrAuid` and calls `resultHander` (a
  // function) exactly once with it, or with null when there is no such class or making it
  // fails (both traced as "反射失败：" + the path). A component first gets `args` through
  // setArgs and is added to `parent`, when these are given. `designMode` and `needRefresh`
  // change nothing. An error raised by the callback, by setArgs or by addChild reaches the
  // caller.
  static void newInstance(const platform::value::Value& classPathOrAuid,
                          const platform::value::Value& resultHander,
                          const platform::value::Value& parent = platform::value::Value::null(),
                          bool designMode = false,
                          const platform::value::Value& args = platform::value::Value::null(),
                          bool needRefresh = false);

  // Whether the value is an instance of a component class.
  static bool isComponent(const platform::value::Value& v);
};

}  // namespace orvo::framework::reflect
