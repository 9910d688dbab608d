/*
 * Draws the layers of the number plates and the logos of the cars. CompilePlatesAndLogos walks the
 * tables of places, logos and frames, asks CarFile for each path, and lets a Make function paint
 * the picture for it. A plate's layers all have the same size, so that they can lie on one
 * another, and each passes through WriteLayer for its finish.
 */
#include <cmath>
#include <set>

#include "APP/Game/Car/Tables/LogoTable.h"
#include "tools/Car/Compile.h"
#include "tools/Car/Painting.h"
#include "tools/Car/Shape.h"

namespace tools::car {
namespace {

// Plates are twice as wide as high, and MakeFrame counts on that ratio.
constexpr int kPlateWidth = 128;
constexpr int kPlateHeight = 64;
constexpr int kPlaceBand = 24;  ///< The rows above the number.

struct PlateColors {
    qoVector3 ground;
    qoVector3 ink;
};

/// By plate kind.
constexpr PlateColors kPlateColors[kPlateKindCount] = {
    {Grey(0.92f), {0.04f, 0.28f, 0.16f}},
    {{0.04f, 0.32f, 0.18f}, Grey(0.95f)},
    {{0.98f, 0.8f, 0.1f}, Grey(0.05f)},
};

/// Each layer of a plate is a picture and its finish.
common::Bytes WriteLayer(const Image& picture) {
    // The finish is the same all over, so 4 by 4 pixels are enough.
    return WritePictures({picture, Image(4, 4, ToColor({0.7f, 0.7f, 0}))});
}

common::Bytes MakeNumber() {
    Image image(kPlateWidth, kPlateHeight, ToColor(kPlateColors[0].ground));
    WriteText(image, "52-90", kPlateWidth / 2, 55, 37, kPlateWidth - 16, kPlateColors[0].ink);
    return WriteLayer(image);
}

common::Bytes MakePlace(const std::string& name, const PlateColors& colors) {
    Image image(kPlateWidth, kPlateHeight);
    // Just the band gets the plate's ground; rows 24 to 63 stay as a new Image has them.
    image.Fill(0, 0, kPlateWidth, kPlaceBand, ToColor(colors.ground));
    WriteText(image, name, kPlateWidth / 2, kPlaceBand - 3, 18, kPlateWidth - 20, colors.ink);
    return WriteLayer(image);
}

/// The designs differ in their width and in the number of their dashes.
common::Bytes MakeFrame(int design, const qoVector3& color) {
    // Design 0 is a thin line of 0.02. Designs 1, 2 and 3 give 0.08, 0.10 and 0.06 of the plate's
    // height, and then the widths repeat.
    const float width = design == 0 ? 0.02f : 0.06f + 0.02f * (design % 3);
    return WriteLayer(Paint(kPlateWidth, kPlateHeight, [&](float u, float v) {
        // Doubling u measures both directions in plate heights, so a width of 0.06 is 3.84 pixels
        // on all four sides.
        const bool isOnFrame = std::min({2 * u, 2 - 2 * u, v, 1 - v}) < width;
        // Design 1 has a factor of 0 and thus no dashes, while design 4 has three along the width.
        // As u + v / 2 grows equally per pixel either way, they slant at 45 degrees.
        const bool isDash = std::sin((u + v / 2) * (design - 1) * kTurn) > 0.5f;
        return ToColor(isDash ? color * 0.4f + Grey(0.25f) : color, isOnFrame);
    }));
}

/// The model's name over a line in its maker's colour.
common::Bytes MakeLogo(const Description& description, int logo, int size) {
    const int height = size == kLogoLarge ? 128 : 64;
    const int width = 4 * height;
    const LogoNames names = getLogoNames(logo);
    const std::string maker = description.GetText(names.maker);
    // Skips the first two inks and picks by the name's first byte: with ten inks, an A (65) gives
    // 2 + 65 % 8 = 3. An empty name takes ink 2. There must be more than two inks, or the divisor
    // is 0.
    const qoVector3 color = description.inks.at(2 + (maker.empty() ? 0 : maker[0]) % (description.inks.size() - 2));
    Image image(width, height, ToColor(Grey(1), 0));
    image.Fill(width / 16, height * 3 / 8, width * 7 / 8, height / 32, ToColor(color));
    WriteText(image, maker, width / 2, height * 5 / 16, height * 5 / 16, width, color * 0.6f + Grey(0.4f));
    WriteText(image, description.GetText(names.model), width / 2, height * 7 / 8, height / 2, width * 7 / 8, Grey(1));
    // The ground is transparent, so the format needs an alpha channel.
    return WritePictures({image}, PixelCode::Argb4444);
}

}  // namespace

void CompilePlatesAndLogos(Job& job) {
    const Description& description = job.description;
    job.Write(CarFile::kDefaultNumber, MakeNumber());

    // Several places and frames share a file.
    std::set<std::string> written;
    for (const bool isExport : {false, true}) {
        for (int kind = 0; kind < kPlateKindCount; ++kind) {
            for (int place = 0; place < kPlatePlaceCount; ++place) {
                // Place 0 at home has no name, so its band stays blank.
                const char* name = isExport ? getRegionCountryName(place) : place > 0 ? getPrefectureName(place) : "";
                // The first place that leads to a path decides the name drawn there; later ones
                // are skipped.
                if (const std::string path = CarFile::Place(place, kind, isExport); written.insert(path).second) {
                    job.Write(path, MakePlace(name, kPlateColors[kind]));
                }
            }
        }
        for (int logo = 0; logo < kLogoCount; ++logo) {
            for (const int size : {kLogoSmall, kLogoLarge}) {
                // The home path is the key for both editions, so the export logo reuses the
                // picture made for the home one.
                job.Write(CarFile::Logo(logo, size, isExport), CarFile::Logo(logo, size, false),
                          [&] { return MakeLogo(description, logo, size); });
            }
        }
    }
    for (int frame = 0; frame < kPlateFrameCount; ++frame) {
        if (const std::string path = CarFile::Frame(frame); written.insert(path).second) {
            // Frame 0 is plain grey and does not look up an ink.
            const qoVector3 color = frame == 0 ? Grey(0.4f) : description.inks.at(getPlateFrameColor(frame));
            job.Write(path, MakeFrame(getPlateFrameDesign(frame), color));
        }
    }
}

}  // namespace tools::car
