// The visible car: a body that leans on its springs, and four wheels that follow the road beneath it.
#pragma once

#include <array>

#include "Vorna/Car/Model/rkIntegrators.h"
#include "Vorna/Car/Param/rkCarDimension.h"
#include "Vorna/Interface/rkCarRecords.h"

namespace rk {

class CCourseTracker;

struct SGroundPlane {
    Vec3 vPoint;
    Vec3 vNormal = kUp;

    float GetHeightOf(Vec3 point) const { return Dot(point - vPoint, vNormal); }
    /// The place straight above or below `point` that has the given height.
    Vec3 GetPointAbove(Vec3 point, float height) const {
        return point + kUp * ((height - GetHeightOf(point)) / vNormal.y);
    }
};

/// The road under a car's four wheels.
class CWheelSet {
public:
    void WheelContact(const Mtx& rotation, Vec3 position, const SCarDimension& dimension,
                      const CCourseTracker& tracker);
    const SGroundPlane& GetGround() const { return m_ground; }

private:
    SGroundPlane m_ground;
};

/// The rotation that keeps the heading of the given one and has the normal as its up axis.
Mtx AlignToGround(const Mtx& rotation, Vec3 normal);

/// A car's or a wheel's pose for the renderer, whose models face +z.
Mtx MakeDisplayPose(const Mtx& rotation, Vec3 position);

struct SRackParam {
    float fInputGain = 0.0f;     ///< The input at which the largest angle is reached is 1 / this.
    float fLargestAngle = 0.0f;  ///< Radians.
    float fStiffness = 0.0f;
    float fTorqueScale = 0.0f;
    float fSpeedReference = 1.0f;     ///< rad/s.
    std::array<float, 3> aDamping{};  ///< At no, half and the whole reference speed, in units of it.
};

/// A sprung angle that gives way to its input: a positive input drives it below the commanded angle.
class CRack {
public:
    /// With the hold flag, as in the air, it only drifts to a stop.
    void SteerRack(const SRackParam& param, float dt, Angle commanded, float input, bool hold);
    Angle GetAngle() const { return m_nAngle; }
    float GetOutput() const { return m_fOutput; }  ///< The deflection as a share of the largest angle.

private:
    SIntegrator<float> m_motion;
    Angle m_nAngle = 0;
    float m_fOutput = 0.0f;
};

struct SChassisParam {
    SRackParam pitch{0.0000408f, 0.035f, 25.0f, 6.0f, 1.57f, {0.0f, 1.3f, 2.4f}};
    SRackParam roll{0.0000408f, 0.06f, 25.0f, 6.0f, 1.57f, {0.0f, 1.3f, 2.4f}};
    float fMinTravel = -90.0f;  ///< mm from the ride height; lower than this the body scrapes the road.
    float fMaxTravel = 120.0f;  ///< Higher than this a wheel leaves it.
};

struct SWheelPose {
    Mtx rotation;
    Vec3 vCentre;
    Vec3 vContact;
    float fLength = 0.0f;        ///< From the body down to the tyre's lowest point.
    float fGroundLength = 0.0f;  ///< From the body down to the road.
    bool bContact = true;
};

/// Poses a wheel of the given body from its suspension length. Only the front wheels steer.
SWheelPose PoseWheel(const SCarDimension& dimension, int wheel, const Mtx& bodyRotation, Vec3 bodyPosition,
                     float length, Angle steer);

class CCarBody {
public:
    void ChassisInit(const SCarDimension& dimension, const SChassisParam& param = {});
    /// Brings the body to rest.
    void ChassisPoseInit();

    /// Leans the body against an acceleration in car axes.
    void AxlePose(float dt, Vec2 acceleration, bool isInAir);
    void SetShake(Angle pitch, Angle roll);
    /// Turns the wheels on show by what looks like the given radians, whatever their spokes and the frame rate.
    void WheelSpinDisplay(Angle steer, float turned);
    /// For a car whose wheels another cabinet turns.
    void SetWheels(Angle steer, Angle spin) {
        m_nSteer = steer;
        m_nWheelSpin = spin;
    }
    /// Sets the leaning body on the car's frame and lets the wheels down. Returns the push that kept it off the road.
    Vec3 WheelPoses(const Mtx& frame, Vec3 position, const SGroundPlane& ground);

    /// A random point on the lower edge of the end that scrapes.
    Vec3 EmitPoint() const;
    /// The poses and the wheels' spin, with the head lamps on.
    SInfoCarDisp GetDisplay(int carType, float speed) const;
    /// An effect record that holds the contact points alone.
    SInfoCarEffect GetEffectPoints() const;

    const SCarDimension& GetDimension() const { return m_dimension; }
    const Mtx& GetRotation() const { return m_rotation; }
    Vec3 GetPosition() const { return m_vPosition; }
    const SWheelPose& GetWheel(int wheel) const { return m_aWheel[wheel]; }
    Vec3 GetMeanContact() const;
    Angle GetSteer() const { return m_nSteer; }
    Angle GetWheelSpin() const { return m_nWheelSpin; }
    float GetLoadTransfer() const { return m_roll.GetOutput(); }  ///< 1 with the weight on the left wheels.
    bool IsScraping() const { return m_bScraping; }

private:
    SCarDimension m_dimension;
    SChassisParam m_param;
    CRack m_pitch;
    CRack m_roll;
    Angle m_nShakePitch = 0;
    Angle m_nShakeRoll = 0;
    Angle m_nSteer = 0;
    Angle m_nWheelSpin = 0;
    Mtx m_rotation;
    Vec3 m_vPosition;
    std::array<SWheelPose, kWheelNum> m_aWheel;
    bool m_bScraping = false;
};

}  // namespace rk
