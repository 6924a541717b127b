#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::tools {

// The cloud object store: uploads of encoded pictures, and the picture reference forms the
// app stores and shows.
//
// References: a cloud key is the store's object name; a qiniu URL is "qiniu:" + key,
// optionally followed by "?" and a processing suffix; a thumb URL is the qiniu URL with the
// suffix "?imageView2/1/w/W/h/H" (a centre-cropped W x H picture).
//
// Settings: the upload host, the download root and the upload token come from the app's
// settings. The token is sent only as the "token" form field of an upload; it is never
// traced or shown.
//
// Each upload is an uploader object of its own, alive until its request ends, so uploads may
// overlap. Each one shows the busy indicator while it runs and closes it when it ends (the
// indicator keeps no count).
class Qiniu : public std::enable_shared_from_this<Qiniu> {
 public:
  using Complete = std::function<void(const std::u16string& key)>;
  using IoError = std::function<void(const std::u16string& text)>;

  // Host (and port) of the upload endpoint; uploads go to "http://" + it, at its root.
  static std::u16string UP_HOST();
  // The public download root, ending in "/".
  static std::u16string rootUrl();

  // Uploads encoded bytes; `complete` gets the cloud key the store answered. A non-empty
  // `fileName` is asked for as the object's key and names the file part; an empty one lets
  // the store choose (file part "test"). A failed request, an error status or an answer
  // without a key shows the alert "文件上传失败" and `complete` does not run.
  static void upload(std::span<const uint8_t> bytes, std::u16string_view fileName,
                     Complete complete);

  // "qiniu:" + key + "?imageView2/1/w/" + w + "/h/" + h; a key given as a qiniu URL is
  // reduced to its bare key first. Null for a null key.
  static platform::value::Value createThumbUrl(const platform::value::Value& key, int w = 200,
                                               int h = 200);
  // "qiniu:" + key without a suffix; null for a null key.
  static platform::value::Value createOriginalUrl(const platform::value::Value& key);
  // Drops a leading "qiniu:" and cuts at the first "?".
  static std::u16string getKey(std::u16string_view url);
  // The index of the first item whose key equals that of `key`; -1 when none, when the list
  // is null or empty or `key` is null or "".
  static int indexOf(const std::shared_ptr<ArrayList>& images, const platform::value::Value& key);
  // A plain GET of rootUrl + the reference without its "qiniu:" prefix (suffix kept).
  static platform::net::HttpRequest getUrlRequest(std::u16string_view url);

  // The multipart body of an upload (see putFile); exposed so that its shape can be checked.
  struct Field {
    std::string name;
    std::string value;
  };
  static std::vector<uint8_t> multipartBody(const std::string& boundary,
                                            const std::vector<Field>& fields,
                                            const std::string& fileName,
                                            const std::string& contentType,
                                            std::span<const uint8_t> bytes);
  // 32 random letters from "a" to "y".
  static std::string makeBoundary();

  // Runs with the answer's key.
  Complete complete;
  // Runs with the failure text when the request fails.
  IoError ioError;

  // The request itself. `fileRef` is a record {data: bytes, name: file name}; `params` and
  // `userParams` are records of extra text fields (only names starting with "x:" are taken
  // from `userParams`). The token is sent, never kept.
  void putFile(const platform::value::Value& fileRef, const std::u16string& uptoken,
               const platform::value::Value& key = platform::value::Value::null(),
               const platform::value::Value& contentType = platform::value::Value::null(),
               const platform::value::Value& params = platform::value::Value::null(),
               const platform::value::Value& userParams = platform::value::Value::null());

 private:
  void failed(const std::u16string& text);
};

}  // namespace orvo::framework::tools
