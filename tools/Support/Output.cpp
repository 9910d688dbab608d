/*
 * Gives the command-line compilers a common main body, which turns exceptions into a message and
 * an exit status, and a way to write files that may be hard links. SharedOutputs builds on
 * WriteOutput: it writes the first path of a key and links later paths to it.
 */
#include "tools/Support/Output.h"

#include <iostream>

#include "common/HostFile.h"

namespace tools {

namespace fs = std::filesystem;

int RunCompiler(int argc, char** argv, const std::function<void(const fs::path&, const fs::path&)>& compile) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SOURCES TREE\n";
        return EXIT_FAILURE;
    }
    try {
        compile(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

void WriteOutput(const fs::path& path, common::ByteSpan bytes) {
    // It may be a link from an earlier run, whose other names must not change with it.
    fs::remove(path);
    if (!common::WriteHostFile(path, bytes)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void SharedOutputs::Write(const fs::path& path, const std::string& key, const std::function<common::Bytes()>& make) {
    const auto [first, isNew] = m_firstPaths.try_emplace(key, path);
    if (isNew) {
        WriteOutput(path, make());
    } else if (first->second != path) {
        // A hard link cannot be created over an existing file, so a leftover of an earlier run
        // goes first. Asking again for the first path itself does nothing.
        fs::remove(path);
        fs::create_directories(path.parent_path());
        fs::create_hard_link(first->second, path);
    }
}

}  // namespace tools
