/*
 * Runs the per-car effects of a race: smoke, sparks, after-fire, lamp glow and glare, aura and
 * aura mask, along with street lamps and the course's gate marker. Update reads each active car's
 * display and effect records, turns them into strengths, points and angles, and feeds the
 * managers; Draw and DrawSparks collect the managers' quads and send them out in batches. All the
 * drawing shares one scratch vertex array, so a batch is submitted before the array is filled
 * again. A slot needs SetCar before its effects run and ResetCar to release them. Draw also keeps
 * copies of its switches, and the next Update reads the aura's copy.
 */
#include "APP/Game/Effect/Manager/CarEffectWork.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "Vorna/vorna.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/DrawStates.h"
#include "engine/Draw/Primitives.h"
#include "engine/Texture/Texture.h"

namespace {

using Game::ToEngine;

// Switches of the rows, by what they turn on.
constexpr int kAfterFireSwitch = 1;
constexpr int kGlareSwitch = 2;
constexpr int kSmokeSwitch = 3;
constexpr int kTailGlowSwitch = 6;
constexpr int kSparkSwitch = 7;
constexpr int kPetalSwitch = 8;
constexpr int kAuraSwitch = 9;
constexpr int kAuraMaskSwitch = 10;
constexpr int kStreetLampSwitch = 11;
// Indexed by the kCopy constants, so the order here must match theirs: Draw writes the copies by
// position and tests them by name.
constexpr int kCopiedSwitches[] = {kSmokeSwitch, kSparkSwitch, kAfterFireSwitch,  kTailGlowSwitch, kAuraSwitch,
                                   kPetalSwitch, kGlareSwitch, kStreetLampSwitch, kAuraMaskSwitch};

constexpr int kFirstModel = 1;
constexpr int kLastModel = 68;
constexpr int kStandInModel = 23;

// Speeds in the race library's units.
constexpr float kSlowSpeed = 7250.0f;
constexpr float kFastSpeed = 14500.0f;
constexpr float kTopSpeed = 29000.0f;
constexpr float kNoContact = 5.0f;  ///< A contact point this near the origin means none.
constexpr float kAheadOfDriver = 0.94f;
// Applied to an angle in radians: 57.3 degrees a radian times 182 units a degree, so one radian
// becomes about 10428 units.
constexpr float kDegreesToAngle = 57.2957763671875f * 182.0f;

constexpr int kSmokeVertices = 1024;
constexpr int kAfterFireVertices = 512;
constexpr int kTailGlowVertices = CarEffectWork::kLampRecordCount * 4 * 4;
constexpr int kAuraVertices = 2048;
constexpr int kGlareVertices = CarEffectWork::kLampRecordCount * 4 * 4;
constexpr int kPoolVertices = LampGlowPool::kCapacity * 4;
constexpr int kMarkerVertices = 64;
constexpr int kEffectPointVertices = 3072;
constexpr int kAuraMaskVertices = 1024;
constexpr int kSparkVertices = 2048;
// The scratch array is allocated once with this size. A new kind of batch has to be listed here,
// or Vertices could hand out a span longer than the array.
constexpr int kMostVertices =
    std::max({kSmokeVertices, kAfterFireVertices, kTailGlowVertices, kAuraVertices, kGlareVertices, kPoolVertices,
              kMarkerVertices, kEffectPointVertices, kAuraMaskVertices, kSparkVertices});

constexpr int kFirstAfterFireSlot = 23;
constexpr int kLastAfterFireSlot = 31;
constexpr int kTailGlowSlots[] = {8, 36, 37};
constexpr int kGlareDaySlot = 6;
constexpr int kAuraMaskDistortionSlot = 10;
constexpr int kFirstCrowdSlot = 17;
constexpr int kLastCrowdSlot = 22;

// How each family's polygons are drawn; every word starts with the colour's blend.
constexpr std::uint32_t kLateBlended = qoBlendAlpha | qoPolygonNoDepthWrite | qoPolygonLateList;
constexpr std::uint32_t kLateAdded = qoBlendAdd | qoPolygonNoDepthWrite | qoPolygonLateList;
constexpr std::uint32_t kAddedOverAll = qoBlendAdd | qoPolygonNoDepthTest | qoPolygonLateList;  ///< Race cars' glare.
constexpr std::uint32_t kMiddleAdded = qoBlendAdd | qoPolygonNoDepthWrite | qoPolygonMiddleList;
constexpr std::uint32_t kTwoSidedAdded = kLateAdded | qoPolygonCullNone;
constexpr std::uint32_t kTwoSidedAddedDepth = qoBlendAdd | qoPolygonCullNone | qoPolygonLateList;
constexpr std::uint32_t kAlphaAdded = qoBlendAdd << qoPolygonAlphaBlendShift;  ///< The alpha adds up too.
constexpr std::uint32_t kAuraFlags = kTwoSidedAdded | kAlphaAdded;
constexpr std::uint32_t kAuraMaskFlags = qoBlendAlpha | qoPolygonNoDepthWrite | kAlphaAdded;
constexpr std::uint32_t kEffectSampler = 34;
constexpr std::uint32_t kAuraSampler = 102;

// A lamp glares once the camera is within about 80 degrees of its axis (the cosine is above this); a far glare begins
// a little behind the side.
constexpr float kLampFacing = 0.18f;
constexpr float kFarGlareFacing = -0.1f;
constexpr double kLampAngleGain = 3.0;  ///< The view's offset, taken as radians, is tripled before it turns a lamp.

constexpr float kAuraMaskPeriod = 60.0f;     ///< Scene frames before the aura mask's timer starts again.
constexpr std::uint32_t kShadowSurface = 1;  ///< The surface flag of the road's shadowed parts.
constexpr int kFlashCounterAtRest = 9;       ///< Past kFlashFrames: no flash until the lamps go off and on again.

// Smoke grows with speed above kSlowSpeed, more for the player than for the rivals; below it a burst rises steeper.
constexpr float kSlowSmoke = 0.5f;
constexpr float kPlayerSmokeGain = 1.6f;
constexpr float kPlayerSmokeMost = 6.0f;
constexpr float kRivalSmokeGain = 1.1f;
constexpr float kRivalSmokeMost = 3.0f;
constexpr float kBurstRise = 2.0f;
constexpr float kBurstRiseMost = 3.0f;

// Sparks.
constexpr float kContactFade = 0.3f;   ///< Per frame, once a contact has ended.
constexpr float kBodyFade = 0.2f;      ///< The same for a hit and a scrape.
constexpr float kScrapeAtRest = 0.1f;  ///< A scrape below this has ended.
constexpr float kCrowdWeightGain = 1.2f;
constexpr float kCrowdWeightLeast = 0.05f;
constexpr float kLowering = 0.4f;      ///< Of a spark vector's length, taken off its height for the low sparks.
constexpr float kHitRise = 0.4f;       ///< Along the car's up axis.
constexpr float kSideOfDriver = 4.0f;  ///< How far a first-person view's sparks are moved to the side.
constexpr float kScrapeThrow = 1.5f;   ///< A body scrape throws its sparks this much harder.

constexpr std::uint32_t kEffectPointTexture = 0x7f000002;
constexpr std::uint32_t kWhiteTexture = 0x7f000000;

// Keeps a model number within 1 to 68; 0 or 69, for example, becomes 23.
int ShownModel(int model) {
    return model < kFirstModel || model > kLastModel ? kStandInModel : model;
}

/// The index of a slot's manager in a group of spark managers.
std::size_t Group(int group, std::size_t slot) {
    return static_cast<std::size_t>(group * CarEffectWork::kCarCount) + slot;
}

float Squared(float x) {
    return x * x;
}

/// The view's angle offset of a lamp: the dot of the horizontal axis and the horizontal way to the camera.
std::int32_t LampAngle(const qoVector3& axis, const qoVector3& toCamera) {
    // A dot of 0.5 gives 0.5 * 3 * 10428, about 15641 units. The sign tells on which side of the
    // lamp's axis the dot lies, so the opposite axis gives the negated angle.
    return TruncateToInt(static_cast<double>(Dot3(Game::Horizontal(axis), Game::Horizontal(toCamera))) *
                         kLampAngleGain * static_cast<double>(kDegreesToAngle));
}

// The strengths of the near and the far glare. Subtracting the threshold before squaring lets each
// start from 0 without a jump. For d = 0.68 the near one is 0.5 squared, 0.25, and the far one
// 0.78 squared, about 0.61.
GlarePair Glare(const qoVector3& forward, const qoVector3& toCamera) {
    const float d = Dot3(forward, toCamera);
    return {d > kLampFacing ? std::min(Squared(d - kLampFacing), 1.0f) : 0.0f,
            d > kFarGlareFacing ? std::min(Squared(d - kFarGlareFacing), 1.0f) : 0.0f};
}

// Follows the near curve of Glare, but for the axis that points out of the car's back.
float TailFactor(const qoVector3& backward, const qoVector3& toCamera) {
    const float d = Dot3(backward, toCamera) - kLampFacing;
    return d > 0.0f ? std::min(Squared(d), 1.0f) : 0.0f;
}

qoVector3 MainEye() {
    return Game::SceneManager::GetCamera(Game::kSceneRace).GetEye();
}

bool IsCarDisplayDebug() {
    return Mode::GameInfo::GetInstance().GetModeIds().current == Mode::kModeDebugCarDisplay;
}

/// The textures of the slots first to last that a live particle of the pools carries, found in one pass over each
/// pool, so that a slot whose texture none carries is passed over instead of searched in every pool.
template <int kFirst, int kLast>
class SlotTextures {
public:
    // Textures and marks are read once, here, so an object is good for the one draw it was built
    // for and must not be kept across updates of the pools.
    template <class Pools>
    explicit SlotTextures(const Pools& pools) {
        for (int slot = kFirst; slot <= kLast; ++slot) {
            m_textures[static_cast<std::size_t>(slot - kFirst)] = EffectTextures::Get(slot);
        }
        for (const EffectBillboardManager& pool : pools) {
            pool.MarkShownTextures(m_textures, m_shown);
        }
    }

    /// -1 for no texture, or one that no live particle carries.
    std::int32_t GetShown(int slot) const {
        const auto index = static_cast<std::size_t>(slot - kFirst);
        return m_shown[index] ? m_textures[index] : -1;
    }

private:
    std::array<std::int32_t, kLast - kFirst + 1> m_textures{};
    std::array<bool, kLast - kFirst + 1> m_shown{};
};

void DrawBatch(std::span<const EffectVertex> vertices, std::uint32_t flags, std::int32_t texture, float depth,
               std::uint32_t sampler = kEffectSampler, int program = Sys::Shader::kEffParticle) {
    DrawEffectBatch({.flags = flags, .program = program, .texture = texture, .sampler = sampler, .depth = depth},
                    vertices);
}

}  // namespace

CarEffectWork::CarEffectWork() : m_vertices(kMostVertices) {
    Clear();
}

CarEffectWork::~CarEffectWork() {
    ResetAll();
}

// Every call returns the start of the same array. Two spans taken at once overlap, so one batch
// has to be sent off before the next is built.
std::span<EffectVertex> CarEffectWork::Vertices(int count) {
    return std::span(m_vertices).first(static_cast<std::size_t>(count));
}

void CarEffectWork::Clear() {
    m_niStageKind = 0;
    m_bOtherCars = true;
    // Starts with all switches on, so that Update already emits the aura before the first Draw has
    // copied the real switches.
    m_switchCopies.fill(true);
    for (int slot = 0; slot < kCarCount; ++slot) {
        m_smokeBursts[Index(slot)] = false;
        for (std::array<SparkMemory, kCarCount>& memories : m_sparkMemories) {
            memories[Index(slot)] = {};
        }
        m_tailLampGlow[Index(slot)].Reset();
        m_headLampGlare[Index(slot)].Reset();
        m_flashCounters[Index(slot)] = kFlashCounterAtRest;
    }
    for (int other = 0; other < kOtherCarCount; ++other) {
        m_tailLampGlow[Index(kCarCount + other)].Reset();
        m_headLampGlare[Index(kCarCount + other)].Reset();
    }
    m_lampGlowPool = LampGlowPool();
    m_gateMarker.Clear();
    m_auraMaskTimer = 0.0f;
    m_auraMaskValues.fill(-1.0f);
}

// Prepares every manager of a race slot for a car. Slots out of range are ignored, as in the other
// calls that take a slot.
void CarEffectWork::SetCar(int slot, int carId) {
    if (!IsSlot(slot)) {
        return;
    }
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    const std::size_t s = Index(slot);
    m_tireSmoke[s].Setup(slot);
    m_wheelSmoke[s].Setup(0);
    m_sparks[Group(kContactSparks, s)].Setup(0);
    m_sparks[Group(kLowContactSparks, s)].Setup(0);
    m_crowdSparks[Group(kContactCrowd, s)].Setup(0);
    m_sparks[Group(kScrapeSparks, s)].Setup(0);
    m_crowdSparks[Group(kScrapeCrowd, s)].Setup(CarCrowdSparkManager::kGroundVariant);
    m_sparks[Group(kHitSparks, s)].Setup(0);
    m_afterFire[s].Setup(carId);
    m_tailLampGlow[s].Start(carId);
    m_headLampGlare[s].Start(carId, night, false);
    m_aura[s].Setup(carId);
    // The aura is set up but hidden until SetAuraDisp shows it.
    m_aura[s].m_disp = false;
    m_auraMask[s].Setup(0);
}

void CarEffectWork::SetOtherCar(int index, int carId) {
    if (!IsOther(index)) {
        return;
    }
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    m_tailLampGlow[Index(kCarCount + index)].Start(carId);
    m_headLampGlare[Index(kCarCount + index)].Start(carId, index > 11, night);
}

// Releases what SetCar set up. The spark memories, the flash counter and the aura mask value are
// left as they are; Clear is what resets those.
void CarEffectWork::ResetCar(int slot) {
    if (!IsSlot(slot)) {
        return;
    }
    const std::size_t s = Index(slot);
    m_smokeBursts[s] = false;
    m_tireSmoke[s].Release();
    m_wheelSmoke[s].Release();
    m_sparks[Group(kContactSparks, s)].Release();
    m_sparks[Group(kLowContactSparks, s)].Release();
    m_crowdSparks[Group(kContactCrowd, s)].Release();
    m_sparks[Group(kScrapeSparks, s)].Release();
    m_crowdSparks[Group(kScrapeCrowd, s)].Release();
    m_sparks[Group(kHitSparks, s)].Release();
    m_afterFire[s].Release();
    m_tailLampGlow[s].Reset();
    m_headLampGlare[s].Reset();
    m_aura[s].Release();
    m_aura[s].Reset();
    m_auraMask[s].Release();
}

void CarEffectWork::ResetOtherCar(int index) {
    if (!IsOther(index)) {
        return;
    }
    m_tailLampGlow[Index(kCarCount + index)].Reset();
    m_headLampGlare[Index(kCarCount + index)].Reset();
}

void CarEffectWork::ResetAll() {
    for (int slot = 0; slot < kCarCount; ++slot) {
        ResetCar(slot);
    }
    for (int other = 0; other < kOtherCarCount; ++other) {
        ResetOtherCar(other);
    }
}

// Gives each manager its own consecutive seed, so the same start value repeats the same effects
// while no two cars run in step. The numbers follow the order of the groups: adding a group in the
// middle shifts the seeds of all later ones.
void CarEffectWork::SeedRandom(std::uint32_t seed) {
    std::uint32_t next = seed;
    const auto seedOne = [&](EffectBillboardManager& manager) { manager.GetRandom().Seed(next++); };
    std::ranges::for_each(m_tireSmoke, seedOne);
    std::ranges::for_each(m_sparks, seedOne);
    std::ranges::for_each(m_crowdSparks, seedOne);
    std::ranges::for_each(m_afterFire, seedOne);
    std::ranges::for_each(m_aura, seedOne);
    std::ranges::for_each(m_auraMask, seedOne);
}

void CarEffectWork::Update(const bool* updateSwitches, bool firstPerson, const std::array<CarEffect, kCarCount>& cars) {
    static constexpr std::array<bool, kSwitchCount> kAllOff{};
    // No switches means all off. The slots are still updated, so that running effects go on and
    // contacts keep fading.
    const bool* const switches = updateSwitches != nullptr ? updateSwitches : kAllOff.data();
    for (int slot = 0; slot < kCarCount; ++slot) {
        // An inactive slot is skipped whole: its managers get neither new samples nor zero
        // strengths.
        if (cars[Index(slot)].IsActive()) {
            UpdateSlot(slot, switches, firstPerson, cars[Index(slot)]);
        }
    }
    UpdateOtherCars();
    UpdateCourseGlow();
    m_auraMaskTimer += Game::SceneManager::GetTimeScale();
    // The timer restarts at 0 and drops the excess: 59.5 plus a time scale of 1 gives 60.5, and so
    // 0.
    if (m_auraMaskTimer > kAuraMaskPeriod) {
        m_auraMaskTimer = 0.0f;
    }
}

// Works out what the effects of one car have in common (model, dress-up part, body matrix, shadow,
// speed) and passes it on. Without the display manager the part stays 0 and the rest still runs.
void CarEffectWork::UpdateSlot(int slot, const bool* updateSwitches, bool firstPerson, const CarEffect& car) {
    const rk::SInfoCarDisp& disp = car.GetDisp();
    const rk::SInfoCarEffect& effect = car.GetEffect();
    const int model = ShownModel(disp.eCarType);
    int aero = 0;
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars != nullptr) {
        DressUpRecord record;
        cars->GetCarDressUp(record, slot);
        aero = record.aero;
    }
    const qoMatrix body = ToEngine(disp.body);
    // The surface is looked up at the car's own position, so all four wheels share one answer. In
    // the car display debug mode the lookup is skipped and the car counts as lit.
    const bool shadow =
        !IsCarDisplayDebug() && (Game::EnvParamManager::GetSurfaceFlags(body.Row(3)) & kShadowSurface) != 0;
    const float speed = Length3(ToEngine(effect.vVelocity));

    UpdateSmoke(slot, updateSwitches, effect, body, shadow, car.GetCarId(), aero);
    UpdateContactSparks(slot, updateSwitches, firstPerson, effect, body, speed);
    UpdateBodySparks(slot, updateSwitches, firstPerson, effect, body);

    AfterFireManager& afterFire = m_afterFire[Index(slot)];
    afterFire.m_afterFireFlag = cars != nullptr && cars->HasTwinMuffler(slot) ? 1 : 0;
    afterFire.m_aeroPart = aero;
    const bool fire = effect.bAfterFire && updateSwitches[kAfterFireSwitch];
    // Called with a strength of 0 as well, so the manager hears from every active car each frame.
    afterFire.Emit(-body.Row(2), body, fire ? 1.0f : 0.0f);

    UpdateLamps(slot, model, disp, body, aero);

    const float maskValue = updateSwitches[kAuraMaskSwitch] ? m_auraMaskValues[Index(slot)] : 0.0f;
    std::array<qoVector3, 4> contacts;
    std::ranges::transform(effect.avContact, contacts.begin(), [](const rk::Vec3& v) { return ToEngine(v); });
    // One value per car, handed to all four wheels; with the switch off it is 0.
    m_auraMask[Index(slot)].Emit(ToEngine(effect.vVelocity), contacts, {maskValue, maskValue, maskValue, maskValue});
}

// Feeds the tyre smoke in one of two ways: normally from the four contact points with an amount
// for each wheel, or as a burst from the mufflers at full amount, which then replaces the wheels'
// smoke for that frame.
void CarEffectWork::UpdateSmoke(int slot, const bool* updateSwitches, const rk::SInfoCarEffect& effect,
                                const qoMatrix& body, bool shadow, int carId, int aero) {
    clTireSmokeManager& smoke = m_tireSmoke[Index(slot)];
    const qoVector3 velocity = ToEngine(effect.vVelocity);
    const float v = Length3(velocity);
    std::array<float, 4> amounts{};
    if (updateSwitches[kSmokeSwitch]) {
        // The race library gives a slide's smoke and the dust of wheelspin apart.
        for (std::size_t wheel = 0; wheel < amounts.size(); ++wheel) {
            // The stronger of the two counts, so a wheel that slides and spins at once doesn't
            // smoke twice as much.
            amounts[wheel] = std::max(effect.afSlip[wheel], effect.afSmoke[wheel]);
        }
    }
    float factor = kSlowSmoke;
    if (v >= kSlowSpeed) {
        const bool player = slot == 0;
        // At 14500 the ratio is 1, giving the player 1.6 and a rival 1.1. Just above 7250 the
        // ratio is near 0, so the lower bound of 0.5 joins on to the slow value without a jump.
        factor = std::clamp((v - kSlowSpeed) / kSlowSpeed * (player ? kPlayerSmokeGain : kRivalSmokeGain), kSlowSmoke,
                            player ? kPlayerSmokeMost : kRivalSmokeMost);
    }
    for (float& amount : amounts) {
        amount *= factor;
    }
    // Set off by the race's own flag or by SetSmokeBurst. The smoke switch has no say in a burst,
    // since the amounts prepared above aren't used here.
    if (effect.bSmokeBurst || m_smokeBursts[Index(slot)]) {
        smoke.SetBurst(true);
        qoVector3 up = body.Row(1);
        if (v < kSlowSpeed) {
            // The slower the car, the steeper the smoke: standing still the up axis counts 0 + 2 +
            // 1 = 3 times, at 3625 twice, and from 7250 on once.
            up = up * std::clamp((kSlowSpeed - v) / kSlowSpeed * kBurstRise + 1.0f, 1.0f, kBurstRiseMost);
        }
        const qoVector3 direction = Unit(up - body.Row(2)) * kSlowSpeed;
        std::array<qoVector3, 4> points{};
        if (CarDispManager* const cars = CarDispManager::GetInstance()) {
            CarMufflerRecord mufflers;
            cars->GetCarMuffler(mufflers, carId, aero, cars->HasTwinMuffler(slot));
            for (std::size_t i = 0; i < points.size(); ++i) {
                // The manager takes four points, so a missing muffler doubles up on the first
                // one's position.
                const qoVector3& local = mufflers.isPresent[i] ? mufflers.position[i] : mufflers.position[0];
                points[i] = TransformPoint(body, local);
            }
        } else {
            // With no display manager there are no muffler positions, so the burst starts from the
            // car's origin.
            points.fill(body.Row(3));
        }
        if (smoke.IsSetup()) {
            smoke.Emit(direction, points, {1.0f, 1.0f, 1.0f, 1.0f}, shadow);
        }
        return;
    }
    std::array<qoVector3, 4> contacts;
    std::ranges::transform(effect.avContact, contacts.begin(), [](const rk::Vec3& p) { return ToEngine(p); });
    smoke.Emit(velocity, contacts, amounts, shadow);
}

// Drives three spark groups from a wall contact: the main sparks, a lowered copy and the crowd.
// When the contact ends they fade at the last point, and the player's first-person view gets a
// reduced set.
void CarEffectWork::UpdateContactSparks(int slot, const bool* updateSwitches, bool firstPerson,
                                        const rk::SInfoCarEffect& effect, const qoMatrix& body, float speed) {
    const rk::SInfoSpark& spark = effect.wallScrape;
    SparkMemory& memory = m_sparkMemories[kContactMemory][Index(slot)];
    qoVector3 point = ToEngine(spark.vPoint);
    float intensity = spark.fStrength;
    const qoVector3 vector = ToEngine(spark.vVector);
    if (Length3(point) <= kNoContact) {
        // The contact has ended: its sparks fade from where it was.
        point = memory.point;
        // A contact of strength 1 fades as 0.7, 0.4, 0.1 and 0 over the four frames after it.
        memory.intensity = std::max(memory.intensity - kContactFade, 0.0f);
        intensity = memory.intensity;
    } else {
        memory.point = point;
        memory.intensity = intensity;
    }
    // The switch acts after the memory is brought up to date, so a contact is still tracked while
    // sparks are off.
    if (!updateSwitches[kSparkSwitch]) {
        intensity = 0.0f;
    }
    // The ramp gives 0.3 at 7250 and 0.6 at 14500; above that speed the weight is 1. A car at rest
    // keeps 0.05, so its crowd never vanishes altogether.
    const float weight =
        speed > kFastSpeed ? 1.0f : std::clamp(speed / kTopSpeed * kCrowdWeightGain, kCrowdWeightLeast, 1.0f);
    qoVector3 lowered = vector;
    // A vector of length 10 loses 4 from its height, which turns level sparks towards the ground.
    lowered.y -= kLowering * Length3(vector);
    const std::size_t s = Index(slot);
    if (!firstPerson || slot != 0) {
        m_sparks[Group(kContactSparks, s)].Emit(vector, point, intensity);
        m_sparks[Group(kLowContactSparks, s)].Emit(lowered, point, intensity);
        m_crowdSparks[Group(kContactCrowd, s)].Emit(vector, point, intensity, body, weight);
        return;
    }
    const qoVector3 toSpark = Unit(ToEngine(spark.vPoint) - body.Row(3));
    // 0.94 is the cosine of about 20 degrees. Sparks within that angle of the car's forward axis
    // would fly into the driver's view.
    if (Dot3(body.Row(2), toSpark) > kAheadOfDriver) {
        intensity = 0.0f;  // Straight ahead of the driver.
    } else {
        const float side = Dot3(body.Row(0), toSpark) > 0.0f ? kSideOfDriver : -kSideOfDriver;
        // Moves the sparks 4 units to the side on which the contact lies, away from the eye.
        point = point + Unit(body.Row(0)) * side;
    }
    m_sparks[Group(kContactSparks, s)].Emit(vector, point, intensity);
    m_sparks[Group(kLowContactSparks, s)].Emit(lowered, point, 0.0f);
    // Killing the crowd clears the particles left from another view when the player changes to
    // first person. The zero-strength call after it keeps the manager fed without adding new ones.
    m_crowdSparks[Group(kContactCrowd, s)].KillAll();
    m_crowdSparks[Group(kContactCrowd, s)].Emit(vector, point, 0.0f, body, 0.0f);
}

// Handles the sparks of two kinds of body contact. A hit fades evenly once it is over, while a
// scrape goes on in flashes; each keeps its own memory per slot.
void CarEffectWork::UpdateBodySparks(int slot, const bool* updateSwitches, bool firstPerson,
                                     const rk::SInfoCarEffect& effect, const qoMatrix& body) {
    const std::size_t s = Index(slot);
    const bool sparksOn = updateSwitches[kSparkSwitch];

    // A hit: sparks that fade from the remembered point once it is over.
    SparkMemory& hitMemory = m_sparkMemories[kHitMemory][s];
    qoVector3 hitPoint = ToEngine(effect.carHit.vPoint);
    qoVector3 hitVector = ToEngine(effect.carHit.vVector);
    float hit = sparksOn && !(firstPerson && slot == 0) ? effect.carHit.fStrength : 0.0f;
    if (Length3(hitPoint) < kNoContact) {
        hitPoint = hitMemory.point;
        // Falls by 0.2 a frame, so a strength of 1 is gone after about five. A strength reported
        // without a point still counts if it is higher than the faded one.
        hitMemory.intensity = std::max(std::max(hitMemory.intensity - kBodyFade, 0.0f), effect.carHit.fStrength);
        hit = hitMemory.intensity;
    } else {
        hitMemory.point = hitPoint;
        hitMemory.intensity = effect.carHit.fStrength;
    }
    hitVector.y -= kLowering * Length3(hitVector);
    // The point is lifted along the car's own up axis, while the vector above is lowered along the
    // world's height.
    hitPoint = hitPoint + body.Row(1) * kHitRise;
    m_sparks[Group(kHitSparks, s)].Emit(hitVector, hitPoint, hit);

    // A scrape: once over, its sparks blink on every second frame while the memory fades.
    SparkMemory& scrapeMemory = m_sparkMemories[kScrapeMemory][s];
    const rk::SInfoSpark& scrape = effect.bodyScrape;
    const qoVector3 scrapePoint = ToEngine(scrape.vPoint);
    float rate = sparksOn ? scrape.fStrength : 0.0f;
    // Entered when the reported scrape is weak but the remembered one is not. Once the memory has
    // dropped to 0.1 or less, the other branch takes over and clears the counter.
    if (scrape.fStrength < kScrapeAtRest && scrapeMemory.intensity > kScrapeAtRest) {
        const std::int32_t before = scrapeMemory.counter++;
        // From a memory of 1 the odd frames flash at full rate and take off 0.2 each, so five
        // flashes spread over ten frames end the scrape.
        if (before % 2 != 0) {
            rate = 1.0f;
            scrapeMemory.intensity = std::max(scrapeMemory.intensity - kBodyFade, 0.0f);
        } else {
            rate = scrape.fStrength;
        }
        // A scrape that reports no point keeps the remembered one, so that no spark flies at the origin.
        if (Length3(scrapePoint) >= kNoContact) {
            scrapeMemory.point = scrapePoint;
        }
    } else {
        scrapeMemory.point = scrapePoint;
        scrapeMemory.intensity = scrape.fStrength;
        scrapeMemory.counter = 0;
    }
    const qoVector3 scrapeVector = ToEngine(scrape.vVector);
    // Both groups start from the remembered point, which holds either the current contact or the
    // last valid one. Only the sparks are thrown harder; the crowd gets the plain vector.
    m_sparks[Group(kScrapeSparks, s)].Emit(scrapeVector * kScrapeThrow, scrapeMemory.point, rate);
    m_crowdSparks[Group(kScrapeCrowd, s)].Emit(scrapeVector, scrapeMemory.point, rate, body, 1.0f);
}

// Turns the camera's place round the car into the strengths and angles of its lamps, and runs the
// flash that marks the headlamps coming on. Tail strength and angle stay 0 unless the brake lamp
// is lit.
void CarEffectWork::UpdateLamps(int slot, int model, const rk::SInfoCarDisp& disp, const qoMatrix& body, int aero) {
    const std::size_t s = Index(slot);
    const qoVector3 toCamera = Unit(MainEye() - body.Row(3));
    const qoVector3 backward = -body.Row(2);
    float tail = 0.0f;
    std::int32_t tailAngle = 0;
    if (disp.bBrakeLamp) {
        tail = TailFactor(backward, toCamera);
        tailAngle = LampAngle(backward, toCamera);
    }
    m_tailLampGlow[s].m_aeroPart = aero;
    m_tailLampGlow[s].Update(model, body, tail, tailAngle);

    GlarePair glare = Glare(body.Row(2), toCamera);
    const std::int32_t glareAngle = LampAngle(body.Row(2), toCamera);
    HeadLampGlare& record = m_headLampGlare[s];
    if (disp.bDraw) {
        if (disp.bHeadLamp) {
            // Counts the drawn frames since the lamps came on. The flash lasts kFlashFrames of
            // them and ends on the next one. The count stops one past the limit, so it can't
            // overflow and the flash doesn't return.
            if (m_flashCounters[s] <= kFlashFrames) {
                ++m_flashCounters[s];
            }
            if (m_flashCounters[s] > kFlashFrames) {
                record.m_bFlash = false;
            }
        } else {
            glare = {};
            // Lamps that are off arm the flash for the next time they come on, with the glare
            // itself at 0 until then.
            m_flashCounters[s] = 0;
            record.m_bFlash = true;
        }
    } else {
        // A car that isn't drawn has no glare, but its count stands still, so a flash cut short
        // goes on when the car is drawn again.
        glare = {};
    }
    record.m_aeroPart = aero;
    // Called with a zero glare as well, so the record doesn't keep the strength of an earlier
    // frame.
    record.Update(model, body, &glare, glareAngle);
    // Uses the switch as the last Draw or SetAuraDisp left it, not the update switches handed to
    // Update.
    if (m_switchCopies[kCopyAura]) {
        m_aura[s].Emit();
    }
}

// Updates the lamps of the cars outside the race slots; their records follow the race cars' in the
// same arrays, from kCarCount on.
void CarEffectWork::UpdateOtherCars() {
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    const qoVector3 eye = MainEye();
    for (int other = 0; other < kOtherCarCount; ++other) {
        rk::SInfoCarDisp disp;
        const bool enable = cars->GetOtherCarRecord(disp, other) && m_bOtherCars;
        HeadLampGlare& glare = m_headLampGlare[Index(kCarCount + other)];
        TailLampGlow& glow = m_tailLampGlow[Index(kCarCount + other)];
        // Both flags are written before the early continue, so a car that has gone or been
        // switched off doesn't stay enabled.
        glare.m_bEnabled = enable;
        glow.m_bEnabled = enable;
        if (!enable || disp.eCarType == 0) {
            continue;
        }
        const qoMatrix body = ToEngine(disp.body);
        const qoVector3 toCamera = Unit(eye - body.Row(3));
        const GlarePair pair = Glare(body.Row(2), toCamera);
        const std::int32_t angle = LampAngle(body.Row(2), toCamera);
        glare.Update(disp.eCarType, body, &pair, angle);
        // The angle was taken for the forward axis, so the tail lamps, which face the other way,
        // get it negated. Their strength doesn't wait for a brake lamp, as a race car's does.
        glow.Update(disp.eCarType, body, TailFactor(-body.Row(2), toCamera), -angle);
    }
}

void CarEffectWork::UpdateCourseGlow() {
    // The pool is rebuilt from nothing each frame. By day it stays empty, so lamps of the night
    // before can't linger.
    m_lampGlowPool.Clear();
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(Game::kSceneRace);
    if (Mode::GameInfo::GetInstance().IsNight()) {
        const Game::StreetLampList lamps = Game::StreetLampManager::GetNearLamps(camera.GetEye(), camera.section);
        for (int i = 0; i < lamps.count; ++i) {
            const Game::StreetLamp& lamp = lamps.lamps[Index(i)];
            // Of the lamps near the camera, only those flagged for the night get a glow.
            if ((lamp.flags & Game::StreetLamp::kNightOnly) != 0) {
                m_lampGlowPool.Add({lamp.position, {}, lamp.color, lamps.distances[Index(i)]});
            }
        }
    }
    // Stepped before the returns below, so the marker's own time runs on even in frames that offer
    // it no gate.
    m_gateMarker.Step(Game::SceneManager::GetTimeScale());
    rk::SSeqState state;
    rkGetState(&state);
    if (Game::SceneManager::GetCameraMode() == Game::SceneManager::kEventCamera ||
        state.eState != rk::ERaceState::Run) {
        return;
    }
    rk::Vec3 left;
    rk::Vec3 right;
    // Each gate is offered only if the race library reports its two points; left and right are
    // reused for the second one.
    if (rkGetCoursePointLast(&left, &right)) {
        m_gateMarker.Offer(camera.GetEye(), ToEngine(left), ToEngine(right), CourseGateMarker::kLastSection);
    }
    if (rkGetCoursePointCur(&left, &right)) {
        m_gateMarker.Offer(camera.GetEye(), ToEngine(left), ToEngine(right), CourseGateMarker::kCurrentSection);
    }
}

// Draws the layers that belong to the given scene kind. Sparks have their own call, DrawSparks.
// Without switches nothing is drawn and the copies keep their values.
void CarEffectWork::Draw(const bool* drawSwitches, int sceneKind, std::int32_t renderTexture) {
    if (drawSwitches == nullptr) {
        return;
    }
    for (int copy = 0; copy < kCopyCount; ++copy) {
        m_switchCopies[Index(copy)] = drawSwitches[kCopiedSwitches[copy]];
    }
    if (drawSwitches[kSmokeSwitch] && sceneKind == kSceneMain) {
        DrawSmoke();
    }
    if (m_switchCopies[kCopyAfterFire] && sceneKind == kSceneMain) {
        DrawAfterFire();
    }
    if (m_switchCopies[kCopyTailLampGlow] && sceneKind == kSceneMain) {
        DrawTailLampGlow();
    }
    // The aura isn't tied to a scene kind; the render texture is passed on instead, for the
    // managers to choose by.
    if (m_switchCopies[kCopyAura]) {
        DrawAura(renderTexture);
    }
    if (m_switchCopies[kCopyGlare] && sceneKind != kSceneAuraMask) {
        DrawHeadLampGlare(sceneKind);
    }
    if (m_switchCopies[kCopyStreetLamps] && sceneKind == kSceneMain) {
        DrawStreetLamps();
    }
    // The marker and the effect points below have neither a switch nor a scene kind of their own;
    // the marker's visibility and the scene flag decide.
    DrawGateMarker();
    if ((Mode::GameInfo::GetInstance().GetSceneFlags() & Mode::kSceneEffectPoints) != 0) {
        DrawEffectPoints();
    }
    if (m_switchCopies[kCopyAuraMask] && sceneKind == kSceneAuraMask) {
        DrawAuraMask();
    }
}

void CarEffectWork::DrawSmoke() {
    const std::span<EffectVertex> vertices = Vertices(kSmokeVertices);
    QuadSink sink(vertices);
    for (int slot = 0; slot < kCarCount; ++slot) {
        m_tireSmoke[Index(slot)].DrawSmoke(sink, slot);
    }
    // All cars' smoke goes out as one batch, and a batch carries one texture, so the first
    // manager's texture stands for all.
    DrawBatch(sink.GetVertices(), kLateBlended, m_tireSmoke[0].GetTexture(0), -30.0f);
}

void CarEffectWork::DrawAfterFire() {
    const std::span<EffectVertex> vertices = Vertices(kAfterFireVertices);
    const SlotTextures<kFirstAfterFireSlot, kLastAfterFireSlot> slots(m_afterFire);
    // One batch for each texture, gathered across all the cars, instead of one for each car. The
    // sink starts afresh on the same scratch array every time.
    for (int slot = kFirstAfterFireSlot; slot <= kLastAfterFireSlot; ++slot) {
        const std::int32_t texture = slots.GetShown(slot);
        if (texture == -1) {
            continue;
        }
        QuadSink sink(vertices);
        for (AfterFireManager& afterFire : m_afterFire) {
            afterFire.DrawByTexture(sink, texture);
        }
        DrawBatch(sink.GetVertices(), kLateAdded, texture, -20.0f);
    }
}

void CarEffectWork::DrawTailLampGlow() {
    const std::span<EffectVertex> vertices = Vertices(kTailGlowVertices);
    for (const int slot : kTailGlowSlots) {
        const std::int32_t texture = EffectTextures::Get(slot);
        if (texture == -1) {
            continue;
        }
        QuadSink sink(vertices);
        // Covers race cars and other cars alike, as both are in this one array; each glow is told
        // which texture the batch is for.
        for (const TailLampGlow& glow : m_tailLampGlow) {
            glow.Draw(sink, texture);
        }
        DrawBatch(sink.GetVertices(), kLateAdded, texture, -40.0f);
    }
}

void CarEffectWork::DrawAura(std::int32_t renderTexture) {
    const std::span<EffectVertex> vertices = Vertices(kAuraVertices);
    // The sink is told how many vertices a fleck has, since the aura's shapes needn't be plain
    // quads.
    QuadSink sink(vertices, clCarAuraManager::kVerticesPerFleck);
    std::int32_t texture = -1;
    for (clCarAuraManager& aura : m_aura) {
        aura.DrawAura(sink, renderTexture);
        if (aura.GetTexture(0) != -1) {
            // The last manager with a texture supplies it for the whole batch; it stays -1 if none
            // has one.
            texture = aura.GetTexture(0);
        }
    }
    DrawEffectBatch({.flags = kAuraFlags, .texture = texture, .sampler = kAuraSampler, .depth = -40.0f},
                    sink.GetVertices());
}

void CarEffectWork::DrawHeadLampGlare(int sceneKind) {
    const std::span<EffectVertex> vertices = Vertices(kGlareVertices);
    QuadSink sink(vertices);
    // The far scene leaves out the player's own car, slot 0.
    const int firstRace = sceneKind == kSceneFar ? 1 : 0;
    for (int slot = firstRace; slot < kCarCount; ++slot) {
        m_headLampGlare[Index(slot)].Draw(sink, sceneKind);
    }
    // Race cars are written first, so this count marks where the other cars begin and lets the
    // night branch split the array into two batches.
    const int raceVertices = sink.GetVertexCount();
    for (int other = 0; other < kOtherCarCount; ++other) {
        m_headLampGlare[Index(kCarCount + other)].Draw(sink, sceneKind);
    }
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    std::int32_t texture = m_headLampGlare[0].m_texture;
    if (texture == -1) {
        texture = EffectTextures::Get(HeadLampGlare::kTextureSlot);
    }
    if (sceneKind == kSceneFar && !night) {
        texture = EffectTextures::Get(kGlareDaySlot);
    }
    const std::span<const EffectVertex> all = sink.GetVertices();
    if (sceneKind == kSceneFar && night) {
        // At night in the far scene, race cars' glare ignores depth and so shows through whatever
        // is in front, while the other cars' glare is still depth tested and goes into the middle
        // list.
        DrawBatch(all.first(static_cast<std::size_t>(raceVertices)), kAddedOverAll, texture, -100.0f);
        DrawBatch(all.subspan(static_cast<std::size_t>(raceVertices)), kMiddleAdded, texture, -100.0f);
    } else {
        DrawBatch(all, kLateAdded, texture, -100.0f);
    }
}

void CarEffectWork::DrawStreetLamps() {
    const std::span<EffectVertex> vertices = Vertices(kPoolVertices);
    QuadSink sink(vertices);
    qoMatrix view;
    qoCameraGetView(&view);
    // The view is passed along so that the pool can place its quads against the current camera.
    m_lampGlowPool.Draw(view, sink);
    DrawBatch(sink.GetVertices(), kLateAdded, EffectTextures::Get(LampGlowPool::kTextureSlot), -100.0f);
}

void CarEffectWork::DrawGateMarker() {
    if (!m_gateMarker.IsVisible()) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    const std::span<EffectVertex> vertices = Vertices(kMarkerVertices);
    QuadSink pulsing(vertices);
    m_gateMarker.DrawPulsingRow(camera, pulsing);
    const int offset = m_gateMarker.GetTextureOffset();
    DrawBatch(pulsing.GetVertices(), kLateAdded, EffectTextures::Get(CourseGateMarker::kPulsingTextureSlot + offset),
              -100.0f);
    // Starts again at the front of the scratch array, which is possible because the pulsing row
    // has already been submitted. Both rows add the same offset to their texture slot.
    QuadSink steady(vertices);
    m_gateMarker.DrawSteadyRow(camera, steady);
    DrawBatch(steady.GetVertices(), kLateAdded, EffectTextures::Get(CourseGateMarker::kSteadyTextureSlot + offset),
              -100.0f);
}

void CarEffectWork::DrawEffectPoints() {
    // Every vertex drawn is written whole first, so the shared scratch array needs no clearing.
    const std::span<EffectVertex> vertices = Vertices(kEffectPointVertices);
    const auto drawList = [&](const rk::SEffectTriangle* triangles, int count, bool first) {
        // Only the first list can be textured, and only while the texture reports a size;
        // otherwise the colour is worked out from the texture coordinates.
        const bool textured = first && qoTextureGetSize(kEffectPointTexture, nullptr, nullptr) != 0;
        std::size_t used = 0;
        // Stops before a triangle that wouldn't fit whole: 3072 vertices hold 1024 triangles, and
        // those beyond are not drawn.
        for (int t = 0; t < count && used + 3 <= vertices.size(); ++t) {
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const rk::STexCoord& weights = triangles[t].texCoord[corner];
                const float k = weights.u;
                const float w = weights.v;
                qoColor color;
                if (textured) {
                    color = {255.0f, 255.0f, 255.0f, 255.0f};
                } else if (first) {
                    // For u = 0.5 and v = 1 this gives 144, 128 and 96. The second list's colour
                    // below is a plain grey from 64 to 128.
                    color = {80.0f * w + 64.0f, 64.0f * w + 64.0f, 64.0f * w * k + 64.0f, 255.0f};
                } else {
                    color = {64.0f * w + 64.0f, 64.0f * w + 64.0f, 64.0f * w + 64.0f, 255.0f};
                }
                vertices[used++] = {
                    .position = ToEngine(triangles[t].position[corner]), .color = color, .u = k, .v = w};
            }
        }
        DrawEffectBatch(
            {.kind = 1, .texture = static_cast<std::int32_t>(textured ? kEffectPointTexture : kWhiteTexture)},
            vertices.first(used));
    };
    const rk::SEffectTriangle* triangles = nullptr;
    const int count = rkGetEffectPoints(&triangles);
    if (triangles != nullptr) {
        drawList(triangles, count, true);
    }
    const rk::SEffectTriangle* walls = nullptr;
    const int wallCount = rkGetEffectPoints2(&walls);
    if (walls != nullptr) {
        drawList(walls, wallCount, false);
    }
}

void CarEffectWork::DrawAuraMask() {
    const std::span<EffectVertex> vertices = Vertices(kAuraMaskVertices);
    QuadSink sink(vertices);
    for (clAuraMaskManager& mask : m_auraMask) {
        mask.Draw(sink);
    }
    // Leaves before the shader constants are sent, so an empty mask costs no draw.
    if (sink.GetQuadCount() == 0) {
        return;
    }
    // The constants have to be sent before the batch that uses them. The timer from Update is what
    // makes the distortion move.
    Sys::Shader::SendEffAura({.distortion = static_cast<std::uint32_t>(EffectTextures::Get(kAuraMaskDistortionSlot)),
                              .keyValue = {64.0f, 64.0f, m_auraMaskTimer, 0.0f}});
    DrawEffectBatch({.flags = kAuraMaskFlags, .program = Sys::Shader::kEffAura, .texture = m_auraMask[0].GetTexture(0)},
                    sink.GetVertices());
}

void CarEffectWork::DrawSparks(const bool* drawSwitches, int sceneKind) {
    if (drawSwitches == nullptr || sceneKind != kSceneMain) {
        return;
    }
    // Stored before the switch is tested, so that the copy also follows when sparks are turned
    // off.
    m_switchCopies[kCopySparks] = drawSwitches[kSparkSwitch];
    if (!drawSwitches[kSparkSwitch]) {
        return;
    }
    const std::span<EffectVertex> vertices = Vertices(kSparkVertices);
    const SlotTextures<kFirstCrowdSlot, kLastCrowdSlot> slots(m_crowdSparks);
    for (int slot = kFirstCrowdSlot; slot <= kLastCrowdSlot; ++slot) {
        const std::int32_t texture = slots.GetShown(slot);
        if (texture == -1) {
            continue;
        }
        QuadSink sink(vertices);
        for (CarCrowdSparkManager& crowd : m_crowdSparks) {
            crowd.DrawByTexture(sink, texture);
        }
        DrawBatch(sink.GetVertices(), kTwoSidedAdded, texture, -20.0f);
    }
    QuadSink sink(vertices);
    for (CarSparkManager& spark : m_sparks) {
        spark.Draw(sink);
    }
    // Unlike the crowd's batches, this one leaves depth writing on.
    DrawBatch(sink.GetVertices(), kTwoSidedAddedDepth, m_sparks[0].GetTexture(0), -30.0f);
}

// For an active car this holds only until the next Update, which sets the flag again from the
// car's mufflers.
void CarEffectWork::SetAfterFireFlag(int slot, int flag) {
    if (IsSlot(slot)) {
        m_afterFire[Index(slot)].m_afterFireFlag = flag;
    }
}

void CarEffectWork::SetTailLampGlowEnable(int slot, bool enable) {
    if (IsSlot(slot)) {
        m_tailLampGlow[Index(slot)].m_bEnabled = enable;
    }
}

void CarEffectWork::SetHeadLampGlareEnable(int slot, bool enable) {
    if (IsSlot(slot)) {
        m_headLampGlare[Index(slot)].m_bEnabled = enable;
    }
}

// UpdateLamps also writes this flag: on while the headlamps are off, and off again once the flash
// has run its frames.
void CarEffectWork::SetHeadLampFlash(int slot, bool flash) {
    if (IsSlot(slot)) {
        m_headLampGlare[Index(slot)].m_bFlash = flash;
    }
}

bool CarEffectWork::IsHeadLampFlash(int slot) const {
    // Answered from the counter and not from the record's flag, so SetHeadLampFlash has no effect
    // on it.
    return IsSlot(slot) && m_flashCounters[Index(slot)] <= kFlashFrames;
}

void CarEffectWork::SetSmokeBurst(int slot, bool burst) {
    if (IsSlot(slot)) {
        // Stays set until it is called with false or the slot is reset; until then each update of
        // the active car emits a burst.
        m_smokeBursts[Index(slot)] = burst;
    }
}

void CarEffectWork::SetAuraMaskValue(int slot, float value) {
    if (IsSlot(slot)) {
        m_auraMaskValues[Index(slot)] = value;
    }
}

void CarEffectWork::ResetAura(int slot) {
    if (IsSlot(slot)) {
        m_aura[Index(slot)].Reset();
    }
}

void CarEffectWork::SetAuraMatrix(int slot, const qoMatrix& matrix) {
    if (IsSlot(slot)) {
        m_aura[Index(slot)].SetMatrix(matrix);
    }
}

void CarEffectWork::SetAuraColor(int slot, const qoColor& color) {
    if (IsSlot(slot)) {
        m_aura[Index(slot)].SetColor(color);
    }
}

void CarEffectWork::SetAuraValue(int slot, int level) {
    if (IsSlot(slot)) {
        m_aura[Index(slot)].SetValue(level);
    }
}

void CarEffectWork::SetAuraTextureRender(int slot, TextureRender* target) {
    if (IsSlot(slot)) {
        m_aura[Index(slot)].SetTextureRender(target);
    }
}

void CarEffectWork::SetAuraDisp(int slot, bool display) {
    if (IsSlot(slot)) {
        // The copy is shared by all slots, so this also turns the aura's emission on or off for
        // the other cars until the next Draw copies the switches again.
        m_switchCopies[kCopyAura] = display;
        m_aura[Index(slot)].m_disp = display;
    }
}

void CarEffectWork::ForgetRender(const TextureRender* render) {
    for (clCarAuraManager& aura : m_aura) {
        // The aura only borrows the render, so its pointer has to go before the render does;
        // hiding it keeps the aura from being shown with no render.
        if (aura.m_pRender == render) {
            aura.m_pRender = nullptr;
            aura.m_disp = false;
        }
    }
}
