// Starts and stops the engine's graphics. The order of use, all on the game thread:
//
//     qoMemoryInit, qoInit, the four CreateBuffer calls, frames, qoDrawStop, the ReleaseBuffer calls, qoTerm
#pragma once

#include <cstdint>

/// A display option: the window has no depth buffer.
constexpr std::uint32_t qoDisplayNoDepth = 1u << 9;

/// Opens the window on the X display that DISPLAY names (":0.0" without it), leaves its GL context current on the
/// calling thread, and starts the engine's threads. The window fills the screen; the size counts only when
/// __QO_SCREEN_WINDOWED is set. A frame lasts `frameInterval` vertical blanks. Without a window or a context the
/// process ends with code 1.
void qoInit(int width, int height, int ignored, std::uint32_t displayOptions, int frameInterval);

/// Joins every thread and closes the window. Other threads must have destroyed their GL contexts.
void qoTerm();

/// Only the frame interval can be changed (0 keeps it): the display refuses any other place or size.
void qoDisplayReconfigure(int x, int y, int width, int height, int frameInterval);

/// The size of the screen that qoInit would open its window on; false when there is no X display.
bool qoDisplayQueryScreenSize(int* width, int* height);

/// The size of the surface that draws go to: the window, or the render texture that was begun. Null is skipped.
void qoDisplayGetDrawableSize(int* width, int* height);

/// The cabinet keeps no screen captures: this writes nothing and answers true.
bool qoCaptureScreenFile(const char* path);

/// Drops the frame being recorded, releases every bank's textures, then deletes every GL texture that is left, those of
/// render textures too. Returns GL's error.
std::uint32_t qoTextureDeleteAll();

/// Whether textures made from now on ask to stay resident. Returns the setting.
bool qoTextureSetPriority(bool resident);

/// Bytes that loaded resources hold in GL buffers.
std::int64_t qoTextureGetBufferBytes();

/// Binds of the previous frame that found their texture not resident.
int qoTextureGetNonResidentCount();
