// A recorded run shown exactly as it was driven: a car without physics that can be put at any time of its recording.
#pragma once

#include "Vorna/Car/Model/rkCarBody.h"
#include "Vorna/Ghost/rkSampler.h"
#include "Vorna/Sound/rkEngineSound.h"

namespace rk {

struct SGhostCar {
    int eCarType = 0;
    STireDimension tires;
    float fHeight = 0.0f;  ///< Raises the body above its recorded place, mm.
};

class CGhost : public CSampler {
public:
    CGhost() = default;
    CGhost(const CGhost&) = delete;
    CGhost& operator=(const CGhost&) = delete;

    /// False when the file holds no run that can be shown.
    bool Load(int slot, const SGhostCar& car, const char* path);
    /// Call once before the first Step.
    void SetFirst(float time, const CSoundListener& listener);
    void Step(float time, const CSoundListener& listener);
    void Release() { FreeSamples(); }

    SInfoCarDisp GetCarDisp() const;
    SInfoCarEffect GetEffect() const;
    const SSoundRival& GetSound() const { return m_sound.GetRecord(); }
    SRenderCamera GetCamera(bool isFirstPerson) const;
    int GetSlot() const { return m_nSlot; }

private:
    void MoveTo(const SSampleInfo& sample);

    int m_nSlot = 0;
    SGhostCar m_car;
    CAreaProcessorStraight m_route;
    CCourseTracker m_tracker;
    Mtx m_rotation;
    Vec3 m_vPosition;
    Angle m_nDrift = 0;
    CWheelSet m_wheelSet;
    CCarBody m_body;
    CEngineSource m_sound;
};

}  // namespace rk
