// Makes texture files (".qot"):
//
//     const common::Bytes file = TextureWriter()
//                                    .Add(road, {.index = 0x20000000, .format = PixelCode::Dxt1, .mipmaps = true})
//                                    .Add(sign, {.index = 0x20000001})
//                                    .Write();
//
// What the engine would refuse throws std::invalid_argument.
#pragma once

#include <optional>
#include <span>

#include "engine/Texture/TextureFormat.h"
#include "tools/Texture/Image.h"

namespace tools {

using QO::Texture::PixelCode;

struct PictureOptions {
    std::optional<std::uint32_t> index;  ///< Without one, the file can only be loaded with consecutive indices.
    PixelCode format = PixelCode::Bgra8888;
    bool mipmaps = false;  ///< For `Add`: every level down to one pixel.
};

class TextureWriter {
public:
    TextureWriter& Add(const Image& image, const PictureOptions& options = {});

    /// A mip chain whose levels the caller has painted.
    TextureWriter& AddLevels(std::span<const Image> levels, const PictureOptions& options = {});

    /// Six square faces: +X, -X, +Y, -Y, +Z, -Z.
    TextureWriter& AddCube(std::span<const Image> faces, const PictureOptions& options = {});

    /// Takes a place in the bank and in the numbering, and gets no texture.
    TextureWriter& AddEmpty(const PictureOptions& options = {});

    common::Bytes Write(std::uint8_t version = QO::Texture::kHeadsFirstVersion) const;

private:
    struct Picture {
        QO::Texture::QOS_QOT_PICTUREHEADER head;
        common::Bytes blocks;  ///< The rest of the head.
        common::Bytes pixels;
    };

    TextureWriter& AddImages(std::span<const Image> images, bool isCube, const PictureOptions& options);

    std::vector<Picture> m_pictures;
};

}  // namespace tools
