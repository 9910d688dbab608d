/*
 * Maps GL internal formats to pixel sizes and client upload layouts by table, and creates textures
 * without pixels in those formats. Each lookup goes through FindAnswer, which scans a table of
 * groups and gives a fallback where no group lists the format. The depth and stencil questions are
 * answered from the upload-format table, so a format's row there also decides how its storage is
 * set up. The storage functions go through BindForUpload first, because the GL calls after it act
 * on whatever texture is bound to the target.
 */
#include "engine/Texture/GLFormat.h"

#include <algorithm>
#include <initializer_list>

#include "engine/Display/DrawContext.h"
#include "engine/Texture/TextureUpload.h"
#include "engine/Texture/UnitBindings.h"

namespace {

/// The formats that share one answer.
struct Group {
    // The result for each format in the list. It is a GL enum in some tables and a plain byte
    // count in others, which is why the byte lookups cast it to int.
    GLenum answer;
    std::initializer_list<GLenum> formats;
};

// Takes the table by reference to an array, so its length is deduced and a table can grow without
// a count to keep in step.
template <std::size_t Count>
GLenum FindAnswer(const Group (&groups)[Count], GLenum format, GLenum otherwise) {
    // The first group that lists the format wins, so a format entered in two groups of one table
    // would only ever get the earlier answer.
    for (const Group& group : groups) {
        if (std::ranges::find(group.formats, format) != group.formats.end()) {
            return group.answer;
        }
    }
    // Each caller picks its own fallback: the code itself, 0 bytes, the answer of another table,
    // or the common BGRA layout.
    return otherwise;
}

constexpr GLenum kTwoBytesInAWord = 0x85BA;
constexpr GLenum kOldRedFormat = 0x2002;

// Several codes may share one GL format: kFormatArgb8, kFormatRgba8 and kFormatDefault all become
// GL_RGBA8.
constexpr Group kCodes[] = {
    {GL_INTENSITY8, {kFormatIntensity8}},
    {GL_RGBA8, {kFormatArgb8, kFormatRgba8, kFormatDefault}},
    {GL_INTENSITY32F_ARB, {kFormatIntensity32F}},
    {GL_RGBA32F_ARB, {kFormatRgba32F}},
    {GL_DEPTH_COMPONENT16, {kFormatDepth16}},
    {GL_DEPTH_COMPONENT24, {kFormatDepth24}},
    {GL_DEPTH24_STENCIL8, {kFormatDepth24Stencil8}},
    {GL_DEPTH32F_STENCIL8, {kFormatDepth32FStencil8, kFormatDepth32FStencil8Other}},
    {GL_DEPTH_COMPONENT32, {kFormatDepth32}},
    {GL_DEPTH_COMPONENT32F, {kFormatDepth32F}},
};

// clang-format off
constexpr Group kDepthBytes[] = {
    {2, {GL_DEPTH_COMPONENT16}},
    {4, {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32, GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT32F,
         GL_DEPTH_COMPONENT32F_NV}},
    {8, {GL_DEPTH32F_STENCIL8, GL_DEPTH32F_STENCIL8_NV}},
};

/// Beside the depth formats above.
constexpr Group kPixelBytes[] = {
    {1, {GL_R3_G3_B2, GL_ALPHA8, GL_LUMINANCE8, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE6_ALPHA2, GL_INTENSITY8, GL_RGBA2,
         GL_R8, GL_SLUMINANCE8, GL_STENCIL_INDEX8}},
    {2, {GL_ALPHA16, GL_LUMINANCE16, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE12_ALPHA4, GL_INTENSITY16, GL_RGB5, GL_RGBA4,
         GL_RGB5_A1, GL_R16F, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_ALPHA16F_ARB,
         GL_INTENSITY16F_ARB, GL_LUMINANCE16F_ARB, GL_HILO8_NV, GL_SIGNED_HILO8_NV, GL_FLOAT_R16_NV,
         GL_SLUMINANCE8_ALPHA8, GL_STENCIL_INDEX16}},
    {4, {GL_LUMINANCE16_ALPHA16, GL_RGB8, GL_RGB10, GL_RGBA8, GL_RGB10_A2, GL_R32F, GL_RG16F,
         GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_HILO16_NV, GL_SIGNED_HILO16_NV,
         GL_ALPHA32F_ARB, GL_INTENSITY32F_ARB, GL_LUMINANCE32F_ARB, GL_LUMINANCE_ALPHA16F_ARB, GL_FLOAT_R_NV,
         GL_FLOAT_R32_NV, GL_FLOAT_RG16_NV}},
    {8, {GL_RGBA16, GL_RG32F, GL_RGBA16F_ARB, GL_FLOAT_RG_NV, GL_FLOAT_RG32_NV, GL_FLOAT_RGB16_NV,
         GL_FLOAT_RGBA16_NV}},
    {16, {GL_RGBA32F_ARB, GL_FLOAT_RGB_NV, GL_FLOAT_RGBA_NV, GL_FLOAT_RGB32_NV, GL_FLOAT_RGBA32_NV}},
};

/// GL takes its two packed three-component types with GL_RGB only, so blue comes first by reversing the type instead.
/// Intensity is no client format; luminance carries the same single value.
constexpr Group kUploadFormats[] = {
    {GL_RGB, {GL_RGB, GL_R3_G3_B2}},
    {GL_BGR, {GL_RGB4, GL_RGB5, GL_RGB8, GL_RGB10, GL_RGB12, GL_RGB16, GL_RGB32F_ARB, GL_RGB16F_ARB, GL_RGB32UI,
              GL_RGB16UI, GL_RGB8UI, GL_RGB32I, GL_RGB16I, GL_RGB8I, GL_RGB_INTEGER}},
    {GL_RED, {GL_RED, kOldRedFormat, GL_R8, GL_R16, GL_R16F, GL_R32F, GL_R8I, GL_R8UI, GL_R16I, GL_R16UI, GL_R32I,
              GL_R32UI, GL_FLOAT_R_NV, GL_FLOAT_R16_NV, GL_FLOAT_R32_NV, GL_RED_INTEGER}},
    {GL_RG, {GL_RG, GL_RG_INTEGER, GL_RG8, GL_RG16F, GL_RG32F, GL_RG8I, GL_RG8UI, GL_RG16I, GL_RG16UI, GL_RG32I,
             GL_RG32UI}},
    {GL_LUMINANCE_ALPHA, {GL_LUMINANCE_ALPHA, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE6_ALPHA2, GL_LUMINANCE8_ALPHA8,
                          GL_LUMINANCE12_ALPHA4, GL_LUMINANCE12_ALPHA12, GL_LUMINANCE16_ALPHA16,
                          GL_LUMINANCE_ALPHA16F_ARB}},
    {GL_LUMINANCE, {GL_LUMINANCE, GL_LUMINANCE4, GL_LUMINANCE8, GL_LUMINANCE12, GL_LUMINANCE16, GL_LUMINANCE32F_ARB,
                    GL_LUMINANCE16F_ARB, GL_INTENSITY, GL_INTENSITY4, GL_INTENSITY8, GL_INTENSITY12, GL_INTENSITY16,
                    GL_INTENSITY32F_ARB, GL_INTENSITY16F_ARB}},
    {GL_DEPTH_COMPONENT, {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32,
                          GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F_NV}},
    {GL_STENCIL_INDEX, {GL_STENCIL_INDEX1, GL_STENCIL_INDEX4, GL_STENCIL_INDEX8, GL_STENCIL_INDEX16}},
    {GL_DEPTH_STENCIL, {GL_DEPTH24_STENCIL8, GL_DEPTH32F_STENCIL8, GL_DEPTH32F_STENCIL8_NV}},
    {GL_RGBA, {GL_RGBA32F_ARB, GL_RGBA16F_ARB}},
    {GL_HILO_NV, {GL_HILO8_NV, GL_SIGNED_HILO8_NV}},
};

// Pairs with kUploadFormats: a format's client layout is its answer from both tables, so change
// the two together. GL_RGB10_A2, for example, is in this table only and travels as GL_BGRA with
// GL_UNSIGNED_INT_10_10_10_2, while GL_RGBA8 is in neither and takes both fallbacks.
constexpr Group kUploadTypes[] = {
    {GL_UNSIGNED_BYTE, {GL_RGBA, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_INTENSITY, GL_INTENSITY8, GL_RGB8,
                        GL_DEPTH_COMPONENT24, GL_R8, GL_RG8, GL_R8UI, GL_RG8UI, GL_STENCIL_INDEX8, GL_RGB8UI}},
    {GL_UNSIGNED_SHORT, {GL_LUMINANCE16, GL_LUMINANCE16_ALPHA16, GL_INTENSITY16, GL_RGB16, GL_RGBA16,
                         GL_DEPTH_COMPONENT16, GL_R16, GL_RG16, GL_R16UI, GL_RG16UI, GL_STENCIL_INDEX16, GL_RGBA16UI,
                         GL_RGB16UI}},
    {GL_FLOAT, {GL_R32F, GL_RG32F, GL_RGBA32F_ARB, GL_RGB32F_ARB, GL_INTENSITY32F_ARB, GL_LUMINANCE32F_ARB,
                GL_FLOAT_R_NV, GL_FLOAT_R32_NV, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F_NV}},
    {GL_HALF_FLOAT, {GL_R16F, GL_RG16F, GL_RGBA16F_ARB, GL_RGB16F_ARB, GL_INTENSITY16F_ARB, GL_LUMINANCE16F_ARB,
                     GL_LUMINANCE_ALPHA16F_ARB, GL_FLOAT_R16_NV}},
    {GL_SHORT, {GL_R16I, GL_RG16I, GL_RGBA16I, GL_RGB16I}},
    {GL_BYTE, {GL_R8I, GL_RG8I, GL_RGB8I}},
    {kTwoBytesInAWord, {GL_HILO8_NV, GL_SIGNED_HILO8_NV}},
    {GL_FLOAT_32_UNSIGNED_INT_24_8_REV, {GL_DEPTH32F_STENCIL8, GL_DEPTH32F_STENCIL8_NV}},
    {GL_UNSIGNED_SHORT_5_6_5_REV, {GL_RGB}},
    {GL_UNSIGNED_BYTE_2_3_3_REV, {GL_R3_G3_B2}},
    {GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RGBA4}},
    {GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RGB5_A1}},
    {GL_UNSIGNED_INT_10_10_10_2, {GL_RGB10_A2}},
    {GL_UNSIGNED_INT, {GL_DEPTH_COMPONENT32}},
    {GL_UNSIGNED_INT_24_8, {GL_DEPTH24_STENCIL8}},
};
// clang-format on

void SetNewParameters(GLenum target, int levels) {
    // A mip-map filter on a texture that has only its first level would leave it incomplete in GL,
    // and GL's own default is such a filter. So the filter must be set even for one level.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Shared by the three create functions. The texture stays bound on return, which lets
// qoTextureStorageCreate2D set one more parameter without binding again.
void CreateStorage(GLuint name, GLenum target, GLenum format, int width, int height, int levels) {
    QO::Texture::BindForUpload(target, name);
    QO::Texture::AllocateLevels(target, QO::Texture::Transfer(format), width, height, levels);
    SetNewParameters(target, levels);
}

// True for plain depth and for packed depth with stencil; stencil-only formats map to
// GL_STENCIL_INDEX and are not counted.
bool IsDepthFormat(GLenum format) {
    const GLenum uploadFormat = qoGLFormatUploadFormat(format);
    return uploadFormat == GL_DEPTH_COMPONENT || uploadFormat == GL_DEPTH_STENCIL;
}

}  // namespace

GLenum qoGLFormatFromCode(std::uint32_t code) {
    return FindAnswer(kCodes, code, code);
}

// Relies on the four S3TC enums being consecutive: DXT1 without alpha, DXT1 with alpha, DXT3,
// DXT5. The sRGB variants have values outside this range and answer false.
bool qoGLFormatIsS3TC(GLenum format) {
    return format >= GL_COMPRESSED_RGB_S3TC_DXT1_EXT && format <= GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

bool qoGLFormatHasStencil(GLenum format) {
    return qoGLFormatUploadFormat(format) == GL_DEPTH_STENCIL;
}

// The colour table is searched first and the depth table's answer is its fallback, so 0 comes back
// only when neither lists the format. For S3TC the result times the width is one row of blocks:
// DXT1 at 64 texels wide gives 2 x 64 = 128 bytes, which is 16 blocks of 8 bytes.
int qoGLFormatBytesPerPixel(GLenum format) {
    return static_cast<int>(FindAnswer(kPixelBytes, format, qoGLDepthFormatBytes(format)));
}

int qoGLDepthFormatBytes(GLenum format) {
    return static_cast<int>(FindAnswer(kDepthBytes, format, 0));
}

GLenum qoGLFormatUploadFormat(GLenum format) {
    return FindAnswer(kUploadFormats, format, GL_BGRA);
}

GLenum qoGLFormatUploadType(GLenum format) {
    return FindAnswer(kUploadTypes, format, GL_UNSIGNED_INT_8_8_8_8);
}

void qoTextureStorageCreate2D(GLuint name, GLenum target, GLenum format, int width, int height) {
    CreateStorage(name, target, format, width, height, 1);
    // Makes a depth read return the depth in all four channels; GL's default, luminance, would
    // give an alpha of 1. The mip-map and cube variants leave the default in place.
    if (IsDepthFormat(format)) {
        glTexParameteri(target, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    }
}

// A recycled texture keeps whatever its last user set, so each parameter here is written even
// where it equals GL's default. The storage and its pixels are not touched.
void qoTextureStorageReset2D(GLuint name, GLenum format) {
    QO::Texture::BindForUpload(GL_TEXTURE_2D, name);
    SetNewParameters(GL_TEXTURE_2D, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, 0.0f);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    // Written for colour formats too, since GL_LUMINANCE is the value that a new texture has.
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, IsDepthFormat(format) ? GL_INTENSITY : GL_LUMINANCE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void qoTextureStorageCreateMip2D(GLuint name, GLenum target, GLenum format, int width, int height, int levels) {
    CreateStorage(name, target, format, width, height, levels);
}

void qoTextureStorageCreateCube(GLuint name, GLenum format, int width, int height) {
    CreateStorage(name, GL_TEXTURE_CUBE_MAP, format, width, height, 1);
}

namespace QO::Texture {

// Cube mapping is switched to match the target, so binding a 2D texture also turns it off. The
// bind goes straight to GL, and UnitBindings is told to forget what it has recorded, which would
// otherwise no longer match the unit.
void BindForUpload(GLenum target, GLuint name) {
    System::StateCache::SetCubeMapEnabled(target == GL_TEXTURE_CUBE_MAP);
    glBindTexture(target, name);
    UnitBindings::Forget();
    // Has to follow the bind, as it sets the priority of the texture now bound.
    glTexParameteri(target, GL_TEXTURE_PRIORITY, System::DrawContext::Get().texturePriority);
}

GLenum FaceTarget(GLenum target, int face) {
    // GL numbers the six faces consecutively as +X, -X, +Y, -Y, +Z, -Z, so face 3 gives the -Y
    // target. The face must be 0 to 5 for a cube map, which is not checked here; for other targets
    // it is ignored.
    return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
}

}  // namespace QO::Texture
