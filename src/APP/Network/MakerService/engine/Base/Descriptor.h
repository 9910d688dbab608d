#pragma once

#include <unistd.h>

#include <cstdint>
#include <span>
#include <utility>

namespace kovra {

/// Owns a file or a socket.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : m_niDescriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : m_niDescriptor(std::exchange(other.m_niDescriptor, kClosed)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(m_niDescriptor, other.m_niDescriptor);
        return *this;
    }
    ~Descriptor() { FdClose(); }

    bool IsOpen() const { return m_niDescriptor >= 0; }
    int Get() const { return m_niDescriptor; }

    void FdClose() {
        if (IsOpen()) {
            close(std::exchange(m_niDescriptor, kClosed));
        }
    }

    /// Each moves every byte or fails, with errno 0 at the file's end. Several threads may call at once.
    bool ReadAt(std::span<std::uint8_t> bytes, std::uint64_t offset) const;
    bool WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) const;

    /// Of a file or a partition; -1 with errno.
    std::int64_t Size() const { return lseek(m_niDescriptor, 0, SEEK_END); }

private:
    static constexpr int kClosed = -1;

    int m_niDescriptor = kClosed;
};

}  // namespace kovra
