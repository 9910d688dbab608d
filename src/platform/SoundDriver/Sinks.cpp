#include "platform/SoundDriver/Sinks.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <climits>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::microseconds kLatency = 40ms;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink final : public SoundSink {
public:
    AlsaSink(snd_pcm_t* pcm, bool isStereo) : m_pPcm(pcm), m_bStereo(isStereo) {}
    ~AlsaSink() override { snd_pcm_close(m_pPcm); }

    unsigned Wait(std::chrono::milliseconds timeout) override {
        snd_pcm_wait(m_pPcm, timeout.count());
        const snd_pcm_sframes_t room = snd_pcm_avail_update(m_pPcm);
        if (room >= 0) {
            return room;
        }
        if (snd_pcm_recover(m_pPcm, room, 1) == 0) {
            return 0;
        }
        // The device is gone. The game waits on the mixer, so go on taking its frames.
        std::this_thread::sleep_for(timeout);
        return UINT_MAX;
    }

    void Write(std::span<const SoundFrame> frames) override {
        if (!m_bStereo) {
            snd_pcm_writei(m_pPcm, frames.data(), frames.size());
            return;
        }
        std::array<std::array<int32_t, 2>, 256> stereo;
        while (!frames.empty()) {
            const size_t count = std::min(frames.size(), stereo.size());
            for (size_t i = 0; i < count; ++i) {
                stereo[i] = {MixDown(frames[i], kqsAdrvFrontLeft, kqsAdrvRearLeft),
                             MixDown(frames[i], kqsAdrvFrontRight, kqsAdrvRearRight)};
            }
            snd_pcm_writei(m_pPcm, stereo.data(), count);
            frames = frames.subspan(count);
        }
    }

private:
    static int32_t MixDown(const SoundFrame& frame, qsAdrvChannel front, qsAdrvChannel rear) {
        constexpr double kHalfPower = 0.7071;
        const double others = 1.0 * frame[rear] + frame[kqsAdrvCentre] + frame[kqsAdrvLowFrequency];
        return static_cast<int32_t>(std::clamp<double>(frame[front] + kHalfPower * others, INT32_MIN, INT32_MAX));
    }

    snd_pcm_t* m_pPcm;
    bool m_bStereo;
};

class ClockSink final : public SoundSink {
public:
    ClockSink(int rate, int periodFrames) : m_niRate(rate), m_niPeriodFrames(periodFrames) {}

    unsigned Wait(std::chrono::milliseconds timeout) override {
        // After a stall, go on from now rather than rush through the backlog.
        m_due = std::max(m_due, Clock::now() - kLatency);
        std::this_thread::sleep_until(std::min(m_due, Clock::now() + timeout));
        return Clock::now() >= m_due ? m_niPeriodFrames : 0;
    }

    void Write(std::span<const SoundFrame> frames) override {
        m_due += std::chrono::nanoseconds(1s) * static_cast<int64_t>(frames.size()) / m_niRate;
    }

private:
    int m_niRate;
    int m_niPeriodFrames;
    Clock::time_point m_due = Clock::now();
};

}  // namespace

std::unique_ptr<SoundSink> OpenAlsaSink(const std::string& device, int rate) {
    // A machine without a sound card is no error, and ALSA would print a page about it.
    snd_lib_error_set_handler(IgnoreAlsaMessage);

    std::unique_ptr<SoundSink> sink;
    for (const int channels : {int{kqsAdrvChannelCount}, 2}) {
        const bool isStereo = channels == 2;
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, isStereo ? 0 : SND_PCM_NO_AUTO_CHANNELS) < 0) {
            continue;
        }
        const int error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S32_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate,
                                             /*soft_resample=*/1, kLatency.count());
        if (error == 0) {
            sink = std::make_unique<AlsaSink>(pcm, isStereo);
            break;
        }
        snd_pcm_close(pcm);
    }
    snd_lib_error_set_handler(nullptr);
    snd_config_update_free_global();
    return sink;
}

std::unique_ptr<SoundSink> OpenClockSink(int rate, int periodFrames) {
    return std::make_unique<ClockSink>(rate, periodFrames);
}

}  // namespace platform
