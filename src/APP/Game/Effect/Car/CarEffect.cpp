/*
 * Turns the latest display and effect records of one car into a road light, a tail-lamp trail and
 * skid marks. SetCarState stores the records, Update derives all geometry from them, and the draw
 * methods emit what Update left behind, so a frame needs them in that order. Start and Stop
 * bracket a car's use of the slot; outside that span Update and the draw calls return at once. The
 * road light is split over two draw methods so that one scene can take it over from another.
 */
#include "APP/Game/Effect/Car/CarEffect.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Game/Math/Vectors.h"
#include "engine/Math/Matrix.h"

namespace {

// The first-person pair is used just for slot 0 in the driver's view, where the light starts and
// ends 12 units closer to the car.
constexpr float kNearFirstPerson = 12.0f;
constexpr float kFarFirstPerson = 88.0f;
constexpr float kNear = 24.0f;
constexpr float kFar = 100.0f;
constexpr float kRoadLift = 1.0f + 0.4f;

/// Front and rear tyre diameters, in display units.
std::array<float, 2> TireDiameters(int carId) {
    const ProCarParam param = getProCarParam(carId);
    return {param.tireDiameter[ProCarParam::kFront], param.tireDiameter[ProCarParam::kRear]};
}

}  // namespace

// Fills in what stays constant between builds: colour, fade and texture coordinates. Corners 0 and
// 1 are the near edge with alpha 0.7, corners 2 and 3 the far edge with 0.2, so the light thins
// out ahead. The second quad mirrors u. The lights are switched off here, so SetLightsOn(true) has
// to follow for Draw to show anything.
void HeadLampRoadLight::Setup() {
    constexpr std::array<std::array<std::array<float, 2>, 4>, 2> kUv = {
        {{{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}, {{{1, 1}, {0, 1}, {1, 0}, {0, 0}}}}};
    for (std::size_t quad = 0; quad < 2; ++quad) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            EffectVertex& vertex = m_quads[quad][corner];
            vertex = {};
            vertex.color = {0.8f, 0.8f, 1.0f, corner < 2 ? 0.7f : 0.2f};
            vertex.u = kUv[quad][corner][0];
            vertex.v = kUv[quad][corner][1];
        }
    }
    m_bLightsOn = false;
    m_bLampState = false;
    m_matrix = qoMatrix::Identity();
}

// Writes positions and leaves the colours and coordinates of Setup alone. The quads overlap
// between x -12 and 12, and the second lies 0.05 lower so that the two are not coplanar there.
void HeadLampRoadLight::Build(const qoMatrix& matrix, bool lampState, float nearDistance, float farDistance) {
    m_matrix = matrix;
    m_bLampState = lampState;
    const std::array<std::array<qoVector3, 4>, 2> corners = {{
        {{{64, -1, nearDistance}, {-12, -1, nearDistance}, {64, -1, farDistance}, {-12, -1, farDistance}}},
        {{{12, -1.05f, nearDistance},
          {-64, -1.05f, nearDistance},
          {12, -1.05f, farDistance},
          {-64, -1.05f, farDistance}}},
    }};
    for (std::size_t quad = 0; quad < 2; ++quad) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            m_quads[quad][corner].position = TransformPoint(matrix, corners[quad][corner]);
        }
    }
}

void HeadLampRoadLight::Draw() const {
    const std::int32_t texture = EffectTextures::Get(kTextureSlot);
    if (!m_bLightsOn || !m_bLampState || texture == -1) {
        return;
    }
    for (const std::array<EffectVertex, 4>& quad : m_quads) {
        // Colours are stored as 0 to 1 but drawn as 0 to 255. Scaling a copy keeps the stored quad
        // intact, so drawing twice doesn't multiply twice.
        std::array<EffectVertex, 4> vertices = quad;
        for (EffectVertex& vertex : vertices) {
            vertex.color = {vertex.color.r * 255.0f, vertex.color.g * 255.0f, vertex.color.b * 255.0f,
                            vertex.color.a * 255.0f};
        }
        DrawEffectBatch({.kind = 0, .flags = 0x922, .texture = texture}, vertices);
    }
}

CarEffect::CarEffect() {
    // The ribbons live as long as the effect, which is why the other methods dereference them
    // without a check.
    for (std::unique_ptr<SkidMarkRibbon>& ribbon : m_ribbons) {
        ribbon = std::make_unique<SkidMarkRibbon>();
    }
}

CarEffect::~CarEffect() {
    m_trailSlot.Destroy();
}

// A null record keeps the previous one, so either half can be refreshed alone.
void CarEffect::SetCarState(const rk::SInfoCarDisp* disp, const rk::SInfoCarEffect* effect) {
    if (disp != nullptr) {
        m_disp = *disp;
    }
    if (effect != nullptr) {
        m_effect = *effect;
    }
}

void CarEffect::SetupRibbons(float frontOffset, float rearOffset) {
    for (std::size_t wheel = 0; wheel < m_ribbons.size(); ++wheel) {
        // Wheels 0 and 1 are the front axle, 2 and 3 the rear.
        m_ribbons[wheel]->Setup(kMarkWidth, wheel < 2 ? frontOffset : rearOffset);
    }
}

// A second Start is ignored even for another car or slot, so a change of car needs Stop first. The
// road light's Setup runs here and clears its switch, so turn the lights on after this call.
void CarEffect::Start(int slot, int carId, bool night) {
    if (m_bActive) {
        return;
    }
    m_bNight = night;
    m_bActive = true;
    m_carId = carId;
    m_slot = slot;
    m_roadLight.Setup();
    m_trailSlot.Create(carId, slot);
    const std::array<float, 2> diameters = TireDiameters(carId);
    // The offset is the tyre radius less 0.1: a diameter of 6 gives 2.9.
    SetupRibbons(diameters[0] * 0.5f - 0.1f, diameters[1] * 0.5f - 0.1f);
}

void CarEffect::Stop() {
    if (!m_bActive) {
        return;
    }
    m_trailSlot.Destroy();
    SetupRibbons(kIdleGroundOffset, kIdleGroundOffset);
    m_bActive = false;
}

void CarEffect::Update(bool firstPerson) {
    if (!m_bActive) {
        return;
    }
    SetMatrix(Game::ToEngine(m_disp.body));
    m_trailSlot.Feed(m_matrix);
    m_trailSlot.SetBrake(m_disp.bBrakeLamp ? 1 : 0);
    for (int wheel = 0; wheel < kWheelCount; ++wheel) {
        const std::size_t at = static_cast<std::size_t>(wheel);
        // The effect record lists each axle's right wheel first.
        const float slip = m_effect.afSlip[static_cast<std::size_t>(rk::GetEffectSlot(wheel))];
        m_ribbons[at]->Feed(Game::ToEngine(m_disp.wheel[at]), slip);
    }

    const std::array<float, 2> diameters = TireDiameters(m_carId);
    std::array<qoVector3, kWheelCount> centres;
    float heights = 0.0f;
    for (std::size_t wheel = 0; wheel < centres.size(); ++wheel) {
        centres[wheel] = Game::ToEngine(m_disp.wheel[wheel].t);
        heights += centres[wheel].y;
    }
    qoMatrix light = qoMatrix::Identity();
    // The light's axes come from the wheels rather than the body: x runs from wheel 2 to wheel 3,
    // z from rear wheel 2 to front wheel 0, and y is wheel 2's own axis. The light therefore
    // follows the line of the axles.
    light.SetRow(0, Unit(centres[3] - centres[2]));
    light.SetRow(1, Game::ToEngine(m_disp.wheel[2].y));
    light.SetRow(2, Unit(centres[0] - centres[2]));
    qoVector3 position = m_matrix.Row(3);
    // The two diameters add up to the four wheel radii, so the quarter is the mean wheel centre
    // height less the mean radius, the ground level. With centres at 3 and both diameters 6 it is
    // (12 - 12) * 0.25 + 1.4 = 1.4. On level ground Build's -1 then leaves the first quad 0.4
    // above the road.
    position.y = (heights - diameters[0] - diameters[1]) * 0.25f + kRoadLift;
    light.SetRow(3, position);
    qoMatrixSet(&light);
    const bool driversView = m_slot == 0 && firstPerson;
    m_roadLight.Build(light, m_disp.bHeadLamp, driversView ? kNearFirstPerson : kNear,
                      driversView ? kFarFirstPerson : kFar);
}

void CarEffect::Draw(const bool* drawSwitches) {
    if (!m_bActive || drawSwitches == nullptr) {
        return;
    }
    // At night the player's road light is drawn by the scene of the road lights alone.
    if (drawSwitches[kRoadLightSwitch] && (!m_bReady || m_slot != 0 || !m_bNight)) {
        m_roadLight.Draw();
    }
    m_trailSlot.Draw(drawSwitches);
}

// Tests neither slot nor night; the caller picks the car whose light belongs in that scene.
void CarEffect::DrawRoadLight(const bool* drawSwitches) const {
    if (m_bActive && drawSwitches != nullptr && drawSwitches[kRoadLightSwitch]) {
        m_roadLight.Draw();
    }
}

void CarEffect::DrawSkidMarks(const bool* drawSwitches) const {
    if (!m_bActive || drawSwitches == nullptr || !drawSwitches[kSkidMarkSwitch]) {
        return;
    }
    for (const std::unique_ptr<SkidMarkRibbon>& ribbon : m_ribbons) {
        ribbon->Draw();
    }
}
