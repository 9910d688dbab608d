// Textures by global index and bank: loading, replacing, releasing and asking about them.
//
// Loads and releases run on the calling thread, which needs a GL context. Callers serialise those of one index. A
// texture may be released at any time: draws that are already queued keep it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ByteReader.h"
#include "engine/Core/Result.h"
#include "engine/Resource/Resource.h"

/// Formats of textures made from memory and of render targets.
enum qoFormatCode : std::uint32_t {
    kFormatIntensity8 = 128,
    kFormatArgb8 = 129,  ///< The bytes of a pixel in memory: alpha, red, green, blue.
    kFormatRgba8 = 130,  ///< Red, green, blue, alpha.
    kFormatIntensity32F = 131,
    kFormatRgba32F = 132,
    kFormatDepth16 = 133,
    kFormatDepth24 = 134,
    kFormatDepth24Stencil8 = 135,
    kFormatDepth32FStencil8 = 136,
    kFormatDepth32 = 137,
    kFormatDepth32F = 138,
    kFormatDepth32FStencil8Other = 139,
    kFormatDefault = 255,  ///< As kFormatArgb8.
};

namespace QO::Texture {

/// Load flag: the pictures take consecutive indices from the first index, not their own.
inline constexpr std::uint32_t kNumberFromFirst = 0x01;
/// Load flag: upload in pieces with pauses, so that running frames are not held up.
inline constexpr std::uint32_t kPaced = 0x20;

/// Loads and model draws add their thread's index base to an index below this one.
inline constexpr std::uint32_t kFirstAbsoluteIndex = 0x10000000;

constexpr std::uint32_t ResolveIndex(std::uint32_t index, std::uint32_t base) {
    return index < kFirstAbsoluteIndex ? index + base : index;
}

/// A texture as it was when qoTextureGetInfo was called.
struct Info {
    std::int32_t format = -1;  ///< As requested: a GL internal format or a qoFormatCode.
    int width = 0;
    int height = 0;
};

/// Bytes of the manager's bookkeeping; the pixels belong to GL.
struct MemoryUsage {
    std::size_t free = 0;
    std::size_t largestFree = 0;  ///< Always 0.
    std::size_t total = 0;
};

}  // namespace QO::Texture

/// Room for `count` textures; `size` is not used. 1, or 0 when memory is short.
int qoTextureCreateBuffer(std::size_t size, std::size_t count);
/// Releases every bank, then destroys the textures that others still hold, but those under fixed indices; the draw
/// thread must have stopped. Answers 1.
int qoTextureReleaseBuffer();

/// Settings of the calling thread, 0 in a new one.
void qoTextureSetIndexBase(std::uint32_t base);
std::uint32_t qoTextureGetIndexBase();
void qoTextureSetDefaultBank(int bank);

/// For paced loads: the pause in microseconds (0: yield) and the bytes of a piece (0: all at once). Pixels are copied
/// to GL in chunks, and from there into the texture in bands. Answers the chunk size, rounded down to 16.
std::uint32_t qoTextureSetLoadPacing(std::uint32_t chunkSleep, std::uint32_t chunkSize);
void qoTextureSetBandPacing(std::uint32_t bandSleep, std::uint32_t bandSize);

/// Registers every picture of a texture file; an index that is loaded keeps its pixels and gains a reference. Answers
/// their number or a qoLoadError, and those before the failing one stay. The image is not needed afterwards.
int qoTextureLoadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank);
/// Into the thread's default bank.
int qoTextureLoad(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags);

/// Replace the pixels of loaded textures with pictures of the same size and format. The bank is not used.
int qoTextureReloadBank(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags, int bank);
int qoTextureReload(common::ByteSpan image, std::uint32_t firstIndex, std::uint32_t flags);

/// One texture under a free index, from rows without fill, top row first. 1 or a qoLoadError. `flag` is not used.
int qoTextureLoadFromMemoryPointer(const void* pixels, std::uint32_t index, int width, int height, std::uint32_t format,
                                   std::uint32_t flag, int bank);
/// Replaces all of its pixels. `flag` and `bank` are not used.
int qoTextureUpdateFromMemoryPointer(const void* pixels, std::uint32_t index, std::uint32_t flag = 0, int bank = 0);

/// kBadArgument when the bank is empty.
qoResult qoTextureReleaseBank(int bank);
void qoTextureReleaseAll();

int qoTextureGetCount(int bank);
/// The index of the bank's n-th picture in loading order; QO::Resource::kNoIndex for an empty bank.
std::uint32_t qoTextureGetIndex(int bank, int position);

/// 1, or 0 when no texture has the index. Either output may be null.
int qoTextureGetSize(std::uint32_t index, int* width, int* height);

/// 1 with an object for qoTextureReleaseInfo, or 0 with null.
int qoTextureGetInfo(std::uint32_t index, QO::Texture::Info** info);
void qoTextureReleaseInfo(QO::Texture::Info* info);

void qoTextureGetMemoryUsage(QO::Texture::MemoryUsage* usage);

/// Where a mode has ended: from their next frame on, the threads that draw let go of the textures that their units
/// still hold, whose pixels the driver keeps, even once deleted, for as long as a unit holds them. Any thread.
void qoTextureUnbindUnits();
