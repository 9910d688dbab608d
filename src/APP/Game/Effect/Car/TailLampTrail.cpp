/*
 * Records where a car's two tail lamps were over the last frames and draws the record as two
 * fading streaks, with a brief flare when braking begins. The slot forwards to a unit, which
 * judges from the camera whether the car is being followed and then feeds the trail. Each feed
 * ages the ring of samples, may add one, and rebuilds the quads between neighbours; drawing takes
 * those quads back to world space. Samples hold a segment number, and a break in emission raises
 * it so that no quad bridges the gap. Feed has to run before Draw, which refreshes its camera only
 * after a feed.
 */
#include "APP/Game/Effect/Car/TailLampTrail.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Camera/Camera.h"

namespace {

constexpr int kRaceScene = Game::kSceneRace;
constexpr float kSampleLife = 0.2f;
constexpr float kAgeStep = 0.01f;
constexpr float kFollowing = 0.6f;  ///< The car's heading against the camera's.
constexpr float kTrailReach = 630.0f;
constexpr float kTooNear = 20.0f;
constexpr float kShortTrail = 3.0f;
constexpr float kFlareFar = 600.0f;
constexpr float kFlareNear = 350.0f;

// Wraps a running index into the ring: with 20 samples, a tail of 18 plus 5 gives 23, which lands
// on 3.
std::size_t Ring(std::uint32_t index) {
    return static_cast<std::size_t>(index % CTailLampTrail::kSampleCount);
}

qoMatrix RaceCameraView() {
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(kRaceScene);
    // Both kinds of camera end up as a world-to-camera matrix; one that stores its placement has
    // to be inverted first.
    return camera.isTransform ? Inverse(camera.matrix) : camera.matrix;
}

}  // namespace

void CTailLampTrail::SetUp() {
    m_bDirty = false;
    m_aeroPart = 0;
    m_state = 1;
    m_count = 0;
    m_tail = 0;
    m_segment = 0;
    m_bEmit = false;
    m_bPreviousInView = false;
    m_fadeSpeed = 0.0f;
    m_width = 2.5f;
    m_scale = 1.0f;
    m_samples = {};
    m_quads = {};
    m_carMatrix = qoMatrix::Identity();
    m_cameraMatrix = qoMatrix::Identity();
    m_brake = 0;
    m_flareArmed = 0;
    m_flareFrames = 0;
}

void CTailLampTrail::Reset() {
    m_count = 0;
    m_tail = 0;
}

void CTailLampTrail::SetEmit(bool emit) {
    // Only the change from on to off counts, so repeated calls with the same value leave the
    // segment alone.
    if (m_bEmit && !emit) {
        ++m_segment;
    }
    m_bEmit = emit;
}

bool CTailLampTrail::GetLamps(qoVector3& lamp1, qoVector3& lamp2) const {
    CarDispManager* const cars = CarDispManager::GetInstance();
    if (cars == nullptr) {
        Sys::Printf(Sys::kLogError, "CarDispManager::GetInstance() : It has not been generated yet\n");
        return false;
    }
    CarLampRecord lamps;
    cars->GetCarTailLamp(lamps, m_carId, m_aeroPart);
    lamp1 = lamps.position[0];
    lamp2 = lamps.position[1];
    return true;
}

void CTailLampTrail::Feed(const qoMatrix& carMatrix, bool inView, int aeroPart) {
    if (m_state == 0) {
        SetUp();
    }
    m_carMatrix = carMatrix;
    m_aeroPart = aeroPart;
    // Ageing comes before emission, so a new sample keeps its full life for its first frame and a
    // slot freed by a dead sample can be used at once.
    Age();
    if (m_bEmit && inView) {
        qoVector3 lamp1;
        qoVector3 lamp2;
        // A full ring takes no new sample; one is added again only after the oldest has died.
        if (m_count < kSampleCount && GetLamps(lamp1, lamp2)) {
            Emit(lamp1, lamp2);
        }
    } else if (m_bEmit || !inView) {
        // Raises the segment only on the frame in which the view is lost, because
        // m_bPreviousInView is false from then on.
        if (m_bPreviousInView) {
            ++m_segment;
        }
    }
    // With fewer than two samples the old quads stay as they are, which does no harm because Draw
    // returns for such a count.
    if (m_count > 1) {
        RebuildQuads();
    }
    m_bDirty = true;
    m_bPreviousInView = inView;
}

void CTailLampTrail::Age() {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // At a fade speed of 1 a life of 0.2 lasts about 20 frames, at 0.5 about 40.
        m_samples[Ring(m_tail + i)].life -= kAgeStep * m_fadeSpeed;
    }
    // The oldest die first, since every sample ages alike.
    while (m_count > 0 && m_samples[Ring(m_tail)].life <= 0.0f) {
        m_tail = static_cast<std::uint32_t>(Ring(m_tail + 1));
        --m_count;
    }
}

void CTailLampTrail::Emit(const qoVector3& lamp1, const qoVector3& lamp2) {
    // The slot just past the newest sample. The caller must have checked that the ring has room,
    // or this would overwrite the oldest one.
    Sample& sample = m_samples[Ring(m_tail + m_count)];
    const qoMatrix view = RaceCameraView();
    const auto edges = [&](const qoVector3& lamp, qoVector3& upper, qoVector3& lower) {
        qoMatrix lampMatrix = m_carMatrix;
        lampMatrix.SetRow(3, TransformPoint(m_carMatrix, lamp));
        // The half height varies by a factor from 0.80 to 1.19. With a width of 2.5 and a scale of
        // 1 that is 2.0 to 2.975, drawn anew for each lamp.
        const int r = m_random.Next(0, 40) % 40;
        const float h = m_width * m_scale * static_cast<float>(80 + r) * 0.01f;
        upper = TransformPoint(view, TransformPoint(lampMatrix, {0.0f, h, 0.0f}));
        lower = TransformPoint(view, TransformPoint(lampMatrix, {0.0f, -h, 0.0f}));
    };
    edges(lamp1, sample.upper1, sample.lower1);
    edges(lamp2, sample.upper2, sample.lower2);
    sample.life = kSampleLife;
    sample.segment = m_segment;
    ++m_count;
}

void CTailLampTrail::RebuildQuads() {
    m_quads = {};
    for (std::uint32_t i = 1; i < m_count; ++i) {
        const Sample& previous = m_samples[Ring(m_tail + i - 1)];
        const Sample& sample = m_samples[Ring(m_tail + i)];
        if (sample.segment != previous.segment) {
            continue;  // A new segment starts without a quad.
        }
        // A quad is stored under the ring index of its later sample, lamp 1 in corners 0 to 3 and
        // lamp 2 in 4 to 7; Draw relies on that order. Samples of segments 3, 3 and 4 give a quad
        // to the second only.
        m_quads[Ring(m_tail + i)] = {previous.upper1, previous.lower1, sample.upper1, sample.lower1,
                                     previous.upper2, previous.lower2, sample.upper2, sample.lower2};
    }
}

int CTailLampTrail::Draw() {
    m_bFlareShown = false;
    const std::int32_t texture = EffectTextures::Get(kTextureSlot);
    if (texture == -1) {
        return -1;
    }
    if (!m_bEmit || m_count <= 1) {
        return 0;
    }
    if (m_bDirty) {
        qoMatrix view;
        qoCameraGetView(&view);
        m_cameraMatrix = Inverse(view);
    }
    const qoVector3 eye = m_cameraMatrix.Row(3);
    if (m_brake == 0) {
        m_flareArmed = 0;
    }
    // The flare starts when the brake goes on and shows for four draws: this one and three more
    // that count m_flareFrames down. Releasing the brake arms it again, while a running flare
    // still plays out.
    if (m_brake != 0 && m_flareArmed == 0) {
        m_flareArmed = 1;
        m_flareFrames = 3;
        DrawFlare();
    } else if (m_flareFrames > 0) {
        --m_flareFrames;
        DrawFlare();
    }

    const Sample& oldest = m_samples[Ring(m_tail)];
    const int newestIndex = GetNewest();
    const Sample& newest = m_samples[static_cast<std::size_t>(newestIndex)];
    if (Length3(oldest.upper1 - newest.upper1) < kShortTrail) {
        return 0;
    }
    // The quads are in camera space, so the length of a corner is its distance from the camera.
    // Beyond 150 the older half of the streak is drawn at half strength.
    const float w = Length3(m_quads[static_cast<std::size_t>(newestIndex)][0]) > 150.0f ? 0.5f : 1.0f;
    constexpr std::array<std::array<float, 2>, 4> kCornerUv = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    std::array<std::array<EffectVertex, kSampleCount * 4>, 2> lamps{};
    for (std::uint32_t k = 0; k < m_count; ++k) {
        const std::array<qoVector3, 8>& quad = m_quads[Ring(m_tail + k)];
        // Slow relative motion dims a quad: edges 4 apart give 0.4 + 0.3 = 0.7, and from 7 apart
        // it has full strength.
        const float s = 0.1f * Length3(quad[0] - quad[2]);
        float f = s <= 0.7f ? s + 0.3f : 1.0f;
        if (k < m_count / 2) {
            f *= w;
        }
        // The level is this times the position in the trail, so at full strength the newest edge
        // of 20 samples reaches 12.75 * 20 = 255.
        const float base = f * 12.75f;
        for (std::size_t lamp = 0; lamp < 2; ++lamp) {
            for (std::size_t corner = 0; corner < 4; ++corner) {
                const qoVector3 world = TransformPoint(m_cameraMatrix, quad[lamp * 4 + corner]);
                const float p = Length3(world - eye);
                float alpha = base;
                if (p > 380.0f) {
                    alpha = 0.0f;
                } else if (p > 220.0f) {
                    // Fades linearly from 220 to 380 units: at 300 it is (160 - 80) * 0.00625 =
                    // 0.5 of the base.
                    alpha = base * (160.0f - (p - 220.0f)) * 0.00625f;
                }
                EffectVertex& vertex = lamps[lamp][k * 4 + corner];
                vertex.position = world + Unit(eye - world) * 10.0f;
                // The older edge takes k and the newer one k + 1, so the position factor matches
                // where two quads meet.
                const float level = alpha * static_cast<float>(corner < 2 ? k : k + 1);
                vertex.color = {level, level, level, level};
                vertex.u = kCornerUv[corner][0];
                vertex.v = kCornerUv[corner][1];
            }
        }
    }
    const std::size_t vertexCount = static_cast<std::size_t>(m_count) * 4;
    for (std::array<EffectVertex, kSampleCount * 4>& vertices : lamps) {
        // The last two corners are the newest edge. Cutting them to a fifth softens the streak's
        // end at the lamp. The count is at least 2 here, so the subtraction can't wrap.
        for (std::size_t corner = vertexCount - 2; corner < vertexCount; ++corner) {
            vertices[corner].color = {vertices[corner].color.r * 0.2f, vertices[corner].color.g * 0.2f,
                                      vertices[corner].color.b * 0.2f, vertices[corner].color.a * 0.2f};
        }
        DrawEffectBatch({.kind = 0, .flags = 0x522, .texture = texture, .depth = -40.0f},
                        std::span<const EffectVertex>(vertices.data(), vertexCount));
    }
    m_bDirty = false;
    return 0;
}

void CTailLampTrail::DrawFlare() {
    qoVector3 local1;
    qoVector3 local2;
    if (!GetLamps(local1, local2)) {
        return;
    }
    const std::int32_t texture = EffectTextures::Get(kFlareTextureSlot);
    const qoVector3 lamp1 = TransformPoint(m_carMatrix, local1);
    const qoVector3 lamp2 = TransformPoint(m_carMatrix, local2);
    const float distance = Length3(m_cameraMatrix.Row(3) - lamp1);
    float strength = 1.0f;
    if (distance > kFlareFar) {
        return;
    }
    if (distance >= kFlareNear) {
        // Falls from 1 at 350 units to 0 at 600: a distance of 475 gives (250 - 125) * 0.004 =
        // 0.5. Only the first lamp is measured, and both sprites share the result.
        strength = (250.0f - (distance - kFlareNear)) * 0.004f;
        if (strength <= 0.01f) {
            return;
        }
    }
    // Set before the texture is checked, so IsFlareShown reports true even when no sprite could be
    // drawn.
    m_bFlareShown = true;
    if (texture == -1) {
        return;
    }
    for (const qoVector3& lamp : {lamp1, lamp2}) {
        qoVector3 screen;
        qoCameraProjectPoint(&screen, &lamp);
        Sys::Util::SpriteParam sprite;
        sprite.position = {screen.x, screen.y, 10.5f};
        sprite.width = 256.0f;
        sprite.height = 256.0f;
        sprite.scaleX = 0.15625f * strength;
        sprite.scaleY = 0.15625f * strength;
        sprite.pivot = qoPivotCenter;
        sprite.color = {1.0f, 1.0f, 1.0f, 1.0f};
        sprite.flags = 0x222;
        sprite.texture = static_cast<std::uint32_t>(texture);
        Sys::Util::SysSpriteDraw(sprite, kRaceScene);
    }
}

TailLampTrailUnit::TailLampTrailUnit(int slot, int carId) : m_slot(slot), m_bNoTrail(slot == 0) {
    if (!m_bNoTrail) {
        m_pTrail = std::make_unique<CTailLampTrail>(carId);
        m_pTrail->m_scale = 1.0f;
        m_pTrail->m_fadeSpeed = 0.5f;
    }
}

void TailLampTrailUnit::Feed(const qoMatrix& carMatrix) {
    if (m_bNoTrail || !m_pTrail) {
        return;
    }
    qoMatrix view;
    qoCameraGetView(&view);
    const qoVector3 viewing{-view.m[0][2], -view.m[1][2], -view.m[2][2]};
    // Compares the car's forward axis with the camera's viewing direction; above 0.6 the two are
    // within about 53 degrees, so the camera looks at the car from behind.
    const float d = Dot3(carMatrix.Row(2), viewing);
    bool inView = false;
    if (d > kFollowing) {
        const float distance = Length3(carMatrix.Row(3) - Game::SceneManager::GetCamera(kRaceScene).GetEye());
        if (distance < kTrailReach) {
            m_pTrail->m_fadeSpeed = 1.0f;
            if (distance > kTooNear) {
                // Near streaks are made thinner: at 150 units the scale is 0.5 + 0.25 = 0.75, and
                // from 300 on it is 1.
                m_pTrail->m_scale = std::min(0.5f + distance / 600.0f, 1.0f);
                inView = true;
            }
        }
    }
    if (CarDispManager* const cars = CarDispManager::GetInstance()) {
        DressUpRecord record;
        cars->GetCarDressUp(record, m_slot);
        m_aeroPart = record.aero;
    }
    m_pTrail->Feed(carMatrix, inView, m_aeroPart);
}

void TailLampTrailUnit::Draw() {
    if (!m_bNoTrail && m_pTrail) {
        m_pTrail->Draw();
    }
}

void TailLampTrailUnit::Reset() {
    if (m_pTrail) {
        m_pTrail->Reset();
    }
}

void TailLampTrailUnit::SetBrake(int brake) {
    if (m_pTrail) {
        m_pTrail->SetBrake(brake);
    }
}

void TailLampTrailUnit::SetEmit(bool emit) {
    if (m_pTrail) {
        m_pTrail->SetEmit(emit);
    }
}

void TailLampTrailSlot::Create(int carId, int slot) {
    m_carId = carId;
    m_pUnit = std::make_unique<TailLampTrailUnit>(slot, carId);
    SetEmit(true);
    Reset();
}

void TailLampTrailSlot::Feed(const qoMatrix& carMatrix) {
    // Without the display manager GetLamps could only log an error and fail, so the trail isn't
    // fed at all, and doesn't age either.
    if (m_pUnit && CarDispManager::GetInstance() != nullptr) {
        m_pUnit->Feed(carMatrix);
    }
}

void TailLampTrailSlot::Draw(const bool* drawSwitches) {
    if (m_pUnit && drawSwitches != nullptr && drawSwitches[kDrawSwitch]) {
        m_pUnit->Draw();
    }
}

void TailLampTrailSlot::Reset() {
    if (m_pUnit) {
        m_pUnit->Reset();
    }
}

void TailLampTrailSlot::SetEmit(bool emit) {
    if (m_pUnit) {
        m_pUnit->SetEmit(emit);
    }
}

void TailLampTrailSlot::SetBrake(int brake) {
    if (m_pUnit) {
        m_pUnit->SetBrake(brake);
    }
}
