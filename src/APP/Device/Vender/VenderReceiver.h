// Finds the card vendor unit's replies in the bytes of its channel, and logs what it has to drop.
#pragma once

#include <optional>

#include "common/ByteReader.h"

namespace Sys::Device {

class VenderReceiver {
public:
    struct Reply {
        std::uint8_t command = 0;
        common::Bytes data;  ///< Of the length that belongs to the command.
    };

    /// The newest reply that the bytes complete.
    std::optional<Reply> Feed(common::ByteSpan bytes);

    /// Some bytes may yet become a frame.
    bool IsIncomplete() const { return !m_bytes.empty(); }
    void Clear() { m_bytes.clear(); }

private:
    bool TestFrame(std::optional<Reply>& reply);
    void Trash(std::size_t count);

    common::Bytes m_bytes;
};

}  // namespace Sys::Device
