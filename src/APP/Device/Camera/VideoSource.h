// Where the camera's pictures come from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/ByteReader.h"

namespace Sys::Device {

struct CameraFrame {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kBytesPerPixel = 3;

    std::array<std::uint8_t, kWidth * kHeight * kBytesPerPixel> pixels{};  ///< Red, green, blue; the top row first.
};

/// Serves the camera's thread alone.
class VideoSource {
public:
    enum class Capture { Frame, NothingYet, Failed };

    virtual ~VideoSource() = default;

    /// Closes what was open before.
    virtual bool Open() = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    /// Waits a short while at most.
    virtual Capture Read(CameraFrame& frame) = 0;
};

/// From rows of `stride` bytes. False when the picture is too short.
bool ConvertYuyv(common::ByteSpan picture, std::size_t stride, CameraFrame& frame);

/// A V4L2 device that delivers YUYV.
std::unique_ptr<VideoSource> MakeV4l2Source(std::string path);

}  // namespace Sys::Device
