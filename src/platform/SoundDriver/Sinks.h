// Where the sound driver's frames go: a sound card or a clock.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>

#include "platform/SoundDriver/Recording/SoundRecording.h"

namespace platform {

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

}  // namespace platform
