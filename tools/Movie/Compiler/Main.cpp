// Compiles content/movies into data/Flash. Every movie is tried, so that one run names all that are wrong.
#include <iostream>

#include "tools/Movie/Form/MovieSources.h"
#include "tools/Support/Output.h"

namespace {

void CompileAll(const std::filesystem::path& directory, const std::filesystem::path& tree) {
    tools::movie::MovieSources sources;
    sources.AddDirectory(directory);
    int failures = 0;
    for (const std::string& name : sources.Names()) {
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
