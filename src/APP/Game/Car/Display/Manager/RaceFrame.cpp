// The cars of a race, frame by frame.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/CarEffectLink.h"
#include "APP/Game/Car/Display/Object/CarMath.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"

using namespace Game;

namespace {

// Moves the race cars and the traffic to their new poses, then draws them. Update stores the
// camera, fetches poses from SceneManager, lifts them and passes them to the displays together
// with light, shadow and effects. Draw fetches no poses: it uses those the displays kept and
// mCameraPos, so Update has to come first in a frame. Distance decides what is drawn and in how
// much detail. DrawSecond walks the race cars in the same way for their neon.
constexpr int kPlayerCar = 0;
// Nearest first, as far as it is known: the chase camera looks past the player's car, and the depth test then passes
// over whatever it hides. The traffic follows the race cars.
constexpr int kDrawOrder[CarDispManager::kRaceCarCount] = {kPlayerCar, 1, 2, 3};

// Counted in calls of Update, before the cars' part textures are released.
constexpr int kSourceKeepFrames = 4;

// Cars are drawn a little above the road, so that their shadows do not sink into it.
constexpr float kRaceCarLift = 0.5f;
constexpr float kOtherCarLift = 0.3f;

// From this distance on a car is skipped; the two detail distances below merely reduce what is
// drawn of it.
constexpr float kDrawDistance = 3500.0f;
constexpr float kRaceCarDetailDistance = 300.0f;
constexpr float kOtherCarDetailDistance = 150.0f;

/// World units from a car's body to the farthest of its parts and ground glow, with room to spare: the longest car,
/// the truck, is 66 units long.
constexpr float kCarReach = 100.0f;

constexpr float kHeadLightReach = 60.0f;
// About 101.5 degrees, so the camera has to be somewhat behind the car's side before it counts as
// seen from behind.
constexpr float kSeenFromBehind = -0.2f;  ///< The cosine between the car's heading and the way to the camera.

// Models above this number are shown as kStandInTrafficType in demo scenes.
constexpr int kLastCarType = 66;
constexpr int kStandInTrafficType = 65;

// The intensity is the distance left within kHeadLightReach, times the facing, times gain, but no
// more than most.
struct BeamRow {
    float gain;  ///< For each unit of distance within the reach.
    float most;
};
// The gain is 0.42, so straight ahead the cap of 7 is reached with 16.7 units left, about 43 units
// from the lamp.
constexpr BeamRow kNightHighBeam = {0.14f * 3.0f, 7.0f};
constexpr BeamRow kDayHighBeam = {0.08f * 1.2f, 4.0f};
// Straight ahead the cap of 2.2 is reached with 50 units left, 10 units from the lamp.
constexpr BeamRow kLowBeam = {0.044f, 2.2f};

// Body, wheels and contact points rise by the same amount, so they keep their places relative to
// each other. The lift is added even when the result is false.
bool GetLiftedCar(int car, rk::SInfoCarDisp& pose, rk::SInfoCarEffect& effect) {
    const bool exists = SceneManager::GetCarDisp(car, &pose, &effect);
    pose.body.t.y += kRaceCarLift;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        pose.wheel[wheel].t.y += kRaceCarLift;
        effect.avContact[wheel].y += kRaceCarLift;
    }
    return exists;
}

/// The cosine between the car's heading and the way.
float GetFacing(const rk::SInfoCarDisp& pose, const qoVector3& way) {
    // Gives 1 for a point straight ahead, 0 for one at the side and -1 for one straight behind.
    // Both vectors are normalised, so distance plays no part.
    return Dot(Normalized(ToEngine(pose.body.z)), Normalized(way));
}

// Night or day matters for the high beam alone. Without an effect link, the low beam is used.
const BeamRow& GetBeam(int car) {
    const CarEffectLink* const effects = CarEffectLink::Get();
    if (effects == nullptr || !effects->IsLightFlagSet(car)) {
        return kLowBeam;
    }
    return CarScene::IsNight() ? kNightHighBeam : kDayHighBeam;
}

/// A car that lies wholly beyond the night mirror's sight would be drawn there only as black as the sky behind it.
bool IsSeenInMirror(const rk::SInfoCarDisp& pose) {
    return !SceneManager::IsLostInMirror(ToEngine(pose.body.t), kCarReach);
}

}  // namespace

void CarDispManager::Update() {
    // Counting from 0, four calls just count; the fifth and later ones release the textures.
    if (mReleaseWait < kSourceKeepFrames) {
        ++mReleaseWait;
    } else {
        for (const CarDisp& display : mCar) {
            mCarModelManager.releasePartsTex(display.getCarId());
        }
    }
    const SceneCamera& camera = SceneManager::GetCamera(kSceneRace);
    // Comes before the cars, because UpdateCarEffect measures from mCameraPos.
    SetCamera(camera.GetEye(), camera.GetDirection(), camera.up);

    for (int car = 0; car < kRaceCarCount; ++car) {
        UpdateRaceCar(car);
    }
    for (int other = 0; other < kOtherCarCount; ++other) {
        UpdateOtherCar(other);
    }
}

void CarDispManager::UpdateRaceCar(int car) {
    CarDisp& display = mCar[car];
    rk::SInfoCarDisp pose;
    rk::SInfoCarEffect effect;
    const bool isVisible = GetLiftedCar(car, pose, effect);
    // Runs for an invisible car too, so that the display learns it is not to be seen.
    display.update(pose, effect, isVisible, true);
    if (isVisible) {
        const std::optional<CarLightRecord> light = FindFollowingLight(car, ToEngine(pose.body.t));
        // The pointer leads into a local that ends with this block, so it holds for this call
        // only.
        display.updateLight(pose, light ? &*light : nullptr);
        display.updateShadow();
    }
    // The player's car needs no car ID to pass as visible here; the others do.
    UpdateCarEffect(car, pose, effect, isVisible && (car == kPlayerCar || display.getCarId() != CAR_ID_NON));
}

void CarDispManager::UpdateOtherCar(int other) {
    OtherCarDisp& display = mOtherCar[other];
    rk::SInfoCarDisp pose;
    rk::SInfoCarEffect effect;
    const bool exists = SceneManager::GetOtherCarDisp(other, &pose, &effect);
    pose.body.t.y += kOtherCarLift;
    if (exists) {
        const bool isDemo = (Mode::GameInfo::GetInstance().GetSceneFlags() & Mode::kSceneDemoCars) != 0;
        // In a demo scene, a type that has no car takes on the model already shown, so the display
        // is not set up anew for it.
        if (isDemo && getOtherCarId(pose.eCarType) == CAR_ID_NON) {
            const int shownType = getCarModel(display.getCarId());
            pose.eCarType = shownType > kLastCarType ? kStandInTrafficType : shownType;
        }
        // Setting up is left to the frames in which the car really changes.
        if (const int carId = getOtherCarId(pose.eCarType); carId != display.getCarId()) {
            SetupOtherCar(other, carId);
        }
    }
    display.update(pose, exists);
}

// Finds the nearest other car with its head lamps on, within reach and facing the position, and
// returns its light, or nothing. Poses come fresh from SceneManager and not from the displays, so
// the order in which the cars are updated does not matter.
std::optional<CarLightRecord> CarDispManager::FindFollowingLight(int car, const qoVector3& position) const {
    std::optional<CarLightRecord> light;
    float nearest = kHeadLightReach;
    for (int follower = 0; follower < kRaceCarCount; ++follower) {
        rk::SInfoCarDisp pose;
        rk::SInfoCarEffect effect;
        // The lamp flag has to be tested last, as GetLiftedCar fills in the pose it is read from.
        if (follower == car || !GetLiftedCar(follower, pose, effect) || !pose.bHeadLamp) {
            continue;
        }
        CarLampRecord lamps;
        GetCarHeadLight(lamps, mCar[follower].getCarId(), mCar[follower].getAeroVariant());
        // Both lamps count as one light at their midpoint, moved from the car's space into the
        // world.
        const qoVector3 lamp = CarMath::Transform((lamps.position[0] + lamps.position[1]) * 0.5f, ToEngine(pose.body));
        const float distance = Length(position - lamp);
        const float facing = GetFacing(pose, position - lamp);
        if (facing > 0.0f && distance < nearest) {
            const BeamRow& beam = GetBeam(follower);
            // Low beam at 20 units, straight ahead: 40 * 0.044 = 1.76. At 5 units, 55 * 0.044 =
            // 2.42 is cut to 2.2. Since distance is below nearest, the part left of the reach
            // stays positive.
            const float intensity = std::min((kHeadLightReach - distance) * facing * beam.gain, beam.most);
            light = {lamp, {intensity, intensity, intensity, 1.0f}};
            nearest = distance;
        }
    }
    return light;
}

// The effect is a copy, so slip and smoke can be cleared for the link without changing the
// caller's.
void CarDispManager::UpdateCarEffect(int car, const rk::SInfoCarDisp& pose, rk::SInfoCarEffect effect,
                                     bool isVisible) const {
    CarEffectLink* const effects = CarEffectLink::Get();
    if (effects == nullptr) {
        return;
    }
    // The player's car counts as unseen while the view flag is set, though UpdateCar is still told
    // that it is visible.
    const bool isSeen = isVisible && !(car == kPlayerCar && SceneManager::GetViewFlag());
    if (!isSeen) {
        effect.bSmokeBurst = false;
        effect.afSlip = {};
        effect.afSmoke = {};
    }
    const bool isFacing = isSeen && GetFacing(pose, mCameraPos - ToEngine(pose.body.t)) <= kSeenFromBehind;
    effects->UpdateCar(car, isVisible, isFacing, pose, effect);
}

// Calls draw for the race view and, where it applies, for the mirror view. Without isForced, the
// player's car is left out while the mirror is drawn and the others are left out from
// kDrawDistance on; isForced turns off both these skips.
template <class Function>
void CarDispManager::ForEachRaceCarView(bool withMirror, bool isForced, const Function& draw) {
    for (const int car : kDrawOrder) {
        CarDisp& display = mCar[car];
        const bool isPlayer = car == kPlayerCar;
        const float distance = Length(ToEngine(display.getPose().body.t) - mCameraPos);
        if (!isForced && (isPlayer ? withMirror : distance >= kDrawDistance)) {
            continue;
        }
        if (!isPlayer) {
            // At 400 units a car gets kFarParts, at 200 kAllParts; a forced pass takes all parts
            // at any distance. The player's own mode is left as set.
            SetCarPartsMode(car,
                            !isForced && distance > kRaceCarDetailDistance ? CarDisp::kFarParts : CarDisp::kAllParts);
        }
        display.setNeedsPaint(!isForced);
        // mDrawValue reaches the race view of a forced pass; everything else gets 0.
        draw(car, kSceneRace, isForced ? mDrawValue : 0);
        if (withMirror && !isPlayer && IsSeenInMirror(display.getPose())) {
            draw(car, kSceneMirror, 0);
        }
    }
}

void CarDispManager::Draw(bool withMirror, bool isForced) {
    ForEachRaceCarView(withMirror, isForced, [this](int car, int scene, std::uint32_t envMap) {
        // The morph shadow belongs to the player's car alone and is drawn before the car itself.
        if (car == kPlayerCar) {
            mCar[car].drawMorphShadow(scene);
        }
        mCar[car].draw(scene, envMap);
    });
    // The traffic takes no part in a forced pass.
    if (!isForced) {
        DrawOtherCars(withMirror);
    }
}

void CarDispManager::DrawOtherCars(bool withMirror) {
    for (int other = 0; other < kOtherCarCount; ++other) {
        OtherCarDisp& display = mOtherCar[other];
        const float distance = Length(ToEngine(display.getPose().body.t) - mCameraPos);
        if (distance >= kDrawDistance) {
            continue;
        }
        display.setReduced(distance > kOtherCarDetailDistance);
        display.draw(kSceneRace, 0);
        // Traffic beyond the first group does not appear in the mirror.
        if (withMirror && other < kFirstGroupOtherCarCount && IsSeenInMirror(display.getPose())) {
            display.draw(kSceneMirror, 0);
        }
    }
}

void CarDispManager::DrawSecond(bool withMirror, bool isForced) {
    if (!CarScene::DrawsNeonLate()) {
        return;
    }
    // The same walk as in Draw, so with the same arguments the neon goes to the same cars and
    // views.
    ForEachRaceCarView(withMirror, isForced, [this](int car, int scene, std::uint32_t envMap) {
        mCar[car].drawShadowNeon(scene, envMap, true, CarDisp::kNeonOnly);
    });
}
