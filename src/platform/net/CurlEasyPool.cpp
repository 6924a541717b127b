#include "platform/net/CurlEasyPool.h"

#include <utility>

namespace orvo::platform::net {

CurlEasy CurlEasyPool::take() {
  if (idle_.empty()) {
    initCurlOnce();
    return CurlEasy(curl_easy_init());
  }
  CurlEasy easy = std::move(idle_.back());
  idle_.pop_back();
  return easy;
}

void CurlEasyPool::give(CurlEasy easy) {
  if (!easy || idle_.size() >= kKept) return;  // cleaned up on the way out
  // A reset drops the list of cookie files (CURLOPT_COOKIEFILE, "" for the shared store
  // alone) without freeing it; emptied first, lest every use leak it.
  curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
  curl_easy_reset(easy.get());
  idle_.push_back(std::move(easy));
}

}  // namespace orvo::platform::net
