/*
 * Measures time from a base that each thread keeps for itself, and derives frame lengths from
 * display settings that the whole process shares. The shared settings are atomics, so one thread
 * may change them while others read. A frame's length in counts or microseconds follows from the
 * frame rate at the moment of the call.
 */
#include "engine/Thread/Time.h"

#include <atomic>
#include <chrono>

namespace {

constexpr std::uint64_t kMicrosecondsPerSecond = 1'000'000;

std::atomic<std::uint64_t> g_frequency = kMicrosecondsPerSecond;
std::atomic<float> g_refreshRate = 59.94f;
std::atomic<std::uint32_t> g_extraBlanks = 0;
thread_local std::int64_t t_base = 0;

std::int64_t NowMicroseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

}  // namespace

void qoTimeSetFrequency() {
    g_frequency = kMicrosecondsPerSecond;
}

std::int64_t qoTimeInit() {
    t_base = NowMicroseconds();
    return t_base;
}

void qoTimeTerm() {}

std::int64_t qoTimeGetElapsed() {
    return NowMicroseconds() - t_base;
}

std::uint64_t qoTimeGetCount() {
    // The divisor is 1, since g_frequency is only ever set to 1,000,000, so a count is a
    // microsecond.
    return static_cast<std::uint64_t>(qoTimeGetElapsed()) / (g_frequency / kMicrosecondsPerSecond);
}

float qoTimeGetFrequency() {
    return static_cast<float>(g_frequency);
}

void qoTimeSetRefreshRate(float refreshRate) {
    g_refreshRate = refreshRate;
}

void qoTimeSetFrameInterval(std::uint32_t extraBlanks) {
    g_extraBlanks = extraBlanks;
}

float qoTimeGetFrameRate() {
    // At 59.94 with one extra blank, 59.94 / 2 gives 29.97 frames a second, or about 33,367
    // microseconds a frame.
    return g_refreshRate / static_cast<float>(g_extraBlanks + 1);
}

float qoTimeGetCountPerFrame() {
    return qoTimeGetFrequency() / qoTimeGetFrameRate();
}

float qoTimeGetFrameMicroseconds() {
    return static_cast<float>(kMicrosecondsPerSecond) / qoTimeGetFrameRate();
}
