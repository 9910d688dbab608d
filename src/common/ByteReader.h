// The one way in which bytes from a file, a socket or a device are taken apart.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace common {

static_assert(std::endian::native == std::endian::little, "records are copied in the host's byte order");

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// A number, or a record whose declaration is its little-endian layout.
template <typename T>
concept Layout = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <typename T>
requires std::is_arithmetic_v<T> T SwapBytes(T value) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

/// Reads forward through bytes that it does not own, and never beyond them.
///
/// The first read that does not fit fails the reader for good, and from then on every read gives zeros or nothing. So a
/// parser reads a whole record and asks IsOk() once, before it acts on the values.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteSpan bytes) : m_bytes(bytes) {}
    ByteReader(const void* data, size_t size) : m_bytes(static_cast<const uint8_t*>(data), size) {}

    bool IsOk() const { return m_bOk; }
    bool IsAtEnd() const { return Remaining() == 0; }
    size_t Size() const { return m_bytes.size(); }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bOk ? m_bytes.size() - m_position : 0; }

    /// For a value that fits but makes no sense.
    void Fail() { m_bOk = false; }

    void Seek(size_t position) {
        m_bOk = m_bOk && position <= m_bytes.size();
        if (m_bOk) {
            m_position = position;
        }
    }
    void Skip(size_t count) { ReadBytes(count); }
    void Align(size_t multiple) { Skip((multiple - m_position % multiple) % multiple); }

    template <Layout T>
    T Read() {
        T value{};
        if (const ByteSpan bytes = ReadBytes(sizeof(T)); !bytes.empty()) {
            std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
        }
        return value;
    }

    template <typename T>
    T ReadBigEndian() {
        return SwapBytes(Read<T>());
    }

    /// Checks the count against what is left before it allocates.
    template <Layout T>
    std::vector<T> ReadArray(size_t count) {
        m_bOk = m_bOk && count <= Remaining() / sizeof(T);
        std::vector<T> values(m_bOk ? count : 0);
        if (!values.empty()) {
            std::memcpy(static_cast<void*>(values.data()), ReadBytes(count * sizeof(T)).data(), count * sizeof(T));
        }
        return values;
    }

    ByteSpan ReadBytes(size_t count) {
        m_bOk = m_bOk && count <= Remaining();
        if (!m_bOk) {
            return {};
        }
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    /// A text that ends with a zero byte, which is read too.
    std::string_view ReadTerminatedText() {
        const std::string_view rest = AsText(m_bytes.subspan(m_position));
        const std::string_view text = rest.substr(0, rest.find('\0'));
        Skip(text.size() + 1);
        return m_bOk ? text : std::string_view();
    }

    /// A field of a fixed size, up to its first zero byte.
    std::string_view ReadFixedText(size_t size) {
        const std::string_view field = AsText(ReadBytes(size));
        return field.substr(0, field.find('\0'));
    }

    /// A reader of `size` bytes at `offset` from the start; a failed one when they lie outside. This one is unchanged.
    ByteReader Slice(size_t offset, size_t size) const {
        ByteReader whole = At(offset);
        ByteReader slice(whole.ReadBytes(size));
        slice.m_bOk = whole.m_bOk;
        return slice;
    }

    /// A copy of this reader, moved to `position`.
    ByteReader At(size_t position) const {
        ByteReader moved = *this;
        moved.Seek(position);
        return moved;
    }

private:
    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_bOk = true;
};

}  // namespace common
