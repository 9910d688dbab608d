/*
 * Shows a running race through the race manager: init starts the race, wait holds until it has
 * loaded, Step advances it and draw puts its main camera's picture on the game's screen. Leaving
 * takes several frames and hangs on m_bLeaving, which the exit chord sets as it starts the fade to
 * black. From then on draw shows nothing, and Step keeps updating the race until the fade has
 * ended and the race's display is ready. Only then does it stop the race and return the debug
 * menu.
 */
#include "APP/Mode/Debug/Course/DebugCourse.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Draw/DrawStates.h"

namespace Mode {
namespace {

namespace Race = Game::RaceManager;

constexpr const char* kName = "DebugCourse";
constexpr int kDebugCameraKinds = 3;

// The colour scale over the top of the picture.
constexpr float kBarWidth = 8.0f;
constexpr float kBarHeight = 100.0f;
constexpr float kBarScaleWidth = 1360.0f;
// The green and blue of every bar: 65 bars give 1 - 65 / 170, about 0.62.
constexpr float kBarCoolness = 1.0f - DebugCourse::kBarCount / 170.0f;
constexpr float kBarAlpha = 0.5f;
constexpr float kBarDepth = 10.0f;  ///< Over the picture, which lies at 11.

// The first car is shown plain: no vinyl and no neon.
constexpr int kPlayerCar = 0;
constexpr int kPlainVinyl = 0;

}  // namespace

DebugCourse::DebugCourse() : DeveloperMode(kName), m_pFFBEffect(GameInfo::GetInstance().GetFFBEffect()) {}

DebugCourse::~DebugCourse() = default;

void DebugCourse::init() {
    LogLifeCycle(LifeStep::Init, kName);
    ResetErrorMessageForceDisp();
    Race::Initialize(::RaceManager::kSceneRace, true);
    m_niBars = (GameInfo::GetInstance().GetSceneFlags() & kSceneDemoCars) != 0 ? kBarCount : 0;
}

bool DebugCourse::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    if (Race::IsLoading()) {
        return false;
    }
    // The car's display exists only once the race has loaded it.
    if (CarDispManager* const cars = CarDispManager::GetInstance(); cars != nullptr && !m_bPlainCar) {
        // Done once, guarded by m_bPlainCar. Without a display manager the flag stays false and
        // wait still reports success.
        cars->setCarVinylType(kPlayerCar, kPlainVinyl, 0);
        cars->SetCarPartVisible(kPlayerCar, CAR_PARTS_ID_NEON, false, 0, 0);
        m_bPlainCar = true;
    }
    return true;
}

void DebugCourse::term() {
    LogLifeCycle(LifeStep::Term, kName);
    Race::Finalize(true);
    SetErrorMessageForceDisp();
    Sys::Performance::Clear();
    if (Sys::Render* const render = Sys::Render::GetInstance()) {
        render->SetVSync(true);
    }
}

ModeId DebugCourse::Step(const PadWords& words) {
    // Tested ahead of m_bLeaving, so a second chord during the fade starts the fade again. The
    // pause is lifted here, and the else-if chain keeps the pause key from setting it again while
    // leaving.
    if (DeveloperInput::IsExitChord(words)) {
        m_bLeaving = true;
        m_bPause = false;
        Race::SetPause(false);
        Sys::Fade::StartFade(Sys::Fade::kBlackOut);
    } else if (m_bLeaving) {
        if (Sys::Fade::IsEnd() && Race::IsDispReady()) {
            Race::Stop();
            // Returns before Race::Update, so the stopped race is not stepped once more.
            return kModeDebugMenu;
        }
    } else if ((words.pressed & kKeyPause) != 0) {
        m_bPause = !m_bPause;
        Race::SetPause(m_bPause);
    }
    if ((words.pressed & kKeyLoad) != 0) {
        Sys::Performance::LogLoad();
    }
    if ((words.pressed & kKeyCamera) != 0) {
        Game::SceneManager::SetDebugCameraKind((Game::SceneManager::GetDebugCameraKind() + 1) % kDebugCameraKinds);
    }
    Race::Update();
    ++m_niFrames;
    return kModeNone;
}

void DebugCourse::draw() {
    if (m_bLeaving) {
        return;
    }
    Race::Draw();
    if (!Race::IsDisp()) {
        return;
    }
    // Reached only once the race has a picture to show. The flag falls only when StartFade accepts
    // the fade; otherwise the next draw tries again.
    if (m_bFadeIn && Sys::Fade::StartFade(Sys::Fade::kBlackIn)) {
        m_bFadeIn = false;
    }
    const Game::SceneCamera& main = Race::GetMainCamera();
    if (main.texture != Game::kNoSceneTexture) {
        Sys::Util::SysTextureDrawScreen(main.texture, Game::kSceneScreen, true, false);
    }
    if (Game::SceneManager::GetViewFlag()) {
        Race::DrawSubView();
    }
    DrawBars();
}

void DebugCourse::DrawBars() const {
    for (int bar = 0; bar < m_niBars; ++bar) {
        Sys::Util::SpriteParam sprite;
        sprite.position = {kBarWidth * static_cast<float>(bar), 0.0f, kBarDepth};
        sprite.width = kBarWidth;
        sprite.height = kBarHeight;
        sprite.texture = Sys::Util::kWhiteTexture;  // The engine draws no sprite without a texture.
        // Red grows with the bar's left edge: bar 0 has 0, and bar 64, at x = 512, has 512 / 1360,
        // about 0.38.
        sprite.color = {kBarWidth * static_cast<float>(bar) / kBarScaleWidth, kBarCoolness, kBarCoolness, kBarAlpha};
        sprite.flags = qoSpriteUseColor | qoBlendAlpha;
        Sys::Util::SysSpriteDraw(sprite, Game::kSceneScreen);
    }
}

}  // namespace Mode
