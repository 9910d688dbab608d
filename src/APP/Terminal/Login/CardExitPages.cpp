/*
 * Ends a visit with small state machines that advance one step for each call of onCtrlImpl. The
 * pages do not call one another: a page picks its outgoing event with setTransEventIdx, and facts
 * cross from page to page as keys in m_rValueStore. One such key is kKeyTimeoutFinish, which the
 * take-out page sets for the result save. The card unit answers yes, no or device error, and a
 * device error ends in freeze(). The table at the end binds class names to makers, and one class
 * with a flag serves two of the names.
 */
#include "APP/Terminal/Login/CardExitPages.h"

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/LoginPageFactory.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

/// The "page" values of the take-over's pages, whose players come here to have their card ejected.
constexpr std::uint16_t kTakeOverPages[] = {711, 713, 714, 7162};
// Named singly because setDistributeTranEventIdx treats each in its own way: 711 and 713 lead
// straight to an event, 714 depends on the retry count and 7162 on the player's selection.
constexpr std::uint16_t kTakeOverFirst = 711;
constexpr std::uint16_t kTakeOverAgain = 713;
constexpr std::uint16_t kTakeOverRead = 714;
constexpr std::uint16_t kTakeOverChosen = 7162;

constexpr int kOkMessage = 18026;
// These two go to the layout's selectBtn in this order, id first, when the window presses itself.
constexpr int kButtonId = 2;
constexpr int kPressButton = 1;

// The number of the kTTOpe timer that the closing page stops if it is running.
constexpr std::int16_t kTerminalUseTime = 1;
// Pairs a value-store key with the bookkeeping item that goes up by one when the key is present.
struct CountedKey {
    NumberKey key;
    std::int16_t item;
};
// Only the presence of a key matters here; the number stored under it is discarded.
constexpr CountedKey kCountedKeys[] = {{kKeyUsedTerminal, 4}, {kKeyUsedPartnerCard, 5}, {kKeyUsedPhone, 6}};

constexpr int kBgmFade = 350;
constexpr int kDefaultUserBgmVolume = 2;

// With the reader disabled the answer is kMgNo without asking the unit, so callers take their
// no-card path. Otherwise a device error can come back as well, and a caller has to handle three
// results.
int insertedCard() {
    return isMgCardRwEnabled() ? CMCard::isCardInserted() : kMgNo;
}

}  // namespace

// The number goes both to the background object and to its layout variable "set_bg", so that the
// two agree. A shared state without a background is left alone.
void restorePreviousBackground(CLocalShared& shared, int background) {
    if (CBg* bg = shared.m_pBackground; bg != nullptr) {
        bg->setNumber(background);
        bg->setInt("set_bg", background);
    }
}

namespace {

/// kPageCardEject: ejects the card; ends with 44 once the unit has.
class CC021_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    // Resets the flags so that a new visit of the page ejects again. The eject itself waits for
    // the first onCtrlImpl.
    void onInitImpl() override {
        m_bEjectSent = false;
        m_bStarted = false;
        restorePreviousBackground(m_rShared, m_niPrevBg);
    }

    int onCtrlImpl(int /*reason*/) override {
        // The first call only sends the eject and returns; the unit is first asked whether it is
        // busy on the call after.
        if (!m_bStarted) {
            m_bStarted = true;
            // Wipes the copy of the card's data before the card leaves, so that no later page
            // works on the data of a card that is gone.
            m_rShared.m_mgCardImage.fill(0);
            const int result = CMCard::eject();
            // Only kMgYes lets the page go on. A refusal and a device error both freeze it and
            // differ only in the log line.
            if (result == kMgYes) {
                m_bEjectSent = true;
            } else {
                Sys::Printf(kLogErrorT, result == kMgNo ? "CC021_1::onCtrlImpl()(2) eject error\n"
                                                        : "CC021_1::onCtrlImpl()(3) eject hardware error\n");
                freeze();
            }
            return kCtrlNothing;
        }
        // Busy means that the eject is still running, so the page asks again on the next call.
        // Idle says only that the unit has finished; whether the player has taken the card is what
        // CC021_2 waits for.
        switch (CMCard::isBusy()) {
        case kMgYes:
            break;
        case kMgNo:
            setTransEventIdx(kCompiledOk);
            break;
        default:
            Sys::Printf(kLogErrorT, "CC021_1::onCtrlImpl()(1) eject hardware error\n");
            freeze();
            break;
        }
        return kCtrlNothing;
    }

    bool m_bEjectSent = false;
    // Separates the call that sends the eject from the later ones that poll it.
    bool m_bStarted = false;
};

/// kPageCardTakeOut: waits until the card has been taken out, ejecting it again now and then, and sends the player on.
class CC021_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The frames after the last served eject at which it is ejected again, during the first kReEjectFrames.
    static constexpr std::uint16_t kReEjectPeriod = 600;
    // Bounds the automatic ejects: once this many calls have passed, no new request is raised,
    // though one already raised is still served.
    static constexpr std::uint16_t kReEjectFrames = 10800;

    /// Chooses the event once the card is out.
    void setDistributeTranEventIdx() {
        // 0 stands for no return page. It matches none of the take-over values, so the ordinary
        // exit follows.
        std::uint16_t page = 0;
        if (m_rValueStore.exists(kKeyReturnPage)) {
            page = m_rValueStore.takeInt(kKeyReturnPage);
            Sys::Printf(kLogInfoT, "CC021_2::setDistributeTranEventIdx() page %d\n", page);
        }
        const bool takeOver =
            std::find(std::begin(kTakeOverPages), std::end(kTakeOverPages), page) != std::end(kTakeOverPages);
        const bool loggedIn = m_rLoggedIn != 0;
        // The time-out plays no part in an ordinary exit: the login state alone picks the event.
        if (!takeOver) {
            Sys::Printf(kLogInfoT, "CC021_2::setDistributeTranEventIdx()\n");
            setTransEventIdx(loggedIn ? kCompiledOk : kCompiledSecondChoice);
            return;
        }
        if (m_bTimeout) {
            // For a logged-in player the time-out is passed on to CC021_3_1, which hides its
            // window and picks another event because of this key.
            if (loggedIn && !m_rValueStore.exists(kKeyTimeoutFinish)) {
                m_rValueStore.setInt(kKeyTimeoutFinish, 1);
            }
            setTransEventIdx(kCompiledFinish);
            m_rValueStore.eraseFirstOf({kKeyRetryCount, kKeySelection});
            Sys::Printf(kLogInfoT, "CC021_2::time up\n");
            return;
        }
        Sys::Printf(kLogInfoT, "CC021_2::setDistributeTranEventIdx() C071\n");
        if (page == kTakeOverFirst) {
            setTransEventIdx(kCompiledOk);
            return;
        }
        if (page == kTakeOverAgain) {
            setTransEventIdx(kCompiledThirdChoice);
            return;
        }
        // The count is read but not taken, and this return leaves both keys in place. With a count
        // of 1 the player goes on with kCompiledOk; with 2 control reaches the else branch below
        // and kTakeOverRetry.
        if (page == kTakeOverRead && m_rValueStore.getInt(kKeyRetryCount) <= 1) {
            setTransEventIdx(kCompiledOk);
            return;
        }
        if (page == kTakeOverChosen) {
            // A missing selection counts as not chosen. The test for the key comes first, so
            // takeInt runs only on a key that exists.
            const bool chosen = m_rValueStore.exists(kKeySelection) && m_rValueStore.takeInt(kKeySelection) != 0;
            setTransEventIdx(chosen ? kCompiledSecondChoice : kCompiledFinish);
        } else {
            // Only page 714 with a retry count above 1 gets here, as the other take-over values
            // have been dealt with above.
            setTransEventIdx(kTakeOverRetry);
        }
        m_rValueStore.eraseFirstOf({kKeyRetryCount, kKeySelection});
    }

private:
    // Used only when no other header has been handed to the page.
    CHeader& m_ownHeader = widgetAt<CHeader>(0);

    // The states form a loop: update, wait, judge, and back to update while the card is still in.
    // When a repeated eject is due, kWaitEject comes between the wait and the judging.
    enum CardState : int { kUpdateStatus = 0, kWaitStatus = 1, kJudgeOut = 2, kWaitEject = 3 };

    void onInitImpl() override {
        restorePreviousBackground(m_rShared, m_niPrevBg);
        m_niCardState = kUpdateStatus;
    }

    // Keeps a single header in view. One handed over from before goes on counting down and the
    // page's own is hidden; without one, the page's own becomes m_pHeader.
    bool onWaitImpl() override {
        if (m_pHeader != nullptr && m_pHeader != &m_ownHeader) {
            Sys::Printf(kLogInfoT, "CC021_2 header %d\n", getHeaderTimerRemain(m_pHeader));
            m_pHeader->startCountDown();
            m_ownHeader.disableIn();
        } else {
            m_pHeader = &m_ownHeader;
            Sys::Printf(kLogInfoT, "CC021_2 onWaitImpl header111 %d\n", getHeaderTimerRemain(m_pHeader));
        }
        // Cleared here, so only a countdown that runs out during this wait counts as a time-out.
        m_bTimeout = false;
        return true;
    }

    int onCtrlImpl(int reason) override {
        // The time-out is only noted. The page still waits for the card, because the event is
        // chosen once the card is out.
        if (reason == kReasonCountdown && !m_bTimeout) {
            Sys::Printf(kLogInfoT, "CC021_2 onCtrlImpl timeout\n");
            m_bTimeout = true;
        }
        if (m_usTotalCount < kReEjectFrames) {
            ++m_usTotalCount;
            // The period stands still while a request is pending, so the next one is measured from
            // the served eject. From 0, 600 calls raise the count to 600 and the 601st raises the
            // request.
            if (!m_bEjectRequested) {
                if (m_usReEjectCount == kReEjectPeriod) {
                    m_usReEjectCount = 0;
                    m_bEjectRequested = true;
                } else {
                    ++m_usReEjectCount;
                }
            }
        }
        switch (m_niCardState) {
        case kUpdateStatus:
            // Asks for a fresh status in each round, so that isCardOut further down judges the
            // card as it is now.
            if (CMCard::updateRWState() == kMgYes) {
                m_niCardState = kWaitStatus;
            } else {
                Sys::Printf(kLogErrorT, "CC021_2::updateMCardRWSt() mcard hardware error\n");
                freeze();
            }
            break;
        case kWaitStatus:
            switch (CMCard::isBusy()) {
            case kMgYes:
                break;
            case kMgNo:
                // The eject is sent only here, where the unit has just reported that it is idle,
                // so it does not cut into a running status request.
                if (m_bEjectRequested) {
                    const int eject = CMCard::eject();
                    // A refused eject is logged but not fatal: the state still moves on to
                    // kWaitEject, which clears the request, and another try follows after a full
                    // period.
                    if (eject == kMgNo) {
                        Sys::Printf(kLogErrorT, "CC021_2::doMCardEject()[DevFalse] eject error\n");
                    } else if (eject == kMgDeviceError) {
                        Sys::Printf(kLogErrorT, "CC021_2::doMCardEject()[DevError] eject hardware error\n");
                        freeze();
                    }
                    m_niCardState = kWaitEject;
                } else {
                    m_niCardState = kJudgeOut;
                }
                break;
            default:
                Sys::Printf(kLogErrorT, "doMCardProcChgSt mcard hardware error\n");
                freeze();
                break;
            }
            break;
        case kWaitEject:
            switch (CMCard::isBusy()) {
            case kMgYes:
                break;
            case kMgNo:
                // Clearing the request lets the period count run again.
                m_bEjectRequested = false;
                m_niCardState = kJudgeOut;
                break;
            default:
                Sys::Printf(kLogErrorT, "CC021_2::updateMCardRWEjectWait() eject hardware error\n");
                freeze();
                break;
            }
            break;
        // Takes in kJudgeOut, the one state without a case of its own.
        default:
            switch (CMCard::isCardOut()) {
            case kMgYes:
                setDistributeTranEventIdx();
                break;
            case kMgNo:
                // The card is still in the unit, so the round starts again with a new status.
                m_niCardState = kUpdateStatus;
                break;
            default:
                Sys::Printf(kLogErrorT, "CC021_2::judgeOut() mcard hardware error\n");
                freeze();
                m_niCardState = kUpdateStatus;
                break;
            }
            break;
        }
        return kCtrlNothing;
    }

    int m_niCardState = kUpdateStatus;
    // Raised by the period count, served in kWaitStatus and cleared in kWaitEject.
    bool m_bEjectRequested = false;
    std::uint16_t m_usReEjectCount = 0;
    // Stops at kReEjectFrames instead of running on, which also keeps it well inside 16 bits.
    std::uint16_t m_usTotalCount = 0;
    bool m_bTimeout = false;
};

}  // namespace

// Collects what the visit changed into one record and sends it at once; onCtrlImpl then only waits
// for the answer.
void CC021_3_1::onInitImpl() {
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const pb::LoadUserResponse& loadUser = holders.m_loadUser.response();
    TerminalResultRecord record;
    // The record borrows the user's answer and the car order through pointers, so both must stay
    // unchanged until the request has been built.
    record.loadUser = &loadUser;
    record.carOrder = &m_rShared.m_vecCarIndex;
    const pb::SucceedCarResponse& succeeded = holders.m_succeedCar.response();
    // The presence of the field tells whether a car was taken over; an unset id would read as
    // plain 0.
    record.succeeded = succeeded.has_car_id();
    record.succeededCarId = succeeded.car_id();
    record.tutorials = loadUser.tutorials();
    // The new bit is added to the loaded ones, so tutorials seen earlier stay set. When both keys
    // exist, only the finished bit is added.
    if (m_rValueStore.exists(kKeyCompetitionFinished)) {
        record.tutorials |= pb::TUTORIAL_COMPETITION_FINISHED;
    } else if (m_rValueStore.exists(kKeyCompetitionNotice)) {
        record.tutorials |= pb::TUTORIAL_COMPETITION_NOTICE;
    }
    if (m_rValueStore.exists(kKeyTeamCampaignFirstTouch)) {
        // The key is set by the communication page when the player first touches the team
        // campaign. Taking it reports that touch once.
        m_rValueStore.takeInt(kKeyTeamCampaignFirstTouch);
        record.teamCampaignFirstTouch = true;
    }
    record.teamCarId = m_rShared.m_teamInfo.teamCarId;
    record.teamNoticesConfirmed = m_rShared.m_bTeamNoticesConfirmed != 0;
    Sys::Printf(kLogInfoT, "CC021_3_1::onInitImpl bSucceeded %d  uiSucceedeCarID %u touch %d \n",
                record.succeeded ? 1 : 0, record.succeededCarId, record.teamCampaignFirstTouch ? 1 : 0);
    Sys::Printf(kLogInfoT, "tutorials %u\n", record.tutorials);

    // The lambda holds the record and the answers by reference, so send has to run it before this
    // method returns.
    holders.m_saveTerminalResult.send(&pb::Rpc::save_terminal_result, [&](pb::SaveTerminalResultRequest& request) {
        // A user registered during this visit has no id in the load answer, so the id comes from
        // the create-user answer.
        if (loadUser.has_user_id()) {
            makeSaveTerminalResultRequest(request, record);
        } else {
            makeNewUserSaveTerminalResultRequest(request, holders.m_createUser.response().user_id(), record);
        }
    });
}

bool CC021_3_1::onWaitImpl() {
    Sys::Printf(kLogInfoT, "CC021_3_1::onWaitImpl\n");
    // The key is only looked at here, as setTransEventIdxAtRPCT021 still needs it to choose the
    // event.
    if (m_rValueStore.exists(kKeyTimeoutFinish)) {
        Sys::Printf(kLogInfoT, "CC021_3_1::onWaitImpl timeoutfinish\n");
        m_window.disableIn();
    }
    return true;
}

int CC021_3_1::onCtrlImpl(int reason) {
    // Both conditions are needed: an early answer does not cut the page short, and a late one
    // holds it.
    if (reason == kReasonTimeout && m_rShared.m_rHolders.m_saveTerminalResult.isDone()) {
        setTransEventIdxAtRPCT021();
    }
    return kCtrlNothing;
}

void CC021_3_1::setTransEventIdxAtRPCT021() {
    // The login ends before the result is looked at, so a failed save also leaves nobody logged
    // in.
    clearLoggedIn();
    const ResResult result = m_rShared.m_rHolders.m_saveTerminalResult.getResResult();
    const bool timedOut = m_rValueStore.exists(kKeyTimeoutFinish);
    if (timedOut) {
        // Taken on success and failure alike, so that the mark does not outlive this visit.
        m_rValueStore.takeInt(kKeyTimeoutFinish);
    }
    if (result.m_usResult == pb::ERR_SUCCESS) {
        setTransEventIdx(timedOut ? kCompiledSecondChoice : kCompiledOk);
    } else if (result.m_usResult == pb::ERR_REQUEST || result.m_usResult == pb::ERR_NOT_FOUND) {
        Sys::Printf(kLogErrorT, "CC021_3_1::setTransEventIdxAtRPCT021()(1) [%d, %d]\n", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx(kCompiledNo);
    } else {
        Sys::Printf(kLogErrorT, "CC021_3_1::setTransEventIdxAtRPCT021()(2) [%d, %d]\n", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx(kCompiledError);
    }
}

namespace {

/// kPageExitConfirm and kPageFailureNotice: a one-button window that presses itself when its time is up.
/// kPageFailureNotice tells a failure and then sends a card still in the unit to its eject.
class CC021_3_x final : public CPageBase {
public:
    // The flag changes only what a press does; layout, text and time-out are the same for both
    // pages.
    CC021_3_x(const PageClassRow& row, CLocalShared& shared, bool failureNotice)
        : CPageBase(row, shared), m_bFailureNotice(failureNotice) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);

    void onInitImpl() override {
        setPageText("but_text00", Sys::MessageDBManager::GetInstance().GetMessageText(kOkMessage));
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonTimeout && isMCEventEnable()) {
            // Input is stopped first, so that a touch cannot compete with the press that the page
            // makes itself.
            stopInput();
            m_window.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(kButtonId)),
                              ostrel::Value(static_cast<ostrel::si32>(kPressButton)));
            return kCtrlPressNext;
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        // The id is taken but not looked at, since the window has only one button.
        m_window.takeSelectedId();
        if (!m_bFailureNotice) {
            setTransEventIdx(kCompiledOk);
            return;
        }
        // A card still in the unit leads to kCompiledOk and none to kCompiledNo, so only a player
        // with a card is sent to the eject.
        switch (insertedCard()) {
        case kMgYes:
            setTransEventIdx(kCompiledOk);
            break;
        case kMgNo:
            setTransEventIdx(kCompiledNo);
            break;
        default:
            Sys::Printf(kLogErrorT, "CC021_3_3::onCtrlImpl() mcard hardware error\n");
            freeze();
            break;
        }
        // Only the failure notice ends the login here. The exit confirmation has returned above
        // and leaves it as it is.
        if (isLoggedIn() != 0) {
            clearLoggedIn();
        }
    }

    bool m_bFailureNotice;
};

/// kPageClosing: the closing message; counts the visit's operations, fades the music out and ends with 44.
class CC021_7 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    // A failed unlock is only logged; the visit closes either way.
    void checkUpdateUserLockResult() {
        const ResResult result = m_rShared.m_rHolders.m_updateUserLock.getResResult();
        if (result.m_usResult != pb::ERR_SUCCESS) {
            Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT052() [%d, %d]\n", result.m_usResult,
                        result.m_usNetErr);
        }
    }

private:
    void onInitImpl() override {
        auto bookkeeping = Sys::BookKeep::Manager::GetInstance();
        // Without bookkeeping nothing is counted and the keys stay in the store.
        if (bookkeeping == nullptr) {
            return;
        }
        if (bookkeeping->IsTimerRunning(Sys::BookKeep::kTTOpe, kTerminalUseTime)) {
            m_rValueStore.erase(kKeyUsedMenu);
            bookkeeping->StopTimer(Sys::BookKeep::kTTOpe, kTerminalUseTime, false, false, true);
        }
        for (const CountedKey& counted : kCountedKeys) {
            // Taking the key makes each count happen once. With kKeyUsedPhone present, item 6 goes
            // up by one; with it absent, the item is left alone.
            if (m_rValueStore.exists(counted.key)) {
                m_rValueStore.takeInt(counted.key);
                bookkeeping->CountUp(Sys::BookKeep::kTTOpe, counted.item, false);
            }
        }
    }

    bool onWaitImpl() override {
        LedManager::SetMode(LedManager::Mode::Blink);
        m_bPhase = false;
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason != kReasonTimeout) {
            return kCtrlNothing;
        }
        // An unlock still under way holds the page back. Once it is answered the key is taken, and
        // the next call goes on to the music.
        if (m_rValueStore.exists(kKeyUnlockAwaited)) {
            if (m_rShared.m_rHolders.m_updateUserLock.isDone()) {
                checkUpdateUserLockResult();
                m_rValueStore.takeInt(kKeyUnlockAwaited);
            }
            return kCtrlNothing;
        }
        SoundManager* sound = SoundManager::GetInstance();
        // Leaving takes two calls: the first starts the fade, the second restores the volume and
        // sets the event.
        if (!m_bPhase) {
            m_bPhase = true;
            if (sound != nullptr) {
                sound->stopBGM(kBgmFade);
            }
            Sys::Printf(kLogInfoT, "CC021_7::onCtrlImpl(1)\n");
            return kCtrlNothing;
        }
        if (sound != nullptr) {
            sound->SetVolumeUserBGM(kDefaultUserBgmVolume);
        }
        setTransEventIdx(kCompiledOk);
        Sys::Printf(kLogInfoT, "CC021_7::onCtrlImpl(2)\n");
        return kCtrlNothing;
    }

    // False until the fade has been started; onWaitImpl sets it so for each showing of the page.
    bool m_bPhase = true;
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kCardExitPages[] = {
    {"CC021_1", &MakePage<CC021_1>},           {"CC021_2", &MakePage<CC021_2>},
    {"CC021_3_1", &MakePage<CC021_3_1>},       {"CC021_3_2", &MakePage<CC021_3_x, false>},
    {"CC021_3_3", &MakePage<CC021_3_x, true>}, {"CC021_7", &MakePage<CC021_7>},
};

}  // namespace

// The table is static, so the returned view stays valid for the whole run.
std::span<const PageMaker> CardExitPageMakers() {
    return kCardExitPages;
}

}  // namespace tlayout
