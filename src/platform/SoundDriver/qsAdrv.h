// The entries of the sound driver module ./qsAdrv.dll. After qsAdrv_init, one thread makes all the calls.
#pragma once

#include <cstdint>

/// The output's mixer controls, as the driver and its caller share them.
struct qsAdrvControls {
    static constexpr int kCount = 16;
    enum Control { kMaster, kPcm, kFront, kSurround, kCentre, kLowFrequency };

    struct Value {
        uint32_t left;
        uint32_t right;
    };

    Value values[kCount];
    uint32_t maxima[kCount];   ///< Filled in by qsAdrv_init.
    uint32_t changed[kCount];  ///< Set by the caller, cleared by qsAdrv_mixup.
};
static_assert(sizeof(qsAdrvControls) == 256);

/// The order of the samples in a frame.
enum qsAdrvChannel {
    kqsAdrvFrontLeft,
    kqsAdrvFrontRight,
    kqsAdrvRearLeft,
    kqsAdrvRearRight,
    kqsAdrvCentre,
    kqsAdrvLowFrequency,
    kqsAdrvChannelCount,
};

extern "C" {

/// Negative on failure.
int qsAdrv_init(const char* device, const char* layout, int channels, int sampleBits, int rate, int periodFrames,
                qsAdrvControls* controls);
void qsAdrv_term(const char* device);

/// Sleeps until a period can be written or `timeoutMs` have passed; answers the frames that can be written.
unsigned qsAdrv_wait(int timeoutMs);
void qsAdrv_write(const int32_t* samples, int frames);
int qsAdrv_start();  ///< 0 once the output runs.

void qsAdrv_mixup(qsAdrvControls* controls);  ///< Applies the changed controls.
int qsAdrv_mixsts(qsAdrvControls* controls);  ///< Fills in the controls in force; 0.
}
