// The steps of the car compiler. Each writes one kind of file under every name that the game can ask for.
#pragma once

#include "tools/Car/Description.h"
#include "tools/Support/Output.h"

namespace tools::car {

struct Job {
    /// Files of the same key are made once.
    void Write(const std::string& path, const std::string& key, const std::function<common::Bytes()>& make) {
        outputs.Write(tree / path, key, make);
    }
    void Write(const std::string& path, common::ByteSpan bytes) const { WriteOutput(tree / path, bytes); }

    Description description;
    std::filesystem::path tree;
    SharedOutputs outputs = {};
};

void CompileModels(Job& job);
void CompileScripts(Job& job);
void CompileTextures(Job& job);
void CompileVinyls(Job& job);
void CompilePlatesAndLogos(Job& job);

}  // namespace tools::car
