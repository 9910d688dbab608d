#include "rig/Shop/PictureFigures.h"

#include <algorithm>
#include <vector>

namespace rig {
namespace {

constexpr int kBright = 128;
/// Colours that differ by less than this in every channel count as one: a figure differs by more, a smooth fill less.
constexpr int kColorStep = 16;
constexpr int kStepsPerChannel = 256 / kColorStep;

}  // namespace

PictureFigures MeasurePicture(std::span<const std::uint8_t> rgb) {
    const std::size_t pixels = rgb.size() / 3;
    if (pixels == 0) {
        return {};
    }
    std::vector<std::size_t> colors(kStepsPerChannel * kStepsPerChannel * kStepsPerChannel);
    std::size_t bright = 0;
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
        const int r = rgb[at];
        const int g = rgb[at + 1];
        const int b = rgb[at + 2];
        bright += std::max({r, g, b}) >= kBright;
        ++colors[static_cast<std::size_t>(((r / kColorStep) * kStepsPerChannel + g / kColorStep) * kStepsPerChannel +
                                          b / kColorStep)];
    }
    const std::size_t commonest = std::ranges::max(colors);
    return {.brightShare = static_cast<double>(bright) / static_cast<double>(pixels),
            .detailShare = static_cast<double>(pixels - commonest) / static_cast<double>(pixels)};
}

}  // namespace rig
