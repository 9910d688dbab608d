// Encodes pictures into a movie file that the video kit plays: MPEG-4 in an AVI container, whatever it is then named.
#pragma once

#include <functional>

#include "common/ByteReader.h"

namespace tools {

struct ClipFormat {
    int width = 0;  ///< Even, like the height.
    int height = 0;
    int framesPerSecond = 30;
    int frameCount = 0;
};

using ClipPixel = std::array<uint8_t, 3>;  ///< Red, green, blue.

/// `paint` fills the pixels of one frame, top row first. Throws when the libraries refuse.
common::Bytes WriteClip(const ClipFormat& format, const std::function<void(int frame, std::span<ClipPixel>)>& paint);

/// Makes a written clip claim that each of its frames lasts `scale / rate` seconds, as a damaged file may. Throws when
/// the clip has no stream of pictures.
void SetClipFrameTime(common::Bytes& clip, uint32_t scale, uint32_t rate);

}  // namespace tools
