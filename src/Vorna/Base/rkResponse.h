// The scales in which the sound manager takes pitches and volumes.
#pragma once

namespace rk {

/// Cents of a playback frequency against 22050 Hz; the frequency is limited to 0..44099.
int HzToCent(int frequency);
/// The same for a frequency worked out in floats from a car's or a link's speed: a value of any size, infinite or not
/// a number, is held to the table's range before it becomes a whole number.
int HzToCentOf(float frequency);
/// The volume of a linear gain, both 0 to 1.
float LogCurve(float gain);

// For developers who want the tables as source text.
void PrintCentTable();
void PrintLogCurveTable();

}  // namespace rk
