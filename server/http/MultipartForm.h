#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::server::http {

// A multipart/form-data body, split into its fields. Values are views into the body, which
// must outlive the form.
class MultipartForm {
 public:
  struct Field {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string_view content;
  };

  // The fields of `body` sent under `contentType` ("multipart/form-data; boundary=..."), or
  // nullopt when the type is another or the body is not well formed (no closing boundary, a
  // part without a name, a field named twice).
  static std::optional<MultipartForm> parse(std::string_view contentType, std::string_view body);

  // The field of that name, or null.
  const Field* find(std::string_view name) const;

 private:
  std::vector<Field> fields_;
};

}  // namespace orvo::server::http
