#include "platform/SoundDriver/qsAdrv.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Site/SiteSettings.h"
#include "platform/SoundDriver/Sinks.h"

namespace {

constexpr uint32_t kControlMaximum = 100;

/// The controls are gains of our own, so that the game never changes the host's mixer.
struct ChannelControl {
    qsAdrvControls::Control control;
    uint32_t qsAdrvControls::Value::*side;
};

constexpr ChannelControl kChannelControls[kqsAdrvChannelCount] = {
    {qsAdrvControls::kFront, &qsAdrvControls::Value::left},
    {qsAdrvControls::kFront, &qsAdrvControls::Value::right},
    {qsAdrvControls::kSurround, &qsAdrvControls::Value::left},
    {qsAdrvControls::kSurround, &qsAdrvControls::Value::right},
    {qsAdrvControls::kCentre, &qsAdrvControls::Value::left},
    {qsAdrvControls::kLowFrequency, &qsAdrvControls::Value::right},
};

struct Driver {
    std::unique_ptr<platform::SoundSink> sink;
    std::optional<platform::SoundRecording> recording;
    std::vector<platform::SoundFrame> period;
    std::mutex controlsMutex;  ///< qsAdrv_mixsts alone may come from another thread.
    qsAdrvControls controls = {};

    double GainOf(int channel) const {
        const auto [control, side] = kChannelControls[channel];
        double gain = 1;
        for (const auto stage : {qsAdrvControls::kMaster, qsAdrvControls::kPcm, control}) {
            gain *= static_cast<double>(controls.values[stage].*side) / kControlMaximum;
        }
        return gain;
    }
};

/// Not a smart pointer: a process may exit while its mixing thread is still in here.
Driver* g_pDriver = nullptr;

}  // namespace

int qsAdrv_init(const char* device, const char* /*layout*/, int channels, int sampleBits, int rate, int periodFrames,
                qsAdrvControls* controls) {
    if (g_pDriver || channels != kqsAdrvChannelCount || sampleBits != 32 || rate <= 0 || periodFrames <= 0) {
        return -1;
    }
    g_pDriver = new Driver;
    if (const std::string name = platform::SiteSetting("sound.device", device); name != "none") {
        g_pDriver->sink = platform::OpenAlsaSink(name, rate);
    }
    if (!g_pDriver->sink) {
        g_pDriver->sink = platform::OpenClockSink(rate, periodFrames);
    }
    if (const std::string path = platform::SiteSetting("sound.recording"); !path.empty()) {
        g_pDriver->recording.emplace(path, rate);
    }
    g_pDriver->period.resize(periodFrames);
    for (int control = 0; control < qsAdrvControls::kCount; ++control) {
        g_pDriver->controls.values[control] = {kControlMaximum, kControlMaximum};
        g_pDriver->controls.maxima[control] = kControlMaximum;
    }
    return qsAdrv_mixsts(controls);
}

void qsAdrv_term(const char* /*device*/) {
    delete g_pDriver;
    g_pDriver = nullptr;
}

unsigned qsAdrv_wait(int timeoutMs) {
    return g_pDriver->sink->Wait(std::chrono::milliseconds(timeoutMs));
}

void qsAdrv_write(const int32_t* samples, int frames) {
    const auto period = std::span(g_pDriver->period).first(std::min<size_t>(frames, g_pDriver->period.size()));
    std::memcpy(period.data(), samples, period.size_bytes());
    for (int channel = 0; channel < kqsAdrvChannelCount; ++channel) {
        const double gain = g_pDriver->GainOf(channel);
        for (platform::SoundFrame& frame : period) {
            frame[channel] = static_cast<int32_t>(frame[channel] * gain);
        }
    }
    g_pDriver->sink->Write(period);
    if (g_pDriver->recording) {
        g_pDriver->recording->Write(period);
    }
}

int qsAdrv_start() {
    // Both sinks start by themselves once they have been written to.
    return 0;
}

void qsAdrv_mixup(qsAdrvControls* controls) {
    for (int control = 0; control < qsAdrvControls::kCount; ++control) {
        if (controls->changed[control]) {
            const std::lock_guard lock(g_pDriver->controlsMutex);
            const auto [left, right] = controls->values[control];
            g_pDriver->controls.values[control] = {std::min(left, kControlMaximum), std::min(right, kControlMaximum)};
            controls->changed[control] = 0;
        }
    }
}

int qsAdrv_mixsts(qsAdrvControls* controls) {
    const std::lock_guard lock(g_pDriver->controlsMutex);
    *controls = g_pDriver->controls;
    return 0;
}
