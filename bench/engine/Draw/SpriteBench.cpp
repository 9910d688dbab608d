// What recording a frame of sprites costs the game thread.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/Support/Figure.h"
#include "engine/qo.h"
#include "platform/Gl/RasterSwitch.h"
#include "rig/Host/VirtualDisplay.h"

namespace {

constexpr int kSprites = 4000;
constexpr int kFrames = 101;
constexpr std::uint32_t kTexture = 0x70000000;

thread_local long t_allocations = 0;

void StartEngine() {
    const std::vector<std::uint32_t> pixels(16 * 16, 0xFFFFFFFF);
    qoMemoryInit({.mainSize = 64 << 20, .vertexRingSize = 8 << 20});
    qoInit(1360, 768, 0, 0, 1);
    if (!qoSysCreateBuffer(16 << 20) || !qoTextureCreateBuffer(0, 4096) || !qoShaderCreateBuffer(2 << 20, 1024) ||
        qoTextureLoadFromMemoryPointer(pixels.data(), kTexture, 16, 16, kFormatRgba8, 0, 0) != 1) {
        qoFatal("the engine's buffers could not be made\n");
    }
    qoMatrixIdentity();
    qoCameraSetViewIdentity();
    qoCameraSetPerspective(qoAngleFromDegrees(48.0f), 1360.0f / 768.0f, 0.1f, 150000.0f);
}

/// A third each are opaque, blended in call order, and sorted by depth.
void RecordFrame() {
    constexpr std::uint32_t kLists[] = {0, qoBlendAlpha | qoSpriteMiddleList, qoBlendAlpha};
    qoSprite sprite = {.width = 16.0f, .height = 16.0f, .color = {1.0f, 0.5f, 0.25f, 0.5f}, .texture = kTexture};
    qoDrawBegin();
    for (int i = 0; i < kSprites; ++i) {
        sprite.position = {static_cast<float>(i % 80 * 17), static_cast<float>(i / 80 * 15),
                           static_cast<float>(10 + i * 7919 % 101)};
        sprite.rotation = i * 16;
        sprite.flags = qoSpriteUseColor | kLists[i % std::size(kLists)];
        qoDrawSprite(&sprite);
    }
    qoDrawEnd();
}

/// The median over frames. They are not rasterised, so that a software driver does not compete for the processor.
double MeasureRecording() {
    const rig::VirtualDisplay display;
    setenv("DISPLAY", display.Name().c_str(), 1);
    platform::Gl::RasterSwitch::SetOnDemand(true);
    StartEngine();

    std::vector<double> times(kFrames);
    for (double& time : times) {
        const long allocations = t_allocations;
        const auto start = std::chrono::steady_clock::now();
        RecordFrame();
        time = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (t_allocations != allocations || qoDrawPresent(true) != 0) {
            qoFatal("recording took memory from the system, or overflowed\n");
        }
    }
    qoDrawStop();
    qoShaderReleaseBuffer();
    qoTextureReleaseBuffer();
    qoTerm();

    std::ranges::sort(times);
    return times[kFrames / 2];
}

}  // namespace

// Counts the thread's allocations, the C++ library's among them. The sanitizers bring allocators of their own.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(__clang__)
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
    ++t_allocations;
    return __libc_malloc(size);
}
#endif

void bench::ReportFigures() {
    ReportFigure("sprite_record_us", "us", MeasureRecording);
}
