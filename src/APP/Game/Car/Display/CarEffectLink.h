// What the car display needs of the effects. The effect manager installs itself while it exists, and withdraws with
// null. Main thread only.
#pragma once

namespace rk {
struct SInfoCarDisp;
struct SInfoCarEffect;
}  // namespace rk

/// `car` is a race car's number.
class CarEffectLink {
public:
    static void Install(CarEffectLink* link);
    /// Null while none is installed; the first such answer is logged.
    static CarEffectLink* Get();

    /// The car's light flag: its head lights shine more brightly on the car ahead.
    virtual bool IsLightFlagSet(int car) const = 0;

    /// Once a frame. `isFacing` is set while the camera sees the car from behind.
    virtual void UpdateCar(int car, bool isEnabled, bool isFacing, const rk::SInfoCarDisp& pose,
                           const rk::SInfoCarEffect& effect) = 0;

protected:
    ~CarEffectLink() = default;
};
