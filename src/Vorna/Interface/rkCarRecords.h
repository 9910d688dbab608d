// What the cars hand to the picture, the sound and the steering wheel each frame.
//
// Positions and velocities are in display units (millimetres x 0.01) unless a field says otherwise. Volumes are
// values of LogCurve, pitches are cents relative to 22050 Hz.
#pragma once

#include <array>
#include <cstdint>

#include "Vorna/Base/rkMath.h"

namespace rk {

constexpr int kWheelNum = 4;

struct SRenderCamera {
    Mtx view{};         ///< The inverse of the camera's world matrix; the camera looks along its -z.
    float fFov = 0.0f;  ///< Vertical, radians.
    float fNearClip = 0.0f;
    std::array<float, 2> afBlur{};  ///< Motion blur, 0 to 0.96.
};

/// One car to be drawn. Models face +z, with their origin at the height of the wheel centres.
struct SInfoCarDisp {
    std::int32_t eCarType = 0;
    bool bDraw = false;
    Mtx body{};
    std::array<Mtx, kWheelNum> wheel{};                  ///< Front left, front right, rear left, rear right; not spun.
    std::array<std::int32_t, kWheelNum> anWheelAngle{};  ///< Spin, 65536 to a turn.
    std::array<float, kWheelNum> afWheelRate{};          ///< rad/s.
    bool bBrakeLamp = false;
    bool bSpare = false;
    bool bHeadLamp = false;  ///< Off for the moments of a headlight flash.
};

struct SInfoSpark {
    float fStrength = 0.0f;  ///< 0..1.
    Vec3 vPoint;
    Vec3 vVector;
};

/// The effect record lists each axle's right wheel first.
constexpr int GetEffectSlot(int wheel) {
    return wheel ^ 1;
}

/// One car's effects.
struct SInfoCarEffect {
    std::array<Vec3, kWheelNum> avContact{};
    Vec3 vVelocity;                          ///< mm/s.
    bool bSmokeBurst = false;                ///< A rival's engine has blown.
    std::array<float, kWheelNum> afSlip{};   ///< Drift smoke, 0..1.
    std::array<float, kWheelNum> afSmoke{};  ///< Wheelspin dust, 0..1.
    std::array<float, kWheelNum> afSpraySurface2{};
    std::array<float, kWheelNum> afSpraySurface1{};
    SInfoSpark wallScrape;  ///< The vector is the car's velocity.
    SInfoSpark carHit;      ///< The vector is the hit's unit normal.
    SInfoSpark bodyScrape;  ///< The vector is half the car's velocity.
    bool bAfterFire = false;

    void SetRearSlip(float slip) { afSlip = {0.0f, 0.0f, slip, slip}; }
};

/// The four values of the force-feedback wheel.
struct SFfbInfo {
    float fCentre = 0.0f;     ///< -1..1.
    float fStiffness = 0.0f;  ///< 0..1.
    float fViscosity = 0.0f;  ///< 0..1.
    float fKick = 0.0f;       ///< -1..1.
};

struct SSoundListener {
    Vec3 vPosition;
    Vec3 vVelocity;
    Vec3 vFront;
    Vec3 vTop;
};

/// A rival's engine.
struct SSoundRival {
    Vec3 vVelocity;
    Vec3 vPosition;
    float fVolume = 0.0f;
    std::int32_t nPitch = 0;
};

/// A traffic car's engine.
struct SSoundTraffic : SSoundRival {
    std::int32_t eCarType = 0;
};

struct SSoundLoop {
    Vec3 vPosition;
    float fVolume = 0.0f;
    std::int32_t nPitch = 0;
};

struct SSoundOneShot {
    Vec3 vPosition;
    std::int32_t bTrigger = 0;  ///< 1 in the frame in which the sound starts.
    float fVolume = 0.0f;
    std::int32_t nPitch = 0;
};

/// Everything that the player's car sounds like.
struct SEngineSoundState {
    enum ELoop { kLimiter, kBrake, kSqueal, kWallGrind, kRoadSurface2, kRoadSurface1, kLoopNum };
    enum EOneShot { kBlowOff, kBackfire, kRumble, kLanding, kSlowHit, kCrash, kScrape, kOneShotNum };
    enum EScrapeSide : std::int32_t { kScrapeLeft, kScrapeRight, kScrapeBoth };

    Vec3 vVelocity;
    float fMuffling = 1.0f;  ///< Falls with the power tune.
    float fRevs = 0.0f;      ///< 0 to 8999.
    float fSpeedKmh = 0.0f;
    std::int32_t bAccelPressed = 0;  ///< These four are 1 for one frame.
    std::int32_t bAccelReleased = 0;
    std::int32_t bDownshift = 0;
    std::int32_t bUpshift = 0;
    SSoundLoop engine;
    SSoundLoop turbo;
    std::array<SSoundLoop, kLoopNum> aLoop{};
    std::int32_t nBrakeType = 0;  ///< 0 to 2, by the handling tune.
    std::array<SSoundOneShot, kOneShotNum> aOneShot{};
    std::int32_t nBackfireTone = 0;  ///< 0 or 1.
    std::int32_t nScrapeSide = kScrapeLeft;
};

}  // namespace rk
