/*
 * Supplies the built-in library's two non-trivial answers and keeps the pointer that decides
 * whether callers get it or an installed one.
 */
#include "platform/Face/FaceLibrary.h"

namespace platform::Face {
namespace {

Library* g_pInstalled = nullptr;

}  // namespace

bool Library::GetFaceCount(Handle, int& count) {
    count = 0;
    return true;
}

bool Library::ConvertToGrey(std::span<const std::uint8_t> color, std::span<std::uint8_t> grey) {
    constexpr int kWeights[] = {77, 150, 29};  // BT.601, in 256ths.
    // Bytes left over from an incomplete pixel are dropped: 10 bytes give 3 pixels.
    const std::size_t pixelCount = color.size() / std::size(kWeights);
    if (grey.size() < pixelCount) {
        return false;
    }
    auto channel = color.begin();
    for (std::uint8_t& pixel : grey.first(pixelCount)) {
        int sum = 0;
        for (const int weight : kWeights) {
            sum += weight * *channel++;
        }
        // The weights sum to 256, so white (255, 255, 255) gives 65280 / 256 = 255 and fits the
        // byte.
        pixel = sum / 256;
    }
    return true;
}

Library& GetLibrary() {
    static Library* const builtIn = new Library;
    return g_pInstalled != nullptr ? *g_pInstalled : *builtIn;
}

void InstallLibrary(Library* library) {
    g_pInstalled = library;
}

}  // namespace platform::Face
