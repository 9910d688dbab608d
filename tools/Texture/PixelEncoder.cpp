/*
 * Turns an image into the bytes of one pixel format. EncodePixels walks the image from the top
 * left, pixel by pixel for plain formats and in square blocks for the S3TC ones. Plain pixels are
 * narrowed and packed by WritePixel. A block is gathered first, then written as its alpha part, if
 * the format has one, followed by its colour part, which picks two end colours and the nearest
 * step between them for each pixel.
 */
#include "tools/Texture/PixelEncoder.h"

#include <stdexcept>

#include "common/ByteWriter.h"
#include "engine/Resource/HalfFloat.h"

namespace tools {
namespace {

using common::ByteWriter;
using QO::Texture::kBlockSide;
using QO::Texture::PixelCode;

constexpr int kFull = 255;
constexpr int kHalfway = 128;

struct Field {
    std::uint8_t value;
    int bits;
};

/// The nearest value of that many bits.
unsigned Narrow(std::uint8_t value, int bits) {
    // Half the divisor is added to round to nearest: 128 in 5 bits is (128 * 31 + 127) / 255 = 16.
    return (value * ((1u << bits) - 1) + kFull / 2) / kFull;
}

// The reverse of Narrow, also rounded: 16 of 5 bits gives 132. The mask drops higher bits, so
// FromRgb565 can pass a shifted word with other fields still above.
std::uint8_t Widen(unsigned value, int bits) {
    const unsigned largest = (1u << bits) - 1;
    return ((value & largest) * kFull + largest / 2) / largest;
}

/// The first field takes the highest bits.
template <typename Word>
Word Pack(std::initializer_list<Field> fields) {
    // Each field pushes the earlier ones up by its own width. Full red with no green or blue in 5,
    // 6 and 5 bits gives f800.
    std::uint64_t word = 0;
    for (const Field& field : fields) {
        word = word << field.bits | Narrow(field.value, field.bits);
    }
    return static_cast<Word>(word);
}

float ToFloat(std::uint8_t value) {
    return static_cast<float>(value) / kFull;
}

std::uint16_t ToHalf(std::uint8_t value) {
    return QO::FloatToHalf(ToFloat(value));
}

std::size_t WritePixel(ByteWriter& out, Color color, PixelCode code) {
    using enum PixelCode;
    const auto [r, g, b, a] = color;
    switch (code) {
    case HiLo8:
        return out.Write(Pack<std::uint16_t>({{r, 8}, {g, 8}}));
    case SignedHiLo8:
        // Moves the middle value 128 to 0, so that 0 becomes -128 and 255 becomes 127. Green is
        // written before red.
        return out.Write(std::array{static_cast<std::int8_t>(g - kHalfway), static_cast<std::int8_t>(r - kHalfway)});
    case Luminance8:
        return out.Write(r);
    case Argb1555:
    case Argb1555Second:
    case Argb1555Third:
        return out.Write(Pack<std::uint16_t>({{a, 1}, {r, 5}, {g, 5}, {b, 5}}));
    case Argb4444:
        return out.Write(Pack<std::uint16_t>({{a, 4}, {r, 4}, {g, 4}, {b, 4}}));
    case Bgr565:
        // Blue is in the high bits here, unlike in ToRgb565, whose order the S3TC blocks use.
        return out.Write(Pack<std::uint16_t>({{b, 5}, {g, 6}, {r, 5}}));
    case Alpha16:
        return out.Write(Pack<std::uint16_t>({{a, 16}}));
    case Bgra8888:
    case Bgra8888Second:
    case Alpha32F:
        return out.Write(Pack<std::uint32_t>({{b, 8}, {g, 8}, {r, 8}, {a, 8}}));
    case LuminanceAlpha16:
        return out.Write(Pack<std::uint32_t>({{a, 16}, {r, 16}}));
    case LuminanceAlpha16F:
        return out.Write(std::array{ToHalf(r), ToHalf(a)});
    case Rgba16F:
        return out.Write(std::array{ToHalf(r), ToHalf(g), ToHalf(b), ToHalf(a)});
    case Rgba32F:
        return out.Write(std::array{ToFloat(r), ToFloat(g), ToFloat(b), ToFloat(a)});
    case LuminanceAlpha8:
        return out.Write(std::array{r, a});
    default:
        throw std::invalid_argument("the engine loads no pixels of code " + std::to_string(static_cast<int>(code)));
    }
}

// An S3TC block holds two end values and, for each pixel, the number of a step between them.

using Block = std::array<Color, kBlockSide * kBlockSide>;

// The square of the distance, which is enough for comparing. Alpha plays no part.
int Distance(Color a, Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// Step 0 gives the first value and the step equal to steps the second. The division rounds down:
// step 1 of 7 from 255 to 0 gives 218.
std::uint8_t Mix(int first, int second, int step, int steps) {
    return (first * (steps - step) + second * step) / steps;
}

Color Mix(Color a, Color b, int step, int steps) {
    return {Mix(a.r, b.r, step, steps), Mix(a.g, b.g, step, steps), Mix(a.b, b.b, step, steps)};
}

std::uint16_t ToRgb565(Color color) {
    return Pack<std::uint16_t>({{color.r, 5}, {color.g, 6}, {color.b, 5}});
}

Color FromRgb565(std::uint16_t word) {
    return {Widen(word >> 11, 5), Widen(word >> 5, 6), Widen(word, 5)};
}

/// The two colours that lie farthest apart, among the pixels that are at least so opaque.
std::pair<Color, Color> FindEnds(const Block& block, int leastAlpha) {
    std::pair<Color, Color> ends = {block.front(), block.front()};
    // Starting below 0 lets a pair of equal colours count, so a block of one visible colour takes
    // its ends from a visible pixel. If no pixel is opaque enough, both ends stay the first pixel.
    int largest = -1;
    for (const Color& a : block) {
        for (const Color& b : block) {
            if (std::min(a.a, b.a) >= leastAlpha && Distance(a, b) > largest) {
                largest = Distance(a, b);
                ends = {a, b};
            }
        }
    }
    return ends;
}

void WriteColorBlock(ByteWriter& out, const Block& block, bool keepsHoles) {
    constexpr std::uint32_t kHole = 3;
    const auto isHole = [keepsHoles](Color color) { return keepsHoles && color.a < kHalfway; };
    const bool hasHoles = std::ranges::any_of(block, isHole);
    // Holes do not influence the ends. In the formats with their own alpha part only fully
    // transparent pixels are left out.
    const auto [a, b] = FindEnds(block, keepsHoles ? kHalfway : 1);

    // The order of the ends chooses between four colours, and three with a hole.
    std::array ends = {ToRgb565(a), ToRgb565(b)};
    // Without holes the first end must be the larger word, with holes it must not be. Equal ends
    // select the three-colour form even without holes. That does no harm, because all palette
    // entries are then the same and min_element answers the first, so step 3 is not used.
    if ((ends[0] > ends[1]) == hasHoles) {
        std::swap(ends[0], ends[1]);
    }
    // The ends are widened back from 16 bits, so that pixels are compared with the colours that a
    // decoder will see rather than with the original ones.
    const Color first = FromRgb565(ends[0]);
    const Color second = FromRgb565(ends[1]);
    // The order is that of the format's step numbers: both ends first, then the mixed colours.
    // With holes there are three entries, which leaves number 3 for the hole.
    const std::vector<Color> palette =
        hasHoles ? std::vector{first, second, Mix(first, second, 1, 2)}
                 : std::vector{first, second, Mix(first, second, 1, 3), Mix(first, second, 2, 3)};
    std::uint32_t steps = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const auto nearest =
            std::ranges::min_element(palette, {}, [&](Color color) { return Distance(color, block[i]); });
        // Each pixel takes two bits, the first pixel the lowest. A hole gets its number whatever
        // its colour is nearest to.
        steps |= (isHole(block[i]) ? kHole : static_cast<std::uint32_t>(nearest - palette.begin())) << (2 * i);
    }
    out.Write(ends);
    out.Write(steps);
}

void WriteExplicitAlpha(ByteWriter& out, const Block& block) {
    constexpr int kBits = 4;
    std::uint64_t alphas = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Sixteen pixels of 4 bits fill the 64-bit word exactly, the first pixel in the lowest
        // bits.
        alphas |= std::uint64_t{Narrow(block[i].a, kBits)} << (kBits * i);
    }
    out.Write(alphas);
}

void WriteSteppedAlpha(ByteWriter& out, const Block& block) {
    constexpr int kSteps = 7;
    constexpr int kEndBits = 8;
    constexpr int kStepBits = 3;
    const auto [low, high] = std::ranges::minmax(block, {}, &Color::a);
    // The larger alpha comes first, which selects the form with six steps between the ends. If
    // both are equal, all entries are too, and each pixel gets number 0.
    std::vector<int> palette = {high.a, low.a};
    for (int step = 1; step < kSteps; ++step) {
        palette.push_back(Mix(high.a, low.a, step, kSteps));
    }
    std::uint64_t word = high.a | low.a << kEndBits;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const auto nearest =
            std::ranges::min_element(palette, {}, [&](int alpha) { return std::abs(alpha - block[i].a); });
        // The two ends take the lowest 16 bits, and each pixel adds 3 bits above them: 16 + 16 * 3
        // = 64.
        word |= static_cast<std::uint64_t>(nearest - palette.begin()) << (2 * kEndBits + kStepBits * i);
    }
    out.Write(word);
}

void WriteBlock(ByteWriter& out, const Image& image, int left, int top, PixelCode code) {
    Block block;
    for (int i = 0; i < std::ssize(block); ++i) {
        // A block may reach past the right or bottom side of the image. Get then repeats the edge
        // pixels, so the padding brings no new colours into the block.
        block[i] = image.Get(left + i % kBlockSide, top + i / kBlockSide);
    }
    if (code == PixelCode::Dxt3) {
        WriteExplicitAlpha(out, block);
    } else if (code == PixelCode::Dxt5) {
        WriteSteppedAlpha(out, block);
    }
    // Only Dxt1 marks holes in the colour part. The other formats have written their alpha just
    // before, and it must come first.
    WriteColorBlock(out, block, code == PixelCode::Dxt1);
}

}  // namespace

common::Bytes EncodePixels(const Image& image, PixelCode code) {
    ByteWriter out;
    // A 5 by 5 image in an S3TC format gives blocks at 0 and 4 in both directions, four in all,
    // since a partly filled block is still written whole.
    const int step = IsS3TC(code) ? kBlockSide : 1;
    for (int y = 0; y < image.Height(); y += step) {
        for (int x = 0; x < image.Width(); x += step) {
            if (IsS3TC(code)) {
                WriteBlock(out, image, x, y, code);
            } else {
                WritePixel(out, image.Get(x, y), code);
            }
        }
    }
    return out.Take();
}

}  // namespace tools
