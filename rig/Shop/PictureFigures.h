// What the rig measures of a photograph to tell a picture from a blank screen. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace rig {

struct PictureFigures {
    double brightShare = 0.0;  ///< Of the pixels, 0 to 1: those with a channel at 128 or more.
    double detailShare = 0.0;  ///< Of the pixels, 0 to 1: those unlike the picture's commonest colour.
};

/// `rgb` holds three bytes a pixel, row after row.
PictureFigures MeasurePicture(std::span<const std::uint8_t> rgb);

}  // namespace rig
