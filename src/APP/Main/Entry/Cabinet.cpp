/*
 * Runs the whole program: starts the services in a fixed order, steps the main loop until it ends
 * or the monitor child has exited, then shuts down. What differs between programs comes in through
 * CabinetParts: the maker service, the network parts, the loop and the log level. An exception
 * from the loop is logged and still leads to the ordinary shutdown, while one from start-up or
 * shutdown ends the process at once with a failure code.
 */
#include "APP/Main/Entry/Cabinet.h"

#include <cstdio>
#include <cstdlib>

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Main/Entry/Foundation.h"
#include "APP/Main/Entry/MonitorChild.h"
#include "APP/Network/Crypto/CryptoMemory.h"
#include "APP/Shader/Shader.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Display/GLContext.h"
#include "engine/Texture/Texture.h"

namespace Sys {
namespace {

constexpr qoMemoryConfig kMemory = {.mainSize = 0x20000000, .secondarySize = 0, .vertexRingSize = 0x800000};
constexpr const char* kGlobalTextures = "sim:data/Common/Texture/Global.qot";

/// So that no queued draw refers to what the shutdown releases.
constexpr int kDrainingFrames = 3;

constexpr FadeOverlay kFade = {
    .initialize = [] { Fade::Initialize(); },
    .finalize = Fade::Finalize,
    .draw = [] { Fade::Draw(Render::GetInstance()->GetWidth(), Render::GetInstance()->GetHeight()); },
};

// The shared_ptr carries qoGLContextDestroy as its deleter, so a context is destroyed when its
// last holder lets go.
constexpr LoadRequestGraphics kLoaderGraphics = {
    .createContext = [] { return std::shared_ptr<void>(qoGLContextCreateShared(), qoGLContextDestroy); },
    .wait = qoGLWait,
};

void LogBanner() {
    Printf(kLogInfo, "*************************\n");
    Printf(kLogInfo, "****** Start  KTR2 ******\n");
    // A negative revision leaves its line out of the banner.
    if (const int revision = VersionInfo::GetInstance().GetSourceRevision(); revision >= 0) {
        Printf(kLogInfo, "****** SVNR : %d ******\n", revision);
    }
    Printf(kLogInfo, "*************************\n");
}

// The order matters: the log must already run, and later steps build on earlier ones, as the font
// takes its painter from Shader. ShutDown has to be kept in step when a service is added here.
void StartUp(const CabinetParts& parts) {
    LogBanner();
    parts.initializeMakerService();
    Initialize(kMemory, parts.makeNetworkParts());
    Device::JvioControl::Initialize();
    Render::Initialize(DisplaySettings(), kFade);
    LoadRequest::SetGraphics(kLoaderGraphics);
    Performance::Initialize();
    Render::ResetLights();
    SoundManager::Initialize();
    Util::SysTextureLoadBankFile(kGlobalTextures, Util::kGlobalTextureBank, Util::kWhiteTexture,
                                 QO::Texture::kNumberFromFirst);
    // A font failure is only logged, and start-up goes on.
    if (!Font::Initialize(Shader::GetFontPainter())) {
        Printf(kLogError, "Sys::Font::Initialize() error : failed Sys::Font::Initialize()\n");
    }
    Flash::Initialize();
}

void Loop(const CabinetParts& parts, MonitorChild& monitor) {
    try {
        // The loop object lives inside the try block, so it is destroyed before ShutDown releases
        // the services.
        const std::unique_ptr<MainLoop> loop = parts.makeLoop();
        // Step comes first in the condition, so at least one step runs, and the monitor is looked
        // at only after a step that wants to go on.
        while (loop->Step() && !monitor.HasExited()) {
        }
    } catch (const std::exception& error) {
        // Only standard exceptions stop here; others pass to RunCabinet and skip ShutDown.
        Printf(kLogError, "main(): loop(): exception(%s)\n", error.what());
    }
}

// Mostly the reverse of StartUp, with the maker service first in and last out.
void ShutDown(const CabinetParts& parts) {
    for (int frame = 0; frame < kDrainingFrames; ++frame) {
        qoDrawPresentNoWait();
    }
    Flash::Finalize();
    Font::Finalize();
    Util::SysTextureReleaseBank(Util::kGlobalTextureBank);
    SoundManager::Finalize();
    Performance::Finalize();
    Util::FreeRenderMutex();
    Shader::ReleasePrograms();
    Render::Finalize();
    Device::JvioControl::Finalize();
    Finalize();
    parts.finalizeMakerService();
}

}  // namespace

int RunCabinet(const CabinetParts& parts) {
    // Comes before the other services so that the TLS library has not allocated yet. The result is
    // kept in a variable because the log that reports it starts only on the next line.
    const bool isCryptoPooled = Net::CryptoMemory::Install();
    StartLog(parts.logsEveryLevel);
    if (!isCryptoPooled) {
        Printf(kLogWarning, "main(): the TLS library allocated before its memory was set\n");
    }
    try {
        // Declared before StartUp, so it outlives ShutDown and is destroyed when the try block is
        // left, also by an exception.
        MonitorChild monitor;
        StartUp(parts);
        Loop(parts, monitor);
        ShutDown(parts);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        Printf(kLogError, "main(): fatal error: exception(%s)\n", error.what());
    } catch (...) {
        Printf(kLogError, "main(): fatal error: unknown exception\n");
    }
    // The services' threads are still at work, so no static object may be destroyed under them.
    std::fflush(nullptr);
    // _Exit runs no static destructors and need not flush the standard streams, hence the fflush
    // before it.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace Sys
