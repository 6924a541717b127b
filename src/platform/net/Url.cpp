/*
 * Converts between raw text and percent-encoded text, byte by byte, so multi-byte UTF-8 needs no
 * special handling. The form functions split or join the fields around the component coding, which
 * keeps separators inside names and values apart from the real ones.
 */
#include "platform/net/Url.h"

namespace orvo::platform::net {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both digits must lie inside the text: in "%4" the "%" is copied as it stands, while "%41"
    // becomes "A".
    if (c == '%' && i + 2 < text.size()) {
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    // Only a literal "+" gets here; an escaped one (%2B) was appended above and stays a plus even
    // in a form.
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

}  // namespace

std::string Url::encodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, because a negative char would give a negative index into kHex. Byte 0xE9 gives
    // digits 14 and 9, so "%E9".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string Url::decodeComponent(std::string_view text) { return decode(text, false); }

std::string Url::encodeForm(std::span<const FormField> fields) {
  std::string out;
  for (const FormField& f : fields) {
    // Every field adds at least "=", so an empty result means that this is the first field, even
    // when names are empty.
    if (!out.empty()) out += '&';
    out += encodeComponent(f.name);
    out += '=';
    out += encodeComponent(f.value);
  }
  return out;
}

std::vector<FormField> Url::decodeForm(std::string_view body) {
  std::vector<FormField> fields;
  while (!body.empty()) {
    size_t amp = body.find('&');
    std::string_view piece = body.substr(0, amp);
    // The last piece needs its own case: npos + 1 wraps to 0, which would keep the whole body and
    // loop forever.
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (piece.empty()) continue;
    size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
      fields.push_back({decode(piece, true), {}});
    } else {
      // Split at the first "=" and decoded only afterwards: "a=b=c" gives "a" and "b=c", and an
      // escaped %26 or %3D stays part of its text.
      fields.push_back({decode(piece.substr(0, eq), true), decode(piece.substr(eq + 1), true)});
    }
  }
  return fields;
}

std::string Url::traceForm(std::string_view url) {
  // Cut first, so that a "/", "@" or "://" in the query or fragment cannot be mistaken for part of
  // the address proper.
  url = url.substr(0, url.find_first_of("?#"));
  size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  size_t authorityStart = scheme + 3;
  size_t pathStart = url.find('/', authorityStart);
  std::string_view authority =
      url.substr(authorityStart, pathStart == std::string_view::npos ? std::string_view::npos
                                                                     : pathStart - authorityStart);
  // The last "@" ends the user information, so one inside a password does not leave its tail
  // behind: "u:p@q@host" keeps "host".
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string kept(url.substr(0, authorityStart));
  kept += authority;
  if (pathStart != std::string_view::npos) kept += url.substr(pathStart);
  // A control character or space would garble or cut the trace line.
  std::string out;
  for (char ch : kept) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) {
      out += encodeComponent(std::string_view(&ch, 1));
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace orvo::platform::net
