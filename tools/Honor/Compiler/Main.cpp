// compile-honors SOURCE_DIR TREE_DIR: makes the title table from SOURCE_DIR/titles.honor.

#include <filesystem>
#include <iostream>

#include "common/HostFile.h"
#include "tools/Honor/HonorWriter.h"

int main(int argumentCount, char** arguments) {
    if (argumentCount != 3) {
        std::cerr << "usage: compile-honors SOURCE_DIR TREE_DIR\n";
        return EXIT_FAILURE;
    }
    const auto sourcePath = std::filesystem::path(arguments[1]) / "titles.honor";
    const auto tablePath = std::filesystem::path(arguments[2]) / "data/HONOR/HONOR.BIN";
    try {
        const std::optional<common::Bytes> source = common::ReadHostFile(sourcePath);
        if (!source) {
            throw std::runtime_error("cannot be read");
        }
        if (!common::WriteHostFile(tablePath, Tools::CompileHonors(common::AsText(*source)))) {
            throw std::runtime_error("cannot write " + tablePath.string());
        }
    } catch (const std::exception& error) {
        std::cerr << sourcePath.string() << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
