/*
 * Gathers frame timings in one optional set of counters. MeasureFrame and SetSync record the
 * current frame, then CloseFrame samples the statistics, settles the sections and advances the
 * history slot, so it has to come last. Draw markers are kept apart: callbacks write them on the
 * draw thread, and only their total crosses over, as an atomic float. The load budget is also
 * separate, under its own mutex, and works without the counters.
 */
#include "APP/System/Render/Performance.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <mutex>
#include <numeric>
#include <utility>

#include "APP/System/Log/Log.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"
#include "engine/Thread/Time.h"

namespace Sys::Performance {
namespace {

using FrameClock = std::chrono::steady_clock;
using Budget = std::array<std::uint32_t, kLoadBudgetValueCount>;

constexpr float kPercent = 100.0f;
constexpr int kTextureBankCount = 256;

/// By LoadBudget.
constexpr Budget kBudgets[] = {{0, 0, 0, 0}, {0, 0, 1500, 0x40000}, {3000, 0x20000, 6000, 0x40000}};

struct Counters {
    Statistic cpu;
    Statistic gpu;
    Statistic draw;
    std::array<Section, kSectionCount> sections;
    // The slot of the samples and of dropped that belongs to the current frame.
    int frameIndex = 0;
    FrameClock::time_point frameStart = FrameClock::now();
    qoSysBufferInfo commandBuffer;
    std::array<std::int64_t, kMemoryCounterCount> memory{};
    int lastSync = 0;
    std::bitset<kSampleCount> dropped;
};

/// The draw thread's. They outlast the counters, because frames that set them may still be queued at Finalize.
class Markers {
public:
    // Publishes the span from the first marker to the last before clearing them. A single marker
    // is both ends and gives 0.
    void Reset() {
        m_drawTime = m_lastSet ? static_cast<float>(m_times[*m_lastSet] - m_times.front()) : 0.0f;
        m_uiCount = 0;
        m_lastSet.reset();
        qoTimeSetFrequency();
        qoTimeInit();
        m_times.fill(0);
    }

    // Index 0 takes the slot at the count and raises it; another index writes its own slot and
    // leaves the count alone. Indices 0, 0, 7 fill slots 0, 1 and 7, and the span ends at 7. Once
    // the count reaches 256, further markers of either kind are ignored until Reset.
    void Set(std::size_t index) {
        if (m_uiCount < m_times.size()) {
            m_lastSet = index != 0 ? index : m_uiCount++;
            m_times[*m_lastSet] = qoTimeGetElapsed();
        }
    }

    /// Any thread.
    float GetDrawTime() const { return m_drawTime; }

private:
    // One slot for every value of the uint8_t that QueueMarker takes, so Set needs no range check
    // on the index.
    std::array<std::int64_t, UINT8_MAX + 1> m_times{};
    std::size_t m_uiCount = 0;
    std::optional<std::size_t> m_lastSet;
    std::atomic<float> m_drawTime = 0.0f;
};

std::optional<Counters> g_counters;
Markers g_markers;

std::mutex g_budgetMutex;
Budget g_budget{};

// Lets the getters return references with no counters present. A reference into live counters ends
// with Finalize.
const Counters& Read() {
    static const Counters kNone;
    return g_counters ? *g_counters : kNone;
}

// Needs g_counters to be set. The name is cut to the length that Start stores, or a longer one
// would not be found again; names alike in their first 31 characters therefore share a section.
Section* FindSection(std::string_view name) {
    auto& sections = g_counters->sections;
    const auto found = std::ranges::find(sections, name.substr(0, Section::kMaxNameLength), &Section::name);
    return found != sections.end() ? &*found : nullptr;
}

// With a frame of 16000 microseconds, a time of 4000 gives 25.
float ToLoad(float time) {
    return time * kPercent / qoTimeGetFrameMicroseconds();
}

// Also tests that the counters exist, so callers may dereference g_counters after a true answer.
bool IsMemoryCounter(int counter) {
    return g_counters && counter >= 0 && counter < kMemoryCounterCount;
}

bool IsBudgetValue(int index) {
    return index >= 0 && index < kLoadBudgetValueCount;
}

// Call with g_budgetMutex held, so that the engine receives the values in the order in which
// g_budget took them.
void ApplyBudget() {
    qoModelSetLoadPacing(g_budget[kModelPause], g_budget[kModelPieceSize]);
    qoTextureSetLoadPacing(g_budget[kTexturePause], g_budget[kTexturePieceSize]);
}

// Replaces the oldest sample. The division is by all 64 slots even while some are still unfilled
// zeros: after a single frame of 6400 the average is 100.
void Sample(Statistic& statistic, int frameIndex) {
    statistic.peak.Offer(statistic.current);
    statistic.samples[frameIndex] = statistic.current;
    statistic.average = std::reduce(statistic.samples.begin(), statistic.samples.end()) / kSampleCount;
}

}  // namespace

// A new peak starts at age 1, so the 179th offer in a row that does not exceed it puts that
// frame's sample in its place, at age 0. An equal sample does not renew the age.
void Peak::Offer(float sample) {
    if (sample > value) {
        *this = {sample, 1};
    } else if (++age >= kHoldFrames) {
        *this = {sample, 0};
    }
}

bool Initialize() {
    g_counters = Counters();
    qoSysGetBufferInfo(&g_counters->commandBuffer);
    Printf(kLogInfo, "Sys::Performance::Initialize() : finish\n");
    // The budget lies outside the counters, so it stays in force after Finalize.
    return SetLoadBudget(kBudgetPaceTextures);
}

void Finalize() {
    if (!g_counters) {
        Printf(kLogError, "Sys::Performance::Finalize() : It has not been generated yet\n");
    }
    g_counters.reset();
}

void Start(std::string_view name) {
    if (!g_counters) {
        return;
    }
    // A new name claims the first free section and keeps it across frames until Clear or a new
    // Initialize. With all 32 taken, another name is logged and not timed.
    Section* section = FindSection(name);
    if (section == nullptr) {
        section = FindSection(Section::kFreeName);
        if (section == nullptr) {
            Printf(kLogWarning,
                   "Warning : Sys::Performance::Start( qoCHAR* name, qoUINT32 idx ) : %s : "
                   "There is no PerformanceWork \n",
                   std::string(name).c_str());
            return;
        }
        section->name = name.substr(0, Section::kMaxNameLength);
    }
    // A second Start within a frame only warns and restarts the clock. Durations are not added up;
    // the last End of the frame counts.
    if (section->start || section->duration) {
        Printf(kLogWarning,
               "Warning : Sys::Performance::Start( qoCHAR* name, qoUINT32 idx ) : %s : "
               "Another Performance is checking \n",
               section->name.c_str());
    }
    section->start = qoTimeGetElapsed();
}

void End(std::string_view name) {
    if (!g_counters) {
        return;
    }
    Section* const section = FindSection(name);
    if (section == nullptr || !section->start) {
        Printf(kLogWarning,
               "Warning : Sys::Performance::End( qoCHAR* name, qoUINT32 idx ) : %s : "
               "This Performance is not Started \n",
               std::string(name).c_str());
        return;
    }
    section->duration = static_cast<float>(qoTimeGetElapsed() - *section->start);
    section->start.reset();
}

void Clear() {
    if (g_counters) {
        g_counters->cpu.current = 0.0f;
        g_counters->gpu.current = 0.0f;
        g_counters->sections.fill({});
    }
}

const Section* GetPerformance(std::uint32_t index) {
    if (!g_counters) {
        Printf(kLogError, "Sys::Performance::GetInstance() : It has not been generated yet\n");
        return nullptr;
    }
    if (index >= kSectionCount) {
        Printf(kLogError, "Sys::Performance::GetPerformance( qoUINT32 idx ) : Index over\n");
        return nullptr;
    }
    // Points into the counters, so it must not be kept past Finalize. A free section is returned
    // too, under kFreeName.
    return &g_counters->sections[index];
}

const Statistic& GetCpuStatistic() {
    return Read().cpu;
}

const Statistic& GetGpuStatistic() {
    return Read().gpu;
}

const Statistic& GetDrawStatistic() {
    return Read().draw;
}

qoSysBufferInfo GetCommandBufferInfo() {
    return Read().commandBuffer;
}

float GetCpuTime() {
    return Read().cpu.current;
}

float GetGpuTime() {
    return Read().gpu.current;
}

float GetCpuLoad() {
    return ToLoad(GetCpuTime());
}

float GetGpuLoad() {
    return ToLoad(GetGpuTime());
}

float GetSyncMissRate() {
    // 16 dropped frames of 64 give 2 * 100 * 16 / 64 = 50; from 32 on the result stays at 100.
    return std::min(2.0f * kPercent * Read().dropped.count() / kSampleCount, kPercent);
}

int GetLastSync() {
    return Read().lastSync;
}

void LogLoad() {
    Printf(kLogInfo, "------------------------\n");
    Printf(kLogInfo, "CPU       ,%6.3f%%\n", ToLoad(Read().cpu.average));
    Printf(kLogInfo, "GPU       ,%6.3f%%\n", ToLoad(Read().gpu.average));
    Printf(kLogInfo, "------------------------\n");
}

bool LogLoadOver() {
    // Judges the current frame, whereas LogLoad prints averages, so the logged GPU figure may well
    // be below 100.
    const bool isOver = GetGpuLoad() > kPercent;
    if (isOver) {
        LogLoad();
    }
    return isOver;
}

void DumpTextureStatus() {
    Printf(kLogInfo, "begin dump TextureStatus-------------------\n");
    int total = 0;
    for (int bank = 0; bank < kTextureBankCount; ++bank) {
        if (const int count = qoTextureGetCount(bank); count > 0) {
            Printf(kLogInfo, "Texture Loaded : Bank[%3d] Num[%d]\n", bank, count);
            total += count;
        }
    }
    Printf(kLogInfo, "Texture Loaded : Total[%d]\n", total);
    Printf(kLogInfo, " end  dump TextureStatus-------------------\n");
}

void AddMemory(int counter, std::int64_t bytes) {
    if (IsMemoryCounter(counter)) {
        g_counters->memory[counter] += bytes;
    }
}

void ClearMemory(int counter) {
    if (IsMemoryCounter(counter)) {
        g_counters->memory[counter] = 0;
    }
}

std::int64_t GetMemory(int counter) {
    return IsMemoryCounter(counter) ? g_counters->memory[counter] : 0;
}

bool SetLoadBudget(int preset) {
    if (preset < 0 || preset >= std::ssize(kBudgets)) {
        return false;
    }
    const std::lock_guard lock(g_budgetMutex);
    g_budget = kBudgets[preset];
    ApplyBudget();
    return true;
}

void SetLoadBudgetValue(int index, std::uint32_t value) {
    if (IsBudgetValue(index)) {
        const std::lock_guard lock(g_budgetMutex);
        g_budget[index] = value;
        ApplyBudget();
    }
}

std::uint32_t GetLoadBudgetValue(int index) {
    const std::lock_guard lock(g_budgetMutex);
    return IsBudgetValue(index) ? g_budget[index] : 0;
}

void QueueMarker(std::uint8_t index) {
    // The index itself travels in the pointer argument, so no storage has to outlive the queueing.
    qoDrawCallbackNoDraw([](void* word) { g_markers.Set(reinterpret_cast<std::uintptr_t>(word)); },
                         reinterpret_cast<void*>(std::uintptr_t{index}));
}

// Belongs ahead of a frame's markers, because it closes the set noted before it.
void QueueMarkerReset() {
    qoDrawCallbackNoDraw([](void*) { g_markers.Reset(); }, nullptr);
}

void MeasureFrame() {
    if (!g_counters) {
        return;
    }
    const FrameClock::time_point now = FrameClock::now();
    // The end of one frame is the start of the next, so the time runs from call to call; the first
    // runs from Initialize.
    const std::chrono::duration<float> elapsed = now - std::exchange(g_counters->frameStart, now);
    g_counters->cpu.current = elapsed.count() * qoTimeGetFrequency();
    g_counters->gpu.current = static_cast<float>(qoDrawGetRenderTime());
    qoSysGetBufferInfo(&g_counters->commandBuffer);
}

void SetSync(int presentResult) {
    if (g_counters) {
        g_counters->lastSync = presentResult;
        // Has to happen before CloseFrame moves frameIndex on, or the result lands in the next
        // frame's slot.
        g_counters->dropped[g_counters->frameIndex] = presentResult != 0;
    }
}

void CloseFrame() {
    if (!g_counters) {
        return;
    }
    Counters& counters = *g_counters;
    // Comes from the latest reset that the draw thread has executed, so it may belong to an
    // earlier frame than the other two.
    counters.draw.current = g_markers.GetDrawTime();
    for (Statistic* statistic : {&counters.cpu, &counters.gpu, &counters.draw}) {
        Sample(*statistic, counters.frameIndex);
    }
    for (Section& section : counters.sections) {
        // A section that did not finish in this frame keeps its last time, and its peak does not
        // age.
        if (section.duration) {
            section.last = *section.duration;
            section.peak.Offer(section.last);
        }
        // Also abandons a section still running, so an End in the next frame without a new Start
        // only warns.
        section.start.reset();
        section.duration.reset();
    }
    counters.frameIndex = (counters.frameIndex + 1) % kSampleCount;
}

}  // namespace Sys::Performance
