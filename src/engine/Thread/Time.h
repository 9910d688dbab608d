// Microsecond clocks and the length of a frame. They run on the monotonic clock, which setting the date cannot step.
#pragma once

#include <cstdint>

/// Sets the count frequency to 1,000,000 a second.
void qoTimeSetFrequency();
/// Makes now the calling thread's time base, and returns it. A thread that never calls this has the base 0.
std::int64_t qoTimeInit();
/// Does nothing: the clocks hold no resource.
void qoTimeTerm();

/// Microseconds since the calling thread's base.
std::int64_t qoTimeGetElapsed();
/// The same in counts.
std::uint64_t qoTimeGetCount();
/// Counts a second.
float qoTimeGetFrequency();

/// For the display: vertical blanks a second (59.94 until set), and the blanks that each frame waits beyond the first.
void qoTimeSetRefreshRate(float refreshRate);
void qoTimeSetFrameInterval(std::uint32_t extraBlanks);

/// Frames a second.
float qoTimeGetFrameRate();
float qoTimeGetCountPerFrame();
float qoTimeGetFrameMicroseconds();
