#include "APP/Mode/Debug/Scene/DebugRusk_y.h"

#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/Texture.h"

namespace Mode {

DebugRusk_y::DebugRusk_y() : DeveloperMode("DebugRusk_y") {}

DebugRusk_y::~DebugRusk_y() {
    qoTextureReleaseBank(kEditorBank);
}

void DebugRusk_y::init() {
    qoTextureReleaseBank(kEditorBank);
    EventSceneManager::Initialize();
    EventSceneManager::GetInstance()->SetMode(EventSceneManager::kEditorMode);
    m_bLeaving = false;
    ResetErrorMessageForceDisp();
}

void DebugRusk_y::term() {
    if (EventSceneManager* manager = EventSceneManager::GetInstance()) {
        manager->EndMode();
    }
    EventSceneManager::Finalize();
}

const EventScene2Editor* DebugRusk_y::GetEditor() const {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    return manager != nullptr ? dynamic_cast<const EventScene2Editor*>(manager->GetEditor()) : nullptr;
}

ModeId DebugRusk_y::Step(const PadWords& words) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager == nullptr) {
        return kModeDebugMenu;
    }
    manager->EditorUpdate();
    if (m_bLeaving) {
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
    if (manager == nullptr) {
        return;
    }
    if (Game::SceneManager::IsInitialized()) {
        Sys::Render::PushDrawCallback(scene, [] {
            if (EventSceneManager* current = EventSceneManager::GetInstance()) {
                current->EditorPreDraw();
            }
        });
        manager->EditorDraw();
        return;
    }
    qoDrawSetClearColor(0.05f, 0.05f, 0.1f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    manager->EditorPreDraw();
    manager->EditorDraw();
    qoDrawEnd();
}

}  // namespace Mode
