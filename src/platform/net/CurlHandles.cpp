#include "platform/net/CurlHandles.h"

#include <mutex>

namespace orvo::platform::net {

bool appendTo(CurlSlist& list, const char* line) {
  curl_slist* head = curl_slist_append(list.get(), line);
  if (!head) return false;
  // The head changes only when the list was empty.
  if (!list) list.reset(head);
  return true;
}

void initCurlOnce() {
  static std::once_flag once;
  // Never cleaned up: other parts of the process may still hold handles at exit.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace orvo::platform::net
