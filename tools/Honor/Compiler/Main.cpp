// compile-honors SOURCE_DIR TREE_DIR: makes the title table from SOURCE_DIR/titles.honor.

#include "common/HostFile.h"
#include "tools/Honor/HonorWriter.h"
#include "tools/Support/Output.h"

namespace {

void Compile(const std::filesystem::path& sources, const std::filesystem::path& tree) {
    const std::filesystem::path path = sources / "titles.honor";
    // An empty optional means that the file could not be read; an empty file still goes on to
    // CompileHonors.
    const std::optional<common::Bytes> source = common::ReadHostFile(path);
    if (!source) {
        throw std::runtime_error("cannot read " + path.string());
    }
    // CompileHonors finishes before WriteOutput is called, so a mistake in the text throws before
    // HONOR.BIN is written.
    tools::WriteOutput(tree / "data/HONOR/HONOR.BIN", tools::CompileHonors(common::AsText(*source)));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
