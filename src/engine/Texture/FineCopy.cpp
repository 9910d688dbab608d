#include "engine/Texture/FineCopy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/Texture/GLFormat.h"

namespace QO::Texture::FineCopy {
namespace {

constexpr int kChannels = 4;

std::atomic<bool> g_bEnabled = true;

/// Where along one side of n texels the linear read at point k (of n * steps + 1) takes its two texels, the first of
/// which may be the border before the side, and the share of the second.
struct Tap {
    int first;
    double share;
};

/// At `steps` points a texel: the middles and the corners of the copy's texels.
std::vector<Tap> Taps(int n, int steps) {
    std::vector<Tap> taps(static_cast<std::size_t>(n) * steps + 1);
    for (std::size_t k = 0; k < taps.size(); ++k) {
        const double at = static_cast<double>(k) / steps - 0.5;  // In texels, from the first texel's middle.
        const double first = std::floor(at);
        taps[k] = {static_cast<int>(first), at - first};
    }
    return taps;
}

std::vector<std::uint8_t> MakeAt(std::span<const std::uint8_t> rgba, int width, int height, int scale) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
    const std::vector<Tap> across = Taps(width, 2 * scale);
    const std::vector<Tap> down = Taps(height, 2 * scale);
    const auto texel = [&](int x, int y, int channel) -> double {
        const bool inside = x >= 0 && x < width && y >= 0 && y < height;
        return inside ? rgba[y * rowBytes + x * kChannels + channel] : 0.0;  // The border is transparent black.
    };

    // Each row of the picture, with a border row on either side, read linearly along at every point across.
    const std::size_t points = across.size();
    std::vector<double> rows(static_cast<std::size_t>(height + 2) * points * kChannels);
    for (int y = -1; y <= height; ++y) {
        for (std::size_t k = 0; k < points; ++k) {
            const Tap& tap = across[k];
            for (int channel = 0; channel < kChannels; ++channel) {
                rows[((y + 1) * points + k) * kChannels + channel] =
                    texel(tap.first, y, channel) * (1.0 - tap.share) + texel(tap.first + 1, y, channel) * tap.share;
            }
        }
    }
    // The linear read along the grid's row j, at every point across.
    const auto readRow = [&](std::size_t j, std::vector<double>& row) {
        const Tap& tap = down[j];
        const double* first = &rows[(tap.first + 1) * points * kChannels];
        const double* second = first + points * kChannels;
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = first[i] * (1.0 - tap.share) + second[i] * tap.share;
        }
    };

    const int copyWidth = width * scale;
    const int copyHeight = height * scale;
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(copyWidth) * copyHeight * kChannels);
    std::vector<double> above(points * kChannels);
    std::vector<double> middles(points * kChannels);
    std::vector<double> below(points * kChannels);
    readRow(0, above);
    for (int y = 0; y < copyHeight; ++y) {
        readRow(2 * static_cast<std::size_t>(y) + 1, middles);
        readRow(2 * static_cast<std::size_t>(y) + 2, below);
        for (int x = 0; x < copyWidth; ++x) {
            const std::size_t left = 2 * static_cast<std::size_t>(x) * kChannels;
            for (int channel = 0; channel < kChannels; ++channel) {
                const std::size_t at = left + channel;
                const double value = std::clamp(std::round(middles[at + kChannels]), 0.0, 255.0);
                copy[(static_cast<std::size_t>(y) * copyWidth + x) * kChannels + channel] =
                    static_cast<std::uint8_t>(value);
                for (const double corner :
                     {above[at], above[at + 2 * kChannels], below[at], below[at + 2 * kChannels]}) {
                    if (std::abs(corner - value) > kMostError) {
                        return {};
                    }
                }
            }
        }
        std::swap(above, below);
    }
    return copy;
}

}  // namespace

bool Serves(const Description& description, const Sampling& sampling, GLenum wrapS, GLenum wrapT) {
    return g_bEnabled && !description.isCube && description.levelCount == 1 &&
           qoGLFormatFromCode(description.format) == GL_RGBA8 && description.width > 0 && description.height > 0 &&
           description.width <= kLargestSide && description.height <= kLargestSide && sampling.magFilter == GL_LINEAR &&
           sampling.minFilter == GL_LINEAR && sampling.maxAnisotropy <= 1 && wrapS == GL_CLAMP && wrapT == GL_CLAMP;
}

Copy Make(std::span<const std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * kChannels) {
        return {};
    }
    for (int scale = 1; scale <= kMostScale && std::max(width, height) * scale <= kLargestCopySide; scale *= 2) {
        std::vector<std::uint8_t> copy = MakeAt(rgba, width, height, scale);
        if (!copy.empty()) {
            return {std::move(copy), scale};
        }
    }
    return {};
}

void SetEnabled(bool enabled) {
    g_bEnabled = enabled;
}

bool IsEnabled() {
    return g_bEnabled;
}

}  // namespace QO::Texture::FineCopy
