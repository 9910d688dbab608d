/*
 * Runs a time attack race on the phases of RaceMode and adds a red flash over the scene for the
 * course's speed checks. init() prepares Game::ORBIS for the course, AfterRaceStep() hands it the
 * remaining distance and the speed, and DrawOverlay() reads back the flash strength as the opacity
 * of a full-screen sprite. ORBIS carries the state between those two, so it is initialized before
 * the race and finalized with the mode's parts.
 */
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/ORBIS.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Race/RaceMode.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/vorna.h"

namespace Mode {
namespace {

enum TimeAttackPhase : int { kPhaseIdle, kPhaseOpen, kPhaseLoading, kPhaseRace };

/// Courses whose speed checks give no flash.
constexpr int kNoFlashCourses[] = {15, 16};
constexpr float kFlashDepth = 10.5f;
constexpr float kNoRestDistance = 1000000.0f;  ///< In metres: far from every speed check.
constexpr float kMetresPerMillimetre = 0.001f;

constexpr RaceMode::Logs kRaceTimeAttackLogs = {
    .create = "MODE CREATE :: [ RaceTimeAttack ]\n",
    .deleted = "MODE DELETE :: [ RaceTimeAttack ]\n",
    .init = "MODE INIT   :: [ RaceTimeAttack ]\n",
    .wait = "MODE WAIT   :: [ RaceTimeAttack ]\n",
    .term = "MODE TERM   :: [ RaceTimeAttack ]\n",
    .exit = "RaceTimeAttack::ctrl():exit mode[%d]\n",
    .exitTest = "RaceTimeAttack::ctrl():exit mode[TESTMODE]\n",
    .callExitTest = "RaceTimeAttack::ctrl():call exit mode[TESTMODE]\n",
    .callExitChallenger = "RaceTimeAttack::ctrl():call exit mode[MENUDRIVE VS]\n",
    .callExitReturn = "RaceTimeAttack::ctrl():call exit mode[RETURN]\n",
    .callExitMenu = "RaceTimeAttack::ctrl():call exit mode[MENUDRIVE]\n",
};

}  // namespace

RaceTimeAttack::RaceTimeAttack()
    : RaceMode({.logs = &kRaceTimeAttackLogs,
                .place = "Mode_RaceTimeAttack",
                .console = kRaceConsoleTimeAttack,
                .racingPhase = kPhaseRace}) {}

void RaceTimeAttack::init() {
    StartRace();
    Game::ORBIS::Initialize(GameInfo::GetInstance().GetCourseID());
    m_display.loading->Create();
    m_display.guide->Reset();
    m_display.guide->Update();
    m_phase.Set(kPhaseIdle, 0.0f, 0.0f);
}

// Idle and race both fall to the default and answer true. Opening and loading answer false, even
// in the frame in which loading ends and the race phase is set.
bool RaceTimeAttack::RunPhase(int phase) {
    switch (phase) {
    case kPhaseOpen:
        RunOpening(kPhaseLoading, false);
        return false;
    case kPhaseLoading:
        if (RunLoading()) {
            m_phase.Set(kPhaseRace, 0.0f, 0.0f, m_traits.place);
        }
        return false;
    default:
        return true;
    }
}

void RaceTimeAttack::AfterRaceStep() {
    rk::SRaceStatus status;
    // The rest distance is scaled to metres: 250000 becomes 250. Without a race status the struct
    // is not read, and the car counts as far from every check.
    const float position = rkGetRaceStatus(&status) ? status.fRestDist[0] * kMetresPerMillimetre : kNoRestDistance;
    rk::SMeterInfo meter;
    const float speed = rkGetMeterInfo(&meter) ? meter.fSpeed : 0.0f;
    Game::ORBIS::Check(position, speed);
}

void RaceTimeAttack::DrawOverlay() {
    const int course = GameInfo::GetInstance().GetCourseID();
    // The checks still run on these courses in AfterRaceStep(); only the drawing is left out.
    for (const int quiet : kNoFlashCourses) {
        if (course == quiet) {
            return;
        }
    }
    const float flash = Game::ORBIS::GetFlash();
    const Sys::Render* const render = Sys::Render::GetInstance();
    if (flash <= 0.0f || render == nullptr) {
        return;
    }
    Sys::Util::SpriteParam sprite;
    sprite.position = {0.0f, 0.0f, kFlashDepth};
    sprite.width = static_cast<float>(render->GetWidth());
    sprite.height = static_cast<float>(render->GetHeight());
    sprite.texture = Sys::Util::kWhiteTexture;  // The engine draws no sprite without a texture.
    // Red with the flash strength as alpha, so a weaker flash lets more of the scene through.
    sprite.color = {1.0f, 0.0f, 0.0f, flash};
    sprite.flags = qoSpriteUseColor | qoBlendAlpha;
    Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
}

void RaceTimeAttack::ReleaseModeParts() {
    Game::ORBIS::Finalize();
}

}  // namespace Mode
