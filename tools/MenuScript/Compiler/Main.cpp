// compile-scripts SOURCES TREE: checks the menu scripts (*.txt) against the signatures (*.commands) and the tree's
// movies, and copies them into the tree.

#include <fstream>
#include <iterator>

#include "tools/MenuScript/Checker/ScriptChecker.h"
#include "tools/Support/Output.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns, so that the checker can report them and the copy in the tree
// has the same bytes.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void Compile(const fs::path& sources, const fs::path& tree) {
    tools::ScriptChecker checker([&tree](const std::string& name) {
        // A movie counts only if both its files are there.
        return fs::exists(tree / "data/Flash" / (name + ".ZQD")) && fs::exists(tree / "data/Flash" / (name + ".qot"));
    });
    checker.DeclareMessages(ReadText(sources / ".." / "messages" / "script.txt"));
    // Holds the texts, by path below the sources, until all of them have been checked.
    std::map<fs::path, std::string> scripts;
    for (const fs::path& path : fs::recursive_directory_iterator(sources)) {
        if (path.extension() == ".commands") {
            // The directory's order does not matter, since Check runs only after the loop.
            checker.Declare(ReadText(path));
        } else if (path.extension() == ".txt" && path.filename() != "CMakeLists.txt") {
            const fs::path name = path.lexically_relative(sources);
            scripts[name] = ReadText(path);
            // The checker's names have no extension: "A/B.txt" becomes "A/B". Check puts ".txt"
            // back, so joining a mistake to the source folder below gives the real path and line.
            checker.AddScript(fs::path(name).replace_extension().string(), scripts[name]);
        }
    }

    std::string mistakes;
    for (const std::string& mistake : checker.Check()) {
        mistakes += "\n" + (sources / mistake).string();
    }
    if (!mistakes.empty()) {
        // Thrown before the first write, so one mistake keeps every script out of the tree.
        throw std::runtime_error("the scripts have mistakes:" + mistakes);
    }
    for (const auto& [name, text] : scripts) {
        tools::WriteOutput(tree / "data/MENU/Script" / name, common::Bytes(text.begin(), text.end()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
