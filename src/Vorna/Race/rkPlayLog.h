// Watches the player's run for the feats and mishaps that titles are awarded for.
#pragma once

#include "Vorna/Hit/rkHitBody.h"
#include "Vorna/Interface/rkRecords.h"

namespace rk {

struct SArea;

/// The player's car in one frame.
struct SPlayLogCar {
    const SArea& area;
    float az = 0.0f;
    float px = 0.0f;
    float speed = 0.0f;  ///< mm/s.
    Vec3 forward;
    SCarContact contact;
    SWallHit wall;
    int flashCount = 0;
};

class PlayLog {
public:
    void Init(int stage, int startAreaId);
    /// Once a frame; only the frames of the state Run count.
    void Event(const SPlayLogCar& car, ERaceState state, float timeLeft);
    /// Returns whether the play has ended.
    bool Output(SPlayLog& log) const;

private:
    void NoteWall(const SPlayLogCar& car);
    void NoteContact(const SPlayLogCar& car);
    void NotePlace(const SPlayLogCar& car);

    SPlayLog m_log;  ///< The flags that one frame can raise.
    bool m_isFinished = false;
    int m_piersOfStage = 0;  ///< A bit for each.
    int m_piersHit = 0;
    int m_fastCrashFrames = 0;
    int m_glancingFrames = 0;
    int m_contactFrames = 0;
    int m_vergeFrames = 0;
    bool m_passedToll = false;
    bool m_strayedAtToll = false;
};

}  // namespace rk
