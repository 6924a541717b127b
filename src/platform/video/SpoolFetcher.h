#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpTransfer.h"

namespace orvo::platform::net {
struct HttpFailure;
struct HttpResponse;
}  // namespace orvo::platform::net

namespace orvo::platform::video {

class Spool;

// Downloads one file into a Spool through the platform's HTTP client, piece by piece: each
// piece is a byte-range request of at most `pieceBytes`, so no answer holds more than that in
// memory and every piece has the client's time-out. The first request asks for the first
// byte only, to learn the size, so that no later range reaches past the end. Pieces are then
// taken from where the reader reads on (a seek past the loaded bytes asks for a range there),
// then whatever is still missing before it, until the file is complete.
//
// A server that ignores ranges answers the whole file at once; a file larger than a piece
// then cannot be had. A failed piece is asked again twice (time-outs, cut connections) before
// the spool fails; an error status, a malformed range answer or an unreachable server fail it
// at once. Runs on the main loop.
class SpoolFetcher {
 public:
  static constexpr int64_t kPieceBytes = int64_t(1) << 20;

  // `changed` runs on the loop after each piece is kept and when the spool fails.
  SpoolFetcher(std::string url, std::shared_ptr<Spool> spool, int64_t pieceBytes = kPieceBytes,
               std::function<void()> changed = nullptr);
  // Cancels the piece on its way.
  ~SpoolFetcher();
  SpoolFetcher(const SpoolFetcher&) = delete;
  SpoolFetcher& operator=(const SpoolFetcher&) = delete;

  // Asks for the next piece when none is on its way. Each answered piece asks for the next
  // itself; run it when the reader may want another place (it waits for bytes).
  void poll();
  // Stops asking; the piece on its way is dropped.
  void cancel();
  // Whether a piece is on its way.
  bool busy() const { return transfer_.isActive(); }

 private:
  void ask(int64_t first, int64_t last);
  void answered(const net::HttpResponse& response, int64_t first, int64_t last);
  void failed(const net::HttpFailure& failure);
  void refuse(std::u16string why);

  std::string url_;
  std::shared_ptr<Spool> spool_;
  int64_t pieceBytes_;
  std::function<void()> changed_;
  net::HttpTransfer transfer_;
  int retries_ = 0;
  bool cancelled_ = false;
};

}  // namespace orvo::platform::video
