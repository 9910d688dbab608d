// sound_compiler SOURCES TREE: the mixer's configuration, the banks, the music and the engine tables.
// sound_compiler SOURCES TREE --names: only the developers' tables of the tones' and the music's names.
#include <string_view>

#include "tools/Sound/Compiler/Compile.h"
#include "tools/Support/Output.h"

int main(int argc, char** argv) {
    const bool names = argc == 4 && std::string_view(argv[3]) == "--names";
    return tools::RunCompiler(
        names ? 3 : argc, argv, [names](const std::filesystem::path& sources, const std::filesystem::path& tree) {
            using namespace tools;
            const std::filesystem::path folder = tree / "data/SOUND";
            if (names) {
                CompileToneNames(sources, folder);
                return;
            }
            CompileMixer(ReadSourceLines(sources / "mixer.txt"), folder);
            CompileTable(ReadSourceLines(sources / "engine-model.txt"), folder / "emtis.tbl");
            CompileTable(ReadSourceLines(sources / "engine-map.txt"), folder / "engmap.tbl");
            CompileMusic(ReadSourceLines(sources / "music.txt"), folder / "BGM");
            for (const auto& bank : std::filesystem::directory_iterator(sources / "banks")) {
                CompileBank(ReadSourceLines(bank), folder / bank.path().filename().replace_extension(".qob"));
            }
        });
}
