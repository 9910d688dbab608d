// Any text as a menu or flow script, run by the interpreter for a few hundred frames with its flow commands: labels,
// jumps, switches, returns, values, name strings, timers and waits. The commands that show layouts, play sounds or
// drive devices are a host's that does nothing, as they need the screens. Every frame ends, and so does the run of a
// script that does not wait.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/System/File/File.h"
#include "engine/Memory/Memory.h"

namespace {

using script::Command;

constexpr char kScriptName[] = "fuzz";
constexpr char kScriptFile[] = "data/MENU/Script/fuzz.txt";
constexpr int kFrames = 300;

/// The commands that run as they are written.
constexpr Command kFlowCommands[] = {
    Command::Label,
    Command::Goto,
    Command::Switch,
    Command::SwGameInfo,
    Command::SwVal,
    Command::SwTimeUp,
    Command::Return,
    Command::SetVal,
    Command::SetText,
    Command::SetNameStr,
    Command::StGameInfo,
    Command::SkipFlag,
    Command::SetTimer,
    Command::Wait,
    Command::Fwait,
    Command::StOpeBusyVal,
    Command::RstOpeBusyVal,
    Command::SyncOpeBusy,
    Command::SetGameInfoLastSel,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    constexpr std::size_t kHeapSize = 64 << 20;
    qoMemoryInitSizes(kHeapSize, 0);
    if (!Sys::File::Initialize()) {
        std::abort();
    }
    std::filesystem::create_directories(std::filesystem::path(kScriptFile).parent_path());
    Mode::GameInfo::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(kScriptFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LayoutScript script;
    for (int command = 0; command < static_cast<int>(Command::Count); ++command) {
        if (std::ranges::find(kFlowCommands, static_cast<Command>(command)) == std::end(kFlowCommands)) {
            script.addCammand(script::kCommandWords[static_cast<std::size_t>(command)],
                              [](LAYOUTSCRIPT_CommandArg*) { return true; });
        }
    }
    script.LoadScript(kScriptName);
    for (int frame = 0; frame < kFrames && !script.IsEnd(); ++frame) {
        script.ExecFrame();
    }
    return 0;
}
