// The traffic's cars: this cabinet's own, which it drives, and those of linked cabinets, which it only shows.
#pragma once

#include <span>

#include "Vorna/Car/Model/rkCarBody.h"
#include "Vorna/Car/Param/rkCarType.h"
#include "Vorna/Car/rkCarPosition.h"
#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Link/rkLxData.h"
#include "Vorna/Sound/rkEngineSound.h"

namespace rk {

/// What both kinds have: a body to show, to hit and to hear.
class COtherCarBase {
public:
    void UpdateHits();
    /// Once a frame, after the listener has moved. The pools must outlive the car's Release.
    void RequestVoice(const CSoundListener& listener, CVoicePools& pools);
    void Release() { m_sound.ReleaseVoice(); }

    SInfoCarDisp GetDisplay() const;
    SInfoCarEffect GetEffectPoints() const { return m_body.GetEffectPoints(); }
    /// False while the car has no voice.
    bool GetSound(SSoundTraffic& out) const;
    SHitBody& GetHitBody() { return m_hitBody; }
    int GetIndex() const { return m_hitBody.nId; }

protected:
    void InitBody(int index, const SOtherSpec& spec);

    const SOtherSpec* m_pSpec = nullptr;
    Mtx m_rotation;
    Vec3 m_vPosition;
    Vec3 m_vVelocity;
    bool m_bBrakeLamp = false;
    CCarBody m_body;
    SHitBody m_hitBody;
    COtherSource m_sound;
};

/// A traffic driver's mind.
struct SOtherSlot {
    float fCruiseSpeed = 0.0f;  ///< mm/s.
    int nLane = 0;
    float fTargetSpeed = 0.0f;  ///< Of this frame: less than the cruise speed in a bend or behind a slower car.
    float fSteering = 0.0f;     ///< -1..1, positive to the right.
};

/// A frame is: Decide, Step, UpdateHits, the hit driver, ApplyHits, Collide, Finish.
class COtherCar : public COtherCarBase {
public:
    /// The variation, 0 to 1, makes the car sound unlike its neighbours.
    void Init(int index, int serial, const SOtherSpec& spec, const CAreaProcessorBase& processor, float variation);
    /// Leaves the car complete, ready to be shown.
    void Place(const SCoursePos& start, float speed);

    /// Keeps the lane, leaves one that ends, and passes or follows a slower car. `traffic` may hold the car itself.
    void Decide(SOtherSlot& slot, std::span<const SCarPosition> traffic) const;
    void Step(float targetSpeed, float steering);
    void ApplyHits();  ///< Answers the other cars.
    void Collide();    ///< Answers the walls.
    void Finish();

    void WriteLinkRecord(SOtherLinkRecord& record) const;
    SCarPosition GetPosition() const;
    float GetOdo() const { return m_tracker.GetOdo(); }
    const CCourseTracker& GetTracker() const { return m_tracker; }

private:
    void Pose();
    Angle GetDrift() const;

    int m_nSerial = 0;
    float m_fVariation = 0.0f;
    CCourseTracker m_tracker;
    SIntegrator<Vec2> m_planar;  ///< In the road's axes: -z along it, x to the right.
    Vec3 m_vPreviousPosition;
    Angle m_nPreviousHeading = 0;
    CWheelSet m_wheelSet;
};

/// A frame is: SetPose, UpdateHits, the hit driver, Finish. Its own cabinet answers the hits.
class CLxOtherCar : public COtherCarBase {
public:
    void Init(int index, const SOtherSpec& spec) { InitBody(index, spec); }
    /// Leaves the car complete, ready to be shown.
    void Attach(const SOtherLinkRecord& record);
    void SetPose(const SOtherLinkRecord& record);
    void Finish();
};

}  // namespace rk
