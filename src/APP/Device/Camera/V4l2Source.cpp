#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>
#include <vector>

#include "APP/Device/Camera/VideoSource.h"

namespace Sys::Device {
namespace {

constexpr unsigned kBufferCount = 4;
constexpr int kWaitMilliseconds = 100;
constexpr int kYuyvRowBytes = CameraFrame::kWidth * 2;
constexpr v4l2_buf_type kBufferType = V4L2_BUF_TYPE_VIDEO_CAPTURE;

/// BT.601, from the studio range, in 8-bit fixed point.
std::uint8_t* WritePixel(std::uint8_t* out, int y, int u, int v) {
    const int luma = 298 * (y - 16) + 128;
    const int blue = u - 128;
    const int red = v - 128;
    for (const int value : {luma + 409 * red, luma - 100 * blue - 208 * red, luma + 516 * blue}) {
        *out++ = std::clamp(value >> 8, 0, UINT8_MAX);
    }
    return out;
}

class V4l2Source final : public VideoSource {
public:
    explicit V4l2Source(std::string path) : m_path(std::move(path)) {}
    ~V4l2Source() override { Close(); }

    bool Open() override {
        Close();
        m_niDescriptor = open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_niDescriptor >= 0 && SetFormat() && MapBuffers()) {
            return true;
        }
        Close();
        return false;
    }

    bool Start() override {
        for (unsigned index = 0; index < m_buffers.size(); ++index) {
            if (v4l2_buffer buffer = Describe(index); !Control(VIDIOC_QBUF, buffer)) {
                return false;
            }
        }
        int type = kBufferType;
        return Control(VIDIOC_STREAMON, type);
    }

    void Stop() override {
        int type = kBufferType;
        Control(VIDIOC_STREAMOFF, type);
    }

    Capture Read(CameraFrame& frame) override {
        pollfd readable{m_niDescriptor, POLLIN, 0};
        poll(&readable, 1, kWaitMilliseconds);
        v4l2_buffer buffer = Describe(0);
        if (!Control(VIDIOC_DQBUF, buffer)) {
            return errno == EAGAIN ? Capture::NothingYet : Capture::Failed;
        }
        const bool whole = (buffer.flags & V4L2_BUF_FLAG_ERROR) == 0 && buffer.index < m_buffers.size() &&
                           buffer.bytesused <= m_buffers[buffer.index].size() &&
                           ConvertYuyv(m_buffers[buffer.index].first(buffer.bytesused), m_uiStride, frame);
        if (!Control(VIDIOC_QBUF, buffer)) {
            return Capture::Failed;
        }
        return whole ? Capture::Frame : Capture::NothingYet;
    }

private:
    static v4l2_buffer Describe(unsigned index) {
        v4l2_buffer buffer{};
        buffer.type = kBufferType;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        return buffer;
    }

    template <class Argument>
    bool Control(unsigned long request, Argument& argument) const {
        return TEMP_FAILURE_RETRY(ioctl(m_niDescriptor, request, &argument)) == 0;
    }

    bool SetFormat() {
        v4l2_format format{};
        format.type = kBufferType;
        v4l2_pix_format& picture = format.fmt.pix;
        picture.width = CameraFrame::kWidth;
        picture.height = CameraFrame::kHeight;
        picture.pixelformat = V4L2_PIX_FMT_YUYV;
        picture.field = V4L2_FIELD_NONE;
        if (!Control(VIDIOC_S_FMT, format)) {
            return false;
        }
        // The driver answers with the nearest format that it has.
        m_uiStride = std::max<std::size_t>(picture.bytesperline, kYuyvRowBytes);
        return picture.width == CameraFrame::kWidth && picture.height == CameraFrame::kHeight &&
               picture.pixelformat == V4L2_PIX_FMT_YUYV;
    }

    bool MapBuffers() {
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = kBufferType;
        request.memory = V4L2_MEMORY_MMAP;
        if (!Control(VIDIOC_REQBUFS, request)) {
            return false;
        }
        for (unsigned index = 0; index < request.count; ++index) {
            v4l2_buffer buffer = Describe(index);
            if (!Control(VIDIOC_QUERYBUF, buffer)) {
                return false;
            }
            void* const memory = mmap(nullptr, buffer.length, PROT_READ, MAP_SHARED, m_niDescriptor, buffer.m.offset);
            if (memory == MAP_FAILED) {
                return false;
            }
            m_buffers.emplace_back(static_cast<std::uint8_t*>(memory), buffer.length);
        }
        return !m_buffers.empty();
    }

    void Close() {
        for (const std::span<std::uint8_t> buffer : std::exchange(m_buffers, {})) {
            munmap(buffer.data(), buffer.size());
        }
        if (m_niDescriptor >= 0) {
            close(std::exchange(m_niDescriptor, -1));
        }
    }

    const std::string m_path;
    int m_niDescriptor = -1;
    std::size_t m_uiStride = kYuyvRowBytes;
    std::vector<std::span<std::uint8_t>> m_buffers;
};

}  // namespace

bool ConvertYuyv(common::ByteSpan picture, std::size_t stride, CameraFrame& frame) {
    struct PixelPair {
        std::uint8_t firstY, u, secondY, v;
    };

    common::ByteReader reader(picture);
    std::uint8_t* out = frame.pixels.data();
    for (int row = 0; row < CameraFrame::kHeight; ++row) {
        reader.Seek(row * stride);
        for (int x = 0; x < CameraFrame::kWidth; x += 2) {
            const auto pair = reader.Read<PixelPair>();
            out = WritePixel(out, pair.firstY, pair.u, pair.v);
            out = WritePixel(out, pair.secondY, pair.u, pair.v);
        }
    }
    return reader.IsOk();
}

std::unique_ptr<VideoSource> MakeV4l2Source(std::string path) {
    return std::make_unique<V4l2Source>(std::move(path));
}

}  // namespace Sys::Device
