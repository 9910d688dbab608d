/*
 * Steps a flow script and a menu script once per frame and lets three things break in: a menu
 * reset, an early exit and a versus challenge. ctrl() settles the reset and the scenes first,
 * because either can end the frame, then tests the exits, runs the scripts and looks at the
 * challenge last. The parts meet in a few members: m_niFlowState says how far the flow has come,
 * m_niVersusStep does so for the challenge, and m_bMenuHold stops the menu while the challenge is
 * shown.
 */
#include "APP/Mode/Menu/Warning/ModeWarning.h"

#include <cstdlib>
#include <cstring>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Menu/Common/SubMenus.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

constexpr const char* kFlowScript = "warning";

// The joined set and the versus readiness count as well as the link state, so the state alone does
// not start the sequence. No manager means no challenge.
bool IsChallenged() {
    const std::shared_ptr<NetManager> manager = NetManager::GetInstance();
    return manager != nullptr && manager->GetModeState() == k529::protobuf::ModeState_Vs_NewChallenger &&
           !manager->GetJoinedSet().empty() && GameInfo::GetInstance().IsVersusReady();
}

}  // namespace

ModeWarning::ModeWarning() : PlayMenuHost(false) {
    RegistFlowCommands();
    Sys::Fade::SetFade(Sys::Fade::kBlackOut);
}

ModeWarning::~ModeWarning() {
    Sys::Printf(Sys::kLogInfoD, "ModeWarning::~ModeWarning\n");
}

void ModeWarning::init() {
    ResetErrorMessageForceDisp();
    // The new guard is built before it replaces the one in m_guard, so a guard still held there
    // goes only after the new one exists.
    auto guard =
        std::make_unique<TextureBankGuard>(std::vector<int>{90, 91, 92, 99}, [] { SetErrorMessageForceDisp(); });
    m_guard = std::move(guard);
    LedManager::SetModeBrighten();
    UpdatePlaceStatus();
}

void ModeWarning::term() {
    m_guard.reset();
}

// ---- Commands

void ModeWarning::RegistFlowCommands() {
    LayoutScript& flow = *m_pFlow;
    RegistSharedFlowCommands();
    // Ending the script lets the mode move on, since CreateMode waits in MSM_RUNNING for IsEnd().
    flow.addCammand("setNextMode", [this](LAYOUTSCRIPT_CommandArg* line) {
        LayoutScriptMgr::GetInstance().SetNextMode(FindNextMode(line->args[0]), line->args[1], line->args[2]);
        line->script->EndScript();
        return false;
    });
    // The value 1 makes the mode ready for a new challenge and lets the menu run again. Other
    // values change nothing.
    flow.addCammand("setVsOkFlag", [this](LAYOUTSCRIPT_CommandArg* line) {
        if (ScriptHost::ToInt(line->args[0]) == 1) {
            m_bVersusLatch = false;
            m_niVersusStep = 0;
            m_bMenuHold = false;
        }
        return true;
    });
    // Sets the latch without touching the step, so UpdateNewChallenger takes no new challenge
    // after the script has started the versus play itself.
    flow.addCammand("vsStart", [this](LAYOUTSCRIPT_CommandArg*) {
        if (m_pVersus != nullptr) {
            m_pVersus->SetVSStart(true);
        }
        m_bVersusLatch = true;
        return true;
    });
}

void ModeWarning::RegistCommonLayers() {
    RegistPlayLayers(LayoutLayerMgr::kTop);
}

// The context only borrows these pointers; the members keep the ownership.
SubMenuContext ModeWarning::GetSubMenuContext() {
    return {.commonMenu = &m_cmnMenu, .menuScript = m_pMenu.get(), .versus = m_pMenuVS.get()};
}

// ---- The frame

void ModeWarning::CreateMode() {
    if (ResetCommonMenuIfAsked()) {
        return;
    }
    // The normal way is MSM_RUN, MSM_RUNNING, MSM_RUN_SCRPTEND, then a menu reset that is given
    // MSM_MODE_END. An early exit enters at MSM_RUN_SCRPTEND without waiting for the script's end.
    switch (m_niFlowState) {
    case MSM_RUN:
        Sys::Printf(Sys::kLogInfoD, "ModeWarning::CreateMode MSM_RUN\n");
        m_pFlow->LoadScript(kFlowScript);
        m_niFlowState = MSM_RUNNING;
        break;
    case MSM_RUNNING:
        if (m_pFlow->IsEnd()) {
            m_niSceneKind = kSceneNone;
            m_niFlowState = MSM_RUN_SCRPTEND;
            Sys::Printf(Sys::kLogInfoD, "ModeWarning::CreateMode MSM_RUN_SCRPTEND\n");
        }
        break;
    case MSM_RUN_SCRPTEND:
        m_niSceneKind = kSceneNone;
        m_niCommonMenuReset = 1;
        ScheduleMenuReset(MSM_MODE_END);
        break;
    case MSM_MODE_END:
        m_niNextMode =
            GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive ? kModeAttract : kModeTerminalAttract;
        Sys::Printf(Sys::kLogInfoD, "ModeWarning MSM_MODE_END %d\n", m_niNextMode);
        break;
    default:
        break;
    }
}

ModeId ModeWarning::ctrl() {
    UpdatePlaceStatus();
    if (UpdateMenuReset()) {
        return m_niNextMode;
    }
    if (UpdateScenes()) {
        return m_niNextMode;
    }
    // An exit moves the flow's current line and ends the menu script, so it waits until neither is
    // loading a layout.
    if (!m_pFlow->IsLayoutLoading() && !m_pMenu->IsLayoutLoading()) {
        TestEarlyExits();
    }
    // The hold stops the mode's update and the menu script, but the flow script goes on.
    if (!m_bMenuHold) {
        CtrlUpdate();
    }
    m_pFlow->ExecFrame();
    if (!m_bMenuHold) {
        m_pMenu->ExecFrame();
    }
    if (m_pMenuVS && m_pMenuVS->IsStarted()) {
        m_pMenuVS->Update();
    }
    UpdateNewChallenger();
    return m_niNextMode;
}

void ModeWarning::draw() {
    if ((IsRaceScene() && IsRaceSceneLoading()) || m_menuReset.GetStep() != 0) {
        return;
    }
    InstallMenuTexts();
    QueueLayerDraw();
    // The sub-menu is drawn only while it is fully running and no scene has taken the screen, not
    // while it is changing.
    if (m_pSubMenu != nullptr && m_niChangeState == eChangeMode_Run && m_niSceneKind == kSceneNone) {
        m_pSubMenu->draw();
    }
}

// ---- Exits and the link

void ModeWarning::TestEarlyExits() {
    // The test mode goes before the batch setting: with both asked in one frame, batch is false.
    // The two flags let each request jump once.
    const bool test = GameInfo::GetInstance().IsTestModeRequested() && !m_bTestJumped;
    const bool batch = !test && !m_bBatchJumped && ScriptHost::IsLinkBatchRequested();
    if (!test && !batch) {
        return;
    }
    const int label = m_pFlow->GetLabelLine(kLabelNoInitNextModeEnd);
    // Without the label nothing has been changed yet, not even the flags, so the request is tried
    // again next frame.
    if (label < 0) {
        return;
    }
    Sys::Fade::StartFade(Sys::Fade::kBlackOut);
    Sys::Device::IcCard::Cancel(0);
    LayoutScriptMgr::GetInstance().SetNextMode(test ? kModeTest : kModeBatchSetting);
    m_pMenu->EndScript();
    if (m_pSubMenu != nullptr) {
        m_niChangeState = eChangeMode_Term;
    }
    m_niFlowState = MSM_RUN_SCRPTEND;
    m_pFlow->m_nowLine = label;
    (test ? m_bTestJumped : m_bBatchJumped) = true;
}

// Steps 1 to 4 wait for the fade, bring the message in, send it out and then jump to the versus
// label. The latch stays set after step 4 has put the step back to 0, so the same challenge cannot
// start the sequence twice; setVsOkFlag clears it.
void ModeWarning::UpdateNewChallenger() {
    if (!m_bVersusLatch && IsChallenged()) {
        m_bVersusLatch = true;
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
        m_niVersusStep = 1;
        m_bMenuHold = true;
    }
    if (!m_bVersusLatch) {
        return;
    }
    FlashCommonCmnLayout& message = m_cmnMenu.GetVSStart().GetMovie();
    switch (m_niVersusStep) {
    case 1:
        if (Sys::Fade::IsEnd()) {
            if (message.GetContent() != nullptr) {
                message.SetDrawEnable(true);
                message.In();
            }
            m_niVersusStep = 2;
        }
        break;
    case 2:
        // With no content there is no animation to wait for, so the sequence moves on at once.
        if (message.GetContent() == nullptr || message.IsInEnd()) {
            m_niVersusStep = 3;
        }
        break;
    case 3:
        m_niVersusStep = 4;
        message.SetDrawEnable(true);
        message.Out();
        break;
    case 4:
        if (message.GetContent() == nullptr || message.IsOutEnd()) {
            m_niVersusStep = 0;
            if (ScriptHost::JumpToLabel(*m_pFlow, kLabelVsMenuNext)) {
                // Runs the flow from its new line in this same frame, as ctrl() has already
                // executed it once before the jump.
                m_pFlow->ExecFrame();
            }
        }
        break;
    default:
        break;
    }
}

void ModeWarning::UpdatePlaceStatus() {
    if (IsErrorMessageDisp()) {
        return;
    }
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    // Any credit counts: coinCredits of 3 gives GID_BATCH_CREDIT, 0 gives GID_BATCH_ATTRACT. While
    // an error message is up the place keeps its last state.
    place.mBatchSettingState = info.GetEventSetting().coinCredits > 0 ? GID_BATCH_CREDIT : GID_BATCH_ATTRACT;
    info.SetPlaceInfo(place);
}

}  // namespace Mode
