/*
 * Places camera-facing sprites at a car's lamps and works out their size, opacity and rotation
 * from the distance to the camera. Both classes share one cycle: Start binds a car id, Update
 * fetches the lamp points and computes the sprite values, and Draw only writes quads from them.
 * Head lamps keep two sets, A for the main camera and B for the road lights scene, each with its
 * own points and curve. An Update that returns early leaves the previous values in place for Draw.
 */
#include "APP/Game/Effect/Car/CarLampGlow.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"

namespace {

constexpr int kFirstSpecialModel = 62;
constexpr int kLastSpecialModel = 66;
constexpr int kLastModel = 68;
// Indexed by model minus 62, so the order matters: model 64 takes entry 2, id 188.
constexpr int kSpecialCarIds[] = {186, 185, 188, 184, 187};
constexpr int kFirstSpecialCarId = 183;  ///< Ids above it are special vehicles.
constexpr int kUnturnedCarIds[] = {184, 185};

bool IsSpecialModel(int model) {
    return model >= kFirstSpecialModel && model <= kLastSpecialModel;
}

qoVector3 Toward(const qoVector3& point, const qoVector3& eye, float distance) {
    return point + Unit(eye - point) * distance;
}

qoVector3 Lerp(const qoVector3& a, const qoVector3& b, float f) {
    return a + (b - a) * f;
}

qoVector3 CameraEye(int scene) {
    return Game::SceneManager::GetCamera(scene).GetEye();
}

/// The lamp points of the car in the world, and how many there are.
int PlaceLamps(const CarLampRecord& lamps, const qoMatrix& carMatrix, std::array<qoVector3, 4>& points) {
    // The count is clamped to the array, so a record can't write past four points. Entries beyond
    // the count are left as they were.
    const int count = std::clamp(lamps.count, 0, static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i) {
        points[static_cast<std::size_t>(i)] = TransformPoint(carMatrix, lamps.position[static_cast<std::size_t>(i)]);
    }
    return count;
}

// The half edge is e, so the quad is 2e wide when the matrix rows have unit length. Corners run
// upper left, lower left, lower right, upper right in the matrix's axes, and the coordinates must
// keep that order. Nothing is written when the sink hands out no quad.
void WriteLampQuad(QuadSink& sink, const qoMatrix& m, const qoVector3& p, float e, const qoColor& color,
                   bool mirrored) {
    const std::span<EffectVertex> quad = sink.Next();
    if (quad.empty()) {
        return;
    }
    const qoVector3 r = m.Row(0) * e;
    const qoVector3 u = m.Row(1) * e;
    const std::array<qoVector3, 4> corners = {p - r + u, p - r - u, p + r - u, p + r + u};
    constexpr std::array<std::array<float, 2>, 4> kUv = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    constexpr std::array<std::array<float, 2>, 4> kMirroredUv = {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}};
    const auto& uv = mirrored ? kMirroredUv : kUv;
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].position = corners[i];
        quad[i].u = uv[i][0];
        quad[i].v = uv[i][1];
        quad[i].color = color;
    }
}

}  // namespace

int GetSpecialCarId(int model) {
    return IsSpecialModel(model) ? kSpecialCarIds[model - kFirstSpecialModel] : -1;
}

// Restores every default, including the cleared active flag, without which a later Start would be
// ignored.
void HeadLampGlare::Reset() {
    *this = HeadLampGlare();
}

void HeadLampGlare::Start(int carId, bool startFlag, bool night) {
    if (m_bActive) {
        return;
    }
    m_bActive = true;
    m_carId = carId;
    m_aeroPart = 0;
    m_bSpecial = carId > kFirstSpecialCarId;
    m_bStartFlag = startFlag;
    m_bNight = night;
    m_texture = EffectTextures::Get(kTextureSlot);
    m_pointsA = {};
    m_pointsB = {};
}

// Computes both sets in one pass. Missing cameras or lamps are not replaced by defaults here; the
// values of the last full pass stay.
void HeadLampGlare::Update(int model, const qoMatrix& carMatrix, const GlarePair* glare, std::int32_t angleOffset) {
    if (!m_bActive || !m_bEnabled) {
        return;
    }
    m_bNight = Mode::GameInfo::GetInstance().IsNight();
    // A texture that was not available at Start is looked up again on each update until it is.
    if (m_texture == -1) {
        m_texture = EffectTextures::Get(kTextureSlot);
    }
    // A special vehicle can change model while active, so its car id is taken anew from the model
    // before the lamps are fetched.
    if (m_bSpecial && IsSpecialModel(model)) {
        m_carId = GetSpecialCarId(model);
    } else if (model > kLastModel) {
        return;
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    const GlarePair pair = glare != nullptr ? *glare : GlarePair{};
    CarLampRecord lamps;
    cars->GetCarHeadLight(lamps, m_carId, m_aeroPart);
    m_lampCount = PlaceLamps(lamps, carMatrix, m_pointsA);
    // Copied before the push, so that each set starts from the true lamp position and moves
    // towards its own camera.
    m_pointsB = m_pointsA;
    const qoVector3 eyeA = CameraEye(Game::kSceneRace);
    const qoVector3 eyeB = CameraEye(Game::kSceneRoadLights);
    for (int i = 0; i < m_lampCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        m_pointsA[at] = Toward(m_pointsA[at], eyeA, 9.0f);
        m_pointsB[at] = Toward(m_pointsB[at], eyeB, 6.0f);
    }
    const float k1 = m_bNight ? 1.0f : 0.7f;
    const float k2 = m_bNight ? 1.0f : 0.8f;

    const float dA = Length3(eyeA - (m_pointsA[0] + m_pointsA[1]) * 0.5f);
    // The distance curve is based on 60 units: a distance of 120 gives g = 1. The angle uses g +
    // 1, so it grows in proportion to distance, here 4096 plus the offset, and the sprite turns as
    // the car approaches.
    const float g = dA / 60.0f - 1.0f;
    m_angleA = TruncateToInt((g + 1.0f) * 2048.0f) + angleOffset;
    if (!m_bSpecial || m_bStartFlag) {
        // The cap s is 3.5 at night and 2.8 by day. Up to distance 60 the size is 1.5, it falls to
        // 1 at 120, then grows with g up to the cap to stay visible. At 90, g is 0.5 and t is
        // 1.25; at 180 both are 2. The glare strength scales the result before the clamp.
        const float s = 3.5f * k2;
        float t = g > s ? s : g >= 1.0f ? g : g > 0.0f ? (1.0f - g) * 0.5f + 1.0f : 1.5f;
        t *= pair.nearGlare;
        m_sizeA = std::clamp(t, 0.4f, s);
    } else {
        m_sizeA = pair.nearGlare;
    }
    // Weak glare is cut off instead of faded: 0.31 gives 0, while 0.32 starts at 0.48. From about
    // 0.67 it is fully opaque.
    m_alphaA = pair.nearGlare >= 0.32f ? std::clamp(pair.nearGlare * 1.5f, 0.0f, 1.0f) : 0.0f;
    UpdateFarSet(pair.farGlare, k1, angleOffset);
}

// Relies on m_pointsB already being pushed towards the far camera, so Update calls it last.
void HeadLampGlare::UpdateFarSet(float farGlare, float k1, std::int32_t angleOffset) {
    const float d = Length3(CameraEye(Game::kSceneRoadLights) - (m_pointsB[0] + m_pointsB[1]) * 0.5f);
    if (d > 880.0f) {
        // Draw skips the far set below size 0.5, so a zero size hides it.
        m_sizeB = 0.0f;
    } else {
        if (!m_bSpecial && d > 100.0f) {
            // Far away the two lamps run together.
            const float f = std::clamp(d / 100.0f - 1.0f, 0.0f, 0.6f);
            // The first point is saved because the second must move towards its old place. At
            // distance 130, f is 0.3 and each lamp moves 30% of the gap. The limit of 0.6, reached
            // at 160, leaves them a fifth of the gap apart, and the midpoint never shifts, so d
            // still holds.
            const qoVector3 first = m_pointsB[0];
            m_pointsB[0] = Lerp(m_pointsB[0], m_pointsB[1], f);
            m_pointsB[1] = Lerp(m_pointsB[1], first, f);
        }
        const float h = d / 12.0f - 1.0f;
        m_angleB = TruncateToInt((h + 1.0f) * 2048.0f) + angleOffset;
        // Distance takes away up to 1, reached at 80. With full glare the alpha at 60 is 1.8 -
        // 0.75 = 1.05, clamped to 1 at night and 0.6 by day.
        m_alphaB = std::clamp(farGlare * 1.8f - std::clamp(d / 80.0f, 0.0f, 1.0f), 0.0f, m_bNight ? 1.0f : 0.6f);
        if (d > 810.0f) {
            // Fades the last stretch out so the glare doesn't vanish at once at 880: at 845 half
            // is left.
            m_alphaB *= (880.0f - d) / 70.0f;
        }
        if (m_bSpecial && !m_bStartFlag) {
            m_sizeB = farGlare * 1.5f;
            return;
        }
        float m = 8.0f * k1;
        // At night and full glare a distance of 60 gives h = 4 and size 4, and from 108 on the
        // size stays at 8. Close up, the floor of 2.4 decides. By day the same curve is scaled by
        // 0.66.
        float t = h > m ? m : h >= 1.0f ? h : h > 0.0f ? 2.4f - 1.5f * h : 2.4f;
        float floor = 2.4f;
        if (!m_bNight) {
            m *= 0.66f;
            t *= 0.66f;
            floor = 1.5840001f;
        }
        t *= farGlare;
        // The upper bound is kept at or above the floor because std::clamp requires it.
        m_sizeB = std::clamp(t, floor, std::max(floor, m));
    }
    if (!m_bSpecial && d > 60.0f && m_alphaB > 0.78f) {
        // The flicker climbs and falls between 0 and 0.4q in steps of 0.12q, with q drawn anew
        // each time from 0.3 to about 0.98. The alpha is computed afresh before it is subtracted,
        // so the loss doesn't build up from frame to frame.
        const int r = m_random.Next(0, 31);
        const float q = static_cast<float>(r & 31) / 32.0f * 0.7f + 0.3f;
        m_flicker += m_bFlickerFalling ? -q * 0.12f : q * 0.12f;
        if (m_flicker < 0.0f) {
            m_flicker = 0.0f;
            m_bFlickerFalling = false;
        } else if (m_flicker > q * 0.4f) {
            m_flicker = q * 0.4f;
            m_bFlickerFalling = true;
        }
        if (m_bNight) {
            m_alphaB -= m_flicker;
        }
    }
}

void HeadLampGlare::Draw(QuadSink& sink, int sceneKind) const {
    if (!m_bActive || !m_bEnabled) {
        return;
    }
    qoColor color{255.0f, 255.0f, 255.0f, 0.0f};
    float factor = 1.0f;
    if (m_bSpecial) {
        color = {191.25f, 178.5f, 153.0f, 0.0f};
        // Special vehicles without the start flag are drawn at half size by day.
        factor = !m_bStartFlag && !m_bNight ? 0.5f : 1.0f;
    }
    const bool far = sceneKind == kSceneFar;
    const float size = far ? m_sizeB : m_sizeA;
    if ((far && m_sizeB < 0.5f) || m_lampCount < 1) {
        return;
    }
    color.a = (far ? m_alphaB : m_alphaA) * 255.0f;
    const qoMatrix camera = GetCameraWorldMatrix();
    // The far set by day faces the camera without any turn; the other cases rotate by the angle
    // from Update.
    const qoMatrix m = far && !m_bNight ? camera : RotateZ(camera, far ? m_angleB : m_angleA);
    const float e = size * factor * 5.5f;
    const int shown = m_bFlash ? m_lampCount : std::min(m_lampCount, 2);
    const std::array<qoVector3, 4>& points = far ? m_pointsB : m_pointsA;
    for (int i = 0; i < shown; ++i) {
        WriteLampQuad(sink, m, points[static_cast<std::size_t>(i)], e, color, false);
    }
}

void TailLampGlow::Reset() {
    *this = TailLampGlow();
}

void TailLampGlow::Start(int carId) {
    if (m_bActive) {
        return;
    }
    m_bActive = true;
    m_carId = carId;
    m_aeroPart = 0;
    m_bSpecial = carId > kFirstSpecialCarId;
    m_texture = EffectTextures::Get(kTextureSlot);
    m_lampCount = 0;
    m_points = {};
}

// Also chooses the texture, so it must run before Draw, which compares against it.
void TailLampGlow::Update(int model, const qoMatrix& carMatrix, float strength, std::int32_t angleOffset) {
    if (!m_bActive || !m_bEnabled) {
        return;
    }
    float c = 1.0f;
    float divisor = 1.0f;
    if (m_bSpecial && IsSpecialModel(model)) {
        m_carId = GetSpecialCarId(model);
        constexpr int kLowBeacon = 63;
        constexpr int kWideBeacon = 65;
        m_texture = EffectTextures::Get(model == kLowBeacon || model == kWideBeacon ? kSpecialTextureSlotA
                                                                                    : kSpecialTextureSlotB);
        c = model == kLowBeacon ? 0.6f : 1.0f;
        divisor = model == kWideBeacon ? 1.5f : 1.0f;
    } else {
        if (model > kLastModel) {
            return;
        }
        m_texture = EffectTextures::Get(kTextureSlot);
    }
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        return;
    }
    CarLampRecord lamps;
    cars->GetCarTailLamp(lamps, m_carId, m_aeroPart);
    m_lampCount = PlaceLamps(lamps, carMatrix, m_points);
    const qoVector3 eye = CameraEye(Game::kSceneRace);
    for (int i = 0; i < m_lampCount; ++i) {
        // A small push towards the eye, applied before the distance is measured.
        m_points[static_cast<std::size_t>(i)] = Toward(m_points[static_cast<std::size_t>(i)], eye, 1.5f);
    }
    const float d = Length3(eye - (m_points[0] + m_points[1]) * 0.5f);
    const float g = d / 70.0f - 1.0f;
    m_angle = TruncateToInt((g + 1.0f) * 2048.0f) + angleOffset;
    // For ordinary cars the size holds at 1 up to distance 140, is 2 at 210 and stops growing at
    // 2.5 from 245.
    const float h = g > 1.0f ? std::min(1.0f + (g - 1.0f) / divisor, 2.5f) : 1.0f;
    m_size = strength * (m_bSpecial ? c : h);
    // The cut-off looks at the final size, not the strength. An ordinary lamp of strength 0.2 is
    // hidden at 140 with size 0.2, but shows at 210 with size 0.4 and alpha 0.3.
    m_alpha = m_size < 0.3f ? 0.0f : std::clamp(strength * 1.5f, 0.15f, 1.0f);
}

// The texture test lets a caller draw one texture at a time and pass every record to each batch.
void TailLampGlow::Draw(QuadSink& sink, std::int32_t texture) const {
    if (!m_bActive || !m_bEnabled || texture != m_texture) {
        return;
    }
    const qoMatrix camera = GetCameraWorldMatrix();
    const bool unturned = std::ranges::find(kUnturnedCarIds, m_carId) != std::end(kUnturnedCarIds);
    const qoMatrix m = unturned ? camera : RotateZ(camera, m_angle);
    const qoColor color{255.0f, 255.0f, 255.0f, m_alpha * 255.0f};
    for (int i = 0; i < std::min(m_lampCount, 4); ++i) {
        // The first lamp is mirrored, so a lopsided texture faces the other way on it than on the
        // rest.
        WriteLampQuad(sink, m, m_points[static_cast<std::size_t>(i)], m_size * 4.0f, color, i == 0);
    }
}
