#pragma once

#include <curl/curl.h>

#include <memory>

namespace orvo::platform::net {

// One owning type per libcurl handle kind, so that no handle outlives its owner or is freed
// twice. Only the sources of this folder include this header: nothing above the platform
// sees a curl type.
struct CurlEasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlShareDeleter {
  void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct CurlMimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct CurlSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlShare = std::unique_ptr<CURLSH, CurlShareDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeDeleter>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;

// Appends one line to a header list; false (the list unchanged) when memory ran out.
bool appendTo(CurlSlist& list, const char* line);

// Initialises libcurl once per process, before the first handle is made.
void initCurlOnce();

}  // namespace orvo::platform::net
