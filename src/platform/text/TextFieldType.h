#pragma once

namespace orvo::platform::text {

// Dynamic fields show text; input fields also take the user's edits.
enum class TextFieldType { Dynamic, Input };

}  // namespace orvo::platform::text
