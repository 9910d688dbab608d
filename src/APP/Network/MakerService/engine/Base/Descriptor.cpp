#include "APP/Network/MakerService/engine/Base/Descriptor.h"

#include <cerrno>

namespace kovra {
namespace {

template <typename Byte, typename Call>
bool MoveAll(int descriptor, std::span<Byte> bytes, std::uint64_t offset, Call call) {
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t moved = call(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (moved > 0) {
            bytes = bytes.subspan(moved);
            offset += moved;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Descriptor::ReadAt(std::span<std::uint8_t> bytes, std::uint64_t offset) const {
    return MoveAll(m_niDescriptor, bytes, offset, pread);
}

bool Descriptor::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) const {
    return MoveAll(m_niDescriptor, bytes, offset, pwrite);
}

}  // namespace kovra
