/*
 * Runs the game's main loop one frame at a time. Step passes to Impl::Update, which refreshes
 * input, services, sound, fonts, Flash and messages, then opens a render frame and runs the
 * current mode inside it. The mode switch has the last word on whether the loop goes on, and its
 * refusal reaches the caller of Step as false. The resident tables are loaded and released with
 * Impl.
 */
#include "APP/Mode/Framework/Framework.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorManager.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Framework/GameServices.h"
#include "APP/Mode/Framework/ModeSwitch.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Input/Input.h"

namespace Mode {
namespace {

/// The tables that stay loaded for the whole run. One that fails to load logs that, and the game goes on without it.
class ResidentTables {
public:
    ResidentTables() {
        Game::HonorManager::create().load(Game::HonorManager::kPath);
        LoadDefaultGhosts();
        GhostCompetitionTargetMgr::Create();
        GhostCompetitionTargetMgr::Connect(NetService::GetInstance()->GetLinks());
        GhostCompetitionTargetMgr::Connect(GameInfo::GetInstance().GetLinks());
        Sys::MessageDBManager::GetInstance().LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
    }

    ~ResidentTables() {
        Sys::MessageDBManager::Finalize();
        DefaultGhostManager::Destroy();
        Game::HonorManager::del();
        GhostCompetitionTargetMgr::Destroy();
    }

    ResidentTables(const ResidentTables&) = delete;
    ResidentTables& operator=(const ResidentTables&) = delete;

private:
    static void LoadDefaultGhosts() {
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        DefaultGhostManager::Connect(GameInfo::GetInstance().GetLinks());
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        // The export editions offer the domestic ghosts beside their own.
        if (Sys::VersionInfo::GetInstance().GetLocale() != Sys::VersionInfo::KIND_JP) {
            ghosts.loadJp(DefaultGhostManager::kJpPath);
        }
    }
};

// The sound manager asks this through the query that Impl installs; without an input device the
// answer is 0.
float GetAccelerator() {
    const auto input = GameInfo::GetInstance().GetGameInput();
    return input ? input->GetAccel() : 0.0f;
}

}  // namespace

class Framework::Impl {
public:
    Impl(ModeId initialMode, ModeFactory modes) : m_modes(initialMode, std::move(modes)) {
        // The queries capture nothing and look GameInfo up when called, so they give current
        // values and do not depend on this object's life. Without a sound manager they are not
        // installed, and Update does not try again.
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->SetGameQueries({.accelerator = GetAccelerator,
                                   .userBgmType = [] { return GameInfo::GetInstance().GetUserBgmNumber(); }});
        }
    }

    bool Update() {
        m_services.UpdateLink();
        Sys::Performance::Start("Main");
        // Polled ahead of the services and the mode, so that both work with this frame's input.
        qoInputUpdate();
        m_services.Update();
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->update();
        }
        Sys::Font::Update();
        Sys::Flash::Update();
        LayoutVSManager::update();
        Sys::MessageDBManager::GetInstance().Update();

        Sys::Render* render = Sys::Render::GetInstance();
        // Without a renderer no mode is run in this frame.
        if (render == nullptr) {
            return false;
        }
        render->BeginFrame();
        DrawErrorMessage();
        m_modes.RunMode();
        LayoutVSManager::Draw();
        if (!m_modes.Step()) {
            return false;
        }
        Sys::Performance::End("Main");
        // IsFramePrepared is asked after RunMode and Step, so its answer takes in what they did in
        // this frame.
        render->end(m_modes.IsFramePrepared());
        return true;
    }

    const Base* GetMode() const { return m_modes.GetMode(); }

private:
    // The order of declaration matters: the services are built first, then the mode switch, then
    // the tables, whose constructor already uses NetService and GameInfo. Destruction runs the
    // other way, so the tables go first.
    GameServices m_services;
    ModeSwitch m_modes;
    ResidentTables m_tables;
};

Framework::Framework(ModeId initialMode, ModeFactory modes)
    : m_pImpl(std::make_shared<Impl>(initialMode, std::move(modes))) {}

Framework::~Framework() = default;

bool Framework::Step() {
    return m_pImpl->Update();
}

const Base* Framework::GetMode() const {
    return m_pImpl->GetMode();
}

}  // namespace Mode
