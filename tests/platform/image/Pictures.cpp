/*
 * Makes the pictures that the codec tests feed in, both valid ones and ones that lie about their
 * size. gradient() yields a bitmap for round trips. pngClaiming() assembles a PNG chunk by chunk,
 * using the checksum and big-endian helpers, while withJpegSize() patches the size inside a
 * finished JPEG. flatJpeg() drives libjpeg directly to produce colour models and scan layouts with
 * a known colour.
 */
#include "platform/image/Pictures.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>

using orvo::platform::image::argb;
using orvo::platform::image::Bitmap;

namespace pictures {

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted
// at the end. A wrong value would make a decoder refuse the chunk before it looked at the claimed
// size.
uint32_t crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for set bits, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  // Most significant byte first: 640 is written as 00 00 02 80. shift has to be signed, because
  // the loop ends when it goes below zero.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

Bitmap gradient(int width, int height, bool opaque) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With a height of 6, alpha runs 0, 51, 102, 153, 204, 255. max(1, ...) avoids dividing by
      // zero for a picture one row high, which then gets alpha 0 throughout unless opaque is set.
      const uint32_t a = opaque ? 255 : static_cast<uint32_t>(y * 255 / std::max(1, height - 1));
      b.setPixel(
          x, y,
          argb(a, static_cast<uint32_t>(x * 255 / std::max(1, width - 1)),
               static_cast<uint32_t>((x + y) * 7 % 256), static_cast<uint32_t>(200 - y % 50)));
    }
  }
  return b;
}

std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&png](const char* type, std::vector<uint8_t> data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    // The length counts the data alone, while the checksum covers the type and the data. For the
    // header chunk the length is therefore 13, although 17 bytes are summed.
    putBig32(png, static_cast<uint32_t>(data.size()));
    png.insert(png.end(), body.begin(), body.end());
    putBig32(png, crc32(body.data(), body.size()));
  };
  std::vector<uint8_t> header;
  putBig32(header, width);
  putBig32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});  // the start of a zlib stream, nowhere near enough
  chunk("IEND", {});
  return png;
}

std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
  // Starts at 2 to skip the start-of-image marker. The bound keeps i + 8, the last byte written
  // below, inside the vector. FF C0 opens a baseline frame and FF C2 a progressive one.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // FF Cn, length (2), precision (1), height (2), width (2)
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      // The cast keeps the low byte. A width of 9000 is 0x2328, so 0x23 is stored first and 0x28
      // after it.
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  // Throwing keeps a test from passing by accident on a JPEG whose size was never changed.
  throw std::runtime_error("no frame header");
}

std::vector<uint8_t> flatJpeg(JpegKind kind, int width, int height, uint8_t r, uint8_t g,
                              uint8_t b) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);  // test data: libjpeg's own exit on error is fine
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0, libjpeg allocates the output itself and reports it through
  // these two variables. They must stay alive until jpeg_finish_compress() has run, and the buffer
  // is ours to free.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  std::vector<uint8_t> pixel;
  switch (kind) {
    case JpegKind::Baseline:
    case JpegKind::Progressive:
      cinfo.in_color_space = JCS_RGB;
      cinfo.input_components = 3;
      pixel = {r, g, b};
      break;
    case JpegKind::Grey:
      cinfo.in_color_space = JCS_GRAYSCALE;
      cinfo.input_components = 1;
      pixel = {r};
      break;
    case JpegKind::AdobeCmyk:
    case JpegKind::PlainCmyk: {
      cinfo.in_color_space = JCS_CMYK;
      cinfo.input_components = 4;
      // Naive ink amounts: no black, full ink where the colour lacks a primary.
      uint8_t c = 255 - r, m = 255 - g, y = 255 - b, k = 0;
      // Adobe files store ink inverted. For C8 3C 14 the inks are 55, 195, 235 and 0, so the Adobe
      // pixel is 200, 60, 20, 255 and the plain one holds the ink amounts as they are.
      if (kind == JpegKind::AdobeCmyk)
        pixel = {uint8_t(255 - c), uint8_t(255 - m), uint8_t(255 - y), uint8_t(255 - k)};
      else
        pixel = {c, m, y, k};
      break;
    }
  }
  // The defaults depend on in_color_space, so that has to be set first. The marker and progressive
  // settings come after, because this call would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (kind == JpegKind::PlainCmyk) cinfo.write_Adobe_marker = FALSE;
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
  // libjpeg advances next_scanline itself. The picture is flat, so the same row buffer serves for
  // each line.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows = row.data();
    jpeg_write_scanlines(&cinfo, &rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The size is final only after jpeg_finish_compress(). Destroying the compressor does not
  // release this buffer, so it is copied and then freed by hand.
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

}  // namespace pictures
