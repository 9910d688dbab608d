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
    common::Bytes datagram;
    EncodeFrame(frame, datagram);
    return datagram;
}

void EncodeFrame(const LinkFrame& frame, common::Bytes& datagram) {
    assert(frame.payload.size() <= kMaxLinkPayloadBytes);
    const FrameHeader header{frame.groupId, frame.pcbId,
                             static_cast<uint16_t>(sizeof(FrameHeader) + frame.payload.size())};
    const auto* const headerBytes = reinterpret_cast<const uint8_t*>(&header);
    datagram.assign(headerBytes, headerBytes + sizeof header);
    datagram.insert(datagram.end(), frame.payload.begin(), frame.payload.end());
    const Checksum checksum = common::SwapBytes(Crc32Mpeg2(datagram));
    const auto* const checksumBytes = reinterpret_cast<const uint8_t*>(&checksum);
    datagram.insert(datagram.end(), checksumBytes, checksumBytes + sizeof checksum);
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

namespace {

/// As the library's own discard, which lists the fields that are set into a new vector at every level: link frames
/// come many times a second, and a message whose parts have no unknown fields is left as it is.
void DiscardUnknownFields(google::protobuf::Message& message) {
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    if (!reflection.GetUnknownFields(message).empty()) {
        reflection.MutableUnknownFields(&message)->Clear();
    }
    const google::protobuf::Descriptor& descriptor = *message.GetDescriptor();
    for (int index = 0; index < descriptor.field_count(); ++index) {
        const FieldDescriptor& field = *descriptor.field(index);
        if (field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
            continue;
        }
        if (field.is_map()) {
            message.DiscardUnknownFields();  // A map's entries are reached only through the library's own walk.
            return;
        }
        if (field.is_repeated()) {
            for (int element = 0; element < reflection.FieldSize(message, &field); ++element) {
                DiscardUnknownFields(*reflection.MutableRepeatedMessage(&message, &field, element));
            }
        } else if (reflection.HasField(message, &field)) {
            DiscardUnknownFields(*reflection.MutableMessage(&message, &field));
        }
    }
    if (descriptor.extension_range_count() > 0) {
        message.DiscardUnknownFields();  // Extensions, too, are listed only by the library.
    }
}

}  // namespace

bool ParsePayload(common::ByteSpan payload, google::protobuf::Message& message) {
    if (!message.ParsePartialFromArray(payload.data(), static_cast<int>(payload.size()))) {
        return false;
    }
    DiscardUnknownFields(message);
    return true;
}

}  // namespace Sys::Net
