// compile-setting-defaults SOURCES TREE: writes the defaults that an operator's reset of the settings reads, which are
// the factory settings, so that a reset finds its file and gives what a new cabinet has.

#include "APP/Setting/SettingData.h"
#include "APP/Setting/SettingLuaWriter.h"
#include "common/ByteReader.h"
#include "tools/Support/Output.h"

namespace {

void Compile(const std::filesystem::path& /*sources*/, const std::filesystem::path& tree) {
    const std::string text = Sys::Setting::FormatSettingText(Sys::Setting::SettingData{});
    tools::WriteOutput(tree / "data/Setting/SettingDefault.lua", common::AsBytes(text));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
