/*
 * Splits text at "&" and each part at its first "=", decodes both sides and keeps the pairs in
 * order of arrival for a linear search by name.
 */
#include "server/http/FormFields.h"

#include "server/http/UrlCoding.h"

namespace orvo::server::http {

std::optional<FormFields> FormFields::parse(std::string_view text, bool plusIsSpace) {
  FormFields form;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    auto name = UrlCoding::percentDecode(part.substr(0, equals), plusIsSpace);
    // A part without "=" is a name with an empty value, and "a=b=c" gives "a" the value "b=c".
    auto value = UrlCoding::percentDecode(
        equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1),
        plusIsSpace);
    if (!name || !value) return std::nullopt;
    // Names are compared after decoding, so "a=1&%61=2" is refused as a repeat.
    if (form.find(*name)) return std::nullopt;
    form.fields_.emplace_back(std::move(*name), std::move(*value));
  }
  return form;
}

const std::string* FormFields::find(std::string_view name) const {
  for (const auto& [key, value] : fields_)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace orvo::server::http
