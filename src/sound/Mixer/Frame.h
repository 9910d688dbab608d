// What the mixer computes on: frames of eight floats, in blocks of 256.
#pragma once

#include <array>
#include <chrono>

// A frame is one AVX register, so the inner loops are compiled twice and chosen for the processor at load time.
// The sanitizers' run-time is not ready when that choice is made.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__) || defined(__clang__)
#define KVUS_INNER_LOOP
#else
#define KVUS_INNER_LOOP [[gnu::target_clones("avx2", "default")]]
#endif

namespace kvus {

inline constexpr int kOutputRate = 48000;
inline constexpr int kBlockFrames = 256;
inline constexpr int kFrameChannels = 8;  ///< The six speakers, and two that never reach the output.
inline constexpr std::chrono::microseconds kBlockTime(5333);

using Lanes = float __attribute__((vector_size(kFrameChannels * sizeof(float))));

struct alignas(sizeof(Lanes)) Frame {
    Lanes lanes = {};  ///< 1 is full scale.
};

using Block = std::array<Frame, kBlockFrames>;

}  // namespace kvus
