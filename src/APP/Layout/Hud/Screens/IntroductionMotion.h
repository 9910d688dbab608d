// The recorded flight of the cars and the camera that the introduction screens play before a race: the race-car
// slots take its car poses, render scene 6 its camera, and each car fades in its aura. The screens drive it through
// this face; the race's motion player stands behind it once the start-up code has installed its maker
// (SetIntroductionMotionMaker). Without one a screen gets a motion that loads at once and moves nothing, and says so
// in the log. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace ostrel {
class Content;
}

class IntroductionMotion {
public:
    virtual ~IntroductionMotion() = default;

    virtual void LoadMotion(const char* path) = 0;
    /// Takes the loaded motion over; false also when it could not be loaded.
    virtual bool IsLoading() = 0;
    virtual void Release() = 0;
    virtual void SetCarNum(int cars) = 0;  ///< 1 to 4.
    /// Car slot `slot` is shown for track `player`; `content` is the movie that learns of the auras.
    virtual void SetCar(int slot, int player, int carId, int aura, int perCar, int tireIncrement,
                        ostrel::Content* content) = 0;
    virtual void SetHold(bool hold) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;  ///< Once a frame.

    /// A new motion, from the installed maker.
    static std::unique_ptr<IntroductionMotion> Make();
    static void SetMaker(std::function<std::unique_ptr<IntroductionMotion>()> maker);
};
