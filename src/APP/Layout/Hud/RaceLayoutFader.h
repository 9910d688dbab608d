// Wipes the race picture to black at the end of a race, and keeps it black until it is removed or created again for the
// next race. Main thread only.
#pragma once

#include "APP/Layout/Hud/RaceLayoutFrame.h"

class RaceLayoutFader : public RaceLayoutFrame {
public:
    virtual ~RaceLayoutFader() = default;

    void Create();
    void Update() { UpdateFlash(); }
    /// Only once wiped in.
    void Draw();
    /// Starts the wipe once; a call before the movie has content does nothing and may be repeated.
    void In();
    bool IsFaded() const { return m_bFaded != 0; }

private:
    int m_bFaded = 0;
};
