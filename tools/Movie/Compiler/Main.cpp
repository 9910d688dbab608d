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

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
