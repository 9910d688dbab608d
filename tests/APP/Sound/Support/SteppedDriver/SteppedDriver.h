// A sound driver module that takes blocks when a test says so, instead of in real time.
#pragma once

#include <array>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/SoundDriver/qsAdrv.h"

struct SteppedDriver {
    std::mutex mutex;
    std::condition_variable changed;
    int blocksAllowed = 0;
    bool runsFree = false;  ///< It takes blocks by itself and keeps none of them.
    bool isMixing = false;
    std::vector<std::array<int32_t, kqsAdrvChannelCount>> frames;
};

extern "C" SteppedDriver* GetSteppedDriver();
