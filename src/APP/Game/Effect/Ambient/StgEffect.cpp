/*
 * Runs the petals, the night beam and the sun's flare through one stage. SetupStage and Release
 * bracket the stage by a flag, so repeated calls of either do nothing. Update feeds the petals
 * from the speed meter and the player's car, and the head light from the same car record. Draw
 * shows the petals, then projects the sun with the current camera and lays the flare's sprites
 * from it towards the screen's middle.
 */
#include "APP/Game/Effect/Ambient/StgEffect.h"

#include <cmath>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "Vorna/vorna.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Primitives.h"

namespace {

constexpr int kRaceScene = Game::kSceneRace;
// Besides the debug car display, this is the strength at standstill and whenever no valid meter
// can be read.
constexpr float kDebugStrength = 0.34f;
constexpr float kFullSpeed = 100.0f;  ///< km/h.
constexpr std::uint32_t kFlareFlags = 0xE62;
constexpr float kSpriteBase = 512.0f;

constexpr std::array<qoVector3, 8> kTrees = {{
    {290, 220, 12600},
    {290, 173, 12400},
    {320, 230, 12200},
    {320, 180, 12000},
    {330, 242, 11800},
    {330, 197, 11600},
    {330, 240, 11400},
    {330, 195, 11200},
}};

/// The beam's corners at night, in the car's space.
constexpr std::array<qoVector3, 4> kBeamPoints = {{{6, 3, 23}, {-6, 3, 23}, {6, 3, 8}, {-6, 3, 8}}};

CarLampRecord NightBeam() {
    CarLampRecord beam;
    std::copy(kBeamPoints.begin(), kBeamPoints.end(), beam.position.begin());
    beam.count = static_cast<int>(kBeamPoints.size());
    return beam;
}

/// Row-major, for row vectors.
constexpr qoMatrix kFlareProjection = {
    {{0.4990178f, 0, 0, 0}, {0, 0.8871428f, 0, 0}, {0, 0, 1.0000666f, 1.0f}, {0, 0, 10.000667f, 0}}};

qoVector4 Transform4(const qoVector4& v, const qoMatrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3]};
}

}  // namespace

void SunLensFlare::Project(const qoVector3& sun) {
    if (!m_bEnabled) {
        return;
    }
    m_sun = sun;
    qoMatrix view;
    qoCameraGetView(&view);
    const qoVector4 clip = Transform4(Transform4({sun.x, sun.y, sun.z, 1.0f}, view), kFlareProjection);
    // A sun level with the eye has no projection; the flare is hidden before the division by zero.
    if (clip.w == 0.0f) {
        m_bOnScreen = false;
        return;
    }
    m_projected = {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
    // The depth is 1.0000666 + 10.000667 / z for a view z, so it lies between 0 and 1 only from
    // about z = -10 down to about -150000.
    m_bOnScreen = m_projected.x > -1.0f && m_projected.x < 1.0f && m_projected.y > -1.0f && m_projected.y < 1.0f &&
                  m_projected.z > 0.0f && m_projected.z < 1.0f;
}

std::array<qoSprite, SunLensFlare::kSpriteCount> SunLensFlare::MakeSprites(float width, float height) const {
    const float x = m_projected.x;
    const float y = m_projected.y;
    const float sx = width * (0.5f + 0.5f * x);
    const float sy = height * (0.5f - 0.5f * y);
    // The direction from the sun to the middle, with y turned over because screen rows run
    // downwards. On a 1280 by 720 screen, a sun at (0.5, 0) sits at pixel (960, 360) and the angle
    // is half a turn, so the sprites go left.
    const float a = std::atan2(y, -x);
    const float r = std::sqrt(x * x + y * y);
    // 1 with the sun in a corner and 0 in the middle, so the sprites draw together as the sun
    // nears the middle. At r = 0.5 it is about 0.354, and a distance of 310 becomes about 110
    // pixels.
    const float f = r / 1.41421356f;
    // A full turn is 65536 units, so a quarter turn becomes 16384.
    const auto rotation = static_cast<qoAngle>(std::round(static_cast<double>(a) * 65536.0 / 6.2831855));
    std::array<qoSprite, kSpriteCount> sprites{};
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& row = kSprites[i];
        qoSprite& sprite = sprites[i];
        sprite.position = {sx + std::cos(a) * row.distance * f, sy + std::sin(a) * row.distance * f,
                           static_cast<float>(i) * 50.0f};
        sprite.width = kSpriteBase;
        sprite.height = kSpriteBase;
        sprite.scaleX = row.size / kSpriteBase;
        sprite.scaleY = row.size / kSpriteBase;
        sprite.rotation = rotation;
        sprite.pivot = qoPivotCenter;
        // The flare fades out towards the middle of the screen and reaches about 0.92 in a corner.
        sprite.color = {1.0f, 1.0f, 1.0f, r * 0.65f};
        sprite.flags = kFlareFlags;
        sprite.texture = static_cast<std::uint32_t>(EffectTextures::Get(row.textureSlot));
    }
    return sprites;
}

void SunLensFlare::Draw(float width, float height) const {
    // Only the first slot is tested, and it stands for all the flare's textures.
    if (EffectTextures::Get(kFirstTextureSlot) == -1 || !m_bEnabled || !m_bOnScreen) {
        return;
    }
    for (const qoSprite& sprite : MakeSprites(width, height)) {
        qoDrawSprite(&sprite);
    }
}

StgEffect::StgEffect() {
    m_carPetals.ResetState();
    for (CherryPetalsManager& petals : m_treePetals) {
        petals.ResetState();
    }
    m_headlight.reset();
}

// Releases the petals whether or not a stage is set, so their Release has to bear a call without
// Setup and a second one after StgEffect::Release.
StgEffect::~StgEffect() {
    m_carPetals.Release();
    for (CherryPetalsManager& petals : m_treePetals) {
        petals.Release();
    }
}

void StgEffect::SetupStage(int lightKind) {
    if (m_bStageSet) {
        return;
    }
    if (lightKind == kDayKind || lightKind == kNightKind) {
        m_carPetals.Setup(CherryPetalsManager::kCamera);
        for (CherryPetalsManager& petals : m_treePetals) {
            petals.Setup(CherryPetalsManager::kTree);
        }
    }
    // The light kind decides only about the petals; the beam follows the game info's own night
    // flag.
    m_bNightBeam = Mode::GameInfo::GetInstance().IsNight();
    if (m_bNightBeam) {
        m_headlight.setLightRecord(NightBeam());
    }
    m_bStageSet = true;
}

void StgEffect::Release() {
    if (!m_bStageSet) {
        return;
    }
    m_carPetals.Release();
    for (CherryPetalsManager& petals : m_treePetals) {
        petals.Release();
    }
    m_bNightBeam = false;
    // The next stage's beam waits for its own car: the old one's matrices are where the last race left its car.
    m_headlight.reset();
    m_bHeadlightUpdated = false;
    m_bStageSet = false;
}

float StgEffect::PetalStrength(float speed) {
    // Rises in a straight line and meets the cap without a jump: 0.34 at 0 km/h, 0.67 at 50 and 1
    // from 100 on.
    return speed < kFullSpeed ? std::min(speed * 0.66f / 100.0f + kDebugStrength, 1.0f) : 1.0f;
}

int StgEffect::FindTrees(const qoVector3& point, std::array<qoVector3, kTreeSwarmCount>& trees) {
    int found = 0;
    for (const qoVector3& tree : kTrees) {
        // The trees stand 200 apart in z, so at most three can lie within 300 of one point. The
        // bound on the count starts to matter, and to favour the table's first trees over the
        // nearest, once the table or the reach changes. Entries past the returned count are left
        // as they were.
        if (found < kTreeSwarmCount && Length3(tree - point) < kTreeReach) {
            trees[static_cast<std::size_t>(found++)] = tree;
        }
    }
    return found;
}

void StgEffect::Update(const bool* updateSwitches) {
    // Without switches the petals count as off; Emit is still called, with a strength of 0.
    const bool petalsOn = updateSwitches != nullptr && updateSwitches[kPetalSwitch];
    float strength = kDebugStrength;
    if (Mode::GameInfo::GetInstance().GetModeIds().current != Mode::kModeDebugCarDisplay) {
        rk::SMeterInfo meter;
        if (rkGetMeterInfo(&meter) && meter.bValid) {
            strength = PetalStrength(meter.fSpeed);
        }
    }
    m_carPetals.Emit(petalsOn ? strength : 0.0f, std::nullopt);

    CarDispManager* const cars = CarDispManager::GetInstance();
    rk::SInfoCarDisp player;
    // The record is filled only when there is a car manager, so everything that reads it depends
    // on this check; without one the tree swarms get no Emit this frame.
    if (cars != nullptr) {
        cars->GetPlayerCarRecord(player);
        std::array<qoVector3, kTreeSwarmCount> trees{};
        const int found = FindTrees(Game::ToEngine(player.body.t), trees);
        // Each swarm gets its call even when fewer trees are near; those left over are passed no
        // place.
        for (int swarm = 0; swarm < kTreeSwarmCount; ++swarm) {
            const std::size_t at = static_cast<std::size_t>(swarm);
            m_treePetals[at].Emit(petalsOn ? 1.0f : 0.0f,
                                  swarm < found ? std::optional<qoVector3>(trees[at]) : std::nullopt);
        }
    }
    if (m_bReady) {
        if (cars != nullptr) {
            // The record is local to this call, so the head light must not keep the pointer.
            m_headlight.update(&player, Game::SceneManager::GetViewFlag());
            m_bHeadlightUpdated = true;
        }
    } else {
        // The reset drops the beam's corners too, which the stage sets only once.
        m_headlight.reset();
        if (m_bNightBeam) {
            m_headlight.setLightRecord(NightBeam());
        }
        m_bHeadlightUpdated = false;
    }
    // SetLensFlareOn therefore takes effect with the next Update, and the flare's own default of
    // enabled lasts only until the first one.
    m_lensFlare.m_bEnabled = m_bLensFlare;
}

void StgEffect::Draw(const bool* drawSwitches) {
    const bool petalsOn = drawSwitches != nullptr && drawSwitches[kPetalSwitch];
    m_carPetals.DrawPetals(petalsOn);
    for (CherryPetalsManager& petals : m_treePetals) {
        petals.DrawPetals(petalsOn);
    }
    // Has to come before the flare's Draw, which relies on the position and the on-screen flag
    // that this sets.
    m_lensFlare.Project(m_sunPosition);
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(kRaceScene);
    m_lensFlare.Draw(static_cast<float>(camera.width), static_cast<float>(camera.height));
}
