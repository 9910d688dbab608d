// A serial port that carries unit frames: all that the IC readers, the touch controller and the magnetic card unit
// know of their lines. No call blocks. One thread at a time.
#pragma once

#include "APP/Device/Serial/clSerialQ9.h"
#include "APP/Device/Wire/UnitFrame.h"

namespace Sys::Device {

class UnitLink {
public:
    UnitLink(const SerialParam& param, std::string path) : m_port(param, std::move(path)) {}

    /// Also replaces a port that has broken.
    bool Open();
    bool IsOpen() const { return m_port.IsOpen(); }

    /// A request with the next sequence number.
    UnitFrame MakeRequest(std::uint8_t code, common::Bytes payload = {});

    /// A frame that cannot be written is lost like any other: its reply does not come.
    void Send(const UnitFrame& frame);
    std::optional<UnitFrame> Receive();

private:
    clSerialQ9 m_port;
    UnitFrameParser m_parser;
    std::uint8_t m_uiSequence = 0;
};

}  // namespace Sys::Device
