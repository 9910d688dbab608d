// shader_embed OUTPUT.cpp SOURCE.glsl...: packs the engine's own programs into the definition of BuiltInObject().

#include <iostream>

#include "common/HostFile.h"
#include "tools/Shader/ShaderWriter.h"

namespace {

// Parses the given shader sources, packs them into one object and writes it as C++ source text: a
// byte array in decimal, 24 values to a line, and the function that returns it.
std::string MakeDefinition(common::ByteSpan object) {
    constexpr std::size_t kBytesPerLine = 24;
    std::string text = "#include \"engine/shader/BuiltInObject.h\"\n\nstatic const uint8_t kObject[] = {";
    for (std::size_t i = 0; i < object.size(); ++i) {
        text += (i % kBytesPerLine == 0 ? "\n    " : " ") + std::to_string(object[i]) + ",";
    }
    return text + "\n};\n\ncommon::ByteSpan QO::Shader::BuiltInObject() {\n    return kObject;\n}\n";
}

}  // namespace

// The function try block turns any standard exception into a message and exit status 1, so a build
// step can notice the failure.
int main(int argc, char** argv) try {
    if (argc < 2) {
        throw std::runtime_error("usage: shader_embed OUTPUT.cpp SOURCE.glsl...");
    }
    std::vector<tools::ShaderProgram> programs;
    // Sources start at the third argument and keep their order in the object; with none given, the
    // object holds no programs.
    for (const char* source : std::span(argv + 2, argv + argc)) {
        programs.push_back(tools::ReadShader(source));
    }
    if (!common::WriteHostFile(argv[1], common::AsBytes(MakeDefinition(tools::WriteShaderObject(programs))))) {
        throw std::runtime_error(std::string("cannot write ") + argv[1]);
    }
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
