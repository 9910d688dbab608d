// The race simulation, as the game sees it: one race at a time, with no window, thread or socket. Main thread only.
//
// Call rkSeqInit once, rkSeqExec once a frame, and rkSeqEnd or rkSeqEndSave at the end. In between, the getters copy
// the race's picture into the caller's records. A getter answers false, and leaves its record alone, when there is no
// race or when the race has no such thing. The library's files lie in data/Vorna/ under the working directory.
#pragma once

#include "Vorna/Interface/rkCarRecords.h"
#include "Vorna/Interface/rkConfig.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/Interface/rkRecords.h"

constexpr int rkGetVersion() {
    return 1540;
}

/// Bytes.
constexpr int rkGetGhostBufferSize() {
    return 298176;
}

/// Ignored while a race exists. A set-up that names no course builds no race.
void rkSeqInit(const rk::SConfig* config);
/// The pad steers the map runner and may be null.
void rkSeqExec(const rk::SSeqInput* input, const rk::SPadInput* pad);
/// Without a pad.
void rkSeqExecNoInput(const rk::SSeqInput* input);
void rkSeqEnd();
/// Also hands out the recorded run, in a buffer of rkGetGhostBufferSize bytes; the size is 0 when there is none.
void rkSeqEndSave(char* ghostBuffer, int* ghostSize);

// The race.
bool rkGetState(rk::SSeqState* state);  ///< Always answers.
bool rkGetRaceStatus(rk::SRaceStatus* status);
bool rkGetMeterInfo(rk::SMeterInfo* meter);
bool rkGetPlayResult(rk::SPlayResult* result);  ///< In the states Retire, TimeUp and Goal.
bool rkGetPlayLog(rk::SPlayLog* log);           ///< Fills the record at any time; true once the play has ended.

// Each answers in its own game mode only.
bool rkGetStoryInfo(rk::SStoryInfo* info);
bool rkGetStoryRivalGap(rk::SStoryRivalGap* gaps);
bool rkGetTimeAttackSections(rk::STimeAttackSections* sections);
bool rkGetBattleInfo(rk::SBattleInfo* info);  ///< Battle and Event.
bool rkGetTargetDistance(rk::STargetDistance* distance);

// The course around the player. Points are in display units.
bool rkGetPlayerArea(rk::SPlayerArea* area);
bool rkGetPlayerPose(rk::SPlayerPose* pose);
bool rkGetStageProgress(rk::SStageProgress* progress);
/// The road's edges at an odometer in the player's area or the next.
bool rkGetCoursePoint(rk::Vec3* left, rk::Vec3* right, float odo);
/// The next checkpoint, unless it is the goal. The points are cleared first.
bool rkGetCoursePointCur(rk::Vec3* left, rk::Vec3* right);
/// The goal. The points are cleared first.
bool rkGetCoursePointLast(rk::Vec3* left, rk::Vec3* right);
bool rkGetJunctionGuide(rk::SJunctionGuide* guide);
/// Only where the racers choose the route. The record is cleared first.
bool rkGetJunctionInfo(rk::SJunctionInfo* info);
/// The line at which the fork ahead will be decided.
bool rkGetJunctionArrow(rk::SRoadPoints* points);
/// The road's surface, and its walls: the number of triangles. They are valid until the next frame.
int rkGetEffectPoints(const rk::SEffectTriangle** triangles);
int rkGetEffectPoints2(const rk::SEffectTriangle** triangles);

// The picture. The effect records may be null.
bool rkGetCameraInfo(rk::SRenderCamera* camera);
bool rkGetCameraInfo2(rk::SRenderCamera* camera);  ///< The mirror.
bool rkGetPlayerCarDisp(rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);
bool rkGetRivalCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);    ///< Car 1 to 3.
bool rkGetTrafficCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);  ///< Car 4 to 15.
bool rkGetBackgroundCar(int slot, rk::SBackgroundCar* car);                             ///< Slot 0 to 5.

// The sound and the steering wheel.
bool rkGetEngineSoundPlayer(rk::SSoundListener* listener);
bool rkGetEngineSoundState(rk::SEngineSoundState* state);
bool rkGetEngineSoundRival(int car, rk::SSoundRival* sound);
bool rkGetEngineSoundTraffic(int car, rk::SSoundTraffic* sound);  ///< Only the few cars that are heard.
bool rkGetFFBInfo(rk::SFfbInfo* feedback);
