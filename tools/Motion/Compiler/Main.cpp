// motion_compiler SOURCE_DIR TREE_DIR: compiles each SOURCE_DIR/path.motion into TREE_DIR/data/path.ACT.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "common/HostFile.h"
#include "tools/Motion/MotionSource.h"

namespace fs = std::filesystem;

namespace {

void Compile(const fs::path& source, const fs::path& target) {
    const std::optional<common::Bytes> text = common::ReadHostFile(source);
    if (!text) {
        throw std::runtime_error("cannot be read");
    }
    const common::Bytes image = buildMotionResource(tools::ParseMotionSource(std::string(common::AsText(*text))));
    if (openMotionResource(image.data(), image.size(), target.c_str()) == nullptr) {
        throw std::runtime_error("a channel has no key, or a number names no node, material or mapping");
    }
    if (!common::WriteHostFile(target, image)) {
        throw std::runtime_error("cannot write " + target.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !fs::is_directory(argv[1])) {
        std::fputs("usage: motion_compiler SOURCE_DIR TREE_DIR\n", stderr);
        return EXIT_FAILURE;
    }
    const fs::path sources = argv[1];
    const fs::path data = fs::path(argv[2]) / "data";
    for (const fs::path& source : fs::recursive_directory_iterator(sources)) {
        try {
            if (source.extension() == ".motion") {
                Compile(source, data / source.lexically_relative(sources).replace_extension(".ACT"));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), error.what());
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
