/*
 * Runs the event scene manager in its editor mode for as long as this mode lives. init() starts
 * the shader load and creates the manager, wait() holds the mode back until the load is over,
 * Step() updates the editor each frame, and term() destroys the manager. Leaving takes several
 * frames: the chord asks the manager to wind down, and the mode ends once the manager reports
 * ready.
 */
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"

#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"
#include "engine/Math/Matrix.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr int kShaderGroup = 1;  ///< The day's banks, as the menus load them.

}  // namespace

DebugRusk_y::DebugRusk_y() : DeveloperMode("DebugRusk_y") {}

DebugRusk_y::~DebugRusk_y() {
    qoTextureReleaseBank(kEditorBank);
}

void DebugRusk_y::init() {
    qoTextureReleaseBank(kEditorBank);
    // Only starts the load; wait() polls for its end.
    Sys::Shader::LoadASync(kShaderGroup);
    EventSceneManager::Initialize();
    EventSceneManager::GetInstance()->SetMode(EventSceneManager::kEditorMode);
    m_bLeaving = false;
    ResetErrorMessageForceDisp();
}

bool DebugRusk_y::wait() {
    return !Sys::Shader::IsLoading();
}

void DebugRusk_y::term() {
    // The mode is ended while the manager still exists, before Finalize() removes it.
    if (EventSceneManager* manager = EventSceneManager::GetInstance()) {
        manager->EndMode();
    }
    EventSceneManager::Finalize();
}

const EventScene2Editor* DebugRusk_y::GetEditor() const {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    // Null as well when the manager's current editor is of another type.
    return manager != nullptr ? dynamic_cast<const EventScene2Editor*>(manager->GetEditor()) : nullptr;
}

ModeId DebugRusk_y::Step(const PadWords& words) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager == nullptr) {
        return kModeDebugMenu;
    }
    // Goes on during leaving too, until the manager is ready.
    manager->EditorUpdate();
    if (m_bLeaving) {
        // Returning here keeps the chord from being read again, so ModeCtrl() is called once per
        // exit.
        return manager->IsModeReady() ? kModeDebugMenu : kModeNone;
    }
    if (EditorKeys::HeldExitChord(words)) {
        manager->ModeCtrl();
        m_bLeaving = true;
    }
    return kModeNone;
}

void DebugRusk_y::draw() {
    DrawEventEditor(Game::kSceneScreen);
}

void DrawEventEditor(int scene) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    Sys::Render* render = Sys::Render::GetInstance();
    if (manager == nullptr || render == nullptr) {
        return;
    }
    // The menus go over everything, into the packet that the renderer draws on the screen last.
    const auto menus = [] {
        qoMatrixIdentity();
        // Looks the manager up again instead of capturing it, because the callback may run after
        // this function has returned, when the manager could be gone.
        if (EventSceneManager* current = EventSceneManager::GetInstance()) {
            current->EditorPreDraw();
        }
    };
    if (Game::SceneManager::IsInitialized()) {
        // When the scene does not take the callback, the menus go into the post packet instead, so
        // they are queued in one place only.
        if (!Sys::Render::PushDrawCallback(scene, menus)) {
            render->GetPostPacket().Push(menus, 0.0f);
        }
        manager->EditorDraw();
        return;
    }
    // Before the race there are no scenes: the editor draws into a list of its own.
    SetPanelBackdrop();
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    // Called directly, since this list is open now and nothing has to be deferred.
    menus();
    manager->EditorDraw();
    qoDrawEnd();
}

}  // namespace Mode
