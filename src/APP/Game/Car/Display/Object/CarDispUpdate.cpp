// A car's frame: its pose, the light around it, and where its shadow falls.
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Display/Object/CarDisp.h"
#include "APP/Game/Car/Display/Object/CarMath.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/EnvmapManager.h"

using namespace CarMath;
using namespace Game;

namespace {

// The share of the way that a value goes in a frame.
constexpr float kLightEasing = 0.3f;
// Used on the Nagoya map only. A tenth per frame leaves about half of the gap after seven frames
// (0.9^7 = 0.48).
constexpr float kZoneEasing = 0.1f;

// Places in a material's scalars, and in the environment map manager's presets.
constexpr int kHighlightScalar = 4;
constexpr int kReflectionScalar = 5;
constexpr int kPresetPhongSpecular = 28;
constexpr int kPresetPhongReflect = 29;
constexpr int kPresetPhongPower = 30;

// In tyre radii.
constexpr float kShadowDropOnRoad = 0.6f;
constexpr float kShadowDrop = 0.8f;
constexpr float kFadeHeight = 0.3f;  ///< So far off the ground, the shadow is gone.

// The neon keeps this much even when the shadow has faded out.
constexpr float kDimmestNeon = 0.15f;

constexpr float kLampReach = 500.0f;
constexpr float kLampFalloff = 60.0f;  ///< The distance over which a lamp gains its own colour once more.
// With the falloff of 60, a lamp reaches this cap at 200 from the car: (500 - 200) / 60 = 5.
constexpr float kBrightestLamp = 5.0f;

// Fills the slots from `next` on, in the order of the list, until slots or lamps run out. The
// slots below `next` belong to the caller.
void AddStreetLamps(CarPointLight::Input& input, int next, const qoVector3& position) {
    const bool isNight = CarScene::IsNight();
    const StreetLampList list = StreetLampManager::GetNearLamps(position, SceneManager::GetCamera(kSceneRace).section);
    for (int index = 0; index < list.count && next < CarPointLight::kLightCount; ++index) {
        const StreetLamp& lamp = list.lamps[index];
        const bool isOn = isNight || (lamp.flags & StreetLamp::kNightOnly) == 0;
        // A lamp lower than the car is passed over too. A skipped lamp takes no slot, since `next`
        // moves on only after a write.
        if (!isOn || (lamp.flags & StreetLamp::kLightsCars) == 0 || position.y > lamp.position.y) {
            continue;
        }
        // At 440 the gain is 1, at 470 it is 0.5, and from 500 on the clamp holds it at 0, so that
        // the colour can't go negative.
        const float gain = std::clamp((kLampReach - list.distances[index]) / kLampFalloff, 0.0f, kBrightestLamp);
        input.position[next] = lamp.position;
        input.color[next] = WithW(lamp.color * gain, 1.0f);
        ++next;
    }
}

}  // namespace

// Stores the pose and contacts first, because placeShadow() works from the stored ones.
void CarDisp::update(const rk::SInfoCarDisp& pose, const rk::SInfoCarEffect& effect, bool isVisible, bool areLightsOn) {
    // This tests the visibility of the previous call, so a slot that lost its car while shown
    // still gets an update, which can store that it is now hidden.
    if (!m_state.isVisible && getCarId() == CAR_ID_NON) {
        return;
    }
    m_state.pose = pose;
    std::ranges::transform(effect.avContact, m_state.contacts.begin(), [](const rk::Vec3& v) { return ToEngine(v); });
    m_state.isVisible = isVisible;
    m_state.areLightsOn = areLightsOn;

    const qoVector3 position = ToEngine(pose.body.t);
    const int section = EnvParamManager::GetSectionIndexAt(position);
    const unsigned surfaceFlags = EnvParamManager::GetSurfaceFlags(position, section);
    followSunlight(surfaceFlags);
    if (!CarScene::IsLitByCamera()) {
        followZones(position, section, surfaceFlags);
    }
    placeShadow();
}

// At 0.3 a frame, a colour of 1 that enters shade goes to 0.7, then 0.49, then 0.343. A car for
// which isLit() holds keeps the sun's colour there.
void CarDisp::followSunlight(unsigned surfaceFlags) {
    const Sys::Shader::LightBlock sun = EnvParamManager::GetLight();
    const bool isShaded = (surfaceFlags & kSurfaceShadow) != 0 && !isLit();
    Sys::Shader::LightBlock& light = m_state.light;
    // A mix of two unit vectors is shorter than 1, so it is normalized again. The w closes in on
    // 1, and updateShadow() multiplies the daytime shadow by it, so a low w makes the shadow fade
    // in.
    light.direction = WithW(Normalized(Approach(light.direction.Xyz(), sun.direction.Xyz(), kLightEasing)),
                            std::lerp(light.direction.w, 1.0f, kLightEasing));
    light.color =
        WithW(Approach(light.color.Xyz(), isShaded ? qoVector3{} : sun.color.Xyz(), kLightEasing), light.color.w);
}

void CarDisp::followZones(const qoVector3& position, int section, unsigned surfaceFlags) {
    const bool isNight = CarScene::IsNight();
    // The list is shared, so names left from an earlier call would mix with this car's.
    CarColorManager::ClearZoneNames();
    for (const std::string_view name : EnvParamManager::GetEffectNames(position, section)) {
        CarColorManager::AddZoneName(name);
    }

    qoVector4& ambient = m_state.light.ambient;
    // Starts as the present ambient, so a component that GetZoneColor does not write keeps its
    // value.
    qoVector4 zone = ambient;
    CarColorManager::GetZoneColor(isNight, zone);
    if (isLit()) {
        ambient = WithW({1, 1, 1}, ambient.w);
    } else if (Mode::GameInfo::GetInstance().GetMapIndex() == Mode::kMapNagoya) {
        // Here the w stays as it was, while the branch below takes all four components in one
        // step.
        ambient = WithW(Approach(ambient.Xyz(), zone.Xyz(), kZoneEasing), ambient.w);
    } else {
        ambient = zone;
    }

    auto& body = m_state.materials.body.scalars;
    auto& phong = m_state.materials.phong.scalars;
    CarColorManager::GetPaintLight(isNight, surfaceFlags, body[kHighlightScalar], body[kReflectionScalar],
                                   phong[kHighlightScalar], m_state.paintMode);
    const EnvmapManager::Preset& preset = EnvmapManager::GetPreset(isNight);
    phong[kPaintSpecular] = preset[kPresetPhongSpecular];
    phong[kPaintReflect] = preset[kPresetPhongReflect];
    phong[kPaintCosinePower] = preset[kPresetPhongPower];
}

bool CarDisp::usesContacts() const {
    return m_state.switches.isOnRoad && SceneManager::GetCameraMode() == SceneManager::kRaceCamera;
}

// A quarter of the two diameters' sum is the mean radius: 0.60 and 0.64 give 0.31.
float CarDisp::getTireRadius() const {
    const auto& diameters = m_state.partsPos.param.tireDiameter;
    return (diameters[ProCarParam::kFront] + diameters[ProCarParam::kRear]) * 0.25f;
}

void CarDisp::placeShadow() {
    const float radius = getTireRadius();
    const qoMatrix body = ToEngine(m_state.pose.body);
    qoMatrix& frame = m_state.shadowFrame;
    if (usesContacts()) {
        frame = GetContactFrame(m_state.contacts);
        // GetContactFrame puts the origin amid the contacts. This replaces it with the body's,
        // dropped along the plane's normal, so on a slope the drop is square to the road.
        frame.SetRow(kOrigin, body.Row(kOrigin) - frame.Row(kUp) * (kShadowDropOnRoad * radius));
    } else {
        // The offset is added in world axes, so the drop is straight down even when the body is
        // tilted.
        frame = Moved(body, {0.0f, -kShadowDrop * radius, 0.0f});
    }

    // With the wheel centres one radius from the contacts, lift is 0 and the shadow full. For a
    // radius of 0.3, a height of 0.345 gives a lift of 0.5 and half strength, and from 0.39 on
    // nothing is left.
    const float height = Length(GetMean(GetWheelCentres(m_state.pose)) - GetMean(m_state.contacts));
    const float lift = (height - radius) / (kFadeHeight * radius);
    m_state.shadowStrength = lift > 0.0f ? std::max(1.0f - lift, 0.0f) : 1.0f;
    m_state.neonIntensity = std::max(m_state.shadowStrength, kDimmestNeon);
}

// A given light takes slot 0 and the lamps follow it; with a null light the lamps start at slot 0.
void CarDisp::updateLight(const rk::SInfoCarDisp& pose, const CarLightRecord* light) {
    const qoVector3 position = ToEngine(pose.body.t);
    CarPointLight::Input input;
    if (light != nullptr) {
        input.position[0] = light->position;
        input.color[0] = light->color;
    }
    AddStreetLamps(input, light != nullptr ? 1 : 0, position);
    m_state.pointLights.update(position, input);
}

// Works from the frame and strength that update() left and, by night, from the lights of
// updateLight(), so both must have run for the same frame.
void CarDisp::updateShadow() {
    const float strength = m_state.shadowStrength;
    if (!CarScene::IsNight()) {
        const qoVector3 toSun = EnvParamManager::GetLight().direction.Xyz();
        // By day only the first shadow is updated, and xyz is a direction, taken straight from the
        // course rather than from the eased light. By night xyz is a light's position.
        m_shadows[0].update(m_state.shadowFrame, WithW(toSun, m_state.light.direction.w * strength));
        return;
    }
    for (int index = 0; index < CarPointLight::kLightCount; ++index) {
        m_shadows[index].update(m_state.shadowFrame, WithW(m_state.pointLights.getLight(index).position, strength));
    }
}
