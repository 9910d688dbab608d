// Camera keys: which key covers a frame, how each key parameter eases from its start to its end value, and the
// evaluation that turns the key of a frame into the scene camera, an orbit around a car (or the origin) or a blend
// between two stored placements. Main thread.
#pragma once

#include <optional>

#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "engine/Math/Types.h"

class ES2E_EED_CamDataController;
class CSC_Shake;

/// Easing kinds of a key's *CalcId fields; any other value is linear.
enum class CameraEase : int { Linear = 0, In = 1, Out = 2, InOut = 3, OutIn = 4 };

/// The index of the last non-empty key that covers the frame, or -1. A wait key covers only its start frame.
int findCameraKey(const EventSceneCamData& set, float frame);
/// The key of the frame when it is an orbit key.
std::optional<int> findLookAtCameraKey(const EventSceneCamData& set, float frame);
/// Frames since the key's start at the timeline's camera frame; for a wait key the time it has waited.
float cameraKeyLocalTime(int key, const EventSceneCamData& set, const ES2E_EED_CamDataController& timeline);
/// From a to b over d frames at time t. A length of 0 (and the halves of kinds 3 and 4 shorter than a frame) gives
/// a and a straight line: nothing divides by zero.
float easeCameraValue(int kind, float a, float b, float t, float d);
/// Brings a roll into (-3.14, 3.14) by whole turns of 6.28, as the files expect.
float wrapCameraAngle(float x);
/// 65536 to a turn, halves away from zero.
qoAngle CameraAngle(float radians);

/// The camera's world matrix for an eye looking at a target.
qoMatrix CameraLookAtMatrix(const qoVector3& eye, const qoVector3& target, const qoVector3& up);
/// target + distance x ((0, 0, -1) turned by z, y and x, then by the base's rotation).
qoVector3 OrbitEyePosition(const qoMatrix& base, const qoVector3& target, float distance, float x, float y, float z);
float AngleBetween(const qoVector3& a, const qoVector3& b);
/// Turns the matrix's axes about its own z by the roll, keeping its translation.
qoMatrix RollCameraMatrix(const qoMatrix& matrix, float roll);

/// The transform and the look-at point of a scene car slot 0-3, from the race scenes' car poses; the point is the
/// car's origin raised by its model's camera target offset. False when the car is not there; the identity at the
/// origin then.
bool GetSceneCarBase(int slot, qoMatrix& transform, qoVector3& position);

/// The key at `frame` turned into a camera matrix, written also into the race view's camera record. 0, with the
/// identity and the camera untouched, when no key covers it.
int evaluateSceneCamera(qoMatrix& out, const EventSceneCamData& set, const ES2E_EED_CamDataController& timeline,
                        float frame, bool applyRoll);

inline constexpr int kCameraTemplateCount = 20;
/// Overwrites the look-at parameters with template 0-19; any other number takes 19.
void ApplyCameraTemplate(EventScene2InfoCamera& key, int number);
