#include "framework/component/DesignFileChooser.h"

#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Value;

Value DesignFileChooser::browseAction(std::u16string_view who) {
  return Value(platform::value::makeFunction([who = std::u16string(who)](Value editor, Value) {
    auto chooser = platform::value::ClassRegistry::global()
                       .findStatic(kClassPath, u"selectFilePath")
                       .asFunction();
    if (!chooser) {
      platform::debug::Trace::write(who + u": no file chooser under " + std::u16string(kClassPath));
      return;
    }
    const Value put(platform::value::makeFunction([editor](Value path) {
      if (auto field = editor.as<UIComponent>()) field->setValue(path);
    }));
    auto extensions = ArrayList::make();
    for (const char16_t* e : {u"jpg", u"jpeg", u"png", u"gif"}) extensions->addItem(Value(e));
    // A chooser declaring fewer parameters gets the first ones only.
    chooser->call({Value::null(), Value::null(), put, Value(extensions)});
  }));
}

}  // namespace orvo::framework::component
