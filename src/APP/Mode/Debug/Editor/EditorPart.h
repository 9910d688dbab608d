// What every working part of the event scene editor shares: the three flags through which it reports to the editor,
// and the idle frames it waits after it is made. Main thread only.
#pragma once

#include "APP/Mode/Debug/Input/DeveloperInput.h"

class ES2E_Part {
public:
    virtual ~ES2E_Part() = default;

    bool IsDone() const { return m_bDone; }
    /// Both answer false while the part is not done.
    bool IsAccepted() const { return m_bDone && m_bAccepted; }
    bool IsBack() const { return m_bDone && m_bBack; }
    /// Before the editor enters the part.
    void Clear() {
        m_bDone = false;
        m_bAccepted = false;
        m_bBack = false;
    }

protected:
    static constexpr int kIdleFrames = 3;  ///< A part ignores the pad for its first frames.

    void FinishAccepted() {
        m_bDone = true;
        m_bAccepted = true;
    }
    void FinishBack() {
        m_bDone = true;
        m_bBack = true;
    }
    /// True, once for each idle frame still to pass.
    bool Idle() {
        if (m_niIdle > 0) {
            --m_niIdle;
            return true;
        }
        return false;
    }

    bool m_bDone = false;
    bool m_bAccepted = false;
    bool m_bBack = false;

private:
    int m_niIdle = kIdleFrames;
};
