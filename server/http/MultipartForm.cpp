/*
 * Splits a form upload held in memory into its named parts by walking the body from one boundary
 * to the next. The boundary comes out of the content type through the same parameter reader that
 * later takes the name and file name from a part's headers. Names and types are copied, while
 * contents stay views into the body. One malformed part gives up the whole form, so a caller gets
 * a complete form or nothing.
 */
#include "server/http/MultipartForm.h"

#include "server/http/Request.h"

namespace orvo::server::http {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of `name` among the ";"-separated parameters that follow a header value's first
// item, unquoted; nullopt when it is not there or a quoted value is not closed.
std::optional<std::string> parameter(std::string_view value, std::string_view name) {
  size_t i = value.find(';');
  if (i == std::string_view::npos) return std::nullopt;
  ++i;
  while (i < value.size()) {
    // Without a further "=" or ";" nameEnd is npos; the length below then exceeds the text, and
    // substr cuts it to what is left.
    const size_t nameEnd = value.find_first_of("=;", i);
    const std::string_view key = trim(value.substr(i, nameEnd - i));
    if (nameEnd == std::string_view::npos) return std::nullopt;
    i = nameEnd + 1;
    if (value[nameEnd] == ';') continue;  // a parameter without a value
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    std::string text;
    // A quoted value is read to its closing quote before the names are compared, so the ";" in
    // name="a;b" does not start a new parameter. A backslash gives the next character as it
    // stands: "a\"b" reads as a"b.
    if (i < value.size() && value[i] == '"') {
      bool closed = false;
      for (++i; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
          text.push_back(value[++i]);
        } else if (value[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          text.push_back(value[i]);
        }
      }
      if (!closed) return std::nullopt;
      const size_t next = value.find(';', i);
      i = next == std::string_view::npos ? value.size() : next + 1;
    } else {
      const size_t next = value.find(';', i);
      text = std::string(trim(value.substr(i, next - i)));
      i = next == std::string_view::npos ? value.size() : next + 1;
    }
    if (Request::sameName(key, name)) return text;
  }
  return std::nullopt;
}

// The colon must follow the name directly, so a longer header name that begins alike does not
// match.
bool startsWithName(std::string_view line, std::string_view name) {
  return line.size() > name.size() && line[name.size()] == ':' &&
         Request::sameName(line.substr(0, name.size()), name);
}

}  // namespace

std::optional<MultipartForm> MultipartForm::parse(std::string_view contentType,
                                                  std::string_view body) {
  constexpr std::string_view kType = "multipart/form-data";
  if (contentType.size() < kType.size() ||
      !Request::sameName(contentType.substr(0, kType.size()), kType))
    return std::nullopt;
  const auto boundary = parameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
  // With boundary XY the delimiter is the 4 bytes --XY and the separator 6, since the line break
  // before a delimiter belongs to it and not to the content.
  const std::string delimiter = "--" + *boundary;
  const std::string separator = "\r\n" + delimiter;

  MultipartForm form;
  if (body.substr(0, delimiter.size()) != delimiter) return std::nullopt;
  size_t at = delimiter.size();
  // At the top of the loop `at` stands just past a delimiter: "--" ends the form, and what follows
  // it is ignored; a line break opens another part.
  for (;;) {
    if (body.substr(at, 2) == "--") return form;  // the closing delimiter
    if (body.substr(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const size_t headersEnd = body.find("\r\n\r\n", at);
    if (headersEnd == std::string_view::npos) return std::nullopt;
    Field field;
    bool named = false;
    for (std::string_view headers = body.substr(at, headersEnd - at); !headers.empty();) {
      const size_t end = headers.find("\r\n");
      const std::string_view line = headers.substr(0, end);
      headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
      if (startsWithName(line, "Content-Disposition")) {
        const std::string_view value = trim(line.substr(line.find(':') + 1));
        if (auto name = parameter(value, "name")) {
          field.name = std::move(*name);
          named = true;
        }
        if (auto file = parameter(value, "filename")) field.fileName = std::move(*file);
      } else if (startsWithName(line, "Content-Type")) {
        field.contentType = std::string(trim(line.substr(line.find(':') + 1)));
      }
    }
    const size_t contentStart = headersEnd + 4;
    const size_t contentEnd = body.find(separator, contentStart);
    // find sees the parts stored so far, so a repeated name is caught before this part is added.
    if (!named || contentEnd == std::string_view::npos || form.find(field.name))
      return std::nullopt;
    field.content = body.substr(contentStart, contentEnd - contentStart);
    form.fields_.push_back(std::move(field));
    at = contentEnd + separator.size();
  }
}

const MultipartForm::Field* MultipartForm::find(std::string_view name) const {
  for (const Field& field : fields_)
    if (field.name == name) return &field;
  return nullptr;
}

}  // namespace orvo::server::http
