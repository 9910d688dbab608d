// Compiles content/movies into data/Flash. Every movie is tried, so that one run names all that are wrong.
#include <iostream>
#include <set>

#include "APP/Terminal/Pages/Table/PageTable.h"
#include "tools/Movie/Compiler/TerminalStandIns.h"
#include "tools/Movie/Form/MovieSources.h"
#include "tools/Support/Output.h"

namespace {

void CompileAll(const std::filesystem::path& directory, const std::filesystem::path& tree) {
    tools::movie::MovieSources sources;
    sources.AddDirectory(directory);
    const std::vector<std::string> written = sources.Names();
    sources.AddText(tools::movie::MakeTerminalStandIns({written.begin(), written.end()}), "terminal stand-ins");
    const std::vector<std::string> names = sources.Names();
    const std::set<std::string> movies(names.begin(), names.end());
    int failures = 0;
    for (const std::string_view layout : tlayout::kLayoutNames) {
        if (!movies.contains(std::string(tlayout::kLayoutPrefix) + std::string(layout))) {
            std::cerr << "the terminal's layout " << layout << " is no movie\n";
            ++failures;
        }
    }
    for (const std::string& name : names) {
        try {
            sources.Compile(name).Save(tree / "data/Flash" / name);
        } catch (const std::exception& error) {
            std::cerr << error.what() << " (movie " << name << ")\n";
            ++failures;
        }
    }
    if (failures > 0) {
        throw std::runtime_error(std::to_string(failures) + " movie(s) failed");
    }
}

/// Only the movies of `directory`, into `folder` of the tree, with the templates of the game's movies.
void CompileInto(const std::filesystem::path& directory, const std::filesystem::path& tree,
                 const std::filesystem::path& folder) {
    tools::movie::MovieSources own;
    own.AddDirectory(directory);
    tools::movie::MovieSources sources;
    sources.AddDirectory(directory / "../../movies");
    sources.AddDirectory(directory);
    for (const std::string& name : own.Names()) {
        std::filesystem::create_directories(tree / folder);
        sources.Compile(name).Save(tree / folder / name);
    }
}

}  // namespace

/// movie_compiler SOURCES TREE: the game's movies. movie_compiler SOURCES TREE --into FOLDER: those of SOURCES alone.
int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[3]) == "--into") {
        const std::filesystem::path folder = argv[4];
        return tools::RunCompiler(3, argv,
                                  [&](const std::filesystem::path& sources, const std::filesystem::path& tree) {
                                      CompileInto(sources, tree, folder);
                                  });
    }
    return tools::RunCompiler(argc, argv, CompileAll);
}
