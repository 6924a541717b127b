#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::tests {

// A video clip the build encodes into TAVELO_CLIP_DIR ("lesson.mp4", "lesson.flv",
// "bench.mp4"), read whole. The programs that use it define the folder.
inline std::vector<uint8_t> clipBytes(const std::string& name) {
  std::ifstream in(std::string(TAVELO_CLIP_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no clip " + name + " (the build makes them)");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orvo::tests
