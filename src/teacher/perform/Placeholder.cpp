/*
 * Imitates a placeholder by storing the hint in the input as its real value and removing it on
 * focus. No flag records the state: an input counts as showing the placeholder when its text
 * equals the hint. attach only installs the handlers, so the first display needs a call to show,
 * and the text should be read through typed, since getValue would answer the hint.
 */
#include "teacher/perform/Placeholder.h"

#include "framework/component/Text.h"
#include "framework/component/TextArea.h"
#include "platform/value/Function.h"

namespace orvo::teacher::perform {

using framework::component::Text;
using framework::component::TextArea;
using framework::component::UIComponent;
using platform::value::Value;

namespace {

std::u16string textOf(const UIComponent& input) {
  const Value v = input.getValue();
  return v.isNullish() ? u"" : v.toString();
}

void colour(UIComponent& input, uint32_t rgb) {
  if (auto* text = dynamic_cast<Text*>(&input))
    text->setFontColor(rgb);
  else if (auto* area = dynamic_cast<TextArea*>(&input))
    area->setFontColor(rgb);
  else
    return;
  input.refresh();
}

}  // namespace

void Placeholder::attach(const std::shared_ptr<UIComponent>& input, std::u16string text,
                         std::optional<uint32_t> greyColor, uint32_t typedColor) {
  if (!input) return;
  // The field comes from the handler's argument; capturing the shared_ptr would make the input
  // keep itself alive.
  input->setFocusIn(Value(platform::value::makeFunction([text, greyColor, typedColor](Value ui) {
    auto field = ui.as<UIComponent>();
    if (!field || textOf(*field) != text) return;
    if (greyColor) colour(*field, typedColor);
    field->setValue(Value(u""));
  })));
  input->setFocusOut(Value(platform::value::makeFunction([text, greyColor](Value ui) {
    auto field = ui.as<UIComponent>();
    if (field && textOf(*field).empty()) show(*field, text, greyColor);
  })));
}

void Placeholder::show(UIComponent& input, const std::u16string& text,
                       std::optional<uint32_t> greyColor) {
  if (greyColor) colour(input, *greyColor);
  input.setValue(Value(text));
}

std::u16string Placeholder::typed(const UIComponent& input, const std::u16string& text) {
  const std::u16string shown = textOf(input);
  return shown == text ? u"" : shown;
}

}  // namespace orvo::teacher::perform
