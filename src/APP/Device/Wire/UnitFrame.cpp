/*
 * Encodes unit frames and finds them again in a stream of bytes. Append only stores what arrives;
 * Next does the searching and takes out one frame at a time, so a caller repeats it until it
 * answers nothing.
 */
#include "APP/Device/Wire/UnitFrame.h"

#include "APP/System/Data/Crc16.h"
#include "common/ByteWriter.h"

namespace Sys::Device {
namespace {

constexpr std::uint8_t kStx = 0x02;

// Six single bytes without padding, so the struct can be written and read just as it lies in
// memory.
struct Head {
    std::uint8_t stx = kStx;
    std::uint8_t code = 0;
    std::uint8_t sequence = 0;
    std::uint8_t sizeLow = 0;
    std::uint8_t sizeHigh = 0;
    std::uint8_t check = 0;  ///< Keeps noise from passing for the head of a long frame, which would be waited for.

    std::size_t GetSize() const { return sizeHigh << 8 | sizeLow; }
    std::uint8_t ComputeCheck() const { return ~(code ^ sequence ^ sizeLow ^ sizeHigh); }
    bool IsSound() const { return stx == kStx && check == ComputeCheck() && GetSize() <= UnitFrame::kMaxPayload; }
};

}  // namespace

common::Bytes UnitFrame::Encode() const {
    Head head{.code = code,
              .sequence = sequence,
              .sizeLow = static_cast<std::uint8_t>(payload.size()),
              .sizeHigh = static_cast<std::uint8_t>(payload.size() >> 8)};
    head.check = head.ComputeCheck();

    common::ByteWriter frame;
    frame.Write(head);
    frame.WriteBytes(payload);
    frame.Write(Utility::Crc16(frame.View()));
    return frame.Take();
}

std::optional<UnitFrame> UnitFrameParser::Next() {
    while (m_bytes.size() >= sizeof(Head)) {
        common::ByteReader reader(m_bytes);
        if (const auto head = reader.Read<Head>(); head.IsSound()) {
            UnitFrame frame{head.code, head.sequence, reader.ReadArray<std::uint8_t>(head.GetSize())};
            // Taken before the CRC is read, so that it spans the head and the payload only.
            const common::ByteSpan covered = common::ByteSpan(m_bytes).first(reader.Position());
            const auto crc = reader.Read<std::uint16_t>();
            // The end of the frame has not arrived yet. Nothing is erased, so a later call tries
            // the same head again with more bytes.
            if (!reader.IsOk()) {
                return std::nullopt;
            }
            if (crc == Utility::Crc16(covered)) {
                m_bytes.erase(m_bytes.begin(), m_bytes.begin() + reader.Position());
                return frame;
            }
        }
        // Drops one byte and not the whole supposed frame, since a real one may begin inside it.
        m_bytes.erase(m_bytes.begin());
    }
    return std::nullopt;
}

}  // namespace Sys::Device
