/*
 * Runs the output device from a single worker thread. Open loads the driver module and starts the
 * thread; each turn of the thread waits on the driver, writes the finished block as interleaved
 * integers, mixes the next and passes on changed control values. Other threads leave those values
 * in m_wanted, from where the worker copies them into the driver's own structure. The free
 * functions find the device through g_pDevice, set by Open and cleared by Close, and outside that
 * time they answer 0 or do nothing.
 */
#include "sound/Mixer/kvusCoreDevice.h"

#include <dlfcn.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/Memory/Memory.h"
#include "engine/Thread/Scheduling.h"
#include "sound/Api/Output.h"

using namespace kvus;
using namespace QO::Sound2;

namespace {

constexpr char kDeviceName[] = "default";
constexpr int kSampleBits = 32;
constexpr int kWaitMs = 6;
constexpr std::chrono::seconds kRingOutTime(1);

/// Indexed by qsAdrvChannel.
constexpr Speaker kDriverOrder[] = {kFrontLeft, kFrontRight, kRearLeft, kRearRight, kCentre, kLowFrequency};

kvusCoreDevice* g_pDevice = nullptr;

// The format must hold exactly one conversion, and it has to match Value.
template <typename Value>
void Report(const char* format, Value value) {
    std::fprintf(stderr, format, value);
    std::perror("qsAlsaDrv");
}

/// Other threads are running, so no static object may be destroyed under them.
[[noreturn]] void EndProcess() {
    // _Exit need not flush open streams, so pending messages are written first.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

// To be called right on the result of dlopen or dlsym, as dlerror tells only of the latest
// failure.
void* RequireLoaded(void* address) {
    if (!address) {
        Report("kvusCoreDevice: %s\n", dlerror());
        EndProcess();
    }
    return address;
}

int32_t ToOutputSample(float value) {
    constexpr double kFullScale = 2147483648.0;
    const double scaled = value * kFullScale;
    // 1.0 scales to 2147483648, one more than an int32_t holds, and is clamped to 2147483647; -1.0
    // fits exactly. A NaN would pass through the clamp and its conversion is undefined, so it
    // becomes silence.
    return std::isnan(scaled) ? 0 : static_cast<int32_t>(std::clamp<double>(scaled, INT32_MIN, INT32_MAX));
}

bool IsControl(int control) {
    return g_pDevice && IsIndex(control, qsAdrvControls::kCount);
}

}  // namespace

void kvusCoreDevice::LoadDriver() {
    m_pModule = RequireLoaded(dlopen("./qsAdrv.dll", RTLD_NOW));
    const auto resolve = [this]<typename Entry>(Entry& entry, const char* name) {
        entry = reinterpret_cast<Entry>(RequireLoaded(dlsym(m_pModule, name)));
    };
    resolve(m_driver.init, "qsAdrv_init");
    resolve(m_driver.term, "qsAdrv_term");
    resolve(m_driver.wait, "qsAdrv_wait");
    resolve(m_driver.start, "qsAdrv_start");
    resolve(m_driver.write, "qsAdrv_write");
    resolve(m_driver.mixup, "qsAdrv_mixup");
    resolve(m_driver.mixsts, "qsAdrv_mixsts");
}

void kvusCoreDevice::Open() {
    LoadDriver();
    if (m_driver.init(kDeviceName, "surround51", kqsAdrvChannelCount, kSampleBits, kOutputRate, kBlockFrames,
                      &m_controls) < 0) {
        EndProcess();
    }
    // What stands in m_controls after init becomes the wanted state, so GetControl has an answer
    // before the first SetControl. The changed flags stay false, and nothing is sent back.
    for (int control = 0; control < qsAdrvControls::kCount; ++control) {
        m_wanted[control].left = m_controls.values[control].left;
        m_wanted[control].right = m_controls.values[control].right;
    }
    g_pDevice = this;

    if (const int error = pthread_create(&m_worker, nullptr, kvusCoreWorker, this)) {
        Report("kvusCoreDevice: worker thread create failed (%d)\n", error);
        EndProcess();
    }
}

bool kvusCoreDevice::Close() {
    // The worker still runs during this pause and goes on mixing and writing.
    std::this_thread::sleep_for(kRingOutTime);
    m_bStop = true;
    if (const int error = pthread_join(m_worker, nullptr)) {
        Report("kvusCoreDevice: cannot stop worker thread (%d)\n", error);
        return false;
    }
    // The worker calls into the module, so the driver is terminated and unloaded only after the
    // join. When the join fails, both stay in place.
    g_pDevice = nullptr;
    m_driver.term(kDeviceName);
    dlclose(m_pModule);
    return true;
}

void* kvusCoreDevice::kvusCoreWorker(void* device) {
    qoThreadSetSelfPriority(SCHED_RR, sched_get_priority_max(SCHED_RR) - 1, "kvusCoreWorker");
    // Where the lock has any effect, no period is lost to paging.
    qoMemoryLockMapped();
    static_cast<kvusCoreDevice*>(device)->Work();
    qoMemoryUnlockMapped();
    return nullptr;
}

void kvusCoreDevice::Work() {
    while (!m_bStop) {
        // With less than a block reported, nothing is written or mixed, but the controls are still
        // passed on.
        if (m_driver.wait(kWaitMs) >= kBlockFrames) {
            WriteBlock();
            MixBlock();
        }
        PassControls();
    }
}

void kvusCoreDevice::WriteBlock() {
    auto sample = m_output.begin();
    for (const Frame& frame : m_mixer.masterBlock) {
        for (const Speaker speaker : kDriverOrder) {
            *sample++ = ToOutputSample(frame.lanes[speaker]);
        }
    }
    m_driver.write(m_output.data(), kBlockFrames);
    // The first block is written before the driver is started. The start is tried after each write
    // until it returns 0, and then not again.
    m_bStarted = m_bStarted || m_driver.start() == 0;
}

void kvusCoreDevice::MixBlock() {
    const auto start = std::chrono::steady_clock::now();
    m_mixer.MixBlock();
    m_mixer.EndBlock();
    m_mixer.times.Add((std::chrono::steady_clock::now() - start) / std::chrono::microseconds(1));
}

void kvusCoreDevice::PassControls() {
    for (int control = 0; control < qsAdrvControls::kCount; ++control) {
        // The flag is cleared before the values are read. A SetControl that comes in between
        // raises it again, and its values go out on the next turn.
        if (m_wanted[control].changed.exchange(false)) {
            m_controls.values[control] = GetControl(control);
            m_controls.changed[control] = 1;
        }
    }
    m_driver.mixup(&m_controls);
}

qsAdrvControls::Value kvusCoreDevice::GetControl(int control) const {
    return {m_wanted[control].left, m_wanted[control].right};
}

void kvusCoreDevice::SetControl(int control, uint32_t left, uint32_t right) {
    m_wanted[control].left = std::min(left, GetMaximum(control));
    m_wanted[control].right = std::min(right, GetMaximum(control));
    // Raised last, so that the worker finds both new values once it sees the flag.
    m_wanted[control].changed = true;
}

uint32_t qoSound2GetHwMixerMax(int control) {
    return IsControl(control) ? g_pDevice->GetMaximum(control) : 0;
}

void qoSound2SetHwMixer(int control, uint32_t left, uint32_t right) {
    if (IsControl(control)) {
        g_pDevice->SetControl(control, left, right);
    }
}

void qoSound2GetHwMixer(int control, uint32_t* left, uint32_t* right) {
    const qsAdrvControls::Value value = IsControl(control) ? g_pDevice->GetControl(control) : qsAdrvControls::Value{};
    *left = value.left;
    *right = value.right;
}

int qoSound2GetHwMixerStatus(qsAdrvControls* controls) {
    return g_pDevice ? g_pDevice->GetStatus(controls) : 0;
}

int qoSound2GetOutputChannelCount() {
    return g_pDevice ? kqsAdrvChannelCount : 0;
}
