/*
 * Translates a requested format into GL terms, allocates the levels and faces of the bound texture
 * without pixels, and fills them from a pixel unpack buffer. `AllocateLevels` has to run before
 * `UploadLevels`, whose sub-image calls need existing storage, and both take their formats and
 * sizes from the same `Transfer`. With pacing, bytes enter the buffer in chunks and leave it in
 * bands of rows, with pauses between the pieces. All of it needs a current GL context.
 */
#include "engine/Texture/TextureUpload.h"

#include <bit>

#include "engine/Core/Print.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Thread/Thread.h"

namespace QO::Texture {
namespace {

/// By PixelCode.
constexpr std::array<GLenum, kPixelSizes.size()> kPixelFormats = {
    GL_COMPRESSED_RGBA_S3TC_DXT1_EXT,
    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
    GL_HILO8_NV,
    GL_SIGNED_HILO8_NV,
    GL_LUMINANCE8,
    GL_RGB5_A1,
    GL_RGBA4,
    GL_RGB,
    GL_NONE,
    GL_NONE,
    GL_ALPHA16,
    GL_RGB5_A1,
    GL_RGB5_A1,
    GL_RGBA8,
    GL_LUMINANCE16_ALPHA16,
    GL_ALPHA32F_ARB,
    GL_RGBA8,
    GL_LUMINANCE_ALPHA16F_ARB,
    GL_RGBA16F_ARB,
    GL_RGBA32F_ARB,
    GL_LUMINANCE8_ALPHA8,
};

/// Narrower rows are not worth a band.
constexpr std::size_t kSmallestBandedPitch = 4;

int FaceCount(GLenum target) {
    return target == GL_TEXTURE_CUBE_MAP ? kCubeFaces : 1;
}

// The driver lock is given back for the length of this scope, so no GL call may be added here.
void Pause(std::uint32_t microseconds) {
    const System::DriverLock::Release release(System::DriverLock::Meanwhile::MakesNoGlCall);
    if (microseconds == 0) {
        qoThreadYield();
    } else {
        qoSleepMicro(microseconds);
    }
}

void PauseBeforeFirstPiece(std::uint32_t microseconds) {
    if (!System::GLExtensions::Get().lesserSparseTextureLoad) {
        qoGLWaitAndPause(microseconds);
    }
}

/// Holds the pixels of one upload, bound as the source of the sub-image calls.
class UnpackBuffer {
public:
    UnpackBuffer(common::ByteSpan bytes, const Pacing& pacing) {
        glGenBuffers(1, &m_uiName);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, m_uiName);
        // A null pointer only reserves the bytes, which `WriteInChunks` then fills.
        glBufferData(GL_PIXEL_UNPACK_BUFFER, bytes.size(), pacing.ChunkSize == 0 ? bytes.data() : nullptr,
                     GL_STATIC_DRAW);
        if (pacing.ChunkSize != 0) {
            WriteInChunks(bytes, pacing);
        }
    }

    ~UnpackBuffer() {
        // Once no buffer is bound, the pointer of a later texture upload is a client address
        // again, not an offset.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glDeleteBuffers(1, &m_uiName);
    }

    UnpackBuffer(const UnpackBuffer&) = delete;
    UnpackBuffer& operator=(const UnpackBuffer&) = delete;

private:
    static void WriteInChunks(common::ByteSpan bytes, const Pacing& pacing) {
        PauseBeforeFirstPiece(pacing.ChunkSleep);
        std::size_t offset = 0;
        // The strict comparison leaves the last piece, even a full one, to the write after the
        // loop, so no pause follows it. With chunks of 1000, 2500 bytes go as 1000, 1000 and 500,
        // and 2000 bytes as 1000 and 1000.
        for (; bytes.size() - offset > pacing.ChunkSize; offset += pacing.ChunkSize) {
            glBufferSubData(GL_PIXEL_UNPACK_BUFFER, offset, pacing.ChunkSize, bytes.data() + offset);
            qoGLWaitAndPause(pacing.ChunkSleep);
        }
        glBufferSubData(GL_PIXEL_UNPACK_BUFFER, offset, bytes.size() - offset, bytes.data() + offset);
    }

    GLuint m_uiName = 0;
};

/// Whole rows of one level.
struct Band {
    int level;
    int width;
    int top;
    int rows;
};

void CopyBand(GLenum faceTarget, const Transfer& transfer, const Band& band, std::size_t levelOffset) {
    // With an unpack buffer bound, GL reads this pointer as a byte offset into it. The size of the
    // rows above the band is added: at four bytes a pixel, a band 64 wide with its top at row 16
    // starts 4096 bytes into its level.
    const auto* source = reinterpret_cast<const void*>(levelOffset + transfer.LevelSize(band.width, band.top));
    if (transfer.isS3TC) {
        glCompressedTexSubImage2D(faceTarget, band.level, 0, band.top, band.width, band.rows, transfer.internalFormat,
                                  transfer.LevelSize(band.width, band.rows), source);
    } else {
        glTexSubImage2D(faceTarget, band.level, 0, band.top, band.width, band.rows, transfer.format, transfer.type,
                        source);
    }
}

// Copies a band for every face before it moves down to the next band. `whole` must start at row 0,
// since its row count also serves as the end of the level.
void CopyLevel(GLenum target, const Transfer& transfer, const Band& whole, const Pixels& pixels, const Pacing& pacing) {
    const int bandRows = transfer.BandRows(whole.width, whole.rows, pacing);
    for (Band band = whole; band.top < whole.rows; band.top += bandRows) {
        // The last band takes what is left: 100 rows in bands of 32 go as 32, 32, 32 and 4.
        band.rows = std::min(bandRows, whole.rows - band.top);
        const bool isLast = band.top + band.rows == whole.rows;
        for (int face = 0; face < FaceCount(target); ++face) {
            // A level that goes in one piece is its own last band, so it never pauses, not even
            // between cube faces.
            if (face > 0 && !isLast) {
                Pause(pacing.BandSleep);
            }
            // Faces lie `faceStride` bytes apart, and each has its levels at the same offsets.
            CopyBand(FaceTarget(target, face), transfer, band,
                     face * pixels.faceStride + pixels.levelOffset[band.level]);
        }
        if (!isLast) {
            qoGLWaitAndPause(pacing.BandSleep);
        }
    }
}

}  // namespace

Transfer::Transfer(std::uint32_t requestedFormat)
    : internalFormat(qoGLFormatFromCode(requestedFormat)),
      format(qoGLFormatUploadFormat(internalFormat)),
      type(qoGLFormatUploadType(internalFormat)),
      pixelSize(qoGLFormatBytesPerPixel(internalFormat)),
      isS3TC(qoGLFormatIsS3TC(internalFormat)) {
    switch (requestedFormat) {
    case kFormatRgba8:
        format = GL_RGBA;
        type = GL_UNSIGNED_INT_8_8_8_8_REV;
        break;
    case GL_ALPHA16:
        format = GL_ALPHA;
        type = GL_UNSIGNED_SHORT;
        break;
    case GL_RGB:
        // Only the size changes here; format and type stay as looked up.
        pixelSize = kPixelSizes[static_cast<std::size_t>(PixelCode::Bgr565)];
        break;
    case GL_HILO8_NV:
    case GL_SIGNED_HILO8_NV:
        // Few drivers have these, so they become red and green. The first value is the word's high byte.
        internalFormat = requestedFormat == GL_HILO8_NV ? GL_RG8 : GL_RG8_SNORM;
        format = GL_RG;
        type = requestedFormat == GL_HILO8_NV ? GL_UNSIGNED_BYTE : GL_BYTE;
        // Stored low byte first, the word 0x1234 puts 0x34 into red and 0x12 into green. The
        // swizzle in `AllocateLevels` crosses them, so a shader reads the high byte as red.
        swapsRedAndGreen = true;
        break;
    }
}

int Transfer::BandRows(int width, int height, const Pacing& pacing) const {
    const std::size_t pitch = static_cast<std::size_t>(pixelSize) * width;
    // The smallest pitch also keeps the S3TC divisor below from becoming zero.
    if (pacing.ChunkSize == 0 || pacing.BandSize == 0 || pitch < kSmallestBandedPitch) {
        return height;
    }
    std::size_t rows = pacing.BandSize / (isS3TC ? pitch / kBlockSide : pitch);
    if (isS3TC) {
        // A power of two of at least one block side keeps every band's top on a block border, as
        // GL demands for compressed sub-images: 13 becomes 8, and 0 becomes 4.
        rows = std::max<std::size_t>(std::bit_floor(rows), kBlockSide);
    }
    // A row larger than `BandSize` gives 0 and sends the level whole. At a pitch of 4096 bytes, a
    // `BandSize` of 16384 gives 4 rows, and one of 2048 gives the full height.
    return rows == 0 ? height : static_cast<int>(std::min<std::size_t>(rows, height));
}

std::optional<GLenum> FindPixelFormat(PixelCode code) {
    const auto number = static_cast<std::size_t>(code);
    if (number >= kPixelFormats.size()) {
        return std::nullopt;
    }
    // These codes lie within the table but have no GL format, so they are reported, while a number
    // past its end fails silently.
    if (kPixelFormats[number] == GL_NONE) {
        qoPrint("Unsupported pixel format (%d)\n", static_cast<int>(number));
        return std::nullopt;
    }
    return kPixelFormats[number];
}

void AllocateLevels(GLenum target, const Transfer& transfer, int width, int height, int levelCount) {
    // With its last level named, even a one-level texture is complete under a mipmap filter.
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
    if (levelCount > 1) {
        glTexParameteri(target, GL_TEXTURE_MIN_LOD, 0);
        glTexParameteri(target, GL_TEXTURE_MAX_LOD, levelCount - 1);
    }
    if (transfer.swapsRedAndGreen) {
        glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, GL_GREEN);
        glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_RED);
    }
    // With a buffer still bound, the null pointers below would mean offset 0 in it instead of no
    // pixels.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    for (int level = 0; level < levelCount; ++level) {
        const int levelWidth = LevelExtent(width, level);
        const int levelHeight = LevelExtent(height, level);
        for (int face = 0; face < FaceCount(target); ++face) {
            if (transfer.isS3TC) {
                glCompressedTexImage2D(FaceTarget(target, face), level, transfer.internalFormat, levelWidth,
                                       levelHeight, 0, transfer.LevelSize(levelWidth, levelHeight), nullptr);
            } else {
                glTexImage2D(FaceTarget(target, face), level, transfer.internalFormat, levelWidth, levelHeight, 0,
                             transfer.format, transfer.type, nullptr);
            }
        }
    }
}

void UploadLevels(GLenum target, const Transfer& transfer, int width, int height, const Pixels& pixels,
                  const Pacing& pacing) {
    // Under GL's default alignment of 4, a row of 5 bytes would be read as 8 and shift all rows
    // after it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // Rows have no fill.
    // Lives to the end of the function, because the copies of all levels read from it.
    const UnpackBuffer buffer(pixels.bytes, pacing);
    for (int level = 0; level < pixels.levelCount; ++level) {
        const Band whole = {level, LevelExtent(width, level), 0, LevelExtent(height, level)};
        if (transfer.BandRows(whole.width, height, pacing) < height) {
            PauseBeforeFirstPiece(pacing.BandSleep);
        }
        CopyLevel(target, transfer, whole, pixels, pacing);
    }
}

}  // namespace QO::Texture
