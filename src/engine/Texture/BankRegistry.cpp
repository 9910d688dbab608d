/*
 * Registers textures with banks, one list entry for each registration, and takes the entries out
 * again. An entry with holdsReference owns one reference to its texture: registering gets that
 * reference first, and Keep then passes it to a new entry or releases it. The removing calls go
 * through RemoveFound, which gives the reference back after the entry is gone. Refreshing replaces
 * the contents of a loaded texture and changes neither entries nor references.
 */
#include "engine/Texture/BankRegistry.h"

#include "engine/Texture/TexturePool.h"

namespace QO::Texture {
namespace {

std::optional<Description> Describe(const Picture& picture) {
    const std::optional<GLenum> format = FindPixelFormat(picture.head.PixelFormat);
    if (!format) {
        Resource::Refuse("a picture's pixel format is not supported");
        return std::nullopt;
    }
    return Description{*format, picture.head.Width, picture.head.Height, picture.head.MipCount, picture.IsCube()};
}

// An object without a format counts as not loaded, so registering a picture goes on to Obtain,
// which reuses that object.
Object* FindLoaded(std::uint32_t index) {
    Object* texture = qoTextureObjectFind(index);
    return texture != nullptr && texture->GetFormat() != kNoFormat ? texture : nullptr;
}

/// An object to upload into, with one reference for the caller.
Object* Obtain(std::uint32_t index, const Description& description) {
    if (qoTextureObjectFind(index) != nullptr) {
        return qoTextureObjectReinit(index, description);
    }
    Object* texture = qoTextureObjectCreate(index, description);
    // A new object needs the caller's reference added here; what the reinit returns must already
    // carry it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    return texture;
}

}  // namespace

qoResult BankRegistry::RegisterPicture(int bank, std::uint32_t index, const Picture& picture, const Pacing& pacing) {
    // A picture without an image still gets an entry, so that it can be found and removed, but
    // holdsReference stays false and its removal releases nothing.
    if (picture.head.MipCount == 0) {
        return m_entries.Add(bank, {.data = picture.start, .index = index}) ? kOk : kOutOfMemory;
    }
    if (Object* loaded = FindLoaded(index)) {
        // Each registration of a loaded index adds its own reference and entry; the new picture's
        // pixels and pacing are not used.
        loaded->AddRef();
        return Keep(bank, *loaded, picture.start, kOk);
    }
    const std::optional<Description> description = Describe(picture);
    Object* texture = description ? Obtain(index, *description) : nullptr;
    if (texture == nullptr) {
        return kFailure;
    }
    texture->SetPacing(pacing);
    // The upload runs as an argument, before Keep touches the list.
    return Keep(bank, *texture, picture.start, texture->UploadPicture(picture));
}

qoResult BankRegistry::RegisterMemory(int bank, const void* pixels, std::uint32_t index, const Description& description,
                                      const Pacing& pacing) {
    Object* texture = Obtain(index, description);
    if (texture == nullptr) {
        return kFailure;
    }
    texture->SetPacing(pacing);
    return Keep(bank, *texture, nullptr, texture->UploadMemory(pixels));
}

qoResult BankRegistry::Keep(int bank, Object& texture, const void* pictureStart, qoResult uploaded) {
    const BankEntry entry = {.data = pictureStart, .index = texture.GetGlobalIndex(), .holdsReference = true};
    // A failed upload adds no entry, and its own error is returned; kOutOfMemory is left for a
    // good upload that found no free entry.
    if (uploaded == kOk && m_entries.Add(bank, entry)) {
        return kOk;
    }
    texture.Release();
    return uploaded != kOk ? uploaded : kOutOfMemory;
}

qoResult BankRegistry::RefreshPicture(std::uint32_t index, const Picture& picture, const Pacing& pacing) {
    if (picture.head.MipCount == 0) {
        return kOk;
    }
    Object* texture = FindLoaded(index);
    if (texture == nullptr) {
        return kFailure;
    }
    // An unsupported format gives an empty description, which equals none, so it is refused here
    // too.
    if (Describe(picture) != texture->GetDescription()) {
        Resource::Refuse("a picture differs in size or format from the texture that it is to replace");
        return kFailure;
    }
    texture->SetPacing(pacing);
    return texture->UpdatePicture(picture);
}

qoResult BankRegistry::RefreshMemory(const void* pixels, std::uint32_t index, const Pacing& pacing) {
    Object* texture = FindLoaded(index);
    if (texture == nullptr) {
        return kFailure;
    }
    texture->SetPacing(pacing);
    // Only the pointer is passed on, so the pixels must fit the size and format that the texture
    // already has.
    return texture->UpdateMemory(pixels);
}

template <typename Finder>
bool BankRegistry::RemoveFound(Finder find) {
    BankEntry removed;
    {
        // The finder runs under the lock because the entry it points to may be used only while the
        // list cannot change.
        const std::scoped_lock guard(m_entries);
        auto* entry = find();
        if (entry == nullptr) {
            return false;
        }
        // Copied first, since the entry is not to be read after Remove; the texture is then
        // released outside the lock.
        removed = *entry;
        m_entries.Remove(entry);
    }
    if (Object* texture = removed.holdsReference ? qoTextureObjectFind(removed.index) : nullptr) {
        texture->Release();
    }
    return true;
}

bool BankRegistry::RemoveAt(int bank, int position) {
    return RemoveFound([&] { return position < m_entries.Count(bank) ? m_entries.Nth(bank, position) : nullptr; });
}

bool BankRegistry::RemoveByIndex(int bank, std::uint32_t index) {
    // Takes out one entry a call, so an index registered twice in a bank needs two.
    return RemoveFound([&] { return m_entries.FindByIndex(bank, index); });
}

bool BankRegistry::RemoveByPicture(int bank, const void* pictureStart) {
    return RemoveFound([&] { return m_entries.FindByData(bank, pictureStart); });
}

void BankRegistry::RemoveAll() {
    // Each round locks anew, so entries that another thread adds meanwhile are removed as well.
    while (RemoveFound([this] { return m_entries.First(); })) {
    }
}

std::uint32_t BankRegistry::GetIndex(int bank, int position) {
    const std::scoped_lock guard(m_entries);
    const BankEntry* entry = m_entries.Nth(bank, position);
    return entry != nullptr ? entry->index : Resource::kNoIndex;
}

}  // namespace QO::Texture
