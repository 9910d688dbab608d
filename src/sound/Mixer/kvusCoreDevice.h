// The output device: the driver module, and the thread that paces the whole library by it.
#pragma once

#include <pthread.h>

#include "platform/SoundDriver/qsAdrv.h"
#include "sound/Mixer/Mixer.h"

/// Every period it writes the block that was mixed in the period before, and then mixes the next.
class kvusCoreDevice {
public:
    explicit kvusCoreDevice(kvus::Mixer& mixer) : m_mixer(mixer) {}

    /// The library has no mode without an output: any failure ends the process with status 1.
    void Open();

    /// Lets the last sounds ring out for a second. False when the thread could not be joined.
    bool Close();

    /// The mixer controls, for the game's thread.
    uint32_t GetMaximum(int control) const { return m_controls.maxima[control]; }
    qsAdrvControls::Value GetControl(int control) const;
    void SetControl(int control, uint32_t left, uint32_t right);
    int GetStatus(qsAdrvControls* controls) const { return m_driver.mixsts(controls); }

private:
    struct Driver {
        decltype(&qsAdrv_init) init = nullptr;
        decltype(&qsAdrv_term) term = nullptr;
        decltype(&qsAdrv_wait) wait = nullptr;
        decltype(&qsAdrv_start) start = nullptr;
        decltype(&qsAdrv_write) write = nullptr;
        decltype(&qsAdrv_mixup) mixup = nullptr;
        decltype(&qsAdrv_mixsts) mixsts = nullptr;
    };

    /// A control's values on their way to the worker, which alone writes the driver's block.
    struct WantedControl {
        kvus::Shared<uint32_t> left, right;
        std::atomic<bool> changed = false;
    };

    static void* kvusCoreWorker(void* device);

    void LoadDriver();
    void Work();
    void WriteBlock();
    void MixBlock();
    void PassControls();

    kvus::Mixer& m_mixer;
    void* m_pModule = nullptr;
    Driver m_driver;
    qsAdrvControls m_controls = {};
    std::array<WantedControl, qsAdrvControls::kCount> m_wanted;
    std::array<int32_t, kvus::kBlockFrames* kqsAdrvChannelCount> m_output = {};
    pthread_t m_worker = {};
    kvus::Shared<bool> m_bStop;
    bool m_bStarted = false;
};
