// The platform's decoder for ITU-T G.722.1 Annex C. This platform has none: every frame decodes to silence.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::Siren14 {

inline constexpr int kSamplesPerFrame = 640;

using State = std::array<uint8_t, 640>;  ///< One for each channel.
using Samples = std::array<int16_t, kSamplesPerFrame>;

/// Whenever a sound is opened.
void Initialize();
void InitializeState(State& state);
void DecodeFrame(int bitRate, std::span<const uint8_t> frame, State& state, Samples& samples);

}  // namespace platform::Siren14
