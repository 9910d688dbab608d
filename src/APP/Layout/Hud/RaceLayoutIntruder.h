// A player of a linked cabinet who challenges this one during a race. The guide, owned by the race mode, pauses the
// race and brings in the shared versus message for 3 s when the challenge arrives; the wait, owned by the console,
// shows its message for at least 2 s until a challenger has come or the cabinet has left the linked game, and says
// which of the two happened. Main thread only; both need the engine, for the link.
#pragma once

#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Hud/RaceLayoutFrame.h"

class RaceLayoutIntruderGuid {
public:
    enum Phase : int { kIdle, kArmed, kMessageIn, kMessageOut, kDone, kCancelled };

    virtual ~RaceLayoutIntruderGuid() = default;

    /// Back to idle, silently.
    void Reset() { m_phase.Set(kIdle, 0.0f, 0.0f, nullptr); }
    // The versus message is the layout manager's, so the guide has no movie of its own.
    void Create() {}
    void UpdateFlash() {}
    void Draw() {}
    bool IsLoading() const { return false; }

    void Update();
    /// Sends the message out, and stays cancelled until Reset.
    void Cancel();
    void ResetMessage();

    bool IsActive() const { return m_bActive != 0; }
    int GetPhase() const { return m_phase.m_usPhaseID; }

private:
    void StartDisplay();

    int m_bActive = 0;
    RacePhase m_phase;
    Mode::VSNetCommon m_net;
};

class RaceLayoutIntruderWait : public RaceLayoutFrame {
public:
    enum Phase : int { kHidden, kShown, kLeaving, kFinished };

    virtual ~RaceLayoutIntruderWait() = default;

    void Create();
    /// `start` asks the message in; it stays at least 2 s.
    void Update(int start);
    void Draw();
    bool IsEnd() const;
    /// 1 when the wait ended because a challenger came.
    int IsIntruder() const { return m_bIntruder; }

private:
    bool IsChallenged() const;

    int m_bShow = 0;
    RacePhase m_phase;
    int m_bIntruder = 0;
    Mode::VSNetCommon m_net;
};
