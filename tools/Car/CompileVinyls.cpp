/*
 * Paints the vinyl textures from formulas and writes the files that hold them. A pattern answers
 * yes or no for a point of the hull's paint; MakeVinyl turns the answers into ink or clear pixels
 * and packs them with two smaller pictures. CompileVinyls walks the cars, vinyl types, body and
 * bonnet, and the numbers from ListFileNumbers, and hands the job a path, a key and a maker for
 * each. Styles and inks are picked by position, so the order of their source lines matters.
 */
#include <cmath>
#include <stdexcept>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "common/Text.h"
#include "tools/Car/Compile.h"
#include "tools/Car/Painting.h"
#include "tools/Car/Shape.h"
#include "tools/Xmd/XmdWriter.h"

namespace tools::car {
namespace {

/// Over the hull's paint coordinates: u from nose to tail, v from the sill over the shoulder (0.5) to the centre line.
using Pattern = bool (*)(float u, float v, float count);

// Floor, not truncation, keeps the repeat even below zero: -0.25 gives 0.75, which the sweep
// pattern relies on.
float Fraction(float value) {
    return value - std::floor(value);
}

/// Between 0 and 1 and back, once in each unit.
float Zigzag(float value) {
    return std::abs(2 * Fraction(value) - 1);
}

bool IsBetween(float value, float low, float high) {
    return value > low && value < high;
}

const std::map<std::string, Pattern> kPatterns = {
    {"stripes",
     [](float, float v, float n) {
         // Counting starts at the centre line, v = 1, so an even count puts a stripe there and an
         // odd one a gap: for 2 the zigzag is 0, for 1 it is 1.
         return (v > 0.82f && Zigzag((1 - v) / 0.36f * n + 0.5f * n + 0.5f) < 0.7f) || IsBetween(v, 0.08f, 0.11f);
     }},
    {"sweep",
     [](float u, float v, float n) {
         return v < 0.1f + 0.6f * u * u && (v < 0.1f || Fraction((v - 0.6f * u * u) * 4 * n) < 0.75f);
     }},
    {"flames",
     [](float u, float v, float n) {
         return u < 0.2f + 0.45f * std::pow(Zigzag(v * 2.5f * n + 0.25f * std::sin(u * 22)), 2.0f);
     }},
    {"chequer",
     [](float u, float v, float n) {
         return IsBetween(v, 0.15f, 0.15f + 1 / n) &&
                (Fraction(u * n * 1.5f) < 0.5f) == (Fraction((v - 0.15f) * n * 2) < 0.5f);
     }},
    {"bands", [](float u, float v, float n) { return u > 0.35f && Fraction((u - 0.5f * v) * 2 * n) < 0.45f; }},
    {"bolt", [](float u, float v,
                float n) { return IsBetween(Fraction(v * 2) - 0.2f - 0.25f * Fraction(u * n), 0, 0.3f * (1.1f - u)); }},
    {"arrows",
     [](float u, float v, float n) {
         // The bars lead at the middle of the side band, v = 0.25, and lag at its edges, so they
         // point to the nose.
         return (IsBetween(v, 0.12f, 0.38f) || v > 0.87f) && Fraction((u - 0.06f * Zigzag(v * 4 + 0.5f)) * n) < 0.4f;
     }},
    {"dots", [](float u, float v, float n) { return std::hypot(Zigzag(u * n * 2), Zigzag(v * n)) < 1.5f * u - 0.3f; }},
    {"roundel",
     [](float u, float v, float n) {
         const float distance =
             std::min(std::hypot(u - 0.47f, (v - 0.22f) * 0.35f), std::hypot(u - 0.16f, (1 - v) * 0.33f));
         return distance < 0.055f && Fraction(distance / 0.055f * n) > 0.4f;
     }},
    {"blotches",
     [](float u, float v, float n) {
         return std::sin(u * n * 7 + 2 * std::sin(v * n * 3)) + std::sin(v * n * 5 + 2 * std::sin(u * n * 4)) > 0.3f;
     }},
    {"waves",
     [](float u, float v, float n) { return v < 0.4f && Fraction((v + 0.05f * std::sin(u * n * kTurn)) * 7) < 0.5f; }},
};

common::Bytes MakeVinyl(const Description& description, int type, int fileNumber, bool isBonnet) {
    const VinylStyle& style = description.vinyls.at(type);
    if (!kPatterns.contains(style.pattern)) {
        throw std::runtime_error("unknown vinyl pattern " + style.pattern);
    }
    const Pattern pattern = kPatterns.at(style.pattern);
    // A vinyl that the game does not tint brings its colour with it.
    const bool isFixed = !isTintedVinyl(type) && type != kCarSpecificVinyl && type != kContrastVinyl;
    // File numbers start at 1 and inks at 0, and the remainder below wraps numbers past the last
    // ink: with 8 inks, file 10 takes ink 1.
    const int inkNumber = getVinylColorNum(type) > 1 ? fileNumber - 1 : type;
    const qoVector3 ink = isFixed ? description.inks.at(inkNumber % description.inks.size()) : Grey(1);
    const Image picture =
        Paint(1024, 512, [&](float u, float v) { return ToColor(ink, pattern(u, v, style.count)); }).Halved();
    // Red is 0 for a vinyl with an ink of its own, and green ramps along the car for a two-tone
    // one, reaching a half at u = 0.55.
    const Image mask = Paint(64, 64, [&](float u, float) {
        return ToColor({isFixed ? 0.0f : 1.0f, isTwoToneVinyl(type) ? Ease(0.4f, 0.7f, u) : 0, 0});
    });

    using CarFile::EntryId;
    Tools::XmdWriter file;
    file.Add(WritePictures({picture, Plain({1, 0.7f, 0}), mask}, PixelCode::Argb4444),
             EntryId::Make(isBonnet ? EntryId::kVinylBonnet : EntryId::kVinylBody, EntryId::kAllVariants));
    return file.Build();
}

// The count packs two: the remainder is the ordinary files, the quotient the carbon ones. If the
// radix were 10, 23 would give 1, 2 and 3, with a carbon twin after 1 and after 2. The bonnet gets
// no twins.
std::vector<int> ListFileNumbers(int type, int carId, bool isBonnet) {
    const int count = getVinylFileCount(type, carId);
    std::vector<int> numbers;
    for (int number = 1; number <= count % kVinylFileCountRadix; ++number) {
        numbers.push_back(number);
        if (!isBonnet && number <= count / kVinylFileCountRadix) {
            numbers.push_back(number + kCarbonVinylFileOffset);
        }
    }
    return numbers;
}

}  // namespace

void CompileVinyls(Job& job) {
    for (int carId = 0; carId < kPlayerCarCount; ++carId) {
        for (int type = hasPlainVinyl(carId) ? kPlainVinyl : kPlainVinyl + 1; type < kVinylTypeCount; ++type) {
            if (getVinylFileType(type) != type) {
                continue;
            }
            for (const bool isBonnet : {false, true}) {
                for (const int number : ListFileNumbers(type, carId, isBonnet)) {
                    const int look = type == kCarSpecificVinyl ? 1 : number;
                    // The key has no car id because the picture does not depend on the car. The
                    // maker refers to the loop's variables, so it is valid only during this call.
                    job.Write(CarFile::Vinyl(carId, isBonnet, type, number),
                              common::FormatMessageText("vinyl %d %d %d", {type, look, isBonnet}),
                              [&] { return MakeVinyl(job.description, type, look, isBonnet); });
                }
            }
        }
    }
    const Image clear = Plain({}, 0);
    job.Write(CarFile::kClearVinyl, WritePictures({clear, clear, clear}));
}

}  // namespace tools::car
