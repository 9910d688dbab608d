// What the engine knows about GL's internal formats, and empty texture storage in them.
#pragma once

#include <cstdint>

#include "engine/Texture/Texture.h"
#include "platform/Gl/Gl.h"

/// The internal format of a qoFormatCode; any other value comes back unchanged.
GLenum qoGLFormatFromCode(std::uint32_t code);

bool qoGLFormatIsS3TC(GLenum format);
bool qoGLFormatHasStencil(GLenum format);

/// For S3TC, the bytes of one column of a row of blocks. Both answer 0 for a format that they do not know.
int qoGLFormatBytesPerPixel(GLenum format);
int qoGLDepthFormatBytes(GLenum format);

/// How pixels travel to and from GL; GL_BGRA and GL_UNSIGNED_INT_8_8_8_8 for a format without a rule of its own.
GLenum qoGLFormatUploadFormat(GLenum format);
GLenum qoGLFormatUploadType(GLenum format);

/// Give the texture `name` storage without pixels, filtered linearly and clamped to its edges, and leave it bound.
void qoTextureStorageCreate2D(GLuint name, GLenum target, GLenum format, int width, int height);
void qoTextureStorageCreateMip2D(GLuint name, GLenum target, GLenum format, int width, int height, int levels);
void qoTextureStorageCreateCube(GLuint name, GLenum format, int width, int height);

/// Sets the parameters of a 2D texture that had been another's back to those of a new one, and leaves it unbound.
void qoTextureStorageReset2D(GLuint name, GLenum format);

namespace QO::Texture {

/// Binds a texture that is being created or filled, on the active unit.
void BindForUpload(GLenum target, GLuint name);

/// The target of one face of a texture: a cube map's faces in file order, else the texture's own.
GLenum FaceTarget(GLenum target, int face);

}  // namespace QO::Texture
