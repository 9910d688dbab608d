// Measures the frame, and sets how gently the loaders upload. Times are in microseconds, loads in percent of a frame.
// Main thread only. Outside Initialize and Finalize nothing is measured and everything reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Draw/Draw.h"

namespace Sys::Performance {

inline constexpr int kSampleCount = 64;
inline constexpr int kSectionCount = 32;
inline constexpr int kMemoryCounterCount = 4;

/// The highest value of about the last three seconds.
struct Peak {
    static constexpr int kHoldFrames = 180;

    /// Once a frame.
    void Offer(float sample);

    float value = 0.0f;
    int age = 0;  ///< Frames.
};

struct Statistic {
    float current = 0.0f;
    float average = 0.0f;  ///< Of the samples.
    Peak peak;
    std::array<float, kSampleCount> samples{};
};

/// A named stretch of the frame.
struct Section {
    static constexpr std::string_view kFreeName = "BLANK";
    static constexpr std::size_t kMaxNameLength = 31;

    std::string name{kFreeName};
    std::optional<std::int64_t> start;  ///< While it runs.
    std::optional<float> duration;      ///< From its end to that of the frame.
    float last = 0.0f;                  ///< In the last frame in which it ran.
    Peak peak;
};

enum LoadBudget : int { kBudgetUnpaced, kBudgetPaceTextures, kBudgetPaceAll };

/// The uploads pause for so many microseconds between pieces of so many bytes; 0 is no pacing.
enum LoadBudgetValue : int { kModelPause, kModelPieceSize, kTexturePause, kTexturePieceSize, kLoadBudgetValueCount };

bool Initialize();
void Finalize();

constexpr bool IsEnable() {
    return true;
}

void Start(std::string_view name);
void End(std::string_view name);

/// Frees every section and zeroes the current times.
void Clear();

/// Null, with an error line, for an index beyond the sections.
const Section* GetPerformance(std::uint32_t index);

const Statistic& GetCpuStatistic();
const Statistic& GetGpuStatistic();
const Statistic& GetDrawStatistic();  ///< From the first marker of a frame to its last.
qoSysBufferInfo GetCommandBufferInfo();

float GetCpuTime();
float GetGpuTime();
float GetCpuLoad();
float GetGpuLoad();

/// In percent; dropping every other frame counts as 100.
float GetSyncMissRate();
/// 1 when the last frame was dropped.
int GetLastSync();

void LogLoad();
/// Logs the loads when the GPU's is above a frame, and answers whether it is.
bool LogLoadOver();
void DumpTextureStatus();

/// Counters that do not exist are passed over, and read as 0.
void AddMemory(int counter, std::int64_t bytes);
void ClearMemory(int counter);
std::int64_t GetMemory(int counter);

/// False for a preset that is no LoadBudget.
bool SetLoadBudget(int preset);

/// By LoadBudgetValue. These two may be called from any thread.
void SetLoadBudgetValue(int index, std::uint32_t value);
std::uint32_t GetLoadBudgetValue(int index);

/// Has the draw thread note when it gets this far. Index 0 takes the next free marker.
void QueueMarker(std::uint8_t index = 0);

// The renderer's steps, in the order of a frame.

void QueueMarkerReset();
void MeasureFrame();
void SetSync(int presentResult);
void CloseFrame();

}  // namespace Sys::Performance
