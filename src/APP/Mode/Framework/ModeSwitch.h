// Holds the current mode, and takes it and its successor through their life cycles, one step a frame.
#pragma once

#include "APP/Mode/Base/ModeFactory.h"

namespace Mode {

/// The only writer of the play state's mode ids.
class ModeSwitch {
public:
    /// Creates the first mode; the first Step calls its init.
    ModeSwitch(ModeId initialMode, ModeFactory modes);

    /// The mode's ctrl, and its draw and the factory's overlay while it stays; the overlay alone while it waits.
    /// Does nothing else during a switch.
    void RunMode();

    /// False when there is no mode to go on with.
    bool Step();

    /// False in the two frames after a mode has named its successor: what it has queued must not be drawn any more.
    bool IsFramePrepared() const { return m_eState != State::LetDrawingEnd && m_eState != State::Term; }

    const Base* GetMode() const { return m_pMode.get(); }

private:
    /// In their order. The idle ones let the draw thread finish the frames that still use the old mode's data.
    enum class State { Leave, LetDrawingEnd, Term, AfterTerm, MoveIds, Release, Create, Init, Wait, Run };

    void CreateMode(ModeId id);

    ModeFactory m_modes;
    std::shared_ptr<Base> m_pMode;
    State m_eState = State::Init;
};

}  // namespace Mode
