// The usual shape of a developer mode: one step a frame on the pad words of the development controls.
// Main thread only.
#pragma once

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace Mode {

class DeveloperMode : public Base {
public:
    /// This frame's words, to Step.
    ModeId ctrl() override { return Step(m_input.Read()); }
    /// The next mode after a frame with these words, or kModeNone; the tests hand it words of their own.
    virtual ModeId Step(const PadWords& words) = 0;

protected:
    /// `traced`: the name under which the mode's creation and deletion are logged, null for neither.
    explicit DeveloperMode(const char* traced = nullptr) : m_trace(traced) {}

    DeveloperInput m_input;

private:
    LifeTrace m_trace;
};

/// The same for a mode that reads the development pad's whole record, its sticks too.
class DeveloperPadMode : public Base {
public:
    ModeId ctrl() override { return Step(m_input.ReadPad()); }
    /// The next mode after a frame with this record, or kModeNone; the tests hand it records of their own.
    virtual ModeId Step(const qoInputPadState& pad) = 0;

protected:
    explicit DeveloperPadMode(const char* traced = nullptr) : m_trace(traced) {}

    DeveloperInput m_input;

private:
    LifeTrace m_trace;
};

}  // namespace Mode
