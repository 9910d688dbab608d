// compile-race-pictures SOURCES TREE: paints the race screens' pictures that pictures.txt lists, under
// data/MENU/RaceTex/, with the story's words of words.txt in its tips. They are small: the screens stretch them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tools/RacePictures/SpeechBubble.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

using tools::Color;
using tools::Image;

constexpr int kBackdropWidth = 320;
constexpr int kBackdropHeight = 180;
// PaintFace has its centre, radius and visor written out for 64 pixels, so they must change along
// with this size.
constexpr int kFaceSize = 64;
constexpr int kEnvMapSize = 64;
constexpr int kFlagWidth = 96;  ///< A marker's country flag, in pixels.
constexpr int kFlagHeight = 64;

// Clamps first, because converting a double outside the byte's range is undefined. The fraction is
// dropped, not rounded: 175.6 becomes 175.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

/// A colour of the hue (degrees) at a saturation and a value, each 0 to 1.
Color Hsv(double hue, double saturation, double value, std::uint8_t alpha = 255) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330, and 390 becomes 30. Callers may therefore add any offset to a hue. The result is split
    // into six sectors of 60 degrees.
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = value * saturation;
    // The second strongest channel, which rises and falls between neighbouring sectors. At hue 30,
    // h is 0.5 and x is half of c.
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c;
        g = x;
        break;
    case 1:
        r = x;
        g = c;
        break;
    case 2:
        g = c;
        b = x;
        break;
    case 3:
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        b = c;
        break;
    default:
        r = c;
        b = x;
        break;
    }
    // Lifts all three channels so that the strongest equals the value. Hsv(30, 0.55, 0.95) has c =
    // 0.5225, x = 0.26125 and m = 0.4275, which gives 242, 175, 109.
    const double m = value - c;
    return {Channel((r + m) * 255), Channel((g + m) * 255), Channel((b + m) * 255), alpha};
}

Color Mix(Color a, Color b, double t) {
    // The difference is taken as int, so it may be negative: from 200 to 100 at 0.25 gives 175.
    // Alpha is mixed like the colours.
    const auto lerp = [t](std::uint8_t x, std::uint8_t y) { return Channel(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

/// A repeatable number from 0 to 1 for a seed and a position.
double Noise(int seed, int n) {
    // Depends on nothing but its arguments, so a picture comes out the same on each run. The
    // product wraps at 32 bits and 16 of its middle bits are kept. Both 0 and 1 can come out,
    // which matters to callers that turn the result into an index.
    const auto bits = static_cast<std::uint32_t>(seed * 7919 + n * 104729 + 12345);
    return ((bits * 2654435761u) >> 8 & 0xFFFF) / 65535.0;
}

/// A highway under a skyline: the sky by time of day, towers whose heights the number decides, and lamps.
Image PaintBackdrop(int number, double hue, bool night) {
    const Color skyTop = night ? Hsv(hue, 0.8, 0.10) : Hsv(hue, 0.55, 0.55);
    const Color skyLow = night ? Hsv(hue + 20, 0.6, 0.30) : Hsv(30, 0.55, 0.95);
    // Row 108 of 180. The sky, the road, the feet of the towers and the lamps are all measured
    // from it.
    const int horizon = kBackdropHeight * 3 / 5;
    Image image(kBackdropWidth, kBackdropHeight, [&](int x, int y) {
        if (y < horizon) {
            return Mix(skyTop, skyLow, static_cast<double>(y) / horizon);
        }
        // The road runs to a vanishing point in the middle.
        const double depth = static_cast<double>(y - horizon) / (kBackdropHeight - horizon);
        // Half the road's width: 8 pixels at the horizon, growing towards 264 at the bottom. That
        // is more than the 160 from the middle to the edge, so the road fills the lowest rows.
        const double half = 8 + depth * kBackdropWidth * 0.8;
        const double dx = std::fabs(x - kBackdropWidth / 2.0);
        if (dx < half) {
            // The centre line widens towards the viewer. The ground is cut into 40 steps of depth
            // and only the even ones are painted, which makes the dashes.
            const bool stripe = dx < 1.0 + depth * 3 && static_cast<int>(depth * 40) % 2 == 0;
            return stripe ? Color{230, 230, 210, 255} : Hsv(hue, 0.3, night ? 0.12 : 0.35);
        }
        return Hsv(hue, 0.4, night ? 0.06 : 0.25);
    });
    // One tower about every 13 pixels, moved right by up to 6, 8 to 22 wide and 12 to 87 high, so
    // the tallest still ends below the picture's top. The shifted seeds keep width, height and
    // position from following one another.
    for (int tower = 0; tower < 24; ++tower) {
        const int width = 8 + static_cast<int>(Noise(number, tower) * 14);
        const int height = 12 + static_cast<int>(Noise(number + 31, tower) * horizon * 0.7);
        const int x = tower * kBackdropWidth / 24 + static_cast<int>(Noise(number + 7, tower) * 6);
        const Color body = night ? Hsv(hue, 0.5, 0.05) : Hsv(hue, 0.3, 0.30);
        image.Fill(x, horizon - height, width, height, body);
        if (night) {
            // One possible window for every 4 pixels of height, stepping through three columns 3
            // pixels apart. The noise leaves more than half of them dark.
            for (int window = 0; window < height / 4; ++window) {
                if (Noise(number * 3 + tower, window) > 0.55) {
                    image.Fill(x + 2 + window % 3 * 3, horizon - height + 2 + window * 4, 2, 2, {255, 200, 90, 255});
                }
            }
        }
    }
    // Five pairs of lamps, mirrored about the middle and spreading as they come nearer. Lamp 3 has
    // depth 0.5, so y is 108 + 36 - 20 = 124 and the offset is 82, which puts the pair at 78 and
    // 242.
    for (int lamp = 1; lamp < 6; ++lamp) {
        const double depth = lamp / 6.0;
        const int y = horizon + static_cast<int>(depth * (kBackdropHeight - horizon)) - static_cast<int>(depth * 40);
        const int offset = static_cast<int>(10 + depth * kBackdropWidth * 0.45);
        for (const int x : {kBackdropWidth / 2 - offset, kBackdropWidth / 2 + offset}) {
            image.Fill(x - 1, y, 3, 3, night ? Color{255, 190, 80, 255} : Color{250, 250, 230, 255});
        }
    }
    return image;
}

/// The band under a course's name.
Image PaintBand(double hue) {
    return Image(256, 64, [&](int x, int y) {
        // The distance to the nearest edge in units of 8 pixels. Alpha climbs from 0 at the border
        // to 160 and stays there: 4 pixels in, it is 80.
        const double edge = std::min({x, 255 - x, y, 63 - y}) / 8.0;
        return Hsv(hue, 0.7, 0.6, Channel(std::min(edge, 1.0) * 160));
    });
}

/// The words of every episode, by number; each is plain ASCII, which the tips picture is painted with.
std::map<int, tools::Words> ReadWords(const std::filesystem::path& path) {
    std::map<int, tools::Words> words;
    for (const tools::SourceLine& line : tools::ReadSourceLines(path)) {
        if (line.Word(0) != "words") {
            line.Fail("unknown line " + line.Word(0));
        }
        // Word 2 fills the entry's first member, and the words from 3 on are joined with single
        // spaces into its text.
        tools::Words entry{line.Word(2), {}};
        for (std::size_t word = 3; word < line.words.size(); ++word) {
            entry.text += (word > 3 ? " " : "") + line.words[word];
        }
        if (entry.text.empty() ||
            std::ranges::any_of(entry.text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            line.Fail("the words must be plain ASCII, and not empty");
        }
        // A later line for the same number replaces the earlier one.
        words[std::stoi(line.Word(1))] = std::move(entry);
    }
    return words;
}

/// A driver's helmet, in the colours of rival `n`.
Image PaintFace(int seed) {
    const double hue = Noise(seed, 1) * 360;
    const Color shell = Hsv(hue, 0.7, 0.85);
    const Color stripe = Hsv(hue + 180, 0.6, 0.95);
    return Image(kFaceSize, kFaceSize, [&](int x, int y) {
        const double dx = (x - 32) / 26.0;
        const double dy = (y - 34) / 26.0;
        // The helmet is a disc of radius 26 around (32, 34); whatever lies outside it is
        // background.
        if (dx * dx + dy * dy > 1.0) {
            return Color{16, 24, 48, 255};
        }
        // Tested before the stripe, so that the stripe is interrupted by the visor.
        if (y > 30 && y < 42 && x > 14 && x < 54) {
            return Color{20, 30, 50, 255};  // the visor
        }
        return std::abs(x - 32) < 4 ? stripe : shell;
    });
}

/// A region: a map of blocks tinted by the kind, with the region's number as a row of marks; and its badge.
Image PaintRegion(int number, double hue) {
    return Image(256, 128, [&](int x, int y) {
        // Numbers the blocks of 16 by 16 pixels, 16 to a row, so that all pixels of a block get
        // the same noise and are land or not together.
        const bool land = Noise(number, x / 16 + y / 16 * 16) > 0.35;
        // Marks 3 pixels wide with gaps of 2 along the bottom, as many as the number: region 4 has
        // them at 0, 5, 10 and 15. The width has room for 51.
        const bool mark = y > 112 && x < number * 5 && x % 5 < 3;
        if (mark) {
            return Color{255, 200, 80, 255};
        }
        return land ? Hsv(hue, 0.5, 0.45, 200) : Hsv(hue, 0.6, 0.15, 160);
    });
}

Image PaintBadge(double hue) {
    return Image(128, 64, [&](int x, int y) {
        // Fades in like PaintBand, but over 6 pixels and up to an alpha of 220.
        const double edge = std::min({x, 127 - x, y, 63 - y}) / 6.0;
        return Hsv(hue, 0.8, 0.8, Channel(std::min(edge, 1.0) * 220));
    });
}

/// A country's flag for a rival's marker: two or three bands or a cross, in colours that the number picks.
Image PaintFlag(int number) {
    static constexpr Color kColors[] = {{200, 30, 40, 255},  {250, 250, 245, 255}, {20, 50, 140, 255},
                                        {20, 130, 60, 255},  {250, 200, 30, 255},  {20, 20, 20, 255},
                                        {90, 170, 230, 255}, {230, 110, 20, 255}};
    // Noise can return exactly 1, which would give index 8; the remainder brings it back to 0.
    const auto pick = [number](int n) { return kColors[static_cast<int>(Noise(number, n) * 8) % 8]; };
    Color bands[3] = {pick(1), pick(2), pick(3)};
    // The first two colours must differ, or the cross would vanish into its ground. Neighbours in
    // the table differ, so if the first substitute equals bands[0] too, the one after it cannot.
    // The third colour may repeat the second, which leaves a flag of two bands.
    if (bands[1] == bands[0]) {
        bands[1] = kColors[(number + 1) % 8] == bands[0] ? kColors[(number + 2) % 8] : kColors[(number + 1) % 8];
    }
    const int layout = number % 3;
    return Image(kFlagWidth, kFlagHeight, [&](int x, int y) {
        if (x == 0 || y == 0 || x == kFlagWidth - 1 || y == kFlagHeight - 1) {
            return Color{40, 40, 40, 255};  // a thin frame keeps a white band apart from a white marker
        }
        switch (layout) {
        case 0:
            // Upright bands of 32 pixels each: x 31 gives 0, x 32 gives 1 and x 64 gives 2.
            return bands[x * 3 / kFlagWidth];
        case 1:
            return bands[y * 3 / kFlagHeight];
        default: {
            // The arms are 11 pixels thick and meet at (36, 32), left of the middle.
            const bool cross =
                std::abs(x - kFlagWidth * 3 / 8) < kFlagHeight / 10 || std::abs(y - kFlagHeight / 2) < kFlagHeight / 10;
            return cross ? bands[1] : bands[0];
        }
        }
    });
}

/// Sky above, the road's dark below, and a band of lights at the horizon.
Image PaintEnvMap(bool night) {
    return Image(kEnvMapSize, kEnvMapSize, [night](int, int y) {
        const double t = static_cast<double>(y) / kEnvMapSize;
        // Covers the five rows from 30 to 34. The column is ignored, so every row has a single
        // colour.
        if (std::fabs(t - 0.5) < 0.04) {
            return night ? Color{255, 190, 90, 255} : Color{255, 250, 230, 255};
        }
        // Towards the horizon the night sky brightens and the day sky darkens.
        return t < 0.5 ? (night ? Hsv(220, 0.7, 0.2 + t * 0.4) : Hsv(205, 0.5, 0.95 - t * 0.5))
                       : Hsv(220, 0.3, night ? 0.05 : 0.25);
    });
}

std::string Numbered(const std::string& prefix, int number, int digits) {
    char text[16];
    // Pads with zeros to at least the given digits: 7 with three digits becomes "007", while a
    // longer number is kept whole. The buffer has room for any 32-bit int.
    std::snprintf(text, sizeof(text), "%0*d", digits, number);
    return prefix + text;
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    const std::filesystem::path root = tree / "data/MENU/RaceTex";
    const std::map<int, tools::Words> words = ReadWords(sources / "words.txt");
    tools::TypeFace face;
    tools::TypeFace boldFace(tools::kBoldFace);
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "pictures.txt")) {
        const std::string kind = line.Word(0);
        const std::string folder = line.Word(1);
        const int first = std::stoi(line.Word(2));
        const int last = std::stoi(line.Word(3));
        const double hue = line.Number("hue", 210);
        // Both ends belong to the range, and a first number above the last paints nothing.
        for (int number = first; number <= last; ++number) {
            if (kind == "backdrop") {
                // The number is joined to the folder's own name: folder "a/b" and number 3 give
                // "a/b03", which gets one file for day and one for night.
                const std::filesystem::path place = root / Numbered(folder, number, 2);
                for (const bool night : {false, true}) {
                    tools::WriteOutput(
                        place / (night ? "NightBG.qot" : "MorningBG.qot"),
                        tools::TextureWriter()
                            .Add(PaintBackdrop(number, hue + number * 9, night), {.format = tools::PixelCode::Dxt1})
                            .Write());
                }
            } else if (kind == "tips" || kind == "faces") {
                // The file repeats the last part of its folder with the number: "a/b" and 7 give
                // "a/b007/b007.qot".
                const std::string name = Numbered(std::filesystem::path(folder).filename().string(), number, 3);
                const std::filesystem::path file = root / Numbered(folder, number, 3) / (name + ".qot");
                tools::TextureWriter writer;
                if (kind == "tips") {
                    const auto said = words.find(number);
                    if (said == words.end()) {
                        // The iterator is dereferenced below, so Fail must not return here.
                        line.Fail("words.txt has no words for episode " + std::to_string(number));
                    }
                    // The textures are added in a fixed order: backdrop, band, bubble. The
                    // backdrop is opaque and does with Dxt1, while the band needs the graded alpha
                    // of Dxt5 for its soft edges.
                    writer.Add(PaintBackdrop(number, hue + number * 5, true), {.format = tools::PixelCode::Dxt1})
                        .Add(PaintBand(hue), {.format = tools::PixelCode::Dxt5})
                        .Add(tools::PaintSpeechBubble(face, boldFace, said->second),
                             {.format = tools::PixelCode::Dxt5});
                } else {
                    for (int rival = 0; rival < 3; ++rival) {
                        // Three seeds to each number, with none shared between numbers: 4 uses 12,
                        // 13 and 14.
                        writer.Add(PaintFace(number * 3 + rival), {.format = tools::PixelCode::Dxt1});
                    }
                }
                tools::WriteOutput(file, writer.Write());
            } else if (kind == "region") {
                const std::string name = Numbered(std::filesystem::path(folder).filename().string(), number, 2);
                tools::WriteOutput(root / Numbered(folder, number, 2) / (name + ".qot"),
                                   tools::TextureWriter()
                                       .Add(PaintRegion(number, hue), {.format = tools::PixelCode::Dxt5})
                                       .Add(PaintBadge(hue), {.format = tools::PixelCode::Dxt5})
                                       .Write());
            } else if (kind == "flag") {
                const std::string name = Numbered(std::filesystem::path(folder).filename().string(), number, 2);
                tools::WriteOutput(root / Numbered(folder, number, 2) / (name + ".qot"),
                                   tools::TextureWriter().Add(PaintFlag(number)).Write());
            } else if (kind == "envmap") {
                // Unlike the other kinds, day and night each get a folder of their own, named like
                // the file in it: "b1/Night/Night.qot".
                const std::filesystem::path place = root / Numbered(folder, number, 1);
                for (const bool night : {false, true}) {
                    const char* word = night ? "Night" : "Morning";
                    tools::WriteOutput(place / word / (std::string(word) + ".qot"),
                                       tools::TextureWriter().Add(PaintEnvMap(night)).Write());
                }
            } else {
                line.Fail("unknown kind " + kind);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
