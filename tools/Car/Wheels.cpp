/*
 * Builds tyres, wheels and brakes from turned profiles and blocks, and paints the small textures
 * that colour them. Shapes and textures meet in the four shade places: a face takes one of them as
 * its single texture place, and the matching Paint function decides the colour found there, so a
 * change to the order of shades must be made on both sides. Tyres and brakes are built for +x only
 * and then mirrored, while wheels and hot discs keep their one side.
 */
#include "tools/Car/Wheels.h"

#include <cmath>

#include "tools/Car/Hull.h"
#include "tools/Car/Painting.h"

namespace tools::car {
namespace {

constexpr int kSegments = 20;
// Shared by the brake and its hot disc, so the glow has the same outer radius as the disc.
constexpr float kDiscShare = 0.76f;
constexpr float kDiscX = 0.2f;

// The middles of four bands, each a quarter of the strip wide: 0.125 is the middle of 0 to 0.25.
constexpr Uv kFirstShade = {0.125f, 0.5f};
constexpr Uv kSecondShade = {0.375f, 0.5f};
constexpr Uv kThirdShade = {0.625f, 0.5f};
constexpr Uv kFourthShade = {0.875f, 0.5f};

Image PaintShades(const std::array<qoVector3, 4>& shades) {
    // Paint asks at pixel middles, so u is at most 15.5 / 16 and the index at most 3.
    return Paint(16, 4, [&](float u, float) { return ToColor(shades[static_cast<int>(u * shades.size())]); });
}

// Angles start at +y and run towards +z, as in AddTurned, so spokes and turned faces line up.
qoVector3 Polar(float x, float radius, float angle) {
    return {x, radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

Shape MakeTire(float diameter, float rimRadius, bool isClosed) {
    const float radius = diameter / 2;
    const float side = kTireHalfWidth;
    Shape half;
    half.AddTurned(Surface::Rubber, {{0, radius}, {side - 0.25f, radius}}, kSegments, kFirstShade);
    half.AddTurned(Surface::Rubber, {{side - 0.25f, radius}, {side, radius - 0.3f}, {side - 0.05f, rimRadius}},
                   kSegments, kSecondShade);
    if (isClosed) {
        half.AddTurned(Surface::Rubber, {{side - 0.05f, rimRadius}, {side - 0.3f, rimRadius * 0.3f}, {side, 0}},
                       kSegments, kFourthShade);
    } else {
        // Running towards -x makes the barrel face the axle, where it is seen through the wheel;
        // the last stretch closes the tyre at its middle.
        half.AddTurned(Surface::Rubber, {{side - 0.05f, rimRadius}, {0, rimRadius}, {0, 0}}, kSegments, kThirdShade);
    }
    return half.BothSides();
}

Shape MakeWheel(const WheelStyle& style, float rimRadius, bool isBlurred) {
    const float face = kTireHalfWidth - style.dish - 0.1f;
    const float inner = rimRadius * 0.92f;
    const float hub = rimRadius * 0.24f;
    Shape shape;
    shape.AddTurned(
        Surface::Alloy,
        {{kTireHalfWidth - 0.05f, rimRadius + 0.1f}, {kTireHalfWidth + 0.03f, inner + 0.06f}, {face - 0.2f, inner}},
        kSegments, kThirdShade);
    shape.AddTurned(Surface::Alloy, {{face - 0.3f, hub * 1.2f}, {face + 0.1f, hub}, {face + 0.15f, 0}}, kSegments / 2,
                    kFirstShade);
    if (isBlurred) {
        shape.AddTurned(Surface::Alloy, {{face, inner}, {face - 0.1f, hub}}, kSegments, kSecondShade);
        return shape;
    }
    for (int spoke = 0; spoke < style.spokes; ++spoke) {
        const float root = kTurn * spoke / style.spokes;
        // A split spoke is two blocks from one root. Steps{0} holds a single angle of 0; an empty
        // list would leave out the spoke.
        for (const float fork : style.split > 0 ? Steps{-style.split, style.split} : Steps{0}) {
            const auto section = [&](float radius, float angle) {
                const qoVector3 across = Polar(0, style.width / 2, angle + kTurn / 4);
                const qoVector3 front = Polar(face, radius, angle);
                const qoVector3 back = Polar(face - 0.25f, radius, angle);
                // The front is 0.7 of the back's width, which slants the sides. Both ends list
                // their corners the same way round, as AddBlock needs.
                return Shape::Quad{front + across * 0.7f, front - across * 0.7f, back - across, back + across};
            };
            // The spoke starts inside the hub and ends a little beyond the rim's inner radius, so
            // no gap shows at either end. The twist moves the outer end alone.
            shape.AddBlock(Surface::Alloy, section(hub * 0.7f, root), section(inner + 0.05f, root + style.twist + fork),
                           kFirstShade);
        }
    }
    return shape;
}

Shape MakeBrake(float rimRadius) {
    const float radius = rimRadius * kDiscShare;
    Shape half;
    half.AddTurned(Surface::Rubber, {{kDiscX, radius}, {kDiscX, 0}}, kSegments, kFirstShade);
    // Starts at x = 0, so the mirrored half joins it into one block across the disc.
    half.AddBox(Surface::Rubber, {0, -radius * 0.42f, -radius * 1.05f},
                {kDiscX + 0.15f, radius * 0.42f, -radius * 0.62f}, kSecondShade);
    return half.BothSides();
}

Shape MakeHotDisc(float rimRadius) {
    const float radius = rimRadius * kDiscShare;
    // In front of a blurred wheel's disc, which would hide it.
    Shape shape;
    shape.AddTurned(Surface::HotDisc, {{kTireHalfWidth - 0.1f, radius}, {kTireHalfWidth - 0.1f, radius * 0.6f}},
                    kSegments);
    return shape;
}

Image PaintTire() {
    return PaintShades({Grey(0.07f), Grey(0.12f), Grey(0.02f), Grey(0.5f)});
}

Image PaintWheel(const qoVector3& color) {
    return PaintShades({color, color * 0.45f, (color + Grey(0.9f)) * 0.5f, color});
}

Image PaintBrake() {
    return PaintShades({Grey(0.25f), {0.8f, 0.08f, 0.05f}, Grey(0.25f), Grey(0.25f)});
}

}  // namespace tools::car
