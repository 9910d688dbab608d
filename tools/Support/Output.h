// What the content compilers share: their main function, and the writing of the data tree. Failures are thrown.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/ByteReader.h"

namespace tools {

/// For `TOOL SOURCES TREE`: calls `compile`, prints what it throws, and answers the exit status.
int RunCompiler(
    int argc, char** argv,
    const std::function<void(const std::filesystem::path& sources, const std::filesystem::path& tree)>& compile);

void WriteOutput(const std::filesystem::path& path, common::ByteSpan bytes);

/// The game asks for the same stand-in under many names: it is made once, and the other names are hard links.
class SharedOutputs {
public:
    void Write(const std::filesystem::path& path, const std::string& key, const std::function<common::Bytes()>& make);

private:
    std::map<std::string, std::filesystem::path> m_firstPaths;
};

}  // namespace tools
