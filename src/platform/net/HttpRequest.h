#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/FormField.h"
#include "platform/net/HttpHeader.h"

namespace orvo::platform::net {

// One part of a multipart form post: a plain field when `fileName` is empty, else a file.
struct MultipartPart {
  std::string name;
  std::string fileName;
  // Empty: no type for a plain field, "application/octet-stream" for a file.
  std::string contentType;
  std::vector<uint8_t> bytes;
};

// What to ask: method, address, extra headers and one kind of body. Only http and https
// addresses are fetched; redirects are followed (at most 5, to http or https only).
struct HttpRequest {
  enum class Method { Get, Post };
  enum class BodyKind {
    None,       // no body (a POST of nothing sends an empty body)
    Raw,        // `rawBody` as it is, typed `rawContentType` (no Content-Type when empty)
    Form,       // `formFields`, url-encoded (Url::encodeForm)
    Multipart,  // `parts`, as multipart/form-data with a boundary of the transport's
  };

  Method method = Method::Get;
  std::string url;  // UTF-8; query values already encoded (Url::encodeComponent)
  std::vector<HttpHeader> headers;
  BodyKind bodyKind = BodyKind::None;
  std::vector<uint8_t> rawBody;
  std::string rawContentType;
  std::vector<FormField> formFields;
  std::vector<MultipartPart> parts;
  // Seconds the whole transfer may take; unset: Settings::current().httpTimeout().
  std::optional<double> timeoutSeconds;
  // Largest answer body accepted, in bytes; unset: HttpClient::kMaxBodyBytes.
  std::optional<int64_t> maxBodyBytes;

  static HttpRequest get(std::string url);
  static HttpRequest postBytes(std::string url, std::vector<uint8_t> body,
                               std::string contentType = {});
  static HttpRequest postForm(std::string url, std::vector<FormField> fields);
  static HttpRequest postMultipart(std::string url, std::vector<MultipartPart> parts);
};

}  // namespace orvo::platform::net
