#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::server::http {

// The fields of a form body or a query ("a=1&b=2"), decoded.
class FormFields {
 public:
  // `plusIsSpace` applies the form rule that "+" stands for a space; a raw query built by
  // URI encoding keeps "+" as itself. nullopt when an escape is malformed or a field name
  // appears twice (two different answers to one question are refused, not guessed between).
  static std::optional<FormFields> parse(std::string_view text, bool plusIsSpace);

  // The decoded value of a field, or null when it is absent.
  const std::string* find(std::string_view name) const;
  size_t size() const { return fields_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace orvo::server::http
