// Questions about the cars of a race, and their switches.
#include "APP/Game/Car/Display/CarDispManager.h"

// Answers questions about the race cars and the traffic, and sets the switches that their displays
// keep. An index from the caller is checked before it reaches mCar or mOtherCar, so a bad one
// gives a fallback answer or changes nothing. The setters store a value for later, while
// SetCarRecord updates a display and DrawCar draws it at once.
int CarDispManager::GetCarID(int car) const {
    return IsRaceCar(car) ? mCar[car].getCarId() : CAR_ID_NON;
}

int CarDispManager::GetCarDefColor(int car) const {
    return IsRaceCar(car) ? mCar[car].getLook().defColor : -1;
}

// A bad index answers true here, whereas HasWheelModel answers false.
bool CarDispManager::HasTwinMuffler(int car) const {
    return !IsRaceCar(car) || mCar[car].hasTwinMuffler();
}

bool CarDispManager::HasWheelModel(int car) const {
    return IsRaceCar(car) && mCar[car].hasCustomWheel();
}

bool CarDispManager::GetCarDressUp(DressUpRecord& record, int car) const {
    record.init();
    return IsRaceCar(car) && mCar[car].GetDressUp(&record);
}

void CarDispManager::GetPlayerCarRecord(rk::SInfoCarDisp& pose) const {
    pose = mCar[0].getPose();
}

// An invisible car still fills in its pose, so the result, not the pose, tells whether the car is
// there to see. A bad index clears the pose.
bool CarDispManager::GetOtherCarRecord(rk::SInfoCarDisp& pose, int other) const {
    pose = IsOtherCar(other) ? mOtherCar[other].getPose() : rk::SInfoCarDisp{};
    return IsOtherCar(other) && mOtherCar[other].isVisible();
}

int CarDispManager::GetOtherCarID(int other) const {
    return IsOtherCar(other) ? mOtherCar[other].getCarId() : CAR_ID_NON;
}

// The traffic array is split at kFirstGroupOtherCarCount and one part is searched. CAR_ID_NON
// counts as 0, so empty places do not match one another.
int CarDispManager::CountOtherCars(int carId, bool isSecondGroup) const {
    const std::span<const OtherCarDisp> all = mOtherCar;
    const auto group = isSecondGroup ? all.subspan(kFirstGroupOtherCarCount) : all.first(kFirstGroupOtherCarCount);
    return std::ranges::count_if(group, [carId](const OtherCarDisp& display) {
        return carId != CAR_ID_NON && display.isVisible() && display.getCarId() == carId;
    });
}

// Does by hand what UpdateRaceCar does each frame, but with the caller's light, which may be null,
// and an empty effect. The pose goes in before the light and the shadow, as in that method.
void CarDispManager::SetCarRecord(int car, const rk::SInfoCarDisp& pose, const CarLightRecord* light) {
    if (IsRaceCar(car)) {
        mCar[car].update(pose, {}, true, true);
        mCar[car].updateLight(pose, light);
        mCar[car].updateShadow();
    }
}

void CarDispManager::SetCamera(const qoVector3& position, const qoVector3& direction, const qoVector3& up) {
    mCameraPos = position;
    mCameraDir = direction;
    mCameraUp = up;
}

// For cars other than the player's, ForEachRaceCarView sets this mode again by distance before it
// draws them.
void CarDispManager::SetCarPartsMode(int car, int mode) {
    if (IsRaceCar(car)) {
        mCar[car].getSwitches().partMode = mode;
    }
}

void CarDispManager::SetCarKind(int car, int kind) {
    if (IsRaceCar(car)) {
        mCar[car].getSwitches().kind = kind;
    }
}

void CarDispManager::SetCarDrawMode(int car, int mode) {
    if (IsRaceCar(car)) {
        mCar[car].getSwitches().drawMode = mode;
    }
}

void CarDispManager::SetCarLampFlag(int car, bool isOn) {
    if (IsRaceCar(car)) {
        mCar[car].getSwitches().drawLamps = isOn;
    }
}

void CarDispManager::SetCarFadeOff(int car, bool isOn) {
    if (IsRaceCar(car)) {
        mCar[car].getSwitches().isUnfaded = isOn;
    }
}

// Returns the kind that holds after the call, or kStandard for a bad index.
int CarDispManager::SwitchCarKind(int car, bool isOn) {
    if (!IsRaceCar(car)) {
        return CarDisp::kStandard;
    }
    int& kind = mCar[car].getSwitches().kind;
    if (kind >= CarDisp::kStandard && kind <= CarDisp::kLoweredLit) {
        // The lowered bit stays and the lit part is replaced: kLowered switched on becomes
        // kLowered | kStandardLit. Kinds outside the range pass through unchanged.
        kind = (kind & CarDisp::kLowered) | (isOn ? CarDisp::kStandardLit : CarDisp::kStandard);
    }
    return kind;
}

void CarDispManager::SetRaceCarEventFlag(bool isOn) {
    for (CarDisp& display : mCar) {
        display.getSwitches().eventShader = isOn;
    }
}

void CarDispManager::SetCarsLightFlag(bool isOn) {
    for (CarDisp& display : mCar) {
        display.getSwitches().isOnRoad = isOn;
    }
}

void CarDispManager::SetCarAmbient(int car, const qoVector4& color) {
    if (IsRaceCar(car)) {
        mCar[car].setAmbient(color);
    }
}

// Takes the first traffic group alone. DrawOtherCars sets the same switch by distance for the cars
// it draws.
void CarDispManager::SetOtherCarPartsMode(int other, bool isReduced) {
    if (other >= 0 && other < kFirstGroupOtherCarCount) {
        mOtherCar[other].setReduced(isReduced);
    }
}

void CarDispManager::DrawCar(int car, std::uint32_t envMap) {
    if (IsRaceCar(car)) {
        mCar[car].drawDirect(envMap, true);
    }
}
