#include "APP/Network/Link/LinkFrame.h"

#include <google/protobuf/message.h>

#include <boost/crc.hpp>
#include <cassert>

#include "common/ByteWriter.h"

namespace Sys::Net {
namespace {

struct FrameHeader {
    uint8_t groupId;
    uint8_t pcbId;
    uint16_t length;  ///< Of the header and the payload.
};
static_assert(sizeof(FrameHeader) == 4);

using Checksum = uint32_t;  ///< Most significant byte first, unlike the header.
constexpr size_t kEmptyFrameBytes = sizeof(FrameHeader) + sizeof(Checksum);

Checksum Crc32Mpeg2(common::ByteSpan bytes) {
    boost::crc_optimal<32, 0x04C11DB7, 0xFFFFFFFF, 0, false, false> crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

}  // namespace

common::Bytes EncodeFrame(const LinkFrame& frame) {
    assert(frame.payload.size() <= kMaxLinkPayloadBytes);
    common::ByteWriter writer;
    writer.Write(
        FrameHeader{frame.groupId, frame.pcbId, static_cast<uint16_t>(sizeof(FrameHeader) + frame.payload.size())});
    writer.WriteBytes(frame.payload);
    writer.WriteBigEndian(Crc32Mpeg2(writer.View()));
    return writer.Take();
}

FrameCheck DecodeFrame(common::ByteSpan datagram, LinkFrame& frame) {
    if (datagram.size() > kEmptyFrameBytes + kMaxLinkPayloadBytes) {
        return FrameCheck::TooLong;
    }
    if (datagram.size() < kEmptyFrameBytes) {
        return FrameCheck::TooShort;
    }

    common::ByteReader reader(datagram);
    const auto header = reader.Read<FrameHeader>();
    if (header.length < sizeof(FrameHeader)) {
        return FrameCheck::WrongLength;
    }
    const common::ByteSpan payload = reader.ReadBytes(header.length - sizeof(FrameHeader));
    const auto checksum = reader.ReadBigEndian<Checksum>();
    if (!reader.IsOk()) {
        return FrameCheck::WrongLength;
    }
    if (checksum != Crc32Mpeg2(datagram.first(header.length))) {
        return FrameCheck::WrongChecksum;
    }
    frame = {header.groupId, header.pcbId, payload};
    return FrameCheck::Good;
}

bool ParsePayload(common::ByteSpan payload, google::protobuf::Message& message) {
    if (!message.ParsePartialFromArray(payload.data(), static_cast<int>(payload.size()))) {
        return false;
    }
    message.DiscardUnknownFields();
    return true;
}

}  // namespace Sys::Net
