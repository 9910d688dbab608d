// motion_compiler SOURCE_DIR TREE_DIR: compiles each SOURCE_DIR/path.motion into TREE_DIR/data/path.ACT.
#include <stdexcept>

#include "common/HostFile.h"
#include "tools/Motion/MotionSource.h"
#include "tools/Support/Output.h"

namespace fs = std::filesystem;

namespace {

// The handler spans the whole function, so a failure to read, parse or open the result carries the
// path of its source.
common::Bytes Compile(const fs::path& source) try {
    const std::optional<common::Bytes> text = common::ReadHostFile(source);
    if (!text) {
        throw std::runtime_error("cannot be read");
    }
    common::Bytes image = buildMotionResource(tools::ParseMotionSource(std::string(common::AsText(*text))));
    // Opening the finished image checks what the parser lets through, such as a channel without a
    // key.
    if (openMotionResource(image.data(), image.size(), source.c_str()) == nullptr) {
        throw std::runtime_error("a channel has no key, or a number names no node or mapping");
    }
    return image;
} catch (const std::runtime_error& error) {
    throw std::runtime_error(source.string() + ": " + error.what());
}

void CompileAll(const fs::path& sources, const fs::path& tree) {
    for (const fs::path& source : fs::recursive_directory_iterator(sources)) {
        if (source.extension() == ".motion") {
            const fs::path name = source.lexically_relative(sources).replace_extension(".ACT");
            // Compile finishes before WriteOutput starts, so a bad source writes nothing; its
            // exception also ends the walk, and sources not yet reached stay uncompiled.
            tools::WriteOutput(tree / "data" / name, Compile(source));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
