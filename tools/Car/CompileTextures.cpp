/*
 * Paints the textures of the cars by formula, most of them as functions of u and v from 0 to 1.
 * PaintSurface gives each surface its picture; it feeds the common file, the surfaces with indices
 * of their own and the averaged colours of far traffic. CompileTextures writes the files: full
 * cars share theirs by key, while each traffic car gets a small bank with its own paint.
 * CheckedPicture guards the surfaces that the materials read as one colour.
 */
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "tools/Car/Compile.h"
#include "tools/Car/Painting.h"
#include "tools/Car/Wheels.h"
#include "tools/Xmd/XmdWriter.h"

namespace tools::car {
namespace {

constexpr qoVector3 kLampRed = {1, 0.06f, 0.04f};
constexpr qoVector3 kStopRed = {1, 0.3f, 0.2f};
constexpr qoVector3 kLampWhite = {0.95f, 0.97f, 1};

/// 1 in the middle of the texture, fading to 0 over that much of its width and of its height.
float Oblong(float u, float v, float fadeU, float fadeV) {
    // Callers also stretch u and v to place a smaller oblong within a texture. There the distance
    // to the nearer edge turns negative, and the result has to be 0.
    return Ease(0, fadeU, std::min(u, 1 - u)) * Ease(0, fadeV, std::min(v, 1 - v));
}

/// The distance from the middle of the nearer of two round lenses; 1 at its rim.
float TwoLenses(float u, float v) {
    // The absolute value folds the right half onto the left. The lenses are centred at u 0.26 and
    // 0.74: at u 0.46 and v 0.5 the result is 0.2 / 0.2 = 1, the rim.
    return std::hypot((std::abs(u - 0.5f) - 0.24f) / 0.2f, (v - 0.5f) / 0.46f);
}

// Full brightness forms a ring: the middle of each lens is at 0.45, and the light fades out
// between 0.85 and the rim.
float RoundLamp(float u, float v) {
    return Ease(1, 0.85f, TwoLenses(u, v)) * std::lerp(0.45f, 1.0f, Ease(0.3f, 0.5f, TwoLenses(u, v)));
}

// A dimmer stripe at half brightness runs along the middle of the bar.
float BarLamp(float u, float v) {
    return Oblong(u, v, 0.06f, 0.2f) * std::lerp(0.5f, 1.0f, Ease(0.04f, 0.12f, std::abs(v - 0.5f)));
}

float HeadLamp(float u, float v) {
    // Two lenses centred at v 0.42, with a light strip beyond v 0.8. Taking the larger value keeps
    // their sum from exceeding full brightness.
    return std::max(Ease(0.8f, 0.6f, TwoLenses(u, v + 0.08f)), Ease(0.8f, 0.86f, v) * Oblong(u, v, 0.05f, 0.05f));
}

// The lamp's own opaque picture, with a little grey so that its unlit parts are not quite black.
Image PaintLens(float (*shape)(float, float), const qoVector3& color) {
    return Paint(128, 64, [&](float u, float v) { return ToColor(Grey(0.03f) + color * shape(u, v)); });
}

// Here the shape goes into the alpha instead, so just the lit parts cover what lies below. Lamp
// and light take the same shape function and therefore line up.
Image PaintLight(float (*shape)(float, float), const qoVector3& color, float strength) {
    return Paint(128, 64, [&](float u, float v) { return ToColor(color, shape(u, v) * strength); });
}

Image PaintFixedPlate() {
    Image image(128, 64, ToColor(Grey(0.85f)));
    WriteText(image, "52-90", 64, 48, 40, 116, {0.05f, 0.25f, 0.15f});
    return image;
}

Image PaintSurface(Surface surface) {
    switch (surface) {
    case Surface::Black:
        return Plain(Grey(0.035f));
    case Surface::Glass:
        return Plain({0.02f, 0.03f, 0.05f}, 0.78f);
    case Surface::DarkGlass:
        return Plain({0.02f, 0.03f, 0.05f});
    case Surface::Chrome:
        return Plain(Grey(0.5f));
    case Surface::Grille:
        return Paint(32, 32,
                     [](float u, float v) { return ToColor(Grey(0.16f - 0.15f * Oblong(u, v, 0.15f, 0.15f))); });
    case Surface::Cage:
        return Plain({1, 0.75f, 0.1f});
    case Surface::HeadLamp:
        return PaintLens(HeadLamp, kLampWhite * 0.85f);
    case Surface::RoundTailLamp:
        return PaintLens(RoundLamp, kLampRed * 0.6f);
    case Surface::BarTailLamp:
        return PaintLens(BarLamp, kLampRed * 0.6f);
    case Surface::Winker:
        return Plain({1, 0.5f, 0.05f});
    case Surface::FixedPlate:
        return PaintFixedPlate();
    case Surface::HeadLight:
        return PaintLight(HeadLamp, kLampWhite, 1);
    case Surface::RoundTailLight:
        return PaintLight(RoundLamp, kLampRed, 0.55f);
    case Surface::BarTailLight:
        return PaintLight(BarLamp, kLampRed, 0.55f);
    case Surface::RoundStopLight:
        return PaintLight(RoundLamp, kStopRed, 1);
    case Surface::BarStopLight:
        return PaintLight(BarLamp, kStopRed, 1);
    case Surface::HotDisc:
        return Plain({1, 0.35f, 0.05f});
    case Surface::Carbon:
        // Opposite quarters of the tile match, which makes a checkered weave when it repeats.
        return Paint(32, 32, [](float u, float v) { return ToColor(Grey((u < 0.5f) == (v < 0.5f) ? 0.06f : 0.13f)); });
    case Surface::Shadow:
        return Paint(64, 128, [](float u, float v) { return ToColor({}, 0.8f * Oblong(u, v, 0.2f, 0.1f)); });
    case Surface::CastShadow:
        return Paint(64, 128, [](float u, float v) { return ToColor({}, 0.5f * Oblong(u, v, 0.25f, 0.12f)); });
    // A surface without a case gets plain light grey and no error. The traffic paints do not
    // depend on this: CompileTextures makes theirs from the description.
    default:
        return Plain(Grey(0.75f));
    }
}

/// A texture that the materials read through the nearest filter must be one colour.
Image CheckedPicture(Surface surface, Image image) {
    // Each pixel is compared with the first, and a difference stops the compiler instead of
    // showing up as a wrong colour in the game.
    if (IsOneColour(surface)) {
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                if (image.Get(x, y) != image.Get(0, 0)) {
                    throw std::logic_error("a surface that is read as one colour has a texture of several");
                }
            }
        }
    }
    return image;
}

/// The mean of the picture's colours, opaque.
Color Mean(const Image& image) {
    // The alpha plays no part in the sums. The picture must have at least one pixel, since the
    // sums are divided by their number.
    std::array<double, 3> sums{};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Color color = image.Get(x, y);
            sums[0] += color.r;
            sums[1] += color.g;
            sums[2] += color.b;
        }
    }
    const double count = static_cast<double>(image.Width()) * image.Height();
    const auto channel = [&](int index) { return static_cast<std::uint8_t>(std::lround(sums[index] / count)); };
    return {channel(0), channel(1), channel(2)};
}

/// A cell for each surface of a far traffic body, in the colour that its own texture shows from afar.
Image PaintTrafficFarBody(const Image& paint) {
    return Image(static_cast<int>(std::size(kTrafficFarCells)), 1, [&](int x, int) {
        // One pixel per cell, in the order of kTrafficFarCells. FirstTrafficPaint stands for
        // whichever paint the car has, so its cell is averaged from the picture passed in.
        const Surface surface = kTrafficFarCells[x];
        return Mean(surface == Surface::FirstTrafficPaint ? paint : PaintSurface(surface));
    });
}

/// A file of textures with their own indices.
common::Bytes WriteSurfaces(std::initializer_list<Surface> surfaces) {
    TextureWriter writer;
    for (const Surface surface : surfaces) {
        writer.Add(CheckedPicture(surface, PaintSurface(surface)),
                   {.index = GetTextureIndex(surface), .mipmaps = true});
    }
    return writer.Write();
}

Image PaintNeon(bool isSpot) {
    return Paint(64, 128, [=](float u, float v) {
        constexpr int kSpotCount = 6;
        // Swings between 0.1 and 1, with six bright spots along v; it starts dark at v 0 and first
        // peaks at 1/12.
        const float spots = 0.55f - 0.45f * std::cos(v * kSpotCount * kTurn);
        return ToColor(Grey(1), Oblong(u, v, 0.3f, 0.2f) * (isSpot ? spots : 1));
    });
}

common::Bytes MakeCommonTextures(const Description& description) {
    constexpr int kColorsPerLitFrame = 6;
    constexpr int kFirstBrightInk = 2;
    // The order of adding matters: neon, lit plate frames, then the common surfaces. Unlike those
    // of WriteSurfaces, these pictures are given no index of their own.
    TextureWriter writer;
    writer.Add(PaintNeon(true)).Add(PaintNeon(false));
    for (int slot = 0; slot < kPlateIlluminationCount; ++slot) {
        // Six inks take turns, and each full round adds four dashes: slot 8 gets ink 4 and 4
        // dashes. Slots 0 to 5 have none, so their ring is lit evenly.
        const qoVector3 color = description.inks.at(kFirstBrightInk + slot % kColorsPerLitFrame);
        const int dashes = slot / kColorsPerLitFrame * 4;
        writer.Add(Paint(64, 32, [&](float u, float v) {
            // An oblong minus a smaller one inside it, 0.8 as wide and 0.66 as high, leaves just
            // the border.
            const float ring =
                Oblong(u, v, 0.08f, 0.14f) * (1 - Oblong((u - 0.1f) / 0.8f, (v - 0.17f) / 0.66f, 0.06f, 0.1f));
            return ToColor(color, ring * (0.6f + 0.4f * std::cos(u * dashes * kTurn)));
        }));
    }
    for (int surface = 0; surface < kCommonSurfaceCount; ++surface) {
        const auto each = static_cast<Surface>(surface);
        writer.Add(CheckedPicture(each, PaintSurface(each)), {.index = {}, .mipmaps = true});
    }
    return writer.Write();
}

/// The shading, the finish and the mask that the paint is composed from, over the hull's paint coordinates.
common::Bytes MakePaintSource() {
    const Image shading = Paint(512, 256, [](float u, float v) {
        constexpr float kDoorFront = 0.335f;
        constexpr float kDoorRear = 0.6f;
        const auto line = [](float distance) { return Ease(0.003f, 0.0005f, std::abs(distance)); };
        const bool isOnDoor = u > kDoorFront && u < kDoorRear && v > 0.05f && v < 0.5f;
        // The v distance is halved because the picture is twice as wide as high; this keeps the
        // upright and the level seams equally thick. Off the door the seams are 0, or the lines
        // would run on across the whole car.
        const float seams =
            isOnDoor ? std::max({line(u - kDoorFront - 0.002f), line(u - kDoorRear + 0.002f), line((v - 0.054f) / 2)})
                     : 0;
        const float handle = Oblong((u - 0.545f) / 0.04f, (v - 0.33f) / 0.025f, 0.1f, 0.3f);
        // The shade rises from 0.62 at v 0 to full at v 0.3, and a seam or the handle takes away
        // up to 70 percent of it.
        return ToColor(Grey(std::lerp(0.62f, 1.0f, Ease(0, 0.3f, v)) * (1 - 0.7f * std::max(seams, handle))));
    });
    // Red is full everywhere, while green fades out between v 0.12 and 0.2.
    const Image mask = Paint(64, 64, [](float, float v) { return ToColor({1, Ease(0.2f, 0.12f, v), 0}); });
    return WritePictures({shading, Plain({1, 1, 0}), mask}, PixelCode::Bgr565);
}

common::Bytes MakeCarTextures(const Description& description, bool hasOwnBonnet) {
    // Painted once and filed under every aero kit, and under every bonnet where the car has its
    // own.
    const common::Bytes source = MakePaintSource();
    Tools::XmdWriter file;
    file.Add(WriteSurfaces({Surface::Carbon}), CarFile::kBodyTexturesId);
    for (int kit = 0; kit < kAeroVariantCount; ++kit) {
        file.Add(source, CAR_PARTS_ID_AERO + kit);
    }
    // The flag sits in the condition, so without it the loop adds no entries.
    for (int bonnet = 0; hasOwnBonnet && bonnet < kBonnetVariantCount; ++bonnet) {
        file.Add(source, CAR_PARTS_ID_BONNET + bonnet);
    }
    // A car's own file has just the first alloy; the other wheel types bring one entry per colour.
    file.Add(WritePictures({PaintWheel(description.alloys.at(0))}), CAR_PARTS_ID_WHEEL_R);
    file.Add(WritePictures({PaintBrake()}), CAR_PARTS_ID_BRAKE_FL);
    return file.Build();
}

/// A studio: a dark floor, a bright horizon, and strip lights overhead.
common::Bytes MakeMenuCubeMap() {
    constexpr int kFaceCount = 6;
    std::vector<Image> faces;
    for (int face = 0; face < kFaceCount; ++face) {
        faces.push_back(Paint(64, 64, [face](float u, float v) {
            const float s = 2 * u - 1;
            const float t = 2 * v - 1;
            // The faces run +x, -x, +y, -y, +z, -z, as the rays show at s = t = 0. Swapping rows
            // or signs would break the picture at the edges where faces meet.
            const qoVector3 rays[kFaceCount] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                                {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
            const qoVector3 ray = rays[face] * (1 / std::hypot(s, t, 1.0f));
            // Dark below the horizon, about 0.7 just above it, and down to 0.2 from a height of
            // 0.45 up. The strips come in above 0.55, at 0.35 to either side.
            const float horizon = Ease(-0.03f, 0.03f, ray.y) * (0.2f + 0.5f * Ease(0.45f, 0, ray.y));
            const float strips = Ease(0.55f, 0.65f, ray.y) * Ease(0.14f, 0.08f, std::abs(std::abs(ray.x) - 0.35f));
            return ToColor(qoVector3{0.85f, 0.92f, 1} * (0.04f + horizon + strips));
        }));
    }
    return TextureWriter().AddCube(faces).Write();
}

}  // namespace

void CompileTextures(Job& job) {
    const Description& description = job.description;
    for (int carId = 0; carId < kFirstTrafficCarId; ++carId) {
        // The game paints the bonnet of a liveried car on its own.
        const bool hasOwnBonnet = hasPlainVinyl(carId);
        for (const std::string& name : std::set<std::string>{getCarIdName(carId), getCarIdNameFile_US(carId)}) {
            // The textures differ by nothing but the bonnet entries, so two keys cover all full
            // cars and both names of each.
            job.Write(CarFile::Textures(name.c_str()), hasOwnBonnet ? "liveried textures" : "textures",
                      [&] { return MakeCarTextures(description, hasOwnBonnet); });
        }
    }
    for (int number = 0; number < kTrafficCarCount; ++number) {
        const Image paint = CheckedPicture(GetTrafficPaint(number), Plain(description.trafficColors.at(number)));
        const PictureOptions options = {.index = GetTextureIndex(GetTrafficPaint(number)), .mipmaps = true};
        // No mipmaps here: they would blend neighbouring cells, which belong to different
        // surfaces.
        const PictureOptions farOptions = {.index = GetTextureIndex(GetTrafficFarBody(number))};
        job.Write(CarFile::TextureBank(getCarIdName(kFirstTrafficCarId + number)),
                  TextureWriter().Add(paint, options).Add(PaintTrafficFarBody(paint), farOptions).Write());
    }
    for (int wheel = kStockWheel + 1; wheel < kWheelTypeCount; ++wheel) {
        Tools::XmdWriter file;
        for (int color = 0; color < getWheelColorNum(wheel); ++color) {
            // The colour's number is added to the first wheel id, so the entries of a wheel type
            // lie in a row.
            file.Add(WritePictures({PaintWheel(description.alloys.at(color))}), CAR_PARTS_ID_WHEEL_R + color);
        }
        job.Write(CarFile::WheelTextures(wheel), file.Build());
    }
    job.Write(CarFile::kCommonTextures, MakeCommonTextures(description));
    job.Write(CarFile::kShadowTextures, WriteSurfaces({Surface::Shadow, Surface::CastShadow}));
    job.Write(CarFile::kTireTexture, WritePictures({PaintTire()}));
    job.Write(CarFile::kMenuCubeMap, MakeMenuCubeMap());
}

}  // namespace tools::car
