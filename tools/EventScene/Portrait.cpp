/*
 * Paints a portrait by asking, for many points of the picture, what colour lies there.
 * PaintPortrait spreads a grid of samples over each pixel, has Painter::At colour them and
 * averages the results. At works from back to front, each layer replacing the colour below it, so
 * the order of its tests decides what hides what. The shapes are formulas that are positive inside
 * and fall to zero at the rim, and the same value often serves as shading. Colours stay floating
 * point and may exceed 1 until Byte clamps them at the end.
 */
#include "tools/EventScene/Portrait.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

// The picture is laid out in units where the square runs from -1 to 1, x to the right and y downwards. The head is an
// egg that narrows to the chin; light falls from the upper left.
constexpr int kSamples = 4;  // per pixel and axis

// With kHeadHeight as the half height, the head reaches from y -0.53 at the crown to 0.41 at the
// chin.
constexpr float kHeadY = -0.06f;
constexpr float kHeadWidth = 0.36f;
constexpr float kHeadHeight = 0.47f;
constexpr float kEyeX = 0.145f;
constexpr float kEyeY = -0.04f;
constexpr float kMouthY = 0.255f;

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb Of(Color c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f};
}

// The result is not clamped, so a factor above 1 can push a channel past 1.
Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Square(float v) {
    return v * v;
}

// An S-curve from 0 at edge0 to 1 at edge1, flat at both ends so that no crease shows. The edges
// must differ, as their difference is the divisor.
float Smooth(float edge0, float edge1, float v) {
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// 1 at the centre of the ellipse, 0 on its rim, below 0 outside.
float Depth(float x, float y, float cx, float cy, float rx, float ry) {
    return 1.0f - Square((x - cx) / rx) - Square((y - cy) / ry);
}

/// The head's half width at height y: the jaw tapers towards the chin.
float HeadWidth(float y) {
    // 0 down to y 0.08, then rising to 1 at the chin, where the half width has shrunk to 0.62 of
    // 0.36, about 0.22.
    const float below = std::max(0.0f, (y - 0.08f) / (kHeadY + kHeadHeight - 0.08f));
    return kHeadWidth * (1.0f - 0.38f * Square(below));
}

float HeadDepth(float x, float y) {
    return 1.0f - Square(x / HeadWidth(y)) - Square((y - kHeadY) / kHeadHeight);
}

/// Where the hair meets the forehead and temples, for a point across the face.
float Hairline(HairStyle style, float x) {
    // Nothing within 0.2 of the middle, the full 0.26 from 0.35 outwards. As y runs downwards,
    // adding it brings the hair down at the sides: short hair starts at -0.27 in the middle and at
    // 0.02 where x is 0.36.
    const float temples = 0.26f * Smooth(0.2f, 0.35f, std::fabs(x));
    switch (style) {
    case HairStyle::kShort:
        return -0.27f + 0.03f * Square(x / kHeadWidth) + temples;
    case HairStyle::kSwept:
        // Before the temples are added, the edge drops from -0.31 on the left to -0.14 on the
        // right, which makes the slanting fringe.
        return -0.31f + 0.17f * Smooth(-0.3f, 0.3f, x) + temples;
    case HairStyle::kLong:
        return -0.29f + 0.05f * std::fabs(x) / kHeadWidth + temples;
    }
    return 0.0f;
}

// Converts the colours once, then answers for single points without changing any state, so points
// can be asked for in any order.
class Painter {
public:
    explicit Painter(const PortraitLook& look)
        : m_look(look),
          m_skin(Of(look.skin)),
          m_hair(Of(look.hair)),
          m_eyes(Of(look.eyes)),
          m_coat(Of(look.coat)),
          m_backdrop(Of(look.backdrop)) {}

    Rgb At(float x, float y) const {
        Rgb c = Backdrop(x, y);
        // The hair behind the neck and shoulders, darkened. It must come before them so that they
        // cover it.
        if (m_look.style == HairStyle::kLong && Depth(x, y, 0.0f, 0.02f, 0.5f, 0.62f) > 0.0f && y < 0.6f) {
            c = Scale(m_hair, 0.7f);
        }
        // The ellipse is centred below the picture's foot, so only its upper part shows, starting
        // at y 0.46.
        if (const float torso = Depth(x, y, 0.0f, 1.12f, 1.0f, 0.66f); torso > 0.0f) {
            c = Torso(x, y, torso);
        }
        // The neck covers the coat between y 0.46 and 0.5; further down the coat's ellipse wins.
        // The head, painted later, hides the part above the chin.
        if (std::fabs(x) < 0.15f && y > 0.15f && y < 0.7f &&
            !(y > 0.5f && Depth(x, y, 0.0f, 1.12f, 1.0f, 0.66f) > 0.0f)) {
            // The neck, in the chin's shadow at its top.
            c = Scale(m_skin, 0.7f + 0.12f * Smooth(0.3f, 0.6f, y));
        }
        // The ears come before the head, which covers their inner halves. The left one is lighter
        // because the light comes from that side.
        for (const float side : {-1.0f, 1.0f}) {
            if (Depth(x, y, side * 0.37f, 0.0f, 0.075f, 0.11f) > 0.0f) {
                c = Scale(m_skin, side < 0.0f ? 0.92f : 0.8f);
            }
        }
        if (const float head = HeadDepth(x, y); head > 0.0f) {
            c = Face(x, y, head);
        }
        // Hair comes last so that the fringe lies over the forehead and long strands over the ears
        // and coat.
        if (IsHair(x, y)) {
            c = Hair(x, y);
        }
        return c;
    }

private:
    Rgb Backdrop(float x, float y) const {
        // Maps y from -1..1 to 0..1, so the ground goes from 1.3 times the colour at the top to
        // 0.55 at the foot.
        const Rgb ground = Mix(Scale(m_backdrop, 1.3f), Scale(m_backdrop, 0.55f), (y + 1.0f) * 0.5f);
        const float glow = std::max(0.0f, 1.0f - std::hypot(x, y + 0.1f) / 0.95f);
        return Mix(ground, Scale(m_backdrop, 1.9f), 0.35f * glow);
    }

    Rgb Torso(float x, float y, float depth) const {
        Rgb c = Scale(m_coat, 0.7f + 0.3f * std::sqrt(depth) - 0.08f * x);
        // An open collar: a shirt in the V between the lapels, and the lapels' edges.
        const float opening = (y - 0.5f) * 0.5f;
        if (y > 0.5f && std::fabs(x) < opening) {
            c = Rgb{0.9f, 0.9f, 0.88f};
        } else if (y > 0.5f && std::fabs(x) < opening + 0.025f) {
            c = Scale(m_coat, 0.45f);
        }
        return c;
    }

    Rgb Face(float x, float y, float depth) const {
        // The square root keeps most of the face bright and darkens it quickly near the rim. At
        // the centre the sum is close to 1.08 and is capped at 1.06.
        Rgb c = Scale(m_skin, std::min(1.06f, 0.8f + 0.28f * std::sqrt(depth) - 0.1f * x));
        for (const float side : {-1.0f, 1.0f}) {
            if (const float cheek = Depth(x, y, side * 0.2f, 0.12f, 0.09f, 0.07f); cheek > 0.0f) {
                // The tint is strongest at the cheek's centre and fades to nothing at its rim,
                // leaving no visible edge.
                c = Mix(c, Rgb{0.85f, 0.35f, 0.35f}, 0.18f * cheek);
            }
            c = Eye(x, y, side, c);
        }
        // The nose: a shadow down its right side and two nostrils.
        if (x > 0.004f && x < 0.04f && y > -0.02f && y < 0.12f) {
            c = Scale(c, 0.88f);
        }
        if (Depth(x, y, 0.0f, 0.135f, 0.055f, 0.025f) > 0.0f && y > 0.135f) {
            c = Scale(c, 0.85f);
        }
        for (const float side : {-1.0f, 1.0f}) {
            if (Depth(x, y, side * 0.025f, 0.142f, 0.013f, 0.009f) > 0.0f) {
                c = Scale(m_skin, 0.5f);
            }
        }
        // Lips, parted by a line whose corners turn up.
        if (Depth(x, y, 0.0f, kMouthY, 0.1f, 0.032f) > 0.0f) {
            c = Mix(c, Rgb{0.72f, 0.28f, 0.3f}, y < kMouthY ? 0.35f : 0.45f);
        }
        // Lies at y 0.273 in the middle and 0.255 at the corners, which are therefore higher in
        // the picture.
        const float line = kMouthY + 0.018f * (1.0f - Square(x / 0.11f));
        if (std::fabs(x) < 0.11f && std::fabs(y - line) < 0.007f) {
            c = Scale(m_skin, 0.35f);
        }
        return c;
    }

    // Returns the first part that matches, from front to back, and hands back c where the eye
    // covers nothing. The highlight has to be tested before the pupil and iris it overlaps.
    Rgb Eye(float x, float y, float side, Rgb c) const {
        const float cx = side * kEyeX;
        // The brow, an arch in the hair's colour.
        const float along = (x - cx) / 0.085f;
        if (std::fabs(along) < 1.0f && std::fabs(y - (kEyeY - 0.085f - 0.022f * (1.0f - Square(along)))) < 0.016f) {
            return Scale(m_hair, 0.75f);
        }
        const float white = Depth(x, y, cx, kEyeY, 0.07f, 0.034f);
        if (white <= 0.0f) {
            if (Depth(x, y, cx, kEyeY, 0.082f, 0.048f) > 0.0f && y < kEyeY) {
                return Scale(m_hair, 0.35f);  // the upper lid and its lashes
            }
            return c;
        }
        const float fromIris = std::hypot(x - cx, y - kEyeY);
        if (std::hypot(x - cx - 0.011f, y - kEyeY + 0.012f) < 0.008f) {
            return {1.0f, 1.0f, 1.0f};
        }
        if (fromIris < 0.015f) {
            return {0.04f, 0.04f, 0.05f};
        }
        if (fromIris < 0.032f) {
            // The iris brightens outwards, from about 0.91 at the pupil's edge to 1.1 at its own
            // rim.
            return Scale(m_eyes, 0.75f + 0.35f * fromIris / 0.032f);
        }
        return {0.95f, 0.95f, 0.93f};
    }

    bool IsHair(float x, float y) const {
        // The ellipse bounds the hair on the head, from y -0.6 to 0.26. Outside it only long hair
        // continues, as a strand down each side to 0.55.
        if (Depth(x, y, 0.0f, -0.17f, 0.42f, 0.43f) <= 0.0f) {
            return m_look.style == HairStyle::kLong && std::fabs(x) > 0.3f && std::fabs(x) < 0.46f && y > -0.1f &&
                   y < 0.55f;
        }
        // Beside the head the hair covers the ears only when it is long.
        return y < Hairline(m_look.style, x) ||
               (HeadDepth(x, y) <= 0.0f && (m_look.style == HairStyle::kLong || y < -0.08f));
    }

    Rgb Hair(float x, float y) const {
        // A sheen across the crown.
        const float sheen = std::exp(-Square(y + 0.4f - 0.12f * x) / 0.004f);
        return Scale(m_hair, 0.75f + 0.5f * sheen - 0.15f * x);
    }

    // A reference, so the look passed in must outlive the painter.
    const PortraitLook& m_look;
    Rgb m_skin;
    Rgb m_hair;
    Rgb m_eyes;
    Rgb m_coat;
    Rgb m_backdrop;
};

std::uint8_t Byte(float v) {
    // Clamping must come before the conversion: 1.06 would otherwise become 270 and wrap round to
    // a dark 14.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Matches exactly, case included. The scene compiler turns the exception into an error for the
// source line.
HairStyle ParseHairStyle(const std::string& name) {
    if (name == "short") {
        return HairStyle::kShort;
    }
    if (name == "swept") {
        return HairStyle::kSwept;
    }
    if (name == "long") {
        return HairStyle::kLong;
    }
    throw std::invalid_argument("no hair style " + name + " (short, swept or long)");
}

Image PaintPortrait(const PortraitLook& look, int size) {
    const Painter painter(look);
    const float unit = 2.0f / static_cast<float>(size);
    return Image(size, size, [&](int px, int py) {
        Rgb sum;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                // Samples sit at the centres of a 4 by 4 grid in the pixel. At size 128 a pixel is
                // 0.015625 wide, and the first sample of the picture is at about -0.998.
                const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) * unit - 1.0f;
                const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) * unit - 1.0f;
                const Rgb c = painter.At(x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            }
        }
        const Rgb mean = Scale(sum, 1.0f / (kSamples * kSamples));
        return Color{Byte(mean.r), Byte(mean.g), Byte(mean.b)};
    });
}

}  // namespace tools
