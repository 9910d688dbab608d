/*
 * Passes sleeps and yields on to the engine, and sleeps given in seconds to the standard library.
 */
#include "APP/System/Thread/Sleep.h"

#include <chrono>
#include <thread>

#include "engine/Thread/Thread.h"

int VXL::Sleep(std::uint32_t microseconds) {
    qoSleepMicro(microseconds);
    return 1;
}

int VXL::Yield() {
    qoThreadYield();
    return 1;
}

void Sys::Utility::Sleep(double seconds) {
    // Zero, negative and NaN values all fail this test and yield.
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    } else {
        qoThreadYield();
    }
}
