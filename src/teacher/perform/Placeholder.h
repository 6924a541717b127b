#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/component/UIComponent.h"

namespace orvo::teacher::perform {

// A placeholder text in an input (a TextInput or a TextArea): while the input shows it, it
// stands for no text. Gaining focus while it shows empties the input (and turns the text
// `typedColor` when a `greyColor` is given); losing focus empty puts it back (grey again).
// The input's focusIn and focusOut handlers are taken.
class Placeholder {
 public:
  static void attach(const std::shared_ptr<framework::component::UIComponent>& input,
                     std::u16string text, std::optional<uint32_t> greyColor = std::nullopt,
                     uint32_t typedColor = 0x000000);
  // Puts the placeholder back into the input, as after losing focus empty.
  static void show(framework::component::UIComponent& input, const std::u16string& text,
                   std::optional<uint32_t> greyColor = std::nullopt);
  // The input's text, "" while it shows `text` (or is empty).
  static std::u16string typed(const framework::component::UIComponent& input,
                              const std::u16string& text);
};

}  // namespace orvo::teacher::perform
