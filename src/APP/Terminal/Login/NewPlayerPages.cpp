#include "APP/Terminal/Login/NewPlayerPages.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Login/LoginPageFactory.h"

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

namespace {

/// kPageNewPlayer of the login module.
class CC051_7_1 final : public CPageBase {
public:
    enum ButtonId : int { kNewPlayer = 1, kStop = 2, kRegistrationAddress = 3 };

    CC051_7_1(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_choice = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override {
        std::string states = "1:0,2:0,3:";
        states += std::to_string(m_rShared.m_icCard.isMobile() ? kShown : kHidden);
        m_choice.setBtnStatesText(states);
    }

    int onCtrlImpl(int reason) override {
        // The common finish, hidden or not, which the base turns into the page's finish event.
        return pressAtCountdown(reason, m_buttons, {BtnIDFinish, BtnIDFinish});
    }

    void onPressImpl() override {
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
};

/// A window with one button under a header, whose countdown presses the finish of the common buttons, hidden or not:
/// kPageNewPlayerCreated after a registration (also the car right's), which tells its movie whether the take-over has
/// closed, and kPageAccessCodeNotice, the access code module's notice for a plain IC card.
class COneButtonNotice final : public CPageBase {
public:
    enum Kind : int { kRegistered = 24, kPlainCard = 25 };

    COneButtonNotice(const PageClassRow& row, CLocalShared& shared, Kind kind)
        : CPageBase(row, shared), m_eKind(kind) {}

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(2);

    bool onWaitImpl() override {
        if (m_eKind == kRegistered) {
            m_window.setInt("flg_end_q8_conv", Mode::GameInfo::GetInstance().IsSuccessionClosed() ? 1 : 0);
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        // The common finish, hidden or not, which the base turns into the page's finish event.
        if (m_eKind == kPlainCard) {
            return pressAtCountdown(reason, m_buttons);
        }
        return pressAtCountdown(reason, m_buttons, {BtnIDFinish, BtnIDFinish});
    }

    void onPressImpl() override {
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

    Kind m_eKind;
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kNewPlayerPages[] = {
    {"CC051_7_1", &MakePage<CC051_7_1>},
    {"CC051_7_2", &MakePage<COneButtonNotice, COneButtonNotice::kRegistered>},
    {"CC051_8_1", &MakePage<COneButtonNotice, COneButtonNotice::kPlainCard>},
};

}  // namespace

std::span<const PageMaker> NewPlayerPageMakers() {
    return kNewPlayerPages;
}

}  // namespace tlayout
