/*
 * Copies an image into an aligned buffer of the engine's memory and has the engine check the copy,
 * reusing the buffer when it is large enough and no other Data shares it.
 */
#include "APP/System/Render/TextureData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Memory/Memory.h"
#include "engine/Texture/TextureFormat.h"

namespace Sys::Texture {

void Data::assign(common::ByteSpan image) {
    constexpr std::size_t kAlignment = 16;
    constexpr std::size_t kHeadSize = sizeof(QO::Texture::QOS_QOT_FILEHEADER);

    // An image shorter than a file header still gets room for a whole one, its rest filled with
    // zeros, while m_uiLength keeps the true size.
    const std::size_t needed = std::max(image.size(), kHeadSize);
    const bool isShared = m_spBuffer.use_count() > 1;
    if (m_uiCapacity < needed || isShared) {
        void* const buffer = qoMemoryAlloc(qoMemoryKind::Main, kAlignment, needed);
        if (buffer == nullptr) {
            throw std::bad_alloc();
        }
        m_spBuffer.reset(static_cast<std::uint8_t*>(buffer), qoMemoryDeleter());
        m_uiCapacity = needed;
    }
    std::uint8_t* const end = std::ranges::copy(image, m_spBuffer.get()).out;
    std::fill(end, m_spBuffer.get() + needed, 0);
    m_uiLength = image.size();

    if (!QO::Texture::CheckFile(GetBytes())) {
        throw std::length_error("Sys::Texture::Data::assign(): bad data");
    }
}

}  // namespace Sys::Texture
