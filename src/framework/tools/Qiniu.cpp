/*
 * Uploads encoded pictures to the object store as multipart form posts and converts between bare
 * keys, "qiniu:" references and download requests. upload() wraps the bytes in a record, creates
 * an uploader and calls putFile, which builds the form, checks it and sends the request. The
 * request's callbacks hold the uploader, and control ends either in `complete` or in failed();
 * both ways close the busy indicator. An uploader has to be owned by a shared_ptr, and its
 * handlers should be set before putFile, since some failures are reported before that call
 * returns.
 */
#include "framework/tools/Qiniu.h"

#include <random>

#include "framework/ArrayList.h"
#include "framework/system/Alert.h"
#include "framework/system/Busy.h"
#include "platform/debug/Trace.h"
#include "platform/loop/MainLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Settings.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::tools {

using platform::net::HttpRequest;
using platform::value::Value;

namespace {

constexpr std::u16string_view kPrefix = u"qiniu:";
// Answers longer than this are cut in the trace.
constexpr size_t kTraceAnswerChars = 200;

// substr shortens the count to what is there, so a text shorter than the prefix just compares
// unequal.
bool hasPrefix(std::u16string_view s) { return s.substr(0, kPrefix.size()) == kPrefix; }

void closeBusy() {
  if (auto* busy = system::Busy::global()) busy->close();
}

void append(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// The bare key of a reference given to the URL builders: only a qiniu URL is reduced.
std::u16string bareKey(const Value& key) {
  const std::u16string text = key.toString();
  // Without the prefix a "?" is taken as part of the key: "a?b" stays "a?b", but "qiniu:a?b"
  // becomes "a".
  return hasPrefix(text) ? Qiniu::getKey(text) : text;
}

}  // namespace

std::u16string Qiniu::UP_HOST() { return platform::system::Settings::current().uploadHost(); }

std::u16string Qiniu::rootUrl() { return platform::system::Settings::current().downloadRoot(); }

void Qiniu::upload(std::span<const uint8_t> bytes, std::u16string_view fileName,
                   Complete complete) {
  // putFile calls shared_from_this, which throws for an object that no shared_ptr owns.
  auto uploader = std::make_shared<Qiniu>();
  uploader->complete = std::move(complete);
  // The bytes are copied into a buffer of their own, so the caller may release its memory once
  // this call returns.
  auto fileRef = platform::value::Record::make(
      {{u"data", Value(platform::value::ByteArray::make({bytes.begin(), bytes.end()}))},
       {u"name", Value(fileName)}});
  // The file name doubles as the requested key. No content type is passed, so the file part is
  // sent as application/octet-stream.
  uploader->putFile(Value(fileRef), platform::system::Settings::current().uploadToken(),
                    Value(fileName));
}

Value Qiniu::createThumbUrl(const Value& key, int w, int h) {
  if (key.isNullish()) return Value::null();
  // For the key "qiniu:a.png?x" and the default size the result is
  // "qiniu:a.png?imageView2/1/w/200/h/200": the old suffix is dropped before the new one is added.
  return Value(std::u16string(kPrefix) + bareKey(key) + u"?imageView2/1/w/" + Value(w).toString() +
               u"/h/" + Value(h).toString());
}

Value Qiniu::createOriginalUrl(const Value& key) {
  if (key.isNullish()) return Value::null();
  return Value(std::u16string(kPrefix) + bareKey(key));
}

std::u16string Qiniu::getKey(std::u16string_view url) {
  if (hasPrefix(url)) url.remove_prefix(kPrefix.size());
  // When there is no "?", find answers npos and substr keeps the whole text.
  return std::u16string(url.substr(0, url.find(u'?')));
}

int Qiniu::indexOf(const std::shared_ptr<ArrayList>& images, const Value& key) {
  if (!images || images->length() == 0 || key.isNullish()) return -1;
  const std::u16string wanted = getKey(key.toString());
  if (key.toString().empty()) return -1;
  for (int32_t i = 0; i < images->length(); ++i) {
    const Value item = images->getItemAt(i);
    // Both sides are reduced to bare keys, so a thumb URL finds the same picture stored as an
    // original URL or as a plain key. Null items are passed over but still count in the index.
    if (!item.isNullish() && getKey(item.toString()) == wanted) return i;
  }
  return -1;
}

HttpRequest Qiniu::getUrlRequest(std::u16string_view url) {
  // Only the prefix goes; getKey would also cut the processing suffix, and the request would then
  // ask for the unprocessed picture.
  if (hasPrefix(url)) url.remove_prefix(kPrefix.size());
  return HttpRequest::get(platform::value::toUtf8(rootUrl() + std::u16string(url)));
}

std::string Qiniu::makeBoundary() {
  // The engine is seeded once and then shared by later calls, so successive boundaries differ in
  // practice. Using letters only keeps the boundary valid in the header without quoting, and 32
  // random ones make a clash with the picture's bytes very unlikely.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> letter(0, 24);
  std::string boundary(32, 'a');
  for (char& c : boundary) c = static_cast<char>('a' + letter(engine));
  return boundary;
}

std::vector<uint8_t> Qiniu::multipartBody(const std::string& boundary,
                                          const std::vector<Field>& fields,
                                          const std::string& fileName,
                                          const std::string& contentType,
                                          std::span<const uint8_t> bytes) {
  // Text fields come first and the file part last. Names, file name and type are inserted as they
  // are, so the caller must have ruled out quotes and line breaks in them, as putFile does. The
  // empty line after each part's headers separates them from the content.
  std::vector<uint8_t> body;
  for (const Field& f : fields) {
    append(body, "--" + boundary + "\r\n");
    append(body, "Content-Disposition: form-data; name=\"" + f.name + "\"\r\n\r\n");
    append(body, f.value + "\r\n");
  }
  append(body, "--" + boundary + "\r\n");
  append(body, "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"\r\n");
  append(body, "Content-Type: " +
                   (contentType.empty() ? std::string("application/octet-stream") : contentType) +
                   "\r\n\r\n");
  body.insert(body.end(), bytes.begin(), bytes.end());
  // The line break before the boundary belongs to the delimiter, not to the file, so the stored
  // bytes stay exact. The two trailing hyphens mark the end of the form.
  append(body, "\r\n--" + boundary + "--\r\n");
  return body;
}

void Qiniu::putFile(const Value& fileRef, const std::u16string& uptoken, const Value& key,
                    const Value& contentType, const Value& params, const Value& userParams) {
  // Shown before any check, because every refusal below goes through failed(), which closes it
  // again.
  if (auto* busy = system::Busy::global()) busy->show();
  const std::string boundary = makeBoundary();

  // Names and values of the form go between double quotes and line ends: a quote, CR or LF
  // in them would forge parts of their own, so such a field is refused.
  auto safe = [](const std::string& s) { return s.find_first_of("\"\r\n") == std::string::npos; };
  std::vector<Field> fields;
  // Anything but a record adds no fields, so the null defaults of `params` and `userParams` need
  // no test of their own.
  auto addRecord = [&](const Value& rec, bool onlyUserFields) {
    const auto record = rec.asRecord();
    if (!record) return;
    for (const auto& [name, value] : record->entries()) {
      if (onlyUserFields && name.substr(0, 2) != u"x:") continue;
      fields.push_back({platform::value::toUtf8(name), value.toUtf8()});
    }
  };
  addRecord(params, false);
  addRecord(userParams, true);
  fields.push_back({"token", platform::value::toUtf8(uptoken)});
  const std::string keyText = key.isNullish() ? std::string() : key.toUtf8();
  // An empty key is left out of the form altogether, which leaves the choice of name to the store.
  if (!keyText.empty()) fields.push_back({"key", keyText});

  std::shared_ptr<platform::value::ByteArray> data;
  std::string fileName;
  if (const auto record = fileRef.asRecord()) {
    data = record->get(u"data").asBytes();
    const Value name = record->get(u"name");
    fileName = name.isNullish() ? std::string() : name.toUtf8();
  }
  if (fileName.empty()) fileName = "test";
  const std::string type = contentType.isNullish() ? std::string() : contentType.toUtf8();
  bool wellFormed = safe(fileName) && safe(type) && safe(boundary);
  for (const Field& f : fields) wellFormed = wellFormed && safe(f.name);
  if (uptoken.empty()) {
    failed(u"no upload token is set");
    return;
  }
  if (!wellFormed) {
    failed(u"refused: a field name, file name or type holds a quote or line break");
    return;
  }

  // A reference without a byte buffer yields an empty span, and the file part is then sent with no
  // content.
  const std::span<const uint8_t> bytes =
      data ? std::span<const uint8_t>(data->bytes) : std::span<const uint8_t>();
  // The boundary in the content type has to be the very one used in the body, or the server cannot
  // split the parts.
  HttpRequest request =
      HttpRequest::postBytes("http://" + platform::value::toUtf8(UP_HOST()),
                             multipartBody(boundary, fields, fileName, type, bytes),
                             "multipart/form-data; boundary=" + boundary);

  // Both callbacks capture this pointer by value, which keeps the uploader alive after upload()
  // has dropped its own.
  auto self = shared_from_this();
  platform::net::HttpCallbacks callbacks;
  callbacks.failed = [self](const platform::net::HttpFailure& failure) {
    self->failed(failure.text);
  };
  callbacks.complete = [self](const platform::net::HttpResponse& response) {
    if (response.status < 200 || response.status >= 300) {
      self->failed(u"HTTP status " + Value(response.status).toString());
      return;
    }
    const std::u16string answer = response.text();
    const auto parsed = platform::value::parseJson(answer);
    // An answer that is not JSON leaves an empty Value here, which is no string and so takes the
    // same failure path as a missing key.
    const Value keyValue = parsed ? parsed->get(u"key") : Value();
    if (!keyValue.isString() || keyValue.asString().empty()) {
      // Only a named object is an upload: a stored "null" or "" would lose the picture.
      platform::debug::Trace::write(u"upload answer without a key: " +
                                    answer.substr(0, kTraceAnswerChars));
      self->failed(u"answer without a key");
      return;
    }
    // An exception from the handler is traced and goes no further, so the indicator still closes.
    // It does not count as a failed upload, because the store has already accepted the file.
    try {
      if (self->complete) self->complete(keyValue.asString());
    } catch (const std::exception& e) {
      platform::debug::Trace::write(std::string("upload complete failed: ") + e.what());
    } catch (...) {
      platform::debug::Trace::write("upload complete failed");
    }
    closeBusy();
  };
  if (!platform::loop::MainLoop::current()) {
    failed(u"no main loop");
    return;
  }
  platform::net::HttpClient::current().send(std::move(request), std::move(callbacks));
}

// The alert comes before the handler, so the user is told even when ioError is unset, as it is for
// uploads started by upload(). The handler's exceptions are swallowed so that closeBusy is
// reached.
void Qiniu::failed(const std::u16string& text) {
  platform::debug::Trace::write(u"onIOError:" + text);
  system::Alert::show(Value(u"文件上传失败"));
  if (ioError) {
    try {
      ioError(text);
    } catch (...) {
      platform::debug::Trace::write("upload ioError handler failed");
    }
  }
  closeBusy();
}

}  // namespace orvo::framework::tools
