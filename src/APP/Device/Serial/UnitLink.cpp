#include "APP/Device/Serial/UnitLink.h"

namespace Sys::Device {

bool UnitLink::Open() {
    if (m_port.GetLastError() != 0) {
        m_port.Close();
    }
    m_parser.Clear();
    return m_port.Open();
}

UnitFrame UnitLink::MakeRequest(std::uint8_t code, common::Bytes payload) {
    return {code, ++m_uiSequence, std::move(payload)};
}

void UnitLink::Send(const UnitFrame& frame) {
    m_port.Write(frame.Encode());
}

std::optional<UnitFrame> UnitLink::Receive() {
    if (std::optional<UnitFrame> frame = m_parser.Next()) {
        return frame;
    }
    std::array<std::uint8_t, UnitFrame::kMaxPayload> buffer;
    const int count = m_port.Read(buffer);
    m_parser.Append(std::span(buffer).first(std::max(count, 0)));
    return m_parser.Next();
}

}  // namespace Sys::Device
