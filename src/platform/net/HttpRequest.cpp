/*
 * Builds requests by filling a default HttpRequest and moving the caller's strings and buffers
 * into it. Each post factory sets the body kind together with the fields that kind reads, so the
 * two must be changed together.
 */
#include "platform/net/HttpRequest.h"

#include <utility>

namespace orvo::platform::net {

HttpRequest HttpRequest::get(std::string url) {
  // The defaults already mean a GET without a body, so only the address is set.
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

HttpRequest HttpRequest::postBytes(std::string url, std::vector<uint8_t> body,
                                   std::string contentType) {
  HttpRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.bodyKind = BodyKind::Raw;
  r.rawBody = std::move(body);
  r.rawContentType = std::move(contentType);
  return r;
}

HttpRequest HttpRequest::postForm(std::string url, std::vector<FormField> fields) {
  HttpRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.bodyKind = BodyKind::Form;
  r.formFields = std::move(fields);
  return r;
}

HttpRequest HttpRequest::postMultipart(std::string url, std::vector<MultipartPart> parts) {
  HttpRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.bodyKind = BodyKind::Multipart;
  r.parts = std::move(parts);
  return r;
}

}  // namespace orvo::platform::net
