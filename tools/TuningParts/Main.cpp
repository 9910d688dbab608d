// compile-tuning-parts SOURCES TREE: paints the pictures of the parts that the tuning effect shows, one for each line
// of parts.txt, into one texture pack. Each is a plain emblem of its kind of part on a round plate.

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

using tools::Color;
using tools::Image;

constexpr int kSize = 128;
constexpr double kCentre = kSize / 2.0;
constexpr double kPi = 3.14159265358979;

// Clamps before the cast, since converting a double outside the range of the byte is undefined.
// Fractions are cut off, not rounded.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::fmin(std::fmax(value, 0.0), 255.0));
}

/// A colour of the hue (degrees) at a saturation and a value, each 0 to 1.
Color Hsv(double hue, double saturation, double value) {
    // The inner fmod can leave a negative remainder, so a turn is added and taken off again: -30
    // becomes 330, and h is 5.5. The whole part of h picks the row of rgb.
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = value * saturation;
    // Hue 210 at 0.55 and 0.28 gives h = 3.5, c = 0.154, x = 0.077 and m = 0.126. Row 3 is {0, x,
    // c}, so the colour is 32, 51, 71.
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    const double m = value - c;
    const double rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const double* pick = rgb[static_cast<int>(h) % 6];
    return {Channel((pick[0] + m) * 255), Channel((pick[1] + m) * 255), Channel((pick[2] + m) * 255), 255};
}

/// Whether a point, from -1 to 1 about the centre, lies on the emblem of the kind.
using Shape = std::function<bool(double x, double y)>;

// Both bounds are exclusive. An inner radius of 0 gives a filled disc, short only of its exact
// centre.
bool Ring(double x, double y, double outer, double inner) {
    const double r = std::hypot(x, y);
    return r < outer && r > inner;
}

bool Box(double x, double y, double left, double top, double right, double bottom) {
    return x > left && x < right && y > top && y < bottom;
}

bool Spokes(double x, double y, int count, double width) {
    // Measures the angle in spoke spacings, so whole numbers are the middles of spokes and width
    // is half a spoke's share of the spacing. Five spokes at 0.08 are 11.5 degrees wide each, 72
    // degrees apart. There is no limit on the radius; callers add one.
    const double angle = std::atan2(y, x) * count / (2 * kPi);
    return std::fabs(angle - std::round(angle)) < width;
}

const std::map<std::string, Shape>& Shapes() {
    // Built on the first call and kept, so iterators from separate calls belong to the same map,
    // as the lookup in Compile needs.
    static const std::map<std::string, Shape> shapes = {
        {"intake", [](double x, double y) { return Ring(x, y, 0.6, 0.45) || Ring(x, y, 0.32, 0.18); }},
        {"exhaust",
         [](double x, double y) { return Box(x, y, -0.65, -0.12, 0.35, 0.12) || Ring(x - 0.4, y, 0.26, 0.12); }},
        {"engine",
         [](double x, double y) {
             // The upper part is four blocks 0.2 wide with gaps of 0.1, starting at x = -0.55; the
             // shift by 0.55 puts the first block flush with the left edge of the box.
             return Box(x, y, -0.55, -0.05, 0.55, 0.5) ||
                    (y < -0.1 && y > -0.5 && std::fmod(std::fabs(x + 0.55), 0.3) < 0.2 && std::fabs(x) < 0.55);
         }},
        {"chip",
         [](double x, double y) {
             // Pins are 0.1 high and repeat every 0.2. Adding 1 keeps the argument of fmod
             // positive; a negative remainder would always pass the test and fill the upper half.
             return Box(x, y, -0.4, -0.4, 0.4, 0.4) || ((std::fabs(x) > 0.4 && std::fabs(x) < 0.6) &&
                                                        std::fmod(y + 1.0, 0.2) < 0.1 && std::fabs(y) < 0.35);
         }},
        {"turbo",
         [](double x, double y) { return Ring(x, y, 0.6, 0.5) || (std::hypot(x, y) < 0.45 && Spokes(x, y, 7, 0.12)); }},
        {"cooler",
         [](double x, double y) { return Box(x, y, -0.6, -0.35, 0.6, 0.35) && std::fmod(x + 1.0, 0.16) > 0.06; }},
        {"spring",
         [](double x, double y) {
             // One wave takes 0.4 in y, so the height of 1.2 holds three full turns.
             const double wave = 0.35 * std::sin((y + 1.0) * 5 * kPi);
             return std::fabs(y) < 0.6 && std::fabs(x - wave) < 0.1;
         }},
        {"bar",
         [](double x, double y) {
             return Box(x, y, -0.6, -0.08, 0.6, 0.08) || Ring(x + 0.55, y, 0.18, 0.0) || Ring(x - 0.55, y, 0.18, 0.0);
         }},
        {"wheel",
         [](double x, double y) {
             return Ring(x, y, 0.65, 0.5) || (std::hypot(x, y) < 0.5 && Spokes(x, y, 5, 0.08)) ||
                    std::hypot(x, y) < 0.12;
         }},
        {"brake",
         [](double x, double y) {
             // The cut-out is larger than the box set into it, which leaves a strip of plate
             // colour between the two.
             return (Ring(x, y, 0.6, 0.15) && !Box(x, y, 0.2, -0.3, 0.75, 0.3)) || Box(x, y, 0.3, -0.28, 0.62, 0.28);
         }},
        {"gear",
         [](double x, double y) {
             const double r = std::hypot(x, y);
             // The teeth start exactly where the body ends, at 0.5, so no gap opens between them.
             // Each fills 0.4 of its spacing.
             return (r < 0.5 && r > 0.2) || (r < 0.65 && r >= 0.5 && Spokes(x, y, 10, 0.2));
         }},
        {"body",
         [](double x, double y) {
             // The two boxes overlap by 0.01, because Box excludes its edges and boxes that merely
             // touch would leave a seam.
             return Box(x, y, -0.7, 0.0, 0.7, 0.3) || Box(x, y, -0.35, -0.28, 0.3, 0.01) ||
                    Ring(x + 0.4, y - 0.32, 0.16, 0.0) || Ring(x - 0.4, y - 0.32, 0.16, 0.0);
         }},
    };
    return shapes;
}

Image Paint(const Shape& shape, double hue) {
    const Color plate = Hsv(hue, 0.55, 0.28);
    const Color rim = Hsv(hue, 0.7, 0.75);
    const Color mark = Hsv(hue, 0.25, 1.0);
    return Image(kSize, kSize, [&](int px, int py) {
        // Samples the middle of the pixel, which keeps the picture symmetric: columns 0 and 127
        // map to -0.992 and 0.992.
        const double x = (px + 0.5 - kCentre) / kCentre;
        const double y = (py + 0.5 - kCentre) / kCentre;
        const double r = std::hypot(x, y);
        // Tested from the outside inwards, so the shape is asked only within 0.88 and an emblem
        // can never paint over the rim.
        if (r > 0.98) {
            return tools::kTransparent;
        }
        if (r > 0.88) {
            return rim;
        }
        return shape(x, y) ? mark : plate;
    });
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    tools::TextureWriter writer;
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "parts.txt")) {
        const auto shape = Shapes().find(line.Word(0));
        if (shape == Shapes().end()) {
            line.Fail("unknown kind " + line.Word(0));
        }
        // No index is set, so a picture is identified by its position: reordering or removing a
        // line of parts.txt renumbers those after it. A line without a hue gets 210.
        writer.Add(Paint(shape->second, line.Number("hue", 210)), {.format = tools::PixelCode::Dxt5});
    }
    tools::WriteOutput(tree / "data/Flash/MENU_D/B061/TunningParts.qot", writer.Write());
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
