// compile-global-textures SOURCES TREE: makes the always-loaded pictures from the plain colours of textures.txt.

#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

// Adds one 8 by 8 picture for each line, in the order of the lines, so moving a line moves its
// picture within the file.
void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    constexpr int kSize = 8;
    tools::TextureWriter writer;
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "textures.txt")) {
        // An absent channel is 255: a line with just a word makes an opaque white picture. The
        // word itself is not used.
        const auto channel = [&line](const char* key) { return static_cast<std::uint8_t>(line.Number(key, 255)); };
        writer.Add(tools::Image(kSize, kSize, tools::Color{channel("r"), channel("g"), channel("b"), channel("a")}));
    }
    tools::WriteOutput(tree / "data/Common/Texture/Global.qot", writer.Write());
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
