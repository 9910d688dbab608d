// Fades the force feedback in and out over 100 frames, so that the wheel never jumps.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"

namespace rk {

class CFfbFader {
public:
    void Init() { *this = {}; }
    void SetEnabled(bool isEnabled) { m_bEnabled = isEnabled; }
    void Step(const SFfbInfo& source);  ///< Once a frame; the output changes every second frame.
    const SFfbInfo& GetOutput() const { return m_output; }

private:
    int m_nFrame = 0;
    int m_nLastEnabledFrame = 0;
    int m_nLastDisabledFrame = -50;  ///< A race starts at half strength.
    bool m_bEnabled = false;
    float m_fPreviousKick = 0.0f;
    SFfbInfo m_output;
};

}  // namespace rk
