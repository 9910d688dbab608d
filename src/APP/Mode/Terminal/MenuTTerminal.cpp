/*
 * Runs the terminal's pages as one mode: init starts the loads, wait polls them without blocking,
 * ctrl steps the controller and queues its drawing, and term lets everything go. The font list and
 * the sound bank number serve loading, polling and unloading alike, so a change there reaches all
 * three. The text resolver is installed only once wait succeeds, and is cleared after the
 * controller's onTerm.
 */
#include "APP/Mode/Terminal/MenuTTerminal.h"

#include <array>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/LayoutData.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Sound/Sound.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"
#include "APP/Terminal/Modules/Modules.h"

namespace Mode {
namespace {

constexpr std::array<int, 6> kFonts = {3, 13, 14, 15, 16, 17};
constexpr int kRaceSoundBank = 3;
constexpr const char* kRaceSoundBankPath = "sim:data/SOUND/RACE.qob";

void DrawLayers() {
    LayoutLayerMgr::GetInstance().Draw();
}

}  // namespace

MenuTTerminal::MenuTTerminal()
    : m_main(tlayout::CLocalShared::Get(), tlayout::MakeTerminalModules(tlayout::CLocalShared::Get())) {}

MenuTTerminal::~MenuTTerminal() = default;

void MenuTTerminal::init() {
    Sys::Util::SysTextureReleaseBank(kLayoutTextureBank);
    Sys::Printf(Sys::kLogInfoT, "MenuTTerminal::init()\n");
    LedManager::SetMode(LedManager::Mode::Steady);
    for (const int font : kFonts) {
        Sys::Font::Load(font);
    }
    // Without a sound system the bank is neither loaded here nor waited for in wait().
    if (Sys::Sound* sound = Sys::Sound::GetInstance(); sound != nullptr) {
        const bool loading = sound->loadBank(kRaceSoundBank, kRaceSoundBankPath);
        Sys::Printf(Sys::kLogInfoT, "MenuTTerminal::init() soundload %d\n", loading ? 1 : 0);
    }
    tlayout::TakeOverCompletion::Start();
    Game::MenuManager::Initialize();
    m_main.init();
    Game::CarListManager::Initialize();
}

bool MenuTTerminal::wait() {
    Sys::Printf(Sys::kLogInfoT, "MenuTTerminal::wait()\n");
    bool fontsLoading = false;
    for (const int font : kFonts) {
        fontsLoading = fontsLoading || Sys::Font::IsLoading(font);
    }
    // While a font is still loading, only the fonts are moved on; nothing below is polled in that
    // frame.
    if (fontsLoading) {
        Sys::Font::Update();
        return false;
    }
    const Sys::Sound* sound = Sys::Sound::GetInstance();
    // The order matters, as the test stops at the first thing not ready: the controller's wait is
    // not called before the sound bank and the menu scene are in. It may be called again after it
    // has answered true, while the car list is still loading.
    if ((sound != nullptr && !sound->readyBank(kRaceSoundBank)) || Game::MenuManager::IsLoading() != 0 ||
        !m_main.wait() || Game::CarListManager::IsLoading() != 0) {
        return false;
    }
    // The terminal's captions come from the page text table.
    Sys::Flash::SetTextResolver(tlayout::isPageTextKey, tlayout::resolvePageText);
    Sys::Flash::Update();
    return true;
}

ModeId MenuTTerminal::ctrl() {
    const int ended = m_main.ctrl();
    // Queued before the end is tested, so the frame in which the UI ends is drawn too. The
    // callback captures this, so the mode must outlive the queued draw.
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [this] { m_main.draw(); });
    if (ended == 0) {
        return kModeNone;
    }
    Game::MenuManager::SetPause(1);
    return GameInfo::GetInstance().IsTestModeRequested() ? kModeTest : kModeTerminalAttract;
}

void MenuTTerminal::draw() {
    Sys::Render::PushDrawCallback(Game::kSceneScreen, &DrawLayers);
    Game::MenuManager::Update();
}

void MenuTTerminal::term() {
    Sys::Printf(Sys::kLogInfoT, "MenuTTerminal::term()\n");
    if (Sys::Sound* sound = Sys::Sound::GetInstance(); sound != nullptr) {
        sound->unloadBank(kRaceSoundBank);
    }
    // The reverse of init: the car list, then the controller, and the menu scene only after both.
    Game::CarListManager::Finalize();
    m_main.onTerm();
    Sys::Flash::SetTextResolver(nullptr, nullptr);
    Game::MenuManager::Finalize();
    for (const int font : kFonts) {
        Sys::Font::Unload(font);
    }
}

}  // namespace Mode
