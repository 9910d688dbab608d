#include "APP/Terminal/Login/NewPlayerPages.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kShown = 0;
constexpr int kHidden = 2;

}  // namespace

void sendAskAccessCode(CLocalShared& shared) {
    shared.m_rHolders.m_askAccessCode.send(&pb::Rpc::ask_access_code, [&](pb::AskAccessCodeRequest& request) {
        makeAskAccessCodeRequest(request, shared.m_icCard.getCardChipId());
    });
}

void CC051_7_1::onInitImpl() {
    std::string states = "1:0,2:0,3:";
    states += std::to_string(m_rShared.m_icCard.isMobile() ? kShown : kHidden);
    m_choice.setBtnStatesText(states);
}

int CC051_7_1::onCtrlImpl(int reason) {
    // The common finish, hidden or not, which the base turns into the page's finish event.
    return pressAtCountdown(reason, m_buttons, {BtnIDFinish, BtnIDFinish});
}

void CC051_7_1::onPressImpl() {
    const int selected = m_choice.takeSelectedId();
    playTerminalSe(kToneDecide);
    switch (selected) {
    case kNewPlayer: {
        m_rShared.m_rHolders.m_createUser.send(&pb::Rpc::create_user, [&](pb::CreateUserRequest& request) {
            makeCreateUserRequest(request, m_rShared.m_icCard);
        });
        setTransEventIdx(kCreateUserSent);
        break;
    }
    case kStop:
        setTransEventIdx(kCompiledNo);
        break;
    default:
        if (hasAccessCode()) {
            setTransEventIdx(kCompiledOk);
        } else {
            sendAskAccessCode(m_rShared);
            setTransEventIdx(kAskAccessCodeSent);
        }
        break;
    }
}

bool COneButtonNotice::onWaitImpl() {
    if (m_eKind == kRegistered) {
        m_window.setInt("flg_end_q8_conv", Mode::GameInfo::GetInstance().IsSuccessionClosed() ? 1 : 0);
    }
    return true;
}

int COneButtonNotice::onCtrlImpl(int reason) {
    // The common finish, hidden or not, which the base turns into the page's finish event.
    if (m_eKind == kPlainCard) {
        return pressAtCountdown(reason, m_buttons);
    }
    return pressAtCountdown(reason, m_buttons, {BtnIDFinish, BtnIDFinish});
}

void COneButtonNotice::onPressImpl() {
    if (m_eKind == kPlainCard) {
        Sys::Printf(kLogInfoT, "onPressImpl() fire!!\n");
    }
    playTerminalSe(kToneDecide);
    m_window.takeSelectedId();
    if (m_eKind == kRegistered && m_rValueStore.exists(kKeyReturnPage)) {
        // A second card was registered: the car right's request follows.
        m_rValueStore.takeInt(kKeyReturnPage);
        setTransEventIdx(kSecondCreateUserSent);
        return;
    }
    setTransEventIdx(kCompiledOk);
}

}  // namespace tlayout
