// Ownership of the video libraries' objects.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Each pointer arrives by value, so the free functions that take its address null only the
// parameter. unique_ptr does not call its deleter for null, so an empty handle needs no test here.
struct LibavDeleter {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

template <typename T>
using LibavPtr = std::unique_ptr<T, LibavDeleter>;

}  // namespace platform
