/*
 * Walks a texture file head by head and tests the sizes and offsets it relies on against the bytes
 * that are left. CheckFile has CheckHead judge the file head, then calls FileReader::Next once for
 * each picture until a fault turns up. Next finds the pixels and steps on, ReadOptionalBlocks
 * reads what follows the fixed part of the head, and PlaceLevels works out where the levels lie.
 * These steps report through a pointer to one of the constant faults below, null for a sound
 * picture; logging is left to CheckHead and CheckFile.
 */
#include "engine/Texture/TextureFormat.h"

#include "engine/Core/Print.h"

namespace QO::Texture {
namespace {

using common::ByteReader;

constexpr const char* kModule = "texture_data";

constexpr Fault kNoPictureHead = {" %s: no QOS_QOT_PICTUREHEADER\n", "a picture head is missing"};
constexpr Fault kHasPalette = {" %s: ClutSize is not 0\n", "a picture has a palette"};
constexpr Fault kShortHead = {" %s: too short: picture_header\n", "a picture head is cut off"};
constexpr Fault kShortOffset = {" %s: too short: ImageOffset\n", "a picture's pixels lie outside the file"};
constexpr Fault kShortImage = {" %s: too short: ImageSize\n", "a picture has too few pixels"};
constexpr Fault kShortTotal = {" %s: too short: TotalSize\n", "a picture is cut off"};
constexpr Fault kBadExtent = {" %s: bad picture size\n", "a picture is empty, too large or has too many levels"};

/// `head` stands where the extension block would begin, and ends with the picture head.
const Fault* ReadExtension(ByteReader head, Picture& picture) {
    const auto block = head.Read<ExtensionRecord>();
    if (block.tag != kExtensionTag) {
        return nullptr;
    }
    // The entry count is rounded down: a value of 40 gives two entries and leaves 8 bytes unread.
    // Entries with other tags are passed over, and the first index found ends the search, so a
    // second one has no effect.
    for (std::size_t left = block.value / sizeof(ExtensionRecord); left > 0 && !picture.globalIndex; --left) {
        const auto entry = head.Read<ExtensionRecord>();
        if (!head.IsOk()) {
            return &kShortHead;
        }
        if (entry.tag == kIndexTag) {
            picture.globalIndex = entry.value;
        }
    }
    return nullptr;
}

/// Checks that every level holds the pixels that its size and format ask for, and trims the bytes to those in use.
const Fault* PlaceLevels(const std::array<std::uint32_t, kMaxLevels>& MipSizes, std::uint32_t faceSize,
                         Picture& picture) {
    const QOS_QOT_PICTUREHEADER& head = picture.head;
    const auto code = static_cast<std::size_t>(head.PixelFormat);
    // Such a picture passes with `pixels` as Next left it: all of ImageSize, one level, stride 0.
    // The test of the code also keeps the lookup in kPixelSizes below within the table.
    if (head.MipCount == 0 || code >= kPixelSizes.size()) {
        return nullptr;  // It never becomes a texture.
    }
    if (std::min(head.Width, head.Height) == 0 || std::max(head.Width, head.Height) > kMaxDimension ||
        (picture.IsCube() && head.Width != head.Height)) {
        return &kBadExtent;
    }

    Pixels& pixels = picture.pixels;
    pixels.levelCount = head.MipCount;
    std::size_t faceEnd = 0;
    for (int level = 0; level < head.MipCount; ++level) {
        const std::size_t needed = LevelBytes(kPixelSizes[code], IsS3TC(head.PixelFormat),
                                              LevelExtent(head.Width, level), LevelExtent(head.Height, level));
        // A chain takes its sizes from the table even for a cube map, whose FaceSize then goes
        // unused.
        const std::size_t stored = head.MipCount > 1 ? MipSizes[level] : picture.IsCube() ? faceSize : head.ImageSize;
        if (stored < needed) {
            return &kShortImage;
        }
        // The stride serves as the running offset while the levels are laid out; faceEnd leaves
        // out any fill behind the last one. For Dxt1 at 8x8 with two levels stored as 32 and 16
        // bytes, 32 and 8 are needed: the offsets are 0 and 32, the stride 48, faceEnd 40.
        pixels.levelOffset[level] = pixels.faceStride;
        faceEnd = pixels.faceStride + needed;
        pixels.faceStride += stored;
    }
    // The last face may lack its trailing fill: with those numbers a cube map must have 5 * 48 +
    // 40 = 280 bytes, not 288.
    const std::size_t end = faceEnd + (picture.IsCube() ? (kCubeFaces - 1) * pixels.faceStride : 0);
    if (end > pixels.bytes.size()) {
        return &kShortImage;
    }
    pixels.bytes = pixels.bytes.first(end);
    return nullptr;
}

const Fault* ReadOptionalBlocks(ByteReader head, Picture& picture) {
    // MipCount is a byte and can say 255, so it is held to the length of MipSizes before the loop
    // below writes there.
    if (picture.head.MipCount > kMaxLevels) {
        return &kBadExtent;
    }
    head.Skip(sizeof(QOS_QOT_PICTUREHEADER));
    const CubeBlock cube = picture.IsCube() ? head.Read<CubeBlock>() : CubeBlock{};
    std::array<std::uint32_t, kMaxLevels> MipSizes{};
    for (int level = 0; picture.head.MipCount > 1 && level < picture.head.MipCount; ++level) {
        MipSizes[level] = head.Read<std::uint32_t>();
    }
    if (!head.IsOk()) {
        return &kShortHead;
    }
    // A 2D chain of five levels ends its table at 48 + 20 = 68, so its extension block is looked
    // for at 80.
    head.Align(kHeadAlignment);
    const Fault* fault = ReadExtension(head, picture);
    return fault != nullptr ? fault : PlaceLevels(MipSizes, cube.FaceSize, picture);
}

bool CheckHead(common::ByteSpan image, const QOS_QOT_FILEHEADER& head) {
    constexpr std::uintptr_t kInterleavedAlignment = 4;
    const auto address = reinterpret_cast<std::uintptr_t>(image.data());
    if (image.size() < sizeof(head)) {
        qoLog(qoLogLevel::Error, " %s: no QOS_QOT_FILEHEADER\n", kModule);
    } else if (head.Magic != kFileMagic) {
        qoLog(qoLogLevel::Error, " %s: no QTLX\n", kModule);
    } else if (head.Version != kInterleavedVersion && head.Version != kHeadsFirstVersion) {
        qoLog(qoLogLevel::Error, " %s: unknown version %d\n", kModule, head.Version);
    } else if (address % (head.Version == kInterleavedVersion ? kInterleavedAlignment : kHeadAlignment) != 0) {
        qoLog(qoLogLevel::Error, " %s: bad align(%08X)\n", kModule, static_cast<unsigned>(address));
    } else {
        return true;
    }
    return false;
}

}  // namespace

// Reading m_head moves m_reader on to the first picture, which needs m_reader to be declared
// first.
FileReader::FileReader(common::ByteSpan image) : m_reader(image), m_head(m_reader.Read<QOS_QOT_FILEHEADER>()) {}

bool FileReader::IsLoadable() const {
    const bool isKnown =
        (m_head.Version == kInterleavedVersion && m_head.Variant == 0) ||
        (m_head.Version == kHeadsFirstVersion && (m_head.Variant == 0 || m_head.Variant == kOtherVariant));
    return m_reader.IsOk() && m_head.Magic == kFileMagic && isKnown;
}

const Fault* FileReader::Next(Picture& picture) {
    // Taken through a copy, so that m_reader stays at this head until the size checks have passed.
    const common::ByteSpan rest = ByteReader(m_reader).ReadBytes(m_reader.Remaining());
    picture = {.start = rest.data(), .head = ByteReader(rest).Read<QOS_QOT_PICTUREHEADER>()};
    const QOS_QOT_PICTUREHEADER& head = picture.head;
    if (rest.size() < sizeof(head)) {
        return &kNoPictureHead;
    }
    if (head.ClutSize != 0) {
        return &kHasPalette;
    }
    if (head.HeaderSize > rest.size() || head.HeaderSize < sizeof(head)) {
        return &kShortHead;
    }

    const bool isInterleaved = m_head.Version == kInterleavedVersion;
    const std::size_t imageOffset = isInterleaved ? head.HeaderSize : head.ImageOffset;
    const std::size_t step = isInterleaved ? head.TotalSize : head.HeaderSize;
    // Has to precede the ImageSize test, whose subtraction would otherwise wrap around.
    if (imageOffset > rest.size()) {
        return &kShortOffset;
    }
    if (step > rest.size() || step < head.HeaderSize) {
        return &kShortTotal;
    }
    if (head.ImageSize > rest.size() - imageOffset) {
        return &kShortImage;
    }
    picture.pixels.bytes = rest.subspan(imageOffset, head.ImageSize);
    m_reader.Skip(step);
    // This reader ends where the head does, so a long table or extension cannot run on into the
    // pixels.
    return ReadOptionalBlocks(ByteReader(rest.first(head.HeaderSize)), picture);
}

bool CheckFile(common::ByteSpan image) {
    FileReader file(image);
    if (!CheckHead(image, file.Head())) {
        return false;
    }
    const Fault* fault = nullptr;
    std::size_t imagesAhead = 0;
    for (int i = 0; i < file.Head().PictureCount && fault == nullptr; ++i) {
        Picture picture;
        fault = file.Next(picture);
        // In version 2 Next steps over heads alone, so the pixels still to come are summed here.
        // Three pictures of 64 bytes need 192 behind the last head; with 200 there, the surplus is
        // 8, which is logged but does not fail the file.
        imagesAhead += file.Head().Version == kHeadsFirstVersion ? picture.head.ImageSize : 0;
    }
    if (fault == nullptr && imagesAhead > file.Remaining()) {
        fault = &kShortTotal;
    }
    if (fault != nullptr) {
        qoLog(qoLogLevel::Error, fault->logLine, kModule);
        return false;
    }
    if (const std::size_t surplus = file.Remaining() - imagesAhead; surplus != 0) {
        qoLog(qoLogLevel::Warning, " %s: too large: remains=%d\n", kModule, static_cast<int>(surplus));
    }
    return true;
}

}  // namespace QO::Texture
