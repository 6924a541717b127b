#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/FormField.h"

namespace orvo::platform::net {

// Address helpers for form bodies, queries and the debug trace. Texts are UTF-8.
class Url {
 public:
  // Percent-encodes every byte but the unreserved characters of RFC 3986 (letters, digits,
  // "-", ".", "_", "~"), as upper-case %XX: safe as a form field, a query value or a path
  // segment.
  static std::string encodeComponent(std::string_view text);
  // Undoes %XX escapes; a "%" not followed by two hex digits stays as it is. "+" stays "+"
  // (only form decoding reads it as a space).
  static std::string decodeComponent(std::string_view text);

  // "name=value&name=value", both sides encoded as above (application/x-www-form-urlencoded).
  static std::string encodeForm(std::span<const FormField> fields);
  // The fields of a url-encoded form or query, in order; "+" is a space, a field without "="
  // has an empty value, empty pieces between "&" are skipped.
  static std::vector<FormField> decodeForm(std::string_view body);

  // The address as the debug trace may show it: scheme, host, port and path, without the
  // user information, the query and the fragment (they may carry ids and secrets). Control
  // characters and spaces are percent-encoded.
  static std::string traceForm(std::string_view url);
};

}  // namespace orvo::platform::net
