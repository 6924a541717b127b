#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/Clips.h"

// A small HTTP/1.1 server on 127.0.0.1 at a free port that serves media files the way the
// test asks, one connection at a time, each answer closing its connection. It records the
// Range header of every request.
class MediaServer {
 public:
  enum class Mode {
    Ranges,    // answers "Range: bytes=a-b" with 206 and Content-Range, else 200 whole
    Whole,     // ignores Range: always 200 with the whole file
    BadRange,  // 206 whose Content-Range starts one byte later than asked
    Cut,       // announces the asked length, sends half of it (of more than a byte) and closes
  };

  MediaServer();
  ~MediaServer();
  MediaServer(const MediaServer&) = delete;
  MediaServer& operator=(const MediaServer&) = delete;

  // Serves `bytes` at `path` ("/a.mp4"); `status` other than 200 answers that status alone.
  void serve(const std::string& path, std::vector<uint8_t> bytes, Mode mode = Mode::Ranges,
             int status = 200);
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;
  // The Range headers asked for `path` so far, in order ("" for none).
  std::vector<std::string> ranges(const std::string& path) const;

  // A loopback port on which nothing listens.
  static int closedPort();

 private:
  struct Entry {
    std::vector<uint8_t> bytes;
    Mode mode;
    int status;
  };
  void run();
  void answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Entry> files_;
  std::map<std::string, std::vector<std::string>> ranges_;
  std::thread thread_;
};

using orvo::tests::clipBytes;
