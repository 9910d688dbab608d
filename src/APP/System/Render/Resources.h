// Loading and releasing the engine's textures, render textures, models and programs, with failures logged.
// Any thread that has a GL context.
#pragma once

#include <cstdint>
#include <string_view>

#include "APP/System/Thread/Mutex.h"
#include "common/ByteReader.h"
#include "engine/Math/Types.h"

namespace Sys::Util {

/// The pictures that are always loaded. The first is plain white, and so stands for "no texture".
inline constexpr int kGlobalTextureBank = 250;
inline constexpr std::uint32_t kWhiteTexture = 0x7F000000;

/// Whoever touches textures from a loading thread holds it, with a VXL::ScopedLock. Made at its first use.
VXL::Mutex& GetRenderMutex();
void FreeRenderMutex();

/// Installs the question whether this cabinet is a terminal, which is then asked on any thread; null means no.
void SetTerminalQuery(bool (*isTerminal)());

// On a terminal these take the render mutex. They answer what the engine's call of the same name does.

int SysTextureLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank);
int SysTextureReleaseBank(int bank);  ///< Always 0.
bool SysRenderTextureCreate(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags);
bool SysRenderTextureCreateMultiple(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                    int height, std::uint32_t formats, std::uint32_t flags);
bool SysRenderTextureCreateMultipleEx(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                      int height, const std::uint32_t* formats, std::uint32_t flags);
void SysRenderTextureRelease(std::uint32_t index);

// These wait for a file of the data tree and register it. They answer 0 when it cannot be read, and else the engine's
// result; a file that the engine refuses gets one error line.

/// The bank stays the calling thread's default bank.
int SysTextureLoadBankFile(std::string_view path, int bank, std::uint32_t firstIndex, std::uint32_t flags);
/// `sphere` receives the model's bounds: its centre, and its radius as w.
int SysModelLoad(std::string_view path, std::uint32_t index, std::uint32_t flags, qoVector4* sphere = nullptr);
int SysShaderLoadBankFile(std::string_view path, int bank, std::uint32_t firstIndex, std::uint32_t flags);

}  // namespace Sys::Util
