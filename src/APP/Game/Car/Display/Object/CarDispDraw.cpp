// Drawing a car.
#include "APP/Game/Car/Display/Object/CarDisp.h"
#include "APP/Game/Car/Display/Object/CarDrawList.h"
#include "APP/Game/Car/Display/Object/CarMath.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/Car/Display/Paint/CarRenderTexRequest.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Programs.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

using namespace CarMath;
using namespace Game;

namespace {

// The order is relied on: GetAxle() splits front from rear at kRearLeft, widenTrack() finds a
// right wheel as left + 1, and the values index the pose's wheel arrays.
enum Wheel : int { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

constexpr int GetAxle(int wheel) {
    return wheel < kRearLeft ? ProCarParam::kFront : ProCarParam::kRear;
}

constexpr bool IsRight(int wheel) {
    return wheel == kFrontRight || wheel == kRearRight;
}

/// A bit for each CarDisp::PartMode.
enum Detail : unsigned { kNear = 1, kFar = 2, kFewest = 4 };

struct BodyGroup {
    CarPartsGroup group;
    unsigned details;
};

// drawBody() submits models in the order of these rows. Details are tested as details >> partMode
// & 1, and exactly one of the two glass rows fits each mode. kGroupNeonReflection has no bits
// because a flag asks for it, not the detail level.
constexpr BodyGroup kDrawOrder[] = {
    {kGroupWing, kNear | kFar | kFewest},
    {kGroupTrunk, kNear | kFar},
    {kGroupTrunkCut, kNear},
    {kGroupMirror, kNear | kFar | kFewest},
    {kGroupBody, kNear | kFar},
    {kGroupBodyCut, kNear},
    {kGroupAero, kNear | kFar},
    {kGroupAeroCut, kNear},
    {kGroupNumberCover, kNear | kFar | kFewest},
    {kGroupBonnet, kNear | kFar},
    {kGroupBonnetCut, kNear},
    {kGroupMuffler, kNear | kFar | kFewest},
    {kGroupRollbar, kNear},
    {kGroupInner, kNear},
    {kGroupDriver, kNear},
    {kGroupGlass, kNear},
    {kGroupGlassFar, kFar | kFewest},
    {kGroupNeonReflection, 0},
    {kGroupVinyl, kNear | kFar | kFewest},
};

/// In menus the flat shadow takes the program four kinds on.
constexpr std::uint32_t kVariantMenuShadow = Sys::Shader::kVariantMenu + 4;

// The discs glow after hard braking.
constexpr float kGlowSpeed = 150.0f;  ///< km/h.
// Added per draw() call while braking hard, against 1 taken off otherwise: from cold, 40 calls
// reach kGlowMax and 120 more bring it back to zero.
constexpr int kGlowRise = 3;
constexpr int kGlowMax = 120;
// Turns the counter into alpha. It lies above kGlowMax, so the glow peaks at 120 / 180, about
// 0.67.
constexpr float kOpaqueGlow = 180.0f;

// From these rates on, in rad/s, a wheel is drawn with its blurred models.
constexpr float kBlurredSpin = 20.0f;
constexpr float kMostBlurredSpin = 40.0f;

constexpr float kEqualRimTolerance = 0.04f;

void MakeMetallic(CarShaderParam& body) {
    body.specularColor = {0.655f, 0.655f, 0.655f, 1.0f};
    body.scalars[kPaintSpecular] = 1.5175f;
    body.scalars[kPaintCosinePower] = 10.285f;
    body.scalars[kPaintFresnel] = 0.155f;
}

bool IsEventCamera() {
    return SceneManager::GetCameraMode() == SceneManager::kEventCamera;
}

bool DrawsCar(int drawMode) {
    return drawMode <= CarDisp::kDrawWithoutCastShadow;
}

// kDrawWithoutCastShadow passes both this test and DrawsCar(), while the modes after it draw no
// car. Both tests depend on the order of the draw modes.
bool DrawsFlatGround(int drawMode) {
    return drawMode == CarDisp::kDrawAll ||
           (drawMode >= CarDisp::kDrawWithoutCastShadow && drawMode <= CarDisp::kDrawFlatGround);
}

bool DrawsCastShadow(int drawMode) {
    return drawMode == CarDisp::kDrawAll || drawMode == CarDisp::kDrawGround || drawMode == CarDisp::kDrawCastShadow;
}

// Keeps the size of each component of v and takes its sign from the other vector: (2, -3, 1) with
// (-1, 1, 1) gives (-2, 3, 1).
qoVector3 WithSignsOf(const qoVector3& v, const qoVector3& signs) {
    return {std::copysign(v.x, signs.x), std::copysign(v.y, signs.y), std::copysign(v.z, signs.z)};
}

}  // namespace

// Draws body and lamps, then the flat shadow and perhaps the neon, then brakes, wheels and tyres.
// A hidden car returns before anything is updated, so its brake glow does not cool in the
// meantime.
void CarDisp::draw(int scene, std::uint32_t envMap) {
    if (!m_state.isVisible) {
        return;
    }
    if (CarScene::IsLitByCamera()) {
        m_state.light = CarScene::GetCameraLight();
    }
    // Must come before makeMaterial(), which is given the new glow as alpha.
    updateBrakeGlow();

    const Switches& switches = m_state.switches;
    CarDrawList list(scene, getVariant());
    list.ApplyMaterial(makeMaterial(envMap, m_state.brakeGlow / kOpaqueGlow, getNeonIntensity()));
    if (DrawsCar(switches.drawMode)) {
        const qoMatrix body = getRaceBody();
        drawBody(list, body, switches.partMode, false);
        drawLamps(list, body);
    }
    // Runs even in modes without the car, since the ground may be wanted alone. If the scene draws
    // neon late, a separate drawShadowNeon() call has to add it.
    drawShadowNeon(scene, envMap, false, CarScene::DrawsNeonLate() ? kShadowOnly : kShadowAndNeon);
    if (!DrawsCar(switches.drawMode)) {
        return;
    }

    WheelMatrices wheels = getWheels();
    // The matrices are a local set built from the pose, so widening the track leaves the pose as
    // it was.
    if (isPlayerCar(getCarId()) && !IsEventCamera()) {
        widenTrack(wheels);
    }
    if (switches.partMode == kAllParts) {
        // The body hides the far side's rims and brakes.
        const qoVector3 eye = SceneManager::GetCamera(scene).GetEye();
        const auto getDistance = [&](int front, int rear) {
            return Length((wheels[front].Row(kOrigin) + wheels[rear].Row(kOrigin)) * 0.5f - eye);
        };
        // Compares the eye's distance to the midpoint between the front and rear wheel of each
        // side. With 4.0 on the right and 5.5 on the left, wheels 1 and 3 are drawn; a tie goes to
        // the left.
        const bool isRightNearer = getDistance(kFrontRight, kRearRight) < getDistance(kFrontLeft, kRearLeft);
        for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
            if (IsRight(wheel) == isRightNearer) {
                drawBrake(list, wheel, wheels[wheel]);
                drawWheel(list, wheel, wheels[wheel]);
            }
        }
    }
    if (switches.partMode == kAllParts || switches.partMode == kFarParts) {
        drawTires(list, wheels);
    }
}

// With isSeparate false this is the ground step of draw(), which has already applied the material
// to its own list. With isSeparate true it is a pass of its own: it does nothing unless the scene
// draws neon late, and applies a material without brake glow.
void CarDisp::drawShadowNeon(int scene, std::uint32_t envMap, bool isSeparate, GroundParts parts) const {
    if (!m_state.isVisible || (isSeparate && !CarScene::DrawsNeonLate())) {
        return;
    }
    CarDrawList list(scene, getVariant());
    if (isSeparate) {
        list.ApplyMaterial(makeMaterial(envMap, 0.0f, getNeonIntensity()));
    }
    if (!DrawsFlatGround(m_state.switches.drawMode)) {
        return;
    }
    const qoMatrix ground = usesContacts() ? GetContactFrame(m_state.contacts) : getGroundUnderWheels();
    if (parts != kNeonOnly) {
        list.SetTextureBase(m_state.textureBase);
        list.DrawModel(m_state.models[kGroupShadow], ground);
    }
    if (parts != kShadowOnly) {
        drawNeon(list, ground);
    }
}

void CarDisp::drawMorphShadow(int scene) const {
    if (!m_state.isVisible || !DrawsCastShadow(m_state.switches.drawMode)) {
        return;
    }
    const CarDrawList list(scene, 0);
    // By day the first shadow alone is drawn, at night the whole array, so the daytime shadow has
    // to be at index 0.
    for (const CarShadow& shadow : std::span(m_shadows).first(CarScene::IsNight() ? m_shadows.size() : 1)) {
        list.DrawCastShadow(m_state.models[kGroupShadowMorph], m_state.shadowFrame, shadow);
    }
}

// Returns false when the car is hidden or has neither a body nor an aero model, and true
// otherwise, even if the draw mode leaves nothing to draw. It ignores switches.partMode and does
// not advance the brake glow.
bool CarDisp::drawDirect(std::uint32_t envMap, bool isMenu) {
    if (!m_state.isVisible || (!hasModel(kGroupBody) && !hasModel(kGroupAero))) {
        return false;
    }
    const Switches& switches = m_state.switches;
    m_state.light = CarScene::GetCameraLight();
    CarDrawList list(CarDrawList::kAtOnce, isMenu ? Sys::Shader::kVariantMenu : m_state.variant);
    list.ApplyMaterial(makeMaterial(envMap, 0.0f, 1.0f));

    if (DrawsCar(switches.drawMode)) {
        drawBody(list, getLoweredBody(isPlayerCar(getCarId()) ? switches.kind : kStandard), kAllParts, true);
    }
    if (DrawsFlatGround(switches.drawMode)) {
        const qoMatrix ground = getGroundUnderWheels();
        CarDrawList shadowList(CarDrawList::kAtOnce, kVariantMenuShadow);
        shadowList.SetTextureBase(m_state.textureBase);
        shadowList.DrawModel(m_state.models[kGroupShadow], ground);
        drawNeon(list, ground);
    }
    if (DrawsCar(switches.drawMode)) {
        const WheelMatrices wheels = getWheels();
        for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
            drawBrake(list, wheel, wheels[wheel]);
            drawWheel(list, wheel, wheels[wheel]);
        }
        drawTires(list, wheels);
    }
    return true;
}

// Both ways to heat the discs need the brake lamp. The race camera also wants the car viewer or a
// valid meter at 150 km/h or more; the event camera judges by the fastest wheel instead. In all
// other cases the discs cool.
void CarDisp::updateBrakeGlow() {
    const rk::SInfoCarDisp& pose = m_state.pose;
    bool isHeating = false;
    if (pose.bBrakeLamp && SceneManager::GetCameraMode() == SceneManager::kRaceCamera) {
        rk::SMeterInfo meter;
        isHeating = CarScene::IsCarViewer() || (rkGetMeterInfo(&meter) && meter.bValid && meter.fSpeed >= kGlowSpeed);
    } else if (pose.bBrakeLamp && IsEventCamera() && std::ranges::max(pose.afWheelRate) > kMostBlurredSpin) {
        Sys::Printf(Sys::kLogInfo, "CarDisp::draw() : Event Caliper Alpha On [%s]\n", getCarIdName(getCarId()));
        isHeating = true;
    }
    m_state.brakeGlow = std::clamp(m_state.brakeGlow + (isHeating ? kGlowRise : -1), 0, kGlowMax);
}

Sys::Shader::CarParam CarDisp::makeMaterial(std::uint32_t envMap, float glow, float neon) const {
    Sys::Shader::CarParam material = CarScene::MakeMaterial(envMap, m_state.light);
    material.constantAlpha = glow;
    material.neon = neon;
    for (int index = 0; index < CarPointLight::kLightCount; ++index) {
        const CarPointLight::Light& light = m_state.pointLights.getLight(index);
        material.carLights[index] = {WithW(light.toLight, 0.0f), light.attenuatedColor};
    }
    material.body = m_state.materials.body;
    material.phong = m_state.materials.phong;
    material.vtxPhong = m_state.materials.vtxPhong;
    material.vtxPhongRef = m_state.materials.vtxPhongRef;
    // Has to follow the copy of the body material above, which would otherwise overwrite the
    // metallic values. The stored materials stay unchanged.
    if (hasSpecialVinyl()) {
        MakeMetallic(material.body);
    }
    return material;
}

std::uint32_t CarDisp::getVariant() const {
    return m_state.switches.eventShader && IsEventCamera() ? Sys::Shader::kVariantEvent : m_state.variant;
}

// Sinks the body along its own up axis, so a tilted car drops along its tilt. The axis is
// normalised to keep the drop a true distance, and a kind outside the range falls back to
// kStandard, which keeps the index valid.
qoMatrix CarDisp::getLoweredBody(int kind) const {
    const qoMatrix body = ToEngine(m_state.pose.body);
    const float drop = m_state.partsPos.heightDown[kind >= kStandard && kind <= kLoweredLit ? kind : kStandard];
    return Moved(body, Normalized(body.Row(kUp)) * -drop);
}

// Lowers the body just for a lit player's car that is posed: in the car viewer, or when it is
// neither on the road nor under the event camera. Otherwise the pose is returned as it is.
qoMatrix CarDisp::getRaceBody() const {
    const Switches& switches = m_state.switches;
    const bool isPosed = CarScene::IsCarViewer() || (!switches.isOnRoad && !IsEventCamera());
    if (!isPlayerCar(getCarId()) || !isLit() || !isPosed) {
        return ToEngine(m_state.pose.body);
    }
    Sys::Printf(Sys::kLogInfo, "CarDisp::draw() : PLAYERCAR [%d] (%d, %d)\n", switches.kind, switches.isOnRoad,
                SceneManager::GetCameraMode());
    return getLoweredBody(switches.kind);
}

// Builds the ground's frame from the two wheel diagonals. On a level car with half track a and
// half wheelbase b they are (2a, 2b) and (-2a, 2b): the difference (4a, 0) runs sideways, the sum
// (0, 4b) runs lengthways. The signs then come from the body's axes.
qoMatrix CarDisp::getGroundUnderWheels() const {
    const qoMatrix body = ToEngine(m_state.pose.body);
    const Corners centres = GetWheelCentres(m_state.pose);
    const qoVector3 toFrontRight = centres[kFrontRight] - centres[kRearLeft];
    const qoVector3 toFrontLeft = centres[kFrontLeft] - centres[kRearRight];
    // The order of the operands decides which way this points. Swapped, the origin would land on
    // the other side of the wheel centres.
    const qoVector3 up = Normalized(Cross(toFrontRight, toFrontLeft));
    return MakeFrame(Normalized(WithSignsOf(toFrontRight - toFrontLeft, body.Row(kSide))), up,
                     Normalized(WithSignsOf(toFrontRight + toFrontLeft, body.Row(kForward))),
                     GetMean(centres) - up * getTireRadius());
}

CarDisp::WheelMatrices CarDisp::getWheels() const {
    WheelMatrices wheels;
    std::ranges::transform(m_state.pose.wheel, wheels.begin(), [](const rk::Mtx& wheel) { return ToEngine(wheel); });
    return wheels;
}

// Shifts both wheels of an axle by equal and opposite amounts. With a tyre width of 1.2 against
// 1.0 for size 0, the width term is -0.2 half widths: the centre moves in by as much as the tyre
// grows, so the outer face stays put. The kit's offset is added to that.
void CarDisp::widenTrack(WheelMatrices& wheels) const {
    const auto& widths = m_state.partsPos.param.widthScale;
    for (const int left : {kFrontLeft, kRearLeft}) {
        const int right = left + 1;
        const int axle = GetAxle(left);
        const float offset = m_state.partsPos.aeroTireOffset[2 * getAeroVariant() + axle] +
                             kHalfTireWidth * (widths[0][axle] - widths[getTireSize()][axle]);
        const qoVector3 outwards = Normalized(wheels[left].Row(kOrigin) - wheels[right].Row(kOrigin)) * offset;
        wheels[left] = Moved(wheels[left], outwards);
        wheels[right] = Moved(wheels[right], -outwards);
    }
}

void CarDisp::drawBody(CarDrawList& list, const qoMatrix& body, int partMode, bool withNeonReflection) const {
    const auto& models = m_state.models;
    // A mode outside this range draws none of these groups. The plate frame's illumination below
    // does not depend on the mode.
    if (partMode >= kAllParts && partMode <= kFewestParts) {
        for (const auto [group, details] : kDrawOrder) {
            // For kNear | kFar, mode 2 gives 3 >> 2 = 0, so the group is skipped.
            if ((details >> partMode & 1) != 0 || (group == kGroupNeonReflection && withNeonReflection)) {
                const bool hasOwnPaint = group == kGroupBonnet && m_state.hasOwnBonnet;
                list.SetTextureBase(m_state.textureBase + (hasOwnPaint ? BONNET_COLOR : BODY_COLOR));
                list.DrawModel(models[group], body);
            }
        }
        list.SetTextureBase(m_state.textureBase);
        list.DrawModel(models[m_state.areLightsOn ? kGroupRetraOpen : kGroupRetraClosed], body);
    }
    if (const int slot = getPlateFrameIllumination(m_state.look.np.flame); slot != -1) {
        list.SetTextureBase(CarIndex::kFrameIllumination + slot);
        list.DrawModel(models[kGroupFrameIllumination], body);
    }
}

void CarDisp::drawLamps(CarDrawList& list, const qoMatrix& body) const {
    list.SetTextureBase(m_state.textureBase);
    if (m_state.switches.drawLamps && m_state.areLightsOn) {
        list.DrawModel(m_state.models[kGroupLight], body);
        list.DrawModel(m_state.models[kGroupRun], body);
    }
    if (m_state.pose.bBrakeLamp) {
        list.DrawModel(m_state.models[kGroupStop], body);
        list.DrawModel(m_state.models[kGroupStopSpoiler], body);
    }
}

void CarDisp::drawNeon(CarDrawList& list, const qoMatrix& ground) const {
    list.SetTextureBase(m_state.textureBase + NEON);
    list.DrawModel(m_state.models[kGroupNeon], ground);
}

float CarDisp::getTireWidth(int wheel) const {
    return m_state.partsPos.param.widthScale[getTireSize()][GetAxle(wheel)];
}

void CarDisp::drawBrake(CarDrawList& list, int wheel, const qoMatrix& matrix) const {
    const qoMatrix scaled = Scaled(matrix, {getTireWidth(wheel), 1.0f, 1.0f});
    list.SetTextureBase(CarIndex::Brake(getCarId()));
    // Needs the four brake groups to be numbered in the order of Wheel.
    list.DrawModel(m_state.models[kGroupBrakeFL + wheel], scaled);
    if (m_state.brakeGlow > 0) {
        // The right side wears the left side's glow, half a turn round.
        const int group = GetAxle(wheel) == ProCarParam::kFront ? kGroupBrakeGlowFL : kGroupBrakeGlowRL;
        // Negating x and z together is a half turn about y, not a mirror image, so triangles keep
        // their winding.
        list.DrawModel(m_state.models[group], IsRight(wheel) ? Scaled(scaled, {-1.0f, 1.0f, -1.0f}) : scaled);
    }
}

void CarDisp::drawWheel(CarDrawList& list, int wheel, const qoMatrix& matrix) const {
    const CarLook& look = m_state.look;
    if (look.wheelType == -1) {
        return;
    }
    const ProCarParam& param = m_state.partsPos.param;

    // A car's own wheel is modelled at its size, unless one model must serve axles of two sizes.
    const bool isStock = (isRivalCar(look.carType) ? param.wheel : look.wheelType) == kStockWheel;
    const auto& stockRims = param.rimScale[0];
    const bool hasOneSize =
        std::abs(stockRims[ProCarParam::kFront] - stockRims[ProCarParam::kRear]) < kEqualRimTolerance;
    // Stock rims of 1.00 and 1.03 differ by less than the tolerance, so a stock wheel stays
    // unscaled. At 1.00 and 1.10 it takes its factor from the table, as other wheels do.
    const float rim = isStock && hasOneSize ? 1.0f : param.rimScale[getTireSize()][GetAxle(wheel)];

    int group = IsRight(wheel) ? kGroupWheelR : kGroupWheelL;
    if (const float spin = m_state.pose.afWheelRate[wheel]; spin > kBlurredSpin) {
        // The step between the right side's groups is applied to the left side too, so both must
        // be laid out alike. At 20 rad/s or less the sharp model stays.
        group += (spin > kMostBlurredSpin ? kGroupWheelRHigh : kGroupWheelRMid) - kGroupWheelR;
    }
    list.SetTextureBase(look.wheelType == kStockWheel ? CarIndex::StockWheel(look.carType)
                                                      : CarIndex::Wheel(look.wheelType, look.wheelColor));
    list.DrawModel(m_state.models[group],
                   Scaled(Spun(matrix, m_state.pose.anWheelAngle[wheel]), {getTireWidth(wheel), rim, rim}));
}

void CarDisp::drawTires(CarDrawList& list, const WheelMatrices& wheels) const {
    // Indexed by Wheel, so the tyre groups need not be numbered in that order.
    constexpr CarPartsGroup kTires[rk::kWheelNum] = {kGroupTireFL, kGroupTireFR, kGroupTireRL, kGroupTireRR};
    list.SetTextureBase(CarIndex::kTire);
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        const qoMatrix spun = Spun(wheels[wheel], m_state.pose.anWheelAngle[wheel]);
        list.DrawModel(m_state.models[kTires[wheel]], Scaled(spun, {getTireWidth(wheel), 1.0f, 1.0f}));
    }
}
