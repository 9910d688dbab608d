/*
 * Turns painted pictures into the bytes of an AVI clip and can afterwards patch the timing in such
 * bytes. For each frame the caller's painter fills one RGB buffer, the scaler converts it to
 * planar YUV, and the encoder's packets go straight to the muxer. The muxer writes to a file in
 * memory, which is read back once it is complete. The order is fixed: header, packets, flush of
 * the encoder, trailer, close, read.
 */
#include "tools/Clip/Writer/ClipWriter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "common/HostFile.h"
#include "platform/Video/LibavHandles.h"

namespace tools {
namespace {

using platform::LibavPtr;

// Lower is finer and larger. It is scaled by FF_QP2LAMBDA where it is used, because a frame's
// quality is given in lambda units.
constexpr int kQuantiser = 3;

void Require(bool holds) {
    if (!holds) {
        throw std::runtime_error("the clip cannot be encoded");
    }
}

// The time base is one frame, so timestamps are plain frame numbers: at 30 frames per second, 45
// stands for 1.5 seconds.
LibavPtr<AVCodecContext> OpenEncoder(const ClipFormat& format) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    LibavPtr<AVCodecContext> encoder(avcodec_alloc_context3(codec));
    encoder->width = format.width;
    encoder->height = format.height;
    // This format stores colour at half the width and half the height, hence the even sizes asked
    // of ClipFormat.
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, format.framesPerSecond};
    // Makes the encoder follow the quality set on each frame instead of a bit rate. It has to be
    // set before the encoder is opened.
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    Require(avcodec_open2(encoder.get(), codec, nullptr) == 0);
    return encoder;
}

/// A null frame ends the clip.
void Encode(AVCodecContext& encoder, const AVFrame* frame, AVFormatContext& output) {
    Require(avcodec_send_frame(&encoder, frame) == 0);
    const LibavPtr<AVPacket> packet(av_packet_alloc());
    // One frame may yield no packet or several, so the encoder is drained after each send, until
    // it wants more input or has ended.
    while (avcodec_receive_packet(&encoder, packet.get()) == 0) {
        // The muxer may choose its own time base when it writes the header. With 1/30 in the
        // encoder and 1/1000 in the stream, timestamp 3 becomes 100.
        av_packet_rescale_ts(packet.get(), encoder.time_base, output.streams[0]->time_base);
        Require(av_interleaved_write_frame(&output, packet.get()) == 0);
    }
}

}  // namespace

common::Bytes WriteClip(const ClipFormat& format, const std::function<void(int, std::span<ClipPixel>)>& paint) {
    const LibavPtr<AVCodecContext> encoder = OpenEncoder(format);
    AVFormatContext* created = nullptr;
    Require(avformat_alloc_output_context2(&created, nullptr, "avi", nullptr) >= 0);
    const std::unique_ptr<AVFormatContext, decltype(&avformat_free_context)> output(created, avformat_free_context);
    // The container is patched at the end, which needs a real file.
    const int file = memfd_create("clip", MFD_CLOEXEC);
    // avio_open wants a name, and a memory file has none in the file system. This path reaches it
    // through the descriptor, which must therefore stay open until the clip is read back.
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    stream->time_base = encoder->time_base;
    // The stream needs its codec parameters before the header is written, and the header needs an
    // open output, so the chain stops at the first step that fails.
    Require(avcodec_parameters_from_context(stream->codecpar, encoder.get()) >= 0 &&
            avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
            avformat_write_header(output.get(), nullptr) >= 0);

    const LibavPtr<SwsContext> scaler(sws_getContext(format.width, format.height, AV_PIX_FMT_RGB24, format.width,
                                                     format.height, encoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr,
                                                     nullptr));
    // The scaler may read a little beyond the last row.
    std::vector<ClipPixel> pixels(format.width * (format.height + 1));
    // RGB24 is packed into a single plane, so the other entries stay null. The pointer holds for
    // all frames because the vector is never resized.
    const uint8_t* const planes[AV_NUM_DATA_POINTERS] = {pixels.front().data()};
    const int strides[AV_NUM_DATA_POINTERS] = {static_cast<int>(format.width * sizeof(ClipPixel))};
    for (int number = 0; number < format.frameCount; ++number) {
        paint(number, std::span(pixels).first(format.width * format.height));
        // A new frame each time, since the encoder may still hold a reference to the last one.
        // Format and size must be set before its buffer is allocated.
        const LibavPtr<AVFrame> frame(av_frame_alloc());
        frame->format = encoder->pix_fmt;
        frame->width = format.width;
        frame->height = format.height;
        frame->pts = number;
        frame->quality = kQuantiser * FF_QP2LAMBDA;
        Require(av_frame_get_buffer(frame.get(), 0) == 0);
        sws_scale(scaler.get(), planes, strides, 0, format.height, frame->data, frame->linesize);
        Encode(*encoder, frame.get(), *output);
    }
    // Brings out the packets that the encoder still holds; they must be in the container before
    // its trailer.
    Encode(*encoder, nullptr, *output);
    av_write_trailer(output.get());
    // Flushes what is still buffered, so it must come before the file is read. Freeing the format
    // context would not do it.
    avio_closep(&output->pb);

    common::Bytes clip = common::ReadHostFile(path).value();
    close(file);
    return clip;
}

// Overwrites eight bytes in place in the first stream header found, so the clip keeps its size. A
// scale of 1 and a rate of 30 claim 1/30 second a frame.
void SetClipFrameTime(common::Bytes& clip, uint32_t scale, uint32_t rate) {
    // A stream header: its name, its size, the stream's type, then handler, flags, priority, language and initial
    // frames before the scale and the rate, all of them little-endian.
    constexpr std::string_view kStreamHeader = "strh";
    constexpr std::string_view kPictures = "vids";
    constexpr size_t kTypeAfterName = 8;
    // Type, handler and flags take 4 bytes each, priority and language 2 each, initial frames 4:
    // 20 in all.
    constexpr size_t kScaleAfterType = 20;
    const auto matches = [](uint8_t byte, char c) { return byte == static_cast<uint8_t>(c); };
    const auto found = std::search(clip.begin(), clip.end(), kStreamHeader.begin(), kStreamHeader.end(), matches);
    const size_t type = static_cast<size_t>(found - clip.begin()) + kTypeAfterName;
    // If the name is missing, the search gives the end, so this offset lies beyond the clip and
    // the first test fails. That test also keeps the comparison from reading past the end; its 8
    // covers the two fields written below.
    Require(type + kScaleAfterType + 8 <= clip.size() &&
            std::equal(kPictures.begin(), kPictures.end(), clip.begin() + type, matches));
    for (int n = 0; n < 4; ++n) {
        // Lowest byte first: a scale of 1001, or 0x3E9, is stored as E9 03 00 00.
        clip[type + kScaleAfterType + n] = static_cast<uint8_t>(scale >> (8 * n));
        clip[type + kScaleAfterType + 4 + n] = static_cast<uint8_t>(rate >> (8 * n));
    }
}

}  // namespace tools
