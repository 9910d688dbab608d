/*
 * Brings the system layer up step by step and takes it down again, and picks the locale by looking
 * for marker files. Memory comes first and the file layer second, because the locale search
 * already opens files. The chosen locale ends up in the VersionInfo instance, where later code can
 * read it. Of all the steps, the network start is the one whose result Initialize tests.
 */
#include "APP/Main/Entry/Foundation.h"

#include <string>

#include "APP/Network/Core/Network.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Data/Compress.h"
#include "APP/System/File/File.h"
#include "APP/System/File/FilePackX.h"
#include "APP/System/Heap/Heap.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Capture.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/File/File.h"
#include "engine/Input/Input.h"
#include "engine/Thread/Time.h"

namespace Sys {
namespace {

constexpr std::uint32_t kRepeatDelayMs = 500;
constexpr std::uint32_t kRepeatIntervalMs = 100;
constexpr int kCabinetsInShop = 5;

// The answer is an index into kLocaleMarkers, so the order of that table has to match the locale
// kinds. If the first two markers are absent and the third opens, the answer is 2, and later
// markers are not tried. The file is opened just to see that it exists.
int FindLocale() {
    const auto& kLocaleMarkers = VersionInfo::kLocaleMarkers;
    for (int kind = 0; kind < std::ssize(kLocaleMarkers); ++kind) {
        const std::string path = std::string("sim:data/Common/") + kLocaleMarkers[kind];
        const std::int32_t file = qoFileOpen(path.c_str(), QO::File::Access::Read, QO::File::Disposition::OpenExisting);
        if (file >= 0) {
            qoFileClose(file);
            Printf(kLogInfo, "Sys_Foundation::SetLocale(): find %s\n", kLocaleMarkers[kind]);
            return kind;
        }
    }
    return VersionInfo::KIND_JP;
}

}  // namespace

void Initialize(const qoMemoryConfig& memory, const Net::Parts& networkParts) {
    qoMemoryInit(memory);
    File::Initialize();
    Sys_Foundation::SetLocale();
    qoTimeSetFrequency();
    qoTimeInit();
    qoInputInit(QO::Input::kPad | QO::Input::kMouse);
    qoInputSetRepeat(kRepeatDelayMs, kRepeatIntervalMs);
    Capture::Initialize();
    VXL::CreateDefaultHeap();
    VXL::SetCompressHeap(nullptr);
    Shader::Initialize();
    if (!Network::Initialize(kCabinetsInShop, networkParts)) {
        Printf(kLogError, "Network Initialize Error!!\n");
    }
    Printf(kLogInfo, "Sys::Initialize() : finish\n");
}

// Undoes Initialize nearly backwards: the network, started last, goes first, and memory goes last.
// FinishAll has no counterpart there; it runs while the file layer is still up.
void Finalize() {
    Network::Finalize();
    Shader::Finalize();
    VXL::ClearCompressHeap();
    VXL::DestroyDefaultHeap();
    Capture::Finalize();
    qoInputTerm();
    qoTimeTerm();
    Utility::FilePackManager2::FinishAll();
    File::Finalize();
    qoMemoryTerm();
}

}  // namespace Sys

void Sys_Foundation::SetLocale() {
    const int kind = Sys::FindLocale();
    Sys::Printf(Sys::kLogInfo, "Sys_Foundation::SetLocale(): set %d\n", kind);
    Sys::VersionInfo::GetInstance().SetLocaleKind(kind);
}
