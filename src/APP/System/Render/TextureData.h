// A checked copy of a texture file that came from outside, aligned as the engine wants it.
#pragma once

#include <memory>

#include "common/ByteReader.h"

namespace Sys::Texture {

/// Copies share their buffer until one of them is assigned to.
class Data {
public:
    Data() = default;
    explicit Data(common::ByteSpan image) { assign(image); }

    /// Throws std::length_error, after logging the fault, when the image is no sound texture file, and std::bad_alloc
    /// when the engine's memory is short.
    void assign(common::ByteSpan image);

    common::ByteSpan GetBytes() const { return {m_spBuffer.get(), m_uiLength}; }

private:
    std::shared_ptr<std::uint8_t> m_spBuffer;
    std::size_t m_uiLength = 0;
    std::size_t m_uiCapacity = 0;
};

}  // namespace Sys::Texture
