// One datagram of the cabinet link: a header, a serialised message, and the CRC-32/MPEG-2 of both.
#pragma once

#include "common/ByteReader.h"

namespace google::protobuf {
class Message;
}

namespace Sys::Net {

inline constexpr size_t kMaxLinkPayloadBytes = 1406;

struct LinkFrame {
    uint8_t groupId = 0;
    uint8_t pcbId = 0;
    common::ByteSpan payload;  ///< Not owned.
};

enum class FrameCheck { Good, TooLong, TooShort, WrongLength, WrongChecksum };

/// The payload must not be larger than kMaxLinkPayloadBytes.
common::Bytes EncodeFrame(const LinkFrame& frame);
/// The same into `datagram`, whose room serves the next frame.
void EncodeFrame(const LinkFrame& frame, common::Bytes& datagram);

/// Fills `frame` when the datagram is good. Bytes after the checksum are ignored.
FrameCheck DecodeFrame(common::ByteSpan datagram, LinkFrame& frame);

/// Replaces the content of `message`, which may lack required fields afterwards. Unknown fields are left out, or they
/// would pile up with every merge. False for malformed bytes.
[[nodiscard]] bool ParsePayload(common::ByteSpan payload, google::protobuf::Message& message);

}  // namespace Sys::Net
