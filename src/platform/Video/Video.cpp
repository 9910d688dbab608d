/*
 * Plays the pictures of a movie file through FFmpeg, timed by the clock it is given. Open finds
 * the stream, its frame time and its decoder, and must succeed before the other methods are used,
 * which BinkOpen sees to. Rewind then sets the start from which frame times count. DecodeFrame
 * leaves its result in m_pFrame and m_bSkips for CopyFrame and ShouldSkip, and NextFrame moves the
 * time on by one frame.
 */
#include "platform/Video/Video.h"

#include <algorithm>

#include "platform/Video/LibavHandles.h"

namespace platform {
namespace {

constexpr int kMaxSide = 4096;
constexpr int kBytesPerPixel = 4;
constexpr int kMaxSkipsInARow = 3;
/// Microseconds. A clip that claims to last longer is damaged; so bounded, every frame's time fits the clock.
constexpr int64_t kMaxLength = int64_t{24} * 60 * 60 * AV_TIME_BASE;

class LibavVideo final : public Video {
public:
    explicit LibavVideo(common::Clock& clock) : m_clock(clock) {}

    /// 0, or the libraries' error code.
    int Open(const std::string& path);

    Summary GetSummary() const override { return m_summary; }
    void Rewind() override;
    bool IsDue() const override { return m_clock.Now() >= TimeOf(m_niFrame); }
    void DecodeFrame() override;
    bool ShouldSkip() const override { return m_bSkips; }
    void CopyFrame(std::span<uint8_t> pixels) override;
    void NextFrame() override { ++m_niFrame; }

private:
    int OpenInput(const std::string& path);
    bool ReceiveFrame();
    /// Past the end, where a late clip looks ahead, no later than two frames after the last: so within the clock.
    common::Clock::TimePoint TimeOf(int frame) const {
        const int64_t bounded = std::min<int64_t>(frame, int64_t{m_summary.frameCount} + 2);
        // With a frame time of 1/25 s, frame 50 falls 2,000,000 microseconds after m_start.
        // Working from the frame number keeps rounding errors from adding up.
        return m_start + std::chrono::microseconds(av_rescale_q(bounded, m_frameTime, AVRational{1, AV_TIME_BASE}));
    }

    common::Clock& m_clock;
    LibavPtr<AVFormatContext> m_pInput;
    LibavPtr<AVCodecContext> m_pDecoder;
    LibavPtr<AVPacket> m_pPacket{av_packet_alloc()};
    LibavPtr<AVFrame> m_pFrame{av_frame_alloc()};
    LibavPtr<AVFrame> m_pConverted{av_frame_alloc()};
    LibavPtr<SwsContext> m_pScaler;
    int m_niStream = 0;
    Summary m_summary;
    AVRational m_frameTime = {};
    common::Clock::TimePoint m_start;
    int m_niFrame = 0;
    int m_niSkipsInARow = 0;
    // True until a frame has been decoded, so that there is nothing to copy before.
    bool m_bSkips = true;
};

int LibavVideo::OpenInput(const std::string& path) {
    // A movie is one local file, whatever a play list in it may name.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* input = nullptr;
    const int error = avformat_open_input(&input, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    // On failure avformat_open_input has freed the context and nulled `input`, so taking it over
    // is right in both cases.
    m_pInput.reset(input);
    return error < 0 ? error : avformat_find_stream_info(input, nullptr);
}

int LibavVideo::Open(const std::string& path) {
    av_log_set_level(AV_LOG_QUIET);
    if (const int error = OpenInput(path); error < 0) {
        return error;
    }
    const AVCodec* codec = nullptr;
    m_niStream = av_find_best_stream(m_pInput.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_niStream < 0) {
        return m_niStream;
    }

    AVStream* stream = m_pInput->streams[m_niStream];
    // 30000/1001 frames a second become 1001/30000 s a frame. An unknown rate of 0/1 becomes 1/0,
    // which the next test refuses.
    m_frameTime = av_inv_q(av_guess_frame_rate(m_pInput.get(), stream, nullptr));
    if (m_frameTime.num <= 0 || m_frameTime.den <= 0) {
        return AVERROR_INVALIDDATA;
    }
    // Without a stored count the duration gives one: 5000 units of 1/1000 s at 25 frames a second
    // make 125. An unknown duration is negative and is refused below.
    const int64_t frames =
        stream->nb_frames > 0 ? stream->nb_frames : av_rescale_q(stream->duration, stream->time_base, m_frameTime);
    const int width = stream->codecpar->width;
    const int height = stream->codecpar->height;
    if (frames <= 0 || frames > INT_MAX || std::min(width, height) <= 0 || std::max(width, height) > kMaxSide) {
        return AVERROR_INVALIDDATA;
    }
    // Rescaled with rounding to the nearest, so that a frame time that overflows or is far too long fails here.
    const int64_t length = av_rescale_q(frames, m_frameTime, AVRational{1, AV_TIME_BASE});
    if (length < 0 || length > kMaxLength) {
        return AVERROR_INVALIDDATA;
    }
    m_summary = {width, height, static_cast<int>(frames)};

    m_pConverted->format = AV_PIX_FMT_RGBA;
    m_pConverted->width = width;
    m_pConverted->height = height;
    m_pDecoder.reset(avcodec_alloc_context3(codec));
    if (av_frame_get_buffer(m_pConverted.get(), 0) < 0 ||
        avcodec_parameters_to_context(m_pDecoder.get(), stream->codecpar) < 0) {
        return AVERROR(ENOMEM);
    }
    return avcodec_open2(m_pDecoder.get(), codec, nullptr);
}

void LibavVideo::Rewind() {
    if (m_niFrame != 0) {
        av_seek_frame(m_pInput.get(), m_niStream, 0, AVSEEK_FLAG_BACKWARD);
        // After the end the decoder accepts no more packets until it is flushed; flushing also
        // drops frames from before the seek.
        avcodec_flush_buffers(m_pDecoder.get());
    }
    m_niFrame = 0;
    m_niSkipsInARow = 0;
    m_start = m_clock.Now();
}

bool LibavVideo::ReceiveFrame() {
    int result = 0;
    while ((result = avcodec_receive_frame(m_pDecoder.get(), m_pFrame.get())) == AVERROR(EAGAIN)) {
        // At the end, an empty packet brings out what the decoder still holds.
        if (av_read_frame(m_pInput.get(), m_pPacket.get()) < 0) {
            result = avcodec_send_packet(m_pDecoder.get(), nullptr);
        } else {
            // Packets of other streams, such as sound, count as success and are dropped, and the
            // loop reads on.
            result = m_pPacket->stream_index == m_niStream ? avcodec_send_packet(m_pDecoder.get(), m_pPacket.get()) : 0;
            av_packet_unref(m_pPacket.get());
        }
        // A refused packet ends this frame as damaged; the next call goes on with the packet after
        // it.
        if (result < 0) {
            break;
        }
    }
    return result == 0;
}

void LibavVideo::DecodeFrame() {
    // At 25 frames a second frame 10 is due at 400 ms and late from 480 ms, when frame 12 is due.
    // After three late skips in a row the next frame is shown however late, and the count starts
    // again.
    const bool isLate = m_clock.Now() >= TimeOf(m_niFrame + 2) && m_niSkipsInARow < kMaxSkipsInARow;
    m_niSkipsInARow = isLate ? m_niSkipsInARow + 1 : 0;
    // ReceiveFrame comes first so that a late frame is decoded too: later frames may build on it,
    // and the decoder must keep step with m_niFrame.
    m_bSkips = !ReceiveFrame() || isLate;
}

/// By way of a frame of its own, since the scaler may write beyond the end of a row.
void LibavVideo::CopyFrame(std::span<uint8_t> pixels) {
    const size_t rowSize = m_summary.width * kBytesPerPixel;
    // The call takes over the old scaler, and returns it or frees it and makes another if the
    // frame's size or format has changed. Hence release and not get, which would free it twice.
    m_pScaler.reset(sws_getCachedContext(m_pScaler.release(), m_pFrame->width, m_pFrame->height,
                                         static_cast<AVPixelFormat>(m_pFrame->format), m_summary.width,
                                         m_summary.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_pScaler || pixels.size() < rowSize * m_summary.height) {
        return;
    }
    sws_scale(m_pScaler.get(), m_pFrame->data, m_pFrame->linesize, 0, m_pFrame->height, m_pConverted->data,
              m_pConverted->linesize);
    // The library may pad the rows of m_pConverted, so they are copied one by one without the
    // fill.
    for (int row = 0; row < m_summary.height; ++row) {
        std::copy_n(m_pConverted->data[0] + row * m_pConverted->linesize[0], rowSize, &pixels[row * rowSize]);
    }
}

}  // namespace

std::unique_ptr<Video> BinkOpen(const std::string& path, common::Clock& clock, std::string& error) {
    auto video = std::make_unique<LibavVideo>(clock);
    if (const int code = video->Open(path); code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        error = av_make_error_string(text, sizeof(text), code);
        return nullptr;
    }
    return video;
}

}  // namespace platform
