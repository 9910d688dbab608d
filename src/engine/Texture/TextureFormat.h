// The layout of a texture file (".qot"): any number of pictures, each a 2D image, a mip chain or a cube map.
//
// Version 1 has each picture's pixels right behind its head; version 2 has all heads first.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "common/ByteReader.h"
#include "engine/Resource/Tag.h"

namespace QO::Texture {

inline constexpr Tag kFileMagic = TagOf("QTLX");
inline constexpr Tag kExtensionTag = TagOf("eXt");
inline constexpr Tag kIndexTag = TagOf("GIDX");

inline constexpr std::uint8_t kInterleavedVersion = 1;
inline constexpr std::uint8_t kHeadsFirstVersion = 2;
inline constexpr std::uint8_t kOtherVariant = 12;  ///< Allowed beside 0 in version 2; it means nothing else.

inline constexpr std::uint32_t kCubeFlag = 0x200;
inline constexpr int kCubeFaces = 6;  ///< +X, -X, +Y, -Y, +Z, -Z.
inline constexpr int kMaxLevels = 16;
inline constexpr int kMaxDimension = 16384;
inline constexpr int kBlockSide = 4;               ///< Pixels of an S3TC block.
inline constexpr std::size_t kHeadAlignment = 16;  ///< Of the optional blocks within a picture head.

/// Bits are listed from the top of a little-endian word.
enum class PixelCode : std::uint8_t {
    Dxt1,
    Dxt3,
    Dxt5,
    HiLo8,
    SignedHiLo8,
    Luminance8,
    Argb1555,
    Argb4444,
    Bgr565,
    Unsupported9,
    Unsupported10,
    Alpha16,
    Argb1555Second,
    Argb1555Third,
    Bgra8888,
    LuminanceAlpha16,
    Alpha32F,  ///< Stored as Bgra8888.
    Bgra8888Second,
    LuminanceAlpha16F,
    Rgba16F,
    Rgba32F,
    LuminanceAlpha8,
};

/// By code: the bytes of a pixel, or for S3TC of one column of a row of blocks.
inline constexpr std::array<std::uint8_t, 22> kPixelSizes = {2, 4, 4, 2, 2, 1, 2, 2, 2, 2,  2,
                                                             2, 2, 2, 4, 4, 4, 4, 4, 8, 16, 2};

constexpr bool IsS3TC(PixelCode code) {
    return code <= PixelCode::Dxt5;
}

constexpr std::size_t LevelBytes(std::size_t pixelSize, bool isS3TC, std::size_t width, std::size_t height) {
    const auto blocks = [](std::size_t pixels) { return (pixels + kBlockSide - 1) / kBlockSide; };
    return isS3TC ? blocks(width) * blocks(height) * kBlockSide * pixelSize : width * height * pixelSize;
}

constexpr int LevelExtent(int extent, int level) {
    return std::max(1, extent >> level);
}

struct QOS_QOT_FILEHEADER {
    Tag Magic = kFileMagic;
    std::uint8_t Version = kHeadsFirstVersion;
    std::uint8_t Variant = 0;
    std::uint16_t PictureCount = 0;
    std::array<std::uint8_t, 8> reserved{};
};

/// Followed, within `HeaderSize`, by a CubeBlock for a cube map, by the table `MipSizes` (one word a level) for a mip
/// chain, and optionally by an extension block.
struct QOS_QOT_PICTUREHEADER {
    std::uint32_t TotalSize = 0;  ///< Version 1: bytes up to the next head.
    std::uint32_t ClutSize = 0;   ///< Always 0: there are no palettes.
    std::uint32_t ImageSize = 0;  ///< Of all levels or faces.
    std::uint16_t HeaderSize = 0;
    std::array<std::uint8_t, 3> reserved0{};
    std::uint8_t MipCount = 0;  ///< 0: the picture has no image.
    std::uint8_t reserved1 = 0;
    PixelCode PixelFormat{};
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint32_t reserved2 = 0;
    std::uint32_t Flags = 0;
    std::uint32_t ImageOffset = 0;  ///< Version 2: from the start of this head.
    std::array<std::uint32_t, 3> reserved3{};
};

struct CubeBlock {
    std::uint32_t FaceSize = 0;
    std::array<std::uint32_t, 3> reserved{};
};

/// Both the head of the extension block, whose value is the bytes of its entries, and each entry.
struct ExtensionRecord {
    Tag tag{};
    std::uint32_t reserved0 = 0;
    std::uint32_t value = 0;
    std::uint32_t reserved1 = 0;
};

static_assert(sizeof(QOS_QOT_FILEHEADER) == 16 && sizeof(QOS_QOT_PICTUREHEADER) == 48);
static_assert(sizeof(CubeBlock) == 16 && sizeof(ExtensionRecord) == 16);

/// Pixels and where their levels lie; every level of every face is known to be inside `bytes`.
struct Pixels {
    common::ByteSpan bytes;
    int levelCount = 1;
    std::array<std::size_t, kMaxLevels> levelOffset{};  ///< Within a face.
    std::size_t faceStride = 0;
};

/// One picture as read; its pixels lie in the file's image.
struct Picture {
    const void* start = nullptr;
    QOS_QOT_PICTUREHEADER head;
    std::optional<std::uint32_t> globalIndex;
    Pixels pixels;

    bool IsCube() const { return (head.Flags & kCubeFlag) != 0; }
};

/// What can be wrong with a file.
struct Fault {
    const char* logLine;  ///< A format for the module's name.
    const char* reason;   ///< For qoResourceGetRefusal.
};

/// Walks the pictures of a file, checking each against the image's length.
class FileReader {
public:
    explicit FileReader(common::ByteSpan image);

    const QOS_QOT_FILEHEADER& Head() const { return m_head; }

    /// Whether magic, version and variant are ones that the engine loads.
    bool IsLoadable() const;

    /// Null when the next picture is sound. At most `PictureCount` calls, and none after a fault.
    const Fault* Next(Picture& picture);

    /// Bytes behind the pictures read so far; in version 2, behind their heads.
    std::size_t Remaining() const { return m_reader.Remaining(); }

private:
    common::ByteReader m_reader;
    QOS_QOT_FILEHEADER m_head;
};

/// The full check of a file that came from outside, with its alignment in memory. Logs the first fault as an error.
bool CheckFile(common::ByteSpan image);

}  // namespace QO::Texture
