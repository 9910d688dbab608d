// Where the sound driver's frames go: a sound card or a clock, and perhaps a recording.
#pragma once

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "platform/SoundDriver/qsAdrv.h"

namespace platform {

using SoundFrame = std::array<int32_t, kqsAdrvChannelCount>;

/// Takes frames at its own pace.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual unsigned Wait(std::chrono::milliseconds timeout) = 0;
    virtual void Write(std::span<const SoundFrame> frames) = 0;
};

/// Null when the ALSA device does not open. With fewer than six channels it mixes down to two.
std::unique_ptr<SoundSink> OpenAlsaSink(const std::string& device, int rate);

/// Discards the frames, in real time.
std::unique_ptr<SoundSink> OpenClockSink(int rate, int periodFrames);

/// A 16-bit WAV file with the channels in WAV's order (front, centre, low-frequency, rear). Valid after every write.
class SoundRecording {
public:
    SoundRecording(const std::string& path, int rate);
    void Write(std::span<const SoundFrame> frames);

private:
    void WriteHeader();

    std::ofstream m_file;
    uint32_t m_uiRate;
    uint32_t m_uiDataSize = 0;
};

}  // namespace platform
