// sound_compiler SOURCES TREE: the mixer's configuration, the banks, the music and the engine tables.
#include "tools/Sound/Compiler/Compile.h"
#include "tools/Support/Output.h"

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, [](const std::filesystem::path& sources, const std::filesystem::path& tree) {
        using namespace tools;
        const std::filesystem::path folder = tree / "data/SOUND";
        CompileMixer(ReadSourceLines(sources / "mixer.txt"), folder);
        CompileTable(ReadSourceLines(sources / "engine-model.txt"), folder / "emtis.tbl");
        CompileTable(ReadSourceLines(sources / "engine-map.txt"), folder / "engmap.tbl");
        CompileMusic(ReadSourceLines(sources / "music.txt"), folder / "BGM");
        for (const auto& bank : std::filesystem::directory_iterator(sources / "banks")) {
            CompileBank(ReadSourceLines(bank), folder / bank.path().filename().replace_extension(".qob"));
        }
    });
}
