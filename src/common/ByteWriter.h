// Builds a file image or a packet: the counterpart of ByteReader.
#pragma once

#include <cassert>
#include <utility>

#include "common/ByteReader.h"

namespace common {

/// Appends to a growing buffer. Each write answers the offset at which it began.
class ByteWriter {
public:
    size_t Size() const { return m_bytes.size(); }
    const Bytes& View() const { return m_bytes; }
    Bytes Take() { return std::exchange(m_bytes, {}); }
    /// Empties the buffer and keeps its room, for a writer that builds one packet after another.
    void Clear() { m_bytes.clear(); }

    template <Layout T>
    size_t Write(const T& value) {
        return Append(&value, sizeof(T));
    }

    template <typename T>
    size_t WriteBigEndian(T value) {
        return Write(SwapBytes(value));
    }

    /// The elements of an array, a vector or a span.
    template <typename Range>
    size_t WriteArray(const Range& values) {
        static_assert(Layout<std::remove_cvref_t<decltype(*std::data(values))>>);
        return Append(std::data(values), std::size(values) * sizeof(*std::data(values)));
    }

    size_t WriteBytes(ByteSpan bytes) { return Append(bytes.data(), bytes.size()); }

    size_t WriteTerminatedText(std::string_view text) { return WriteFixedText(text, text.size() + 1); }

    /// A field of `size` bytes: the text, cut or filled up with zeros.
    size_t WriteFixedText(std::string_view text, size_t size) {
        const size_t offset = WriteZeros(size);
        std::copy_n(text.begin(), std::min(text.size(), size), m_bytes.begin() + offset);
        return offset;
    }

    size_t WriteZeros(size_t count) {
        const size_t offset = Size();
        m_bytes.resize(offset + count);
        return offset;
    }

    void Align(size_t multiple) { WriteZeros((multiple - Size() % multiple) % multiple); }

    /// Overwrites something written earlier: a size or an offset that was not yet known.
    template <Layout T>
    void Patch(size_t offset, const T& value) {
        assert(offset + sizeof(T) <= Size());
        std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
    }

private:
    size_t Append(const void* data, size_t size) {
        const size_t offset = WriteZeros(size);
        std::copy_n(static_cast<const uint8_t*>(data), size, m_bytes.begin() + offset);
        return offset;
    }

    Bytes m_bytes;
};

}  // namespace common
