// A linked cabinet's car as this cabinet sees it: it is shown, heard and hit, but moved by its packets alone.
//
// A frame is: SetLinkData, UpdateHitBody, the hit driver, UpdateSound, UpdateBand.
#pragma once

#include "Vorna/Band/rkBandControl.h"
#include "Vorna/Car/Param/rkCarParam.h"
#include "Vorna/Ghost/rkSampleInfo.h"
#include "Vorna/Link/rkLxData.h"
#include "Vorna/Sound/rkEngineSound.h"

namespace rk {

class CLxRival {
public:
    CLxRival() = default;
    CLxRival(const CLxRival&) = delete;
    CLxRival& operator=(const CLxRival&) = delete;

    void Init(int index, const SCarParam& param);
    void Reset();

    void SetLinkData(const SLxCarState& state);
    void UpdateHitBody();
    void UpdateSound(const CSoundListener& listener);
    void UpdateBand() { m_band.fProgress = m_state.odo; }

    SInfoCarDisp GetCarDispInfo() const;
    SInfoCarEffect GetEffectInfo() const;
    SSampleInfo GetSampleInfo() const;
    const SSoundRival& GetSound() const { return m_sound.GetRecord(); }

    bool IsLinked() const { return m_isLinked; }
    /// All zero until the car is linked.
    const SLxCarState& GetState() const { return m_state; }
    float GetRunOdo() const { return m_state.odo - m_param.fOdoOffset; }
    SHitBody& GetHitBody() { return m_hitBody; }
    CBandControl& GetBand() { return m_band; }

private:
    SCarParam m_param;
    bool m_isLinked = false;
    SLxCarState m_state;
    Mtx m_rotation;
    SHitBody m_hitBody;
    CBandControl m_band;
    CEngineSource m_sound;
};

}  // namespace rk
