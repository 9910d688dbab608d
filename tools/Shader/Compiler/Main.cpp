// compile-shaders SOURCES TREE: makes the three shader banks, which are alike, from the table entries.txt.

#include <array>

#include "APP/Shader/Programs.h"
#include "tools/Shader/ShaderWriter.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Xmd/XmdWriter.h"

namespace {

namespace fs = std::filesystem;

// Builds a bank from lines that hold entry numbers, a shader's name and any switches, each switch
// being defined as 1. A line starting with "3,7" compiles its shader once and stores the same
// object under both entries. The finished bank is written under each bank name.
common::Bytes CompileBank(const fs::path& sources) {
    std::array<common::Bytes, Sys::Shader::kBankEntryCount> entries;
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "entries.txt")) {
        tools::ShaderDefines switches;
        for (std::size_t word = 2; word < line.words.size(); ++word) {
            switches[line.words[word]] = "1";
        }
        const common::Bytes object = WriteShaderObject(tools::ReadShader(sources / (line.Word(1) + ".glsl"), switches));
        for (const std::string& number : tools::Split(line.Word(0), ',')) {
            const std::size_t entry = std::stoul(number);
            // An entry counts as taken once its bytes are not empty, which works because a shader
            // object contains at least its head.
            if (entry >= entries.size() || !entries[entry].empty()) {
                line.Fail("entry " + number + " is taken, or beyond the bank");
            }
            entries[entry] = object;
        }
    }

    Tools::XmdWriter bank;
    // Unused entries are added too, as empty ones, so that an entry's number remains its position
    // in the bank.
    for (const common::Bytes& entry : entries) {
        bank.Add(entry);
    }
    return bank.Build();
}

void Compile(const fs::path& sources, const fs::path& tree) {
    tools::SharedOutputs outputs;
    for (const std::string name : Sys::Shader::kBankNames) {
        // The key and the recipe are the same for every name, which keeps the banks alike.
        outputs.Write(tree / "data/Shader" / (name + ".BIN"), "bank", [&] { return CompileBank(sources); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
