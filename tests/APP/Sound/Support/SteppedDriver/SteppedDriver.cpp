/*
 * Plays the driver's part with one global SteppedDriver, whose mutex and condition variable a test
 * shares. Each wait call reports the previous block as done, then takes one permitted block and
 * returns its frame count, or 0 if there is none; write appends the block's samples for the test
 * to collect.
 */
#include "tests/APP/Sound/Support/SteppedDriver/SteppedDriver.h"

#include <algorithm>
#include <cstring>

namespace {

SteppedDriver g_driver;
int g_niPeriodFrames = 0;

}  // namespace

SteppedDriver* GetSteppedDriver() {
    return &g_driver;
}

int qsAdrv_init(const char*, const char*, int, int, int, int periodFrames, qsAdrvControls* controls) {
    g_niPeriodFrames = periodFrames;
    std::fill(std::begin(controls->maxima), std::end(controls->maxima), 100);
    return 0;
}

unsigned qsAdrv_wait(int /*timeoutMs*/) {
    std::unique_lock lock(g_driver.mutex);
    g_driver.isMixing = false;
    g_driver.changed.notify_all();
    // The predicate ignores runsFree, so a free run goes on when this 1 ms wait times out.
    g_driver.changed.wait_for(lock, std::chrono::milliseconds(1), [] { return g_driver.blocksAllowed > 0; });
    g_driver.isMixing = g_driver.blocksAllowed > 0 || g_driver.runsFree;
    g_driver.blocksAllowed = std::max(g_driver.blocksAllowed - 1, 0);
    return g_driver.isMixing ? g_niPeriodFrames : 0;
}

void qsAdrv_write(const int32_t* samples, int count) {
    const std::lock_guard lock(g_driver.mutex);
    if (!g_driver.runsFree) {
        g_driver.frames.resize(g_driver.frames.size() + count);
        // After the resize, end()[-count] is the first new element; count is in whole frames, not
        // single samples.
        std::memcpy(&g_driver.frames.end()[-count], samples, count * sizeof(g_driver.frames[0]));
    }
}

void qsAdrv_term(const char*) {}

void qsAdrv_mixup(qsAdrvControls*) {}

int qsAdrv_start() {
    return 0;
}

int qsAdrv_mixsts(qsAdrvControls*) {
    return 0;
}
