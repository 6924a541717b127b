/*
 * Gives FFmpeg's C objects single owners, so that an early return or an exception still releases
 * them. Free functions that want the address of a pointer get the address of the deleter's own
 * copy, which they set to null.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace orvo::platform::video::detail {

// Owning handles of FFmpeg's objects, each released with FFmpeg's matching function.
struct FormatClose {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct IoFree {
  void operator()(AVIOContext* io) const {
    if (!io) return;
    // The buffer goes first, because freeing the context does not free it and its address is held
    // there. It is read from the context, since FFmpeg may have replaced the buffer it was first
    // given.
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatClose>;
using IoHandle = std::unique_ptr<AVIOContext, IoFree>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFree>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFree>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFree>;
using ScaleHandle = std::unique_ptr<SwsContext, ScaleFree>;
using ResampleHandle = std::unique_ptr<SwrContext, ResampleFree>;

}  // namespace orvo::platform::video::detail
