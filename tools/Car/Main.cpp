// car_compiler SOURCES TREE: everything under data/Car.
#include "tools/Car/Compile.h"

int main(int argc, char** argv) {
    using namespace tools::car;
    return tools::RunCompiler(argc, argv, [](const std::filesystem::path& sources, const std::filesystem::path& tree) {
        Job job = {Description(sources), tree};
        // The files of an earlier run are linked to each other in ways that may no longer hold.
        std::filesystem::remove_all(tree / "data/Car");
        CompileModels(job);
        CompileScripts(job);
        CompileTextures(job);
        CompileVinyls(job);
        CompilePlatesAndLogos(job);
    });
}
