#include "APP/Mode/Framework/ModeSwitch.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Log/Log.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Memory/Memory.h"
#include "engine/Program/Shader.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/Texture.h"

namespace Mode {

ModeSwitch::ModeSwitch(ModeId initialMode, ModeFactory modes) : m_modes(std::move(modes)) {
    GameInfo::GetInstance().SetModeIds({.current = initialMode});
    CreateMode(initialMode);
}

void ModeSwitch::RunMode() {
    if (m_eState == State::Wait) {
        m_modes.DrawOverlay(GameInfo::GetInstance().GetModeIds().current);
    }
    if (m_eState != State::Run) {
        return;
    }
    const ModeId next = m_pMode->ctrl();
    ModeIds ids = GameInfo::GetInstance().GetModeIds();
    ids.next = next;
    GameInfo::GetInstance().SetModeIds(ids);
    if (next == kModeNone) {
        m_pMode->draw();
        m_modes.DrawOverlay(ids.current);
    } else {
        m_eState = State::Leave;
    }
}

bool ModeSwitch::Step() {
    GameInfo& info = GameInfo::GetInstance();
    const ModeIds ids = info.GetModeIds();
    switch (m_eState) {
    case State::Leave:
    case State::LetDrawingEnd:
    case State::AfterTerm:
        break;
    case State::Term:
        m_pMode->term();
        Sys::Fade::SetFade(Sys::Fade::kBlackIn);
        break;
    case State::MoveIds:
        info.SetModeIds({.current = ids.next, .previous = ids.current});
        break;
    case State::Release:
        // The units of the drawing threads' contexts still hold what the old mode drew with last, and with it the
        // driver holds those pixels, deleted or not; so do the scenes that the driver keeps in those contexts, as many
        // as the old mode had in flight. Both let go in the frame before the next mode is made, so that what the old
        // mode deleted, and its kept targets deleted there, go back to the system with the rest.
        m_pMode.reset();
        qoTextureUnbindUnits();
        qoGLRenewScenes();
        break;
    case State::Create:
        // What the old mode held goes back to the system before the next one loads: the textures of its released
        // targets too, which the engine keeps for new targets of their shapes, and which the next mode would at most
        // take in part, and what the driver made of the programs that it did not draw with. The frame that released
        // them has been handed over since.
        qoRenderTextureDropKept();
        qoShaderParkUnused();
        qoMemoryReturnFreeWithLocked();
        CreateMode(ids.current);
        if (!m_pMode) {
            return false;
        }
        break;
    case State::Init:
        if (!m_pMode) {
            return false;
        }
        m_pMode->init();
        break;
    case State::Wait:
        Sys::Printf(Sys::kLogInfo, " eChangeMode_Wait \n");
        if (!m_pMode->wait()) {
            return true;
        }
        break;
    case State::Run:
        return true;
    }
    m_eState = static_cast<State>(static_cast<int>(m_eState) + 1);
    return true;
}

void ModeSwitch::CreateMode(ModeId id) {
    if (id == kModeExit) {
        return;
    }
    m_pMode = m_modes.Create(id);
    if (!m_pMode) {
        Sys::Printf(Sys::kLogError, "Mode::Framework: this build has no mode %d, so the game ends\n", id);
    }
}

}  // namespace Mode
