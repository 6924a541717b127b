#pragma once

#include <cstddef>
#include <vector>

#include "platform/net/CurlHandles.h"

namespace orvo::platform::net {

// The idle easy handles of one HTTP engine, kept for its next transfers: a fresh handle costs
// an allocation of several kilobytes and curl's set-up of every default, once per call. A handle
// is reset when it comes back (curl_easy_reset: every option to its default, the progress and
// the last answer's details dropped), so nothing one transfer set (method, address, headers,
// body, time-out, size cap, callbacks and their data) reaches the next. What curl keeps across
// a reset belongs to the whole client anyway: the connections and addresses are the multi
// handle's, the cookies the share's.
//
// At most kKept handles are kept; one given back beyond that is cleaned up. The pool must go
// before the share its handles were attached to (a share in use cannot be cleaned up).
class CurlEasyPool {
 public:
  static constexpr size_t kKept = 16;

  CurlEasyPool() = default;
  CurlEasyPool(const CurlEasyPool&) = delete;
  CurlEasyPool& operator=(const CurlEasyPool&) = delete;

  // A kept handle, else a new one; empty when memory ran out.
  CurlEasy take();
  // Takes back a handle that is in no multi handle; an empty one is ignored.
  void give(CurlEasy easy);
  size_t idleCount() const { return idle_.size(); }

 private:
  std::vector<CurlEasy> idle_;
};

}  // namespace orvo::platform::net
