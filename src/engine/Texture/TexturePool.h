// Where texture objects live, and how they are found by global index. Any thread.
#pragma once

#include "engine/Texture/Texture.h"
#include "engine/Texture/TextureObject.h"

/// A registered object without a GL texture and without a reference: the caller goes on with `AddRef` and one of the
/// uploads or `CreateStorage`. Null when the index is taken, the pool is full, or a cube map has several levels. A
/// fixed index always gets a one-level 2D texture.
QO::Texture::Object* qoTextureObjectCreate(std::uint32_t index, const QO::Texture::Description& description);

/// Gives a registered object that has no texture yet another description, and a reference. Null when that cannot be.
QO::Texture::Object* qoTextureObjectReinit(std::uint32_t index, const QO::Texture::Description& description);

/// Takes no reference. Null when the index is not registered, but a fixed index always has an object, if an empty one.
QO::Texture::Object* qoTextureObjectFind(std::uint32_t index);

/// Returns a released object to the pool.
void qoTextureObjectRecycle(QO::Texture::Object* object);

namespace QO::Texture {

/// For drawing: the object stays valid until the frame being recorded has been drawn. Null while it has no texture.
Object* FindForFrame(std::uint32_t index);

/// `qoTextureObjectCreate`, `AddRef` and `CreateStorage` for a render target, which later calls `Release`.
Object* CreateStorageTexture(std::uint32_t index, const Description& description);

/// The manager's side: the bytes that pool and map need for `count` textures, and their set-up over that memory.
std::size_t PoolBytes(std::size_t count);
std::size_t PoolBytesInUse();
void InitPool(std::byte* memory, std::size_t count);
void RemoveFromMap(std::uint32_t index);

/// Destroys the textures that are still registered, but those under fixed indices, whoever holds them: they live in
/// the buffer that is about to go. No frame may be running.
void DestroyRegistered();

/// For qoTerm: frees the textures under fixed indices and resets the pacing.
void StopManager();

}  // namespace QO::Texture
