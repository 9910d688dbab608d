/*
 * Collects pictures and serialises them into one texture file. The public Add methods check the
 * rule particular to their kind of picture and pass the images to AddImages, which encodes them,
 * builds a finished head and appends the result to m_pictures. Write then lays out the stored
 * pictures in the order they were added, so all that remains for it is the file head and the pixel
 * offsets. A broken rule throws before anything is appended, which leaves the earlier pictures
 * intact.
 */
#include "tools/Texture/TextureWriter.h"

#include <limits>
#include <stdexcept>

#include "common/ByteWriter.h"
#include "tools/Texture/PixelEncoder.h"

namespace tools {
namespace {

using namespace QO::Texture;
using common::ByteWriter;

void Require(bool condition, const char* rule) {
    if (!condition) {
        throw std::invalid_argument(rule);
    }
}

// Builds the variable part of a head. A cube map stores one face size, which fits all six because
// AddCube admits only equal squares; a mip chain stores one size per level. A single level gets no
// size block, and an empty picture none either.
common::Bytes MakeBlocks(const std::vector<std::uint32_t>& sizes, bool isCube, std::optional<std::uint32_t> index) {
    ByteWriter blocks;
    if (isCube) {
        blocks.Write(CubeBlock{.FaceSize = sizes.front()});
    } else if (sizes.size() > 1) {
        blocks.WriteArray(sizes);
        blocks.Align(kHeadAlignment);
    }
    if (index) {
        // The first record's value is the size of a record, the second carries the index itself.
        blocks.Write(ExtensionRecord{.tag = kExtensionTag, .value = sizeof(ExtensionRecord)});
        blocks.Write(ExtensionRecord{.tag = kIndexTag, .value = *index});
    }
    return blocks.Take();
}

}  // namespace

TextureWriter& TextureWriter::Add(const Image& image, const PictureOptions& options) {
    std::vector<Image> levels = {image};
    // Stops once the longer side is 1, so a 256 x 64 image yields nine levels.
    while (options.mipmaps && std::max(levels.back().Width(), levels.back().Height()) > 1) {
        levels.push_back(levels.back().Halved());
    }
    return AddLevels(levels, options);
}

TextureWriter& TextureWriter::AddLevels(std::span<const Image> levels, const PictureOptions& options) {
    // An empty span has to stop here, because AddImages accepts it as a picture without a texture.
    Require(!levels.empty() && levels.size() <= kMaxLevels, "a picture has 1 to 16 levels");
    for (int level = 0; level < std::ssize(levels); ++level) {
        Require(levels[level].Width() == LevelExtent(levels.front().Width(), level) &&
                    levels[level].Height() == LevelExtent(levels.front().Height(), level),
                "each level is half as large as the one before");
    }
    return AddImages(levels, false, options);
}

TextureWriter& TextureWriter::AddCube(std::span<const Image> faces, const PictureOptions& options) {
    Require(faces.size() == kCubeFaces && !options.mipmaps, "a cube map has six faces and one level");
    for (const Image& face : faces) {
        Require(face.Width() == faces.front().Width() && face.Height() == face.Width(), "faces are equal squares");
    }
    return AddImages(faces, true, options);
}

TextureWriter& TextureWriter::AddEmpty(const PictureOptions& options) {
    return AddImages({}, false, options);
}

TextureWriter& TextureWriter::AddImages(std::span<const Image> images, bool isCube, const PictureOptions& options) {
    // PictureCount has 16 bits; refusing the 65536th picture keeps the cast in Write exact.
    Require(m_pictures.size() < std::numeric_limits<std::uint16_t>::max(), "too many pictures for one file");
    ByteWriter pixels;
    std::vector<std::uint32_t> sizes;
    for (const Image& image : images) {
        Require(std::max(image.Width(), image.Height()) <= kMaxDimension, "the image is too large");
        const std::size_t start = pixels.WriteBytes(EncodePixels(image, options.format));
        sizes.push_back(pixels.Size() - start);
    }
    // Padding comes after the sizes are taken, so ImageSize includes it and the level sizes do
    // not.
    pixels.Align(kHeadAlignment);

    Picture picture = {.blocks = MakeBlocks(sizes, isCube, options.index), .pixels = pixels.Take()};
    QOS_QOT_PICTUREHEADER& head = picture.head;
    head.HeaderSize = sizeof(head) + picture.blocks.size();
    head.ImageSize = picture.pixels.size();
    head.TotalSize = head.HeaderSize + head.ImageSize;
    head.MipCount = isCube ? 1 : images.size();
    head.PixelFormat = options.format;
    head.Width = images.empty() ? 0 : images.front().Width();
    head.Height = images.empty() ? 0 : images.front().Height();
    head.Flags = isCube ? kCubeFlag : 0;
    m_pictures.push_back(std::move(picture));
    return *this;
}

common::Bytes TextureWriter::Write(std::uint8_t version) const {
    ByteWriter file;
    file.Write(QOS_QOT_FILEHEADER{.Version = version, .PictureCount = static_cast<std::uint16_t>(m_pictures.size())});
    std::vector<std::size_t> headOffsets;
    for (const Picture& picture : m_pictures) {
        headOffsets.push_back(file.Write(picture.head));
        file.WriteBytes(picture.blocks);
        if (version == kInterleavedVersion) {
            file.WriteBytes(picture.pixels);
        }
    }
    // With heads first, pixels follow the last head, and only now is their place known.
    // ImageOffset counts from the picture's own head: a head at 1000 with pixels at 5000 gets
    // 4000. A copy is patched, so Write can be called again with another version.
    for (std::size_t i = 0; version != kInterleavedVersion && i < m_pictures.size(); ++i) {
        QOS_QOT_PICTUREHEADER head = m_pictures[i].head;
        head.ImageOffset = file.WriteBytes(m_pictures[i].pixels) - headOffsets[i];
        file.Patch(headOffsets[i], head);
    }
    return file.Take();
}

}  // namespace tools
