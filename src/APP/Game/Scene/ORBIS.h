// The speed checks of a time-attack course. Passing one fast enough flashes the screen and unlocks its reward effect.
// Main thread only.
#pragma once

#include <string_view>

namespace Game::ORBIS {

struct Point {
    float position;  ///< Metres before the goal.
    float limit;     ///< km/h.
};

bool Initialize(int course);
void Finalize();

/// Once a frame, with the metres left and the speed in km/h. True in the frame in which a check is passed fast enough.
bool Check(float position, float speed);

/// 1 after such a pass, then dying away.
float GetFlash();
int GetOkCount();

/// Null when the course has no such point.
const Point* GetPoint(int course, int point);

/// False for the key of a reward effect that has not been earned.
bool IsEffectAllowed(std::string_view key, int course, bool night);

}  // namespace Game::ORBIS
