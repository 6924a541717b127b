#pragma once

#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/value/Value.h"

namespace orvo::framework::tools {

// Requests for the files the back end keeps, named by a file id (a whole number, sent as
// "auid") or by a server path (any other value, as text, sent as "path"). Every request goes
// to OrvoSystem::rootUrl(), carries a fresh random "uid" so that no cache between app and
// server answers it, and the signed-in user's id "loginuid" (the text "null" while none is
// set). What the server answers is the caller's to handle; the builders never fail.
class UrlRequestUtil {
 public:
  UrlRequestUtil() = delete;

  // POST of a url-encoded form to rootUrl + "download?uid=R" with `auid` or `path` and
  // `loginuid`. The path is percent-encoded (encodePath) before the form encoding, so the
  // server reads the encoded path once it has decoded the form.
  static platform::net::HttpRequest getFileDownLoad(const platform::value::Value& source);
  // The same file as an address for a plain GET: rootUrl + "download?uid=" + (R, or "1" with
  // `useCache`) + "&loginuid=..." + "&auid=ID" or "&path=ENCODED".
  static std::u16string getFileDownLoadUrl(const platform::value::Value& source,
                                           bool useCache = false);

  // A GET of rootUrl + "upload?uid=R&loginuid=...&fileType=N", then "&fileName=" + the encoded
  // name unless it is null or "", then "&folderAuid=" + a whole-number folder or
  // "&folderPath=" + the encoded folder text. The caller attaches the file.
  static platform::net::HttpRequest getFileUpLoad(const platform::value::Value& folder,
                                                  const platform::value::Value& fileName,
                                                  int fileType);
  // POST form to rootUrl + "QQExmail?uid=R" with `mailId` and `loginuid`.
  static platform::net::HttpRequest getQQExmail(std::u16string_view mailId = u"");
  // POST form to rootUrl + "dsoframer?uid=R" with `auid`, `save` and `print` ("button" or
  // "hidden"), `remains` ("true" or "false"), `dsoframer` (the control package for this
  // process's word size) and `loginuid`.
  static platform::net::HttpRequest getFileDsoFramer(const platform::value::Value& source,
                                                     bool editable = false, bool print = false,
                                                     bool remains = false);

  // A path percent-encoded over its UTF-8 bytes as %XX (upper case), keeping ASCII letters,
  // digits and @ - _ . ! ~ * ' ( ) ; / ? : & = + $ , #.
  static std::string encodePath(std::u16string_view path);
  // A fresh random fraction in [0, 1) in its ECMAScript decimal form.
  static std::u16string randomNumber();
  // Whether `source` names a file id: a number without a fraction (a text of digits does not).
  static bool isFileId(const platform::value::Value& source);
};

}  // namespace orvo::framework::tools
