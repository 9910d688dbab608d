// compile-messages SOURCE_DIR TREE_DIR: makes the message table from every .txt file below SOURCE_DIR.

#include <filesystem>
#include <iostream>
#include <set>

#include "common/HostFile.h"
#include "tools/Messages/MessageTableWriter.h"

namespace {

namespace fs = std::filesystem;

void Compile(const fs::path& sourceDirectory, const fs::path& tree) {
    // A directory is listed in no fixed order; the set sorts the paths, so that the sources are
    // added in the same order on each run.
    std::set<fs::path> sources;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceDirectory)) {
        // CMakeLists.txt has the same extension but holds no messages.
        if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt") {
            sources.insert(entry.path());
        }
    }

    Tools::MessageTableWriter writer;
    for (const fs::path& path : sources) {
        const std::optional<common::Bytes> source = common::ReadHostFile(path);
        // A source that can't be read stops the run, so the table is never written without its
        // messages.
        if (!source) {
            throw std::runtime_error("cannot read " + path.string());
        }
        writer.AddSource(common::AsText(*source), path.string());
    }

    const fs::path table = tree / "data/MsgDB/MsgDB.lua";
    // The table is built only after all the sources were added, and then written in one go.
    if (!common::WriteHostFile(table, common::AsBytes(writer.Build()))) {
        throw std::runtime_error("cannot write " + table.string());
    }
}

}  // namespace

int main(int argumentCount, char** arguments) {
    // The program's own name counts as the first argument.
    if (argumentCount != 3) {
        std::cerr << "usage: compile-messages SOURCE_DIR TREE_DIR\n";
        return EXIT_FAILURE;
    }
    try {
        // An exception becomes a message and a failing exit code, which a build can stop on.
        Compile(arguments[1], arguments[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
