// Counts of the GL calls that the threads which send the race's frames make, for each picture: a build of the race
// bench with RACE_COUNT_DRIVER_CALLS on links the counting form, which stands between the game and the GL library;
// any other build links a form that counts nothing and says so.
#pragma once

namespace bench::DriverCalls {

/// From the main thread, where the stretch begins.
void Start();

/// Where it ends, once the draw threads are idle: writes to standard error, for each thread that sent commands and for
/// each framebuffer, what it called for each of `pictures` pictures, how many of those calls changed a value, and the
/// CPU time of its draws. With a file named, writes there one line for each draw: what changed before it, its program
/// and the texture on unit 0, and its CPU time.
void Stop(int pictures, const char* drawFile);

}  // namespace bench::DriverCalls
