// compile-error-window SOURCES TREE: paints the error window's frame and the two network icons in colors.txt's colours.

#include <cstdlib>

#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

using tools::Color;
using tools::Image;

/// Its centre lies on the screen's: between the main text's line above and the sub text's below.
Image PaintFrame(Color panel, Color border) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 240;
    constexpr int kBorder = 6;
    constexpr int kRuleMargin = 40;
    constexpr int kRuleHeight = 2;

    // The image starts out wholly in the border colour. The panel then covers all but 6 pixels on
    // each side, and what remains is the border.
    Image image(kWidth, kHeight, border);
    image.Fill(kBorder, kBorder, kWidth - 2 * kBorder, kHeight - 2 * kBorder, panel);
    // The rule lies at y = (240 - 2) / 2 - 6 = 113, slightly above the middle, and is 800 - 80 =
    // 720 pixels wide. It has to come after the panel, which would cover it.
    image.Fill(kRuleMargin, (kHeight - kRuleHeight) / 2 - kBorder, kWidth - 2 * kRuleMargin, kRuleHeight, border);
    return image;
}

constexpr int kIconSize = 40;

/// Four rising bars.
Image PaintSignal(Color panel, Color bars) {
    constexpr int kBars = 4;
    constexpr int kMargin = 5;
    constexpr int kPitch = 8;
    constexpr int kBarWidth = 6;
    constexpr int kRise = 7;

    Image image(kIconSize, kIconSize, panel);
    for (int bar = 0; bar < kBars; ++bar) {
        // The heights are 7, 14, 21 and 28. Images count rows downwards, so each bar starts at 40
        // - 5 - height and all end at row 35. The last bar covers columns 29 to 34, which leaves
        // the same margin of 5 on the right.
        const int height = (bar + 1) * kRise;
        image.Fill(kMargin + bar * kPitch, kIconSize - kMargin - height, kBarWidth, height, bars);
    }
    return image;
}

// Draws a diagonal from the top left to the bottom right, 5 pixels wide in each row away from the
// corners. The icon must have the size kIconSize, as PaintSignal's has.
Image StruckOut(const Image& icon, Color stroke) {
    constexpr int kHalfWidth = 2;
    return {kIconSize, kIconSize,
            [&](int x, int y) { return std::abs(x - y) <= kHalfWidth ? stroke : icon.Get(x, y); }};
}

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    std::map<std::string, Color> colors;
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "colors.txt")) {
        const auto channel = [&line](const char* key) { return static_cast<std::uint8_t>(line.Number(key, 255)); };
        // The line's first word names the colour. A channel that is not given is 255, so colours
        // are opaque unless the line says otherwise.
        colors[line.Word(0)] = {channel("r"), channel("g"), channel("b"), channel("a")};
    }
    // A name that colors.txt does not define makes at throw, so the run fails instead of painting
    // with a default.
    const Color panel = colors.at("panel");
    tools::WriteOutput(tree / "data/Common/Texture/ErrorWindow.qot",
                       tools::TextureWriter()
                           .Add(PaintFrame(panel, colors.at("border")))
                           .Add(PaintSignal(panel, colors.at("online")))
                           .Add(StruckOut(PaintSignal(panel, colors.at("offline")), colors.at("border")))
                           .Write());
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
