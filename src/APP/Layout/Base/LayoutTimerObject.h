// The countdown of a screen's time limit, in frames.
#pragma once

/// A count lasts one update more than the interval: 61 frames unless that is changed.
class LayoutTimerObject {
public:
    /// Time stays up until the next Update. Both resume a paused timer.
    void Start(int count) {
        m_niFrames = 0;
        m_niCount = count;
        m_bPaused = false;
    }

    void SetInterval(int frames) {
        m_niInterval = frames;
        m_bPaused = false;
    }

    void SetPause(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }

    /// Once a frame.
    void Update() {
        if (m_bTimeUp || m_niCount == 0) {
            m_bTimeUp = m_niCount == 0;
        } else if (m_bPaused) {
            return;
        } else if (m_niFrames < m_niInterval) {
            ++m_niFrames;
        } else {
            m_niFrames = 0;
            m_bTimeUp = --m_niCount == 0;
        }
    }

    bool IsTimeUp() const { return m_bTimeUp; }
    int GetCount() const { return m_niCount; }

private:
    int m_niInterval = 60;
    int m_niFrames = 0;
    int m_niCount = 0;
    bool m_bTimeUp = true;
    bool m_bPaused = false;
};
