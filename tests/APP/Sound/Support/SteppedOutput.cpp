/*
 * Loads the stepped driver as the sound library's driver module and hands it blocks from the
 * test's thread. Mix grants a number of blocks, sleeps until they are done and sorts the driver's
 * channel frames into float samples per speaker, which Heard then measures. WhileRunning lets the
 * driver run free around calls that need the mixer to move on. The driver's state is only touched
 * under its mutex.
 */
#include "tests/APP/Sound/Support/SteppedOutput.h"

#include <dlfcn.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "rig/Host/Paths.h"
#include "sound/Mixer/Frame.h"
#include "tests/APP/Sound/Support/SteppedDriver/SteppedDriver.h"

namespace test {

using namespace QO::Sound2;

float Heard::Peak(int speaker) const {
    float peak = 0;
    for (const float sample : speakers[speaker]) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

float Heard::Hertz(int speaker) const {
    const std::vector<float>& samples = speakers[speaker];
    std::vector<size_t> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            crossings.push_back(i);
        }
    }
    // A number of crossings spans one period fewer: crossings at 48, 96 and 144 give 48000 * 2 /
    // 96 = 1000 Hz. With fewer than two there is no period to measure, and the result is 0.
    return crossings.size() < 2 ? 0 : 48000.0f * (crossings.size() - 1) / (crossings.back() - crossings.front());
}

int Heard::Loudest() const {
    int loudest = 0;
    for (int speaker = 0; speaker < kSpeakerCount; ++speaker) {
        // A tie keeps the lower index, so silence gives 0.
        loudest = Peak(speaker) > Peak(loudest) ? speaker : loudest;
    }
    return loudest;
}

SteppedOutput::SteppedOutput() {
    std::filesystem::remove("qsAdrv.dll");
    std::filesystem::create_symlink(rig::BuildPath("bin/stepped_sound_driver.dll"), "qsAdrv.dll");
    m_pModule = dlopen("./qsAdrv.dll", RTLD_NOW);
    if (!m_pModule) {
        throw std::runtime_error(dlerror());
    }
    m_pDriver = reinterpret_cast<decltype(&GetSteppedDriver)>(dlsym(m_pModule, "GetSteppedDriver"))();
}

SteppedOutput::~SteppedOutput() {
    dlclose(m_pModule);
}

Heard SteppedOutput::Mix(int blocks) {
    constexpr Speaker kSpeakerOfChannel[] = {kFrontLeft, kFrontRight, kRearLeft, kRearRight, kCentre, kLowFrequency};
    std::unique_lock lock(m_pDriver->mutex);
    // So that the driver's copy allocates nothing on the mixing thread.
    m_pDriver->frames.reserve(m_pDriver->frames.size() + blocks * kvus::kBlockFrames);
    m_pDriver->blocksAllowed = blocks;
    m_pDriver->changed.notify_all();
    // The driver lowers blocksAllowed when it takes a block and clears isMixing only at its next
    // wait, so testing the count alone would miss the last block.
    m_pDriver->changed.wait(lock, [this] { return m_pDriver->blocksAllowed == 0 && !m_pDriver->isMixing; });

    Heard heard;
    for (const auto& frame : std::exchange(m_pDriver->frames, {})) {
        for (size_t channel = 0; channel < frame.size(); ++channel) {
            // Scales 32-bit samples to -1..1: 0x40000000 becomes 0.5.
            heard.speakers[kSpeakerOfChannel[channel]].push_back(std::ldexp(frame[channel], -31));
        }
    }
    return heard;
}

void SteppedOutput::WhileRunning(const std::function<void()>& calls) {
    std::unique_lock lock(m_pDriver->mutex);
    m_pDriver->runsFree = true;
    // The calls wait for the mixer, whose driver functions take this mutex, so holding it here
    // would deadlock.
    lock.unlock();
    calls();
    lock.lock();
    m_pDriver->runsFree = false;
    // A library that has been ended never comes back to say that its last block is done.
    if (qoSound2GetOutputChannelCount() != 0) {
        m_pDriver->changed.wait(lock, [this] { return !m_pDriver->isMixing; });
    }
    m_pDriver->isMixing = false;
    // Drops a block that was written after runsFree went off.
    m_pDriver->frames.clear();
}

tools::SoundConfig PlainSoundConfig() {
    return {.levels = {.headroomDecibel = 0},
            .buses = {{-1}, {0}, {0}, {1}},
            .fxBuses = {{0}, {0}, {0}, {0}},
            .effects = {{}},
            .groups = {{kVoiceMax}},
            .outputModes = {{}, {}, {}, {}, {}}};
}

tools::SoundTone SineTone(float hertz, float amplitude, uint32_t sampleRate) {
    tools::SoundTone tone{.sampleRate = sampleRate, .loopStart = 0};
    for (uint32_t i = 0; i < sampleRate / 10; ++i) {
        // The loop is seamless only if a tenth of a second holds whole periods: 440 Hz gives 44,
        // 445 Hz gives 44.5 and a jump.
        tone.samples.push_back(amplitude * std::sin(2 * std::numbers::pi * hertz * i / sampleRate));
    }
    return tone;
}

}  // namespace test
