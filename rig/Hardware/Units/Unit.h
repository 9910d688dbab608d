// What all simulated units share: a serial line that can be unplugged or spoilt.
#pragma once

#include <chrono>
#include <utility>

#include "APP/Device/Wire/UnitFrame.h"

namespace rig {

using Seconds = std::chrono::duration<double>;

enum class LineFault {
    None,
    Unplugged,  ///< Nothing passes, either way.
    Noise,      ///< Stray bytes come before each of the unit's messages.
    Corrupt,    ///< One byte of each is wrong.
    CutShort,   ///< Each lacks its last byte.
    Lossy,      ///< Every second one is lost.
};

class Unit {
public:
    virtual ~Unit() = default;

    void SetLineFault(LineFault fault) { m_fault = fault; }
    LineFault GetLineFault() const { return m_fault; }

    // For whatever carries the line.
    void Deliver(common::ByteSpan bytes);
    common::Bytes TakeOutput() { return std::exchange(m_output, {}); }
    virtual void Advance(Seconds /*elapsed*/) {}

protected:
    virtual void Receive(std::uint8_t byte) = 0;
    void Send(common::ByteSpan message);

private:
    LineFault m_fault = LineFault::None;
    bool m_bLoseNext = false;
    common::Bytes m_output;
};

/// A unit that speaks unit frames.
class FramedUnit : public Unit {
protected:
    virtual void Handle(const Sys::Device::UnitFrame& request) = 0;

private:
    void Receive(std::uint8_t byte) override;

    Sys::Device::UnitFrameParser m_parser;
};

}  // namespace rig
