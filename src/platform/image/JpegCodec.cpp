#include "platform/image/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
// jerror.h lists its message codes by the library's configuration, so it comes second.
#include <jerror.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace orvo::platform::image {

namespace {

// A progressive file may hold any number of scans, each a full pass over the coefficients;
// real encoders write about ten. Beyond this the file is an attack on the CPU.
constexpr int kMaxScans = 256;
// Memory libjpeg may take for its own work (the coefficient buffer of a progressive file).
constexpr long kMaxWorkMemory = 512L * 1024 * 1024;

constexpr J_COLOR_SPACE kNativeArgb =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOut(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  jumpOut(cinfo);
}

// Warnings about missing or corrupt data would otherwise yield a picture padded with grey.
void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace output
  switch (cinfo->err->msg_code) {
#if JPEG_LIB_VERSION >= 70 || defined(D_ARITH_CODING_SUPPORTED)
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      onError(cinfo);
    default:
      cinfo->err->num_warnings++;
  }
}

// Takes only a literal: a std::string made for the message would never be destroyed.
[[noreturn]] void failWith(j_common_ptr cinfo, const char* text) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "%s", text);
  jumpOut(cinfo);
}

void onProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) failWith(cinfo, "too many scans");
}

void installErrorManager(j_common_ptr cinfo, ErrorManager& err) {
  cinfo->err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.message[0] = '\0';
}

// Everything of one decode with a lifetime: the frame that calls setjmp holds none of it.
struct DecodeJob {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  bool created = false;
  std::span<const uint8_t> input;
  DecodeLimits limits;
  Bitmap bitmap;
  std::vector<uint8_t> row;

  DecodeJob() = default;
  DecodeJob(const DecodeJob&) = delete;
  DecodeJob& operator=(const DecodeJob&) = delete;
  ~DecodeJob() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

uint8_t scaled(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Adobe writes CMYK inverted (0 is full ink); other writers store ink amounts directly.
void cmykRowToArgb(const uint8_t* in, uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[x] = argb(0xFF, scaled(c, k), scaled(m, k), scaled(y, k));
  }
}

// The only frame between setjmp and libjpeg; it owns no object with a destructor.
bool runDecode(DecodeJob& job) {
  j_decompress_ptr cinfo = &job.cinfo;
  installErrorManager(reinterpret_cast<j_common_ptr>(cinfo), job.err);
  if (setjmp(job.err.jump)) return false;

  jpeg_create_decompress(cinfo);
  job.created = true;
  cinfo->mem->max_memory_to_use = kMaxWorkMemory;
  job.progress.progress_monitor = onProgress;
  cinfo->progress = &job.progress;
  jpeg_mem_src(cinfo, job.input.data(), static_cast<unsigned long>(job.input.size()));
  jpeg_read_header(cinfo, TRUE);
  if (!job.limits.allows(cinfo->image_width, cinfo->image_height)) {
    std::snprintf(job.err.message, sizeof job.err.message, "size %ux%u is beyond the limits",
                  static_cast<unsigned>(cinfo->image_width),
                  static_cast<unsigned>(cinfo->image_height));
    jumpOut(reinterpret_cast<j_common_ptr>(cinfo));
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : kNativeArgb;
  jpeg_start_decompress(cinfo);

  const int width = static_cast<int>(cinfo->output_width);
  job.bitmap = Bitmap(width, static_cast<int>(cinfo->output_height));
  if (cmyk) job.row.resize(static_cast<size_t>(width) * 4);
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    JSAMPROW target = cmyk ? job.row.data() : reinterpret_cast<JSAMPROW>(job.bitmap.row(y));
    if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
      failWith(reinterpret_cast<j_common_ptr>(cinfo), "data ends early");
    if (cmyk) cmykRowToArgb(job.row.data(), job.bitmap.row(y), width, cinfo->saw_Adobe_marker);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

struct EncodeJob {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  bool created = false;
  unsigned char* out = nullptr;  // malloc'd by libjpeg's memory destination
  unsigned long outSize = 0;
  const Bitmap* bitmap = nullptr;
  int quality = 0;
  std::vector<uint8_t> row;

  EncodeJob() = default;
  EncodeJob(const EncodeJob&) = delete;
  EncodeJob& operator=(const EncodeJob&) = delete;
  ~EncodeJob() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(out);
  }
};

// Composes one pixel over white.
void overWhite(uint32_t p, uint8_t* rgb) {
  const unsigned a = alphaOf(p);
  const unsigned white = 255 * (255 - a);
  rgb[0] = static_cast<uint8_t>((redOf(p) * a + white + 127) / 255);
  rgb[1] = static_cast<uint8_t>((greenOf(p) * a + white + 127) / 255);
  rgb[2] = static_cast<uint8_t>((blueOf(p) * a + white + 127) / 255);
}

bool runEncode(EncodeJob& job) {
  j_compress_ptr cinfo = &job.cinfo;
  installErrorManager(reinterpret_cast<j_common_ptr>(cinfo), job.err);
  if (setjmp(job.err.jump)) return false;

  jpeg_create_compress(cinfo);
  job.created = true;
  jpeg_mem_dest(cinfo, &job.out, &job.outSize);
  const Bitmap& bitmap = *job.bitmap;
  cinfo->image_width = static_cast<JDIMENSION>(bitmap.width());
  cinfo->image_height = static_cast<JDIMENSION>(bitmap.height());
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, job.quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  job.row.resize(static_cast<size_t>(bitmap.width()) * 3);
  while (cinfo->next_scanline < cinfo->image_height) {
    const uint32_t* source = bitmap.row(static_cast<int>(cinfo->next_scanline));
    for (int x = 0; x < bitmap.width(); ++x)
      overWhite(source[x], &job.row[static_cast<size_t>(x) * 3]);
    JSAMPROW rows = job.row.data();
    jpeg_write_scanlines(cinfo, &rows, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

Decoded JpegCodec::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  DecodeJob job;
  job.input = bytes;
  job.limits = limits;
  Decoded d;
  if (bytes.empty()) {
    d.error = "JPEG data is empty";
  } else if (runDecode(job)) {
    d.ok = true;
    d.bitmap = std::move(job.bitmap);
  } else {
    d.error = std::string("JPEG unreadable: ") + job.err.message;
  }
  return d;
}

Encoded JpegCodec::encode(const Bitmap& bitmap, int quality) {
  Encoded e;
  if (bitmap.empty()) {
    e.error = "cannot encode an empty bitmap";
    return e;
  }
  EncodeJob job;
  job.bitmap = &bitmap;
  job.quality = std::clamp(quality, 1, 100);
  if (!runEncode(job)) {
    e.error = std::string("JPEG encoding failed: ") + job.err.message;
    return e;
  }
  e.bytes.assign(job.out, job.out + job.outSize);
  e.ok = true;
  return e;
}

}  // namespace orvo::platform::image
