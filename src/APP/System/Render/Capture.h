// Counts the frames of which the developer modes have asked for a screen capture. Main thread only.
#pragma once

namespace Sys::Capture {

inline constexpr int kMaxCount = 4096;

bool Initialize();
void Finalize();

/// Of this frame; false when it has been asked for already.
bool RequestCapture();

/// Of every frame in between; each answers false when it changes nothing.
bool StartCapture();
bool StopCapture();

/// Once a frame.
void Control();

int GetCount();

}  // namespace Sys::Capture
