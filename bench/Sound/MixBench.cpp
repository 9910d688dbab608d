#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/Support/Figure.h"
#include "common/HostFile.h"
#include "rig/Host/Paths.h"
#include "sound/Mixer/kvusCore.h"
#include "tests/APP/Sound/Support/SteppedOutput.h"

namespace {

std::atomic<int> g_niMixingAllocations = 0;
thread_local bool t_bIsMixingThread = false;  ///< Set by the block callback, which the mixing thread runs.

void* CountedAllocation(size_t size) {
    g_niMixingAllocations += t_bIsMixingThread;
    return std::malloc(size);
}

/// The mixer's own time for a block in which every voice is resampled and sent to the reverb.
double MixPeriodPercent() {
    const rig::ScratchDirectory directory;
    test::SteppedOutput output;
    tools::SoundTone tone = test::SineTone(440, 0.01f, 44100);
    tone.parameters.sendDecibel = -6;
    common::Bytes bank = WriteSoundBank(1, std::span(&tone, 1));

    qoSound2Init(WriteSoundConfig(test::PlainSoundConfig()));
    qoSound2BankRegister(bank, nullptr);
    for (int voice = 0; voice < qoSound2GetVoiceMax(); ++voice) {
        qoSound2Handle handle = 0;
        qoSound2KeySetOnHandle(0, 0, 1, voice * 2, voice * 5 - 400, &handle);
    }
    // The mixer averages its blocks over windows; the median window is the one that others' work on the machine
    // disturbed least.
    constexpr int kWindowBlocks = 46;
    std::vector<uint32_t> averages;
    output.Mix(kWindowBlocks);
    for (int window = 0; window < 21; ++window) {
        output.Mix(kWindowBlocks);
        averages.push_back(kvusCoreGetAverageBlockTime());
    }
    std::nth_element(averages.begin(), averages.begin() + averages.size() / 2, averages.end());
    output.WhileRunning(qoSound2Term);
    return 100.0 * averages[averages.size() / 2] / kvus::kBlockTime.count();
}

/// What the mixing thread allocates, through the library's hooks or with new, while tones start, loop, end and are
/// stopped, a send feeds the reverb and music streams.
double MixingThreadAllocations() {
    const rig::ScratchDirectory directory;
    test::SteppedOutput output;
    tools::SoundTone looping = test::SineTone(440, 0.1f, 44100);
    looping.parameters.sendDecibel = -6;
    tools::SoundTone once = test::SineTone(660, 0.1f);
    once.loopStart.reset();
    common::Bytes bank = WriteSoundBank(1, std::vector{looping, once});
    if (!common::WriteHostFile("music.qob", bank)) {
        return -1;
    }

    const qoSound2MemAllocFunc allocate = qoSound2GetMemAllocFunc();
    qoSound2SetMemAllocFunc(CountedAllocation);
    qoSound2Init(WriteSoundConfig(test::PlainSoundConfig()));
    qoSound2StreamInit(1);
    qoSound2StreamSetBuffer(0, 4001, 0, 0, 0, 4);
    qoSound2StreamAllocate();
    qoSound2BankRegister(bank, nullptr);
    kvusCoreSetBlockCallback({[](void*, uint32_t) { t_bIsMixingThread = true; }, nullptr});
    output.Mix(1);
    g_niMixingAllocations = 0;

    qoSound2StreamStartEx(0, "music.qob", 0, 0);
    for (int frame = 0; frame < 300; ++frame) {
        qoSound2Handle handle = 0;
        qoSound2KeyOnHandle(0, frame % 2, &handle);
        if (frame % 3 == 0) {
            qoSound2KeyOff(handle);
        }
        qoSound2Update(16);
        output.Mix(3);
    }
    const int allocations = g_niMixingAllocations;
    output.WhileRunning([] {
        qoSound2StreamTerm();
        qoSound2Term();
    });
    qoSound2SetMemAllocFunc(allocate);
    return allocations;
}

}  // namespace

// Out of line, or the compiler takes the matching free for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_niMixingAllocations += t_bIsMixingThread;
    void* memory = std::malloc(size);
    return memory != nullptr ? memory : throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void bench::ReportFigures() {
    ReportFigure("mix_period_percent", "%", MixPeriodPercent);
    ReportFigure("mix_thread_allocations", "allocations", MixingThreadAllocations);
}
