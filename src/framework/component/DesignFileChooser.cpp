/*
 * Gives file properties a browse button whose click asks the chooser class for a path. browseRow
 * rewrites matching descriptors in place and hands them the handler built by browseAction. The
 * chooser is reached by class path through the registry, so this code needs no header of it.
 */
#include "framework/component/DesignFileChooser.h"

#include <memory>
#include <string>

#include "framework/ArrayList.h"
#include "framework/component/UIComponent.h"
#include "platform/debug/Trace.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::value::Value;

const std::vector<std::u16string>& DesignFileChooser::pictureExtensions() {
  static const std::vector<std::u16string> list = {u"jpg", u"jpeg", u"png", u"gif"};
  return list;
}

Value DesignFileChooser::browseAction(std::u16string_view who,
                                      std::vector<std::u16string> extensions) {
  return Value(platform::value::makeFunction(
      [who = std::u16string(who), extensions = std::move(extensions)](Value editor, Value) {
        // The lookup happens on each click, not when the row is built, so a chooser registered
        // later is still found.
        auto chooser = platform::value::ClassRegistry::global()
                           .findStatic(kClassPath, u"selectFilePath")
                           .asFunction();
        if (!chooser) {
          platform::debug::Trace::write(who + u": no file chooser under " +
                                        std::u16string(kClassPath));
          return;
        }
        // The editor is captured by value, so the chooser can call this function after the click
        // handler has returned. A value that is no UIComponent is ignored.
        const Value put(platform::value::makeFunction([editor](Value path) {
          if (auto field = editor.as<UIComponent>()) field->setValue(path);
        }));
        auto kinds = ArrayList::make();
        for (const std::u16string& e : extensions) kinds->addItem(Value(e));
        // A chooser declaring fewer parameters gets the first ones only.
        chooser->call({Value::null(), Value::null(), put, Value(kinds)});
      }));
}

void DesignFileChooser::browseRow(const std::shared_ptr<ArrayList>& list,
                                  std::u16string_view valueField, std::u16string_view who,
                                  std::vector<std::u16string> extensions) {
  if (!list) return;
  // One handler value serves every matching row, since the loop does not stop at the first match.
  const Value browse = browseAction(who, std::move(extensions));
  for (int32_t i = 0; i < list->length(); ++i) {
    auto row = list->getItemAt(i).asRecord();
    auto args = row ? row->get(u"args").asRecord() : nullptr;
    // Rows without an `args` record are passed over, and a list without the property stays
    // unchanged.
    if (!args || !args->get(u"valueField").strictEquals(Value(valueField))) continue;
    row->set(u"classPath", Value(u"TextInput"));
    args->set(u"fontColor", Value(0));
    auto labels = ArrayList::make();
    labels->addItem(Value(u"浏览"));
    args->set(u"buttonLabels", Value(labels));
    args->set(u"buttonClick", browse);
  }
}

}  // namespace orvo::framework::component
