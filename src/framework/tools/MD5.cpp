/*
 * Turns a value's text into bytes, digests them with MD5 and writes the result as hexadecimal
 * text. The bytes pass through the block function 64 at a time, each call updating the same four
 * state words, and the padded tail goes through last. A registration object offers the same
 * operation to the value system as a static function and as an instance method. Nothing is kept
 * between calls.
 */
#include "framework/tools/MD5.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::tools {

using platform::value::Value;

namespace {

// Per-step left rotations and the sine-derived constants of RFC 1321, section 3.4.
constexpr std::array<uint32_t, 64> kShift = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr std::array<uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Needs n from 1 to 31, since a shift by 32 is undefined; the shifts in kShift run from 4 to 23.
uint32_t rotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Folds one 64-byte block into the state.
void transform(std::array<uint32_t, 4>& state, const uint8_t* block) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Words are assembled little-endian by shifts, so the host's byte order does not matter. The
    // casts come first because shifting a promoted byte by 24 could overflow int.
    m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
           uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f;
    uint32_t g;
    // Each group of 16 steps reads all 16 words once, in its own order: step 16 takes word 1, step
    // 17 word 6, step 32 word 5 and step 49 word 7.
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Computed before the four variables move along, because it needs their old values. The
    // unsigned sums wrap modulo 2^32, as MD5 requires.
    uint32_t next = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // Adding to the incoming state, not replacing it, chains each block to the ones before.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// The 16-byte digest of `length` bytes.
void digest(const uint8_t* bytes, size_t length, uint8_t out[16]) {
  std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // For 100 bytes this is 64, which leaves 36 for the tail.
  size_t whole = length - length % 64;
  for (size_t i = 0; i < whole; i += 64) transform(state, bytes + i);

  // The tail, the 0x80 marker, zero padding and the message length in bits (little-endian,
  // all 64 bits, so texts of any size digest as standard MD5 does).
  uint8_t tail[128] = {};
  size_t rest = length - whole;
  // An empty input may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (rest) std::memcpy(tail, bytes + whole, rest);
  tail[rest] = 0x80;
  // The marker and the length take 9 bytes, so 55 remaining bytes still fit one block (55 + 1 + 8
  // = 64) while 56 need a second.
  size_t tailLength = rest < 56 ? 64 : 128;
  uint64_t bits = uint64_t(length) * 8;
  for (int i = 0; i < 8; ++i) tail[tailLength - 8 + i] = uint8_t(bits >> (8 * i));
  for (size_t i = 0; i < tailLength; i += 64) transform(state, tail + i);

  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out[i * 4 + j] = uint8_t(state[i] >> (8 * j));
  }
}

// Constructed with this file's other static objects, so no explicit call is needed to register.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = MD5::kClassPath;
  c.factory = [] { return std::make_shared<MD5>(); };
  c.statics[u"getMD5"] = platform::value::makeFunction([](Value s) { return MD5::getMD5(s); });
  c.methods[u"_getMD5"] = {
      1, [](platform::value::Instance& self, std::span<const Value> args) {
        return static_cast<MD5&>(self)._getMD5(args.empty() ? Value() : args[0]);
      }};
  return c;
}};

}  // namespace

Value MD5::getMD5(const Value& s) {
  if (s.isNullish()) return Value::null();
  std::u16string text = s.toString();
  std::vector<uint8_t> bytes(text.size());
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = uint8_t(text[i] & 0xFF);
  uint8_t sum[16];
  digest(bytes.data(), bytes.size(), sum);
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string hex(32, u'0');
  for (int i = 0; i < 16; ++i) {
    // High half first: the byte 0x5A becomes "5a".
    hex[i * 2] = kHex[sum[i] >> 4];
    hex[i * 2 + 1] = kHex[sum[i] & 0xF];
  }
  return Value(std::move(hex));
}

Value MD5::_getMD5(const Value& s) const { return getMD5(s); }

}  // namespace orvo::framework::tools
