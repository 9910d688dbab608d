// clip_compiler SOURCES TREE: the full-screen movies, each a drive down a lit highway under its own sky.
#include <cmath>

#include "tools/Clip/Writer/ClipWriter.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"

namespace {

using Colour = std::array<float, 3>;

constexpr int kWidth = 680;
constexpr int kHeight = 384;
constexpr int kFramesPerSecond = 30;
// At 199.68 this falls between two rows, so GroundAt never divides by zero: the first ground row,
// 200, lies 0.32 below it and is about 2100 m ahead.
constexpr float kHorizon = 0.52f * kHeight;
constexpr float kFocalLength = 420;  ///< Pixels.

// Metres.
constexpr float kEyeHeight = 1.6f;
constexpr float kLaneWidth = 3.5f;
constexpr float kHalfRoad = 1.5f * kLaneWidth;
constexpr float kLampSpacing = 30;
constexpr float kLampHeight = 7;
constexpr float kSightDistance = 400;

struct Scenery {
    Colour zenith, glow, lamps;
    float metresPerSecond;
};

// Takes hexadecimal text of up to six digits: ff8000 gives 1, 0.502 and 0. Red is not masked, so
// longer values would exceed 1. std::stoul throws if the text does not start with a number.
Colour ReadColour(const tools::SourceLine& line, const char* key) {
    const unsigned long rgb = std::stoul(line.Text(key), nullptr, 16);
    return {(rgb >> 16) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

Colour Blend(const Colour& a, const Colour& b, float share) {
    return {a[0] + (b[0] - a[0]) * share, a[1] + (b[1] - a[1]) * share, a[2] + (b[2] - a[2]) * share};
}

/// 0 to 1, the same for the same cell.
float Chance(int a, int b) {
    // The unsigned products wrap around by design. The upper 24 bits fit a float exactly and,
    // divided by 2 to the 24th, stay below 1.
    const uint32_t mixed = (a * 73856093u ^ b * 19349663u) * 2654435761u;
    return (mixed >> 8) / 16777216.0f;
}

float Fraction(float value) {
    // Unlike std::fmod it also counts upwards below zero: -0.25 gives 0.75. GroundAt needs this,
    // as its distances from the lamps start out negative.
    return value - std::floor(value);
}

// Draws one frame from the time alone. It keeps a reference to the scenery, which must outlive it.
// The sky shift changes at a rate proportional to the bend, so the skyline slides as the road
// curves; it stays between 140 and 260, which keeps the columns given to SkyAt positive.
class Painter {
public:
    Painter(const Scenery& scenery, float seconds)
        : m_scenery(scenery),
          m_travelled(seconds * scenery.metresPerSecond),
          m_bend(0.0012f * std::sin(seconds * 0.7f)),
          m_skyShift(static_cast<int>(200 - 60 * std::cos(seconds * 0.7f))) {}

    // The background overwrites every pixel first, then the lights add to it, and only the end
    // cuts the sum off at 1. `pixels` may hold no more than the picture does.
    void Paint(std::span<tools::ClipPixel> pixels) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                m_picture[y * kWidth + x] = y <= kHorizon ? SkyAt(x + m_skyShift, kHorizon - y) : GroundAt(x, y);
            }
        }
        // Lamps stand still in the world: after 40 m travelled the row starts at 390 m instead of
        // 400. Stopping at 4 m keeps the scale in AddLight from growing without bound.
        for (float ahead = kSightDistance - std::fmod(m_travelled, kLampSpacing); ahead > 4; ahead -= kLampSpacing) {
            AddLight(-kHalfRoad, kLampHeight, ahead, m_scenery.lamps, 2.2f);
            AddLight(kHalfRoad, kLampHeight, ahead, m_scenery.lamps, 2.2f);
        }
        for (const int lane : {-1, 0, 1}) {
            // Each lane's car drifts between 18 and 62 m ahead, out of step with the others.
            const float ahead = 40 + 22 * std::sin(m_travelled * 0.008f + lane * 2);
            AddLight(lane * kLaneWidth - 0.7f, 0.8f, ahead, {1, 0.12f, 0.08f}, 0.7f);
            AddLight(lane * kLaneWidth + 0.7f, 0.8f, ahead, {1, 0.12f, 0.08f}, 0.7f);
        }
        for (size_t i = 0; i < pixels.size(); ++i) {
            for (size_t channel = 0; channel < pixels[i].size(); ++channel) {
                pixels[i][channel] = 255 * std::min(m_picture[i][channel], 1.0f);
            }
        }
    }

private:
    Colour SkyAt(int x, int height) const {
        const int tower = x / 26;
        // The product of two chances makes tall towers rare; heights run from 14 to below 94
        // pixels. Cells come from the shifted x, so a tower keeps its height and windows while it
        // slides.
        if (height < 14 + 80 * Chance(tower, 0) * Chance(tower, 1)) {
            const bool isLitWindow = x % 4 < 2 && height % 6 < 2 && Chance(x / 4, height / 6) < 0.3f;
            return isLitWindow ? Colour{0.8f, 0.72f, 0.5f} : Blend(m_scenery.zenith, m_scenery.glow, 0.12f);
        }
        const float low = 1 - height / kHorizon;
        return Blend(m_scenery.zenith, m_scenery.glow, low * low);
    }

    Colour GroundAt(int x, int y) const {
        // The view of a flat road: 100.32 pixels below the horizon, at row 300, the ground is 1.6
        // * 420 / 100.32, about 6.7 m ahead.
        const float ahead = kEyeHeight * kFocalLength / (y - kHorizon);
        // The distance from the road's middle, without its sign, so one test below draws the lines
        // on both sides.
        const float across = std::fabs((x - kWidth / 2) * ahead / kFocalLength - m_bend * ahead * ahead);
        const float along = ahead + m_travelled;
        const bool isDash = std::fabs(across - kLaneWidth / 2) < 0.09f && Fraction(along / 12) < 0.45f;
        const bool isEdge = std::fabs(across - kHalfRoad) < 0.12f;
        // 1 beside a lamp and 0 halfway between two. Counting from kSightDistance puts the bright
        // spots under the lamps that Paint places.
        const float lamplight = 1 - 2 * std::fabs(Fraction((along - kSightDistance) / kLampSpacing + 0.5f) - 0.5f);
        const Colour asphalt = Blend({0.06f, 0.06f, 0.08f}, m_scenery.lamps, 0.22f * lamplight * lamplight);
        const Colour ground = isDash || isEdge     ? Colour{0.8f, 0.8f, 0.75f}
                              : across < kHalfRoad ? asphalt
                                                   : m_scenery.zenith;
        return Blend(ground, m_scenery.glow, 0.5f * std::min(ahead / kSightDistance, 1.0f));
    }

    void AddLight(float across, float height, float ahead, const Colour& colour, float glowMetres) {
        const float scale = kFocalLength / ahead;
        // GroundAt's projection the other way round, with the same bend, so lights stay on the
        // road. A 7 m lamp 30 m ahead has a scale of 14 and lands at row 124.
        const float centreX = kWidth / 2 + (across + m_bend * ahead * ahead) * scale;
        const float centreY = kHorizon + (kEyeHeight - height) * scale;
        // The 2 pixels keep distant lights visible and the radius, which divides below, above
        // zero.
        const float radius = glowMetres * scale + 2;
        // The bounds are cut to the picture, so a light partly or wholly outside writes nothing
        // beyond it.
        for (int y = std::max<int>(centreY - radius, 0); y < std::min<int>(centreY + radius, kHeight); ++y) {
            for (int x = std::max<int>(centreX - radius, 0); x < std::min<int>(centreX + radius, kWidth); ++x) {
                const float nearness = std::max(1 - std::hypot(x - centreX, y - centreY) / radius, 0.0f);
                for (size_t channel = 0; channel < colour.size(); ++channel) {
                    // The fourth power gathers the light in its centre: 2.5 times the colour
                    // there, but only 0.16 times at half the radius.
                    m_picture[y * kWidth + x][channel] +=
                        2.5f * colour[channel] * nearness * nearness * nearness * nearness;
                }
            }
        }
    }

    const Scenery& m_scenery;
    float m_travelled;  ///< Metres.
    float m_bend;       ///< Metres across for each square metre ahead.
    int m_skyShift;     ///< Pixels.
    std::vector<Colour> m_picture = std::vector<Colour>(kWidth * kHeight);
};

common::Bytes MakeClip(const tools::SourceLine& line) {
    const Scenery scenery{ReadColour(line, "zenith"), ReadColour(line, "glow"), ReadColour(line, "lamps"),
                          static_cast<float>(line.Number("speed", 40))};
    const int frameCount = line.Number("seconds", 6) * kFramesPerSecond;
    return tools::WriteClip({kWidth, kHeight, kFramesPerSecond, frameCount},
                            [&](int frame, std::span<tools::ClipPixel> pixels) {
                                // A new painter for each frame starts with an empty picture, so no
                                // light carries over and a frame does not depend on those before
                                // it.
                                Painter(scenery, static_cast<float>(frame) / kFramesPerSecond).Paint(pixels);
                            });
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, [](const std::filesystem::path& sources, const std::filesystem::path& tree) {
        tools::SharedOutputs outputs;
        for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "clips.txt")) {
            // Every word of a line names one movie file, and all names on a line get the same
            // clip.
            for (const std::string& name : line.words) {
                outputs.Write(tree / "data/Movie" / name, line.place, [&line] { return MakeClip(line); });
            }
        }
    });
}
