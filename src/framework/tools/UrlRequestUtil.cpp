/*
 * Turns a file source, given as an id or a path, into a form request or a query address for the
 * back end. sourceField makes that choice for both kinds of download, so the two agree on which
 * field names a file. A path goes through encodePath in either case and, where it is placed
 * straight in an address, through queryValue as well; form fields go to HttpRequest::postForm
 * without that second step.
 */
#include "framework/tools/UrlRequestUtil.h"

#include <cmath>
#include <random>

#include "framework/system/OrvoSystem.h"

namespace orvo::framework::tools {

using platform::net::FormField;
using platform::net::HttpRequest;
using platform::value::Value;

namespace {

std::string loginuidText() { return system::OrvoSystem::loginuid().toUtf8(); }

// The field name and its value text for a source.
FormField sourceField(const Value& source) {
  if (UrlRequestUtil::isFileId(source)) return {"auid", source.toUtf8()};
  return {"path", UrlRequestUtil::encodePath(source.toString())};
}

// An encoded path as a query value: "&", "#" and "+" would end the field, end the address or
// read as a space in a query, so they are escaped once more; the server's form decoding
// restores them before it decodes the path.
std::string queryValue(const std::string& encodedPath) {
  // The path "a&b c.txt" arrives as "a&b%20c.txt" and leaves as "a%26b%20c.txt". A "%" passes
  // unchanged, since escaping it too would turn "%20" into "%2520".
  std::string out;
  for (const char c : encodedPath) {
    if (c == '&') {
      out += "%26";
    } else if (c == '#') {
      out += "%23";
    } else if (c == '+') {
      out += "%2B";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

bool UrlRequestUtil::isFileId(const Value& source) {
  if (source.isInt()) return true;
  if (!source.isDouble()) return false;
  const double d = source.asDouble();
  // Infinity equals its own truncation, so it has to be ruled out first. NaN fails as well; 7.0
  // counts as an id and 7.5 does not.
  return std::isfinite(d) && std::trunc(d) == d;
}

std::string UrlRequestUtil::encodePath(std::u16string_view path) {
  static constexpr std::string_view kKept = "@-_.!~*'();/?:&=+$,#";
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = Value(path).toUtf8();
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    // char may be signed, and a negative value would give a negative index into kHex below. As an
    // unsigned byte, each half of it is 0 to 15: a space, 0x20, becomes "%20".
    const auto c = static_cast<unsigned char>(ch);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || (c < 0x80 && kKept.find(static_cast<char>(c)) != std::string_view::npos)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::u16string UrlRequestUtil::randomNumber() {
  // Seeded once, on the first call; later calls draw the next number of the same sequence without
  // asking the random device again.
  static std::mt19937_64 engine{std::random_device{}()};
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  return Value(fraction(engine)).toString();
}

HttpRequest UrlRequestUtil::getFileDownLoad(const Value& source) {
  const std::string url =
      Value(system::OrvoSystem::rootUrl() + u"download?uid=" + randomNumber()).toUtf8();
  return HttpRequest::postForm(url, {sourceField(source), {"loginuid", loginuidText()}});
}

std::u16string UrlRequestUtil::getFileDownLoadUrl(const Value& source, bool useCache) {
  const FormField field = sourceField(source);
  // A constant uid makes the address the same for the same source and user, so a cache can answer
  // a repeated request.
  std::u16string url = system::OrvoSystem::rootUrl() + u"download?uid=" +
                       (useCache ? std::u16string(u"1") : randomNumber());
  url += u"&loginuid=" + Value(loginuidText()).toString();
  url += u"&" + Value(field.name).toString() + u"=" +
         Value(field.name == "path" ? queryValue(field.value) : field.value).toString();
  return url;
}

HttpRequest UrlRequestUtil::getFileUpLoad(const Value& folder, const Value& fileName,
                                          int fileType) {
  std::string url = Value(system::OrvoSystem::rootUrl() + u"upload?uid=" + randomNumber()).toUtf8();
  url += "&loginuid=" + loginuidText() + "&fileType=" + std::to_string(fileType);
  if (!fileName.isNullish() && !fileName.toString().empty()) {
    url += "&fileName=" + queryValue(encodePath(fileName.toString()));
  }
  if (isFileId(folder)) {
    url += "&folderAuid=" + folder.toUtf8();
  } else {
    url += "&folderPath=" + queryValue(encodePath(folder.toString()));
  }
  return HttpRequest::get(url);
}

HttpRequest UrlRequestUtil::getQQExmail(std::u16string_view mailId) {
  const std::string url =
      Value(system::OrvoSystem::rootUrl() + u"QQExmail?uid=" + randomNumber()).toUtf8();
  return HttpRequest::postForm(url,
                               {{"mailId", Value(mailId).toUtf8()}, {"loginuid", loginuidText()}});
}

HttpRequest UrlRequestUtil::getFileDsoFramer(const Value& source, bool editable, bool print,
                                             bool remains) {
  const std::string url =
      Value(system::OrvoSystem::rootUrl() + u"dsoframer?uid=" + randomNumber()).toUtf8();
  // Each of the six fields goes out in every request; a flag that is off sends "hidden" or "false"
  // instead of dropping its field.
  return HttpRequest::postForm(
      url, {{"auid", source.toUtf8()},
            {"save", editable ? "button" : "hidden"},
            {"print", print ? "button" : "hidden"},
            {"remains", remains ? "true" : "false"},
            {"dsoframer", sizeof(void*) == 8 ? "dsoframer_x64.zip" : "dsoframer.zip"},
            {"loginuid", loginuidText()}});
}

}  // namespace orvo::framework::tools
