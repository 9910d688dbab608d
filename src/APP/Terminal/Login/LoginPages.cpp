/*
 * Takes a player from the card's touch to a loaded user, and explains a login that was refused.
 * CC051_2 sends LoadUser and leaves; CC051_3 finds the request still under way in the shared
 * holders, waits for its answer and then loads the team, the car order and the logos before it
 * moves on. The same window also handles a friend's second card: it checks the card, grants the
 * car right and unlocks the card again. Pages pass hints to each other as keys in the value store,
 * which the receiving page takes out once used; CLoginNotice reads them to choose its text and its
 * way out.
 */
#include "APP/Terminal/Login/LoginPages.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/CardExitPages.h"
#include "APP/Terminal/Login/LoginPageFactory.h"
#include "APP/Terminal/Login/ReaderSteps.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

constexpr int kNoticeButton = 1;
constexpr int kOkMessage = 18026;
constexpr int kLockTextBefore = 80127;
constexpr int kLockTextAfter = 80128;
constexpr std::uint32_t kSecondCardMaxCars = 100;

// These are compared with m_rTranData.m_usNetNum in CC051_3::poll(), which tells the window whose
// answer it waits for; with a number outside the three it goes on waiting.
constexpr std::uint16_t kRequestLogin = 0;
constexpr std::uint16_t kRequestSecondCard = 141;
constexpr std::uint16_t kRequestSecondCreated = 532;
// Stored under kKeyReturnPage. CLoginNotice tests whether the key exists and does not look at the
// number.
constexpr std::uint16_t kSecondCardPage = 141;

ostrel::Value Int(int value) {
    return ostrel::Value(static_cast<ostrel::si32>(value));
}

/// A function of its own: gcc 12 warns of a dangling pointer when the fields go straight to the log there.
void logResult(const char* where, const ResResult& result) {
    Sys::Printf(kLogErrorT, "%s [%d, %d]\n", where, result.m_usResult, result.m_usNetErr);
}

const char* message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

/// kPageCardTouch: waits for a card or a phone and sends the player's LoadUser.
class CC051_2 final : public CPageBase {
public:
    CC051_2(const PageClassRow& row, CLocalShared& shared)
        : CPageBase(row, shared),
          m_steps(shared.m_icCard,
                  {.waiting = "CC051_2::doICCardProcChgSt()(1) iccard wait touch hardware error %d\n",
                   .waitingLed = "CC051_2::doICCardProcChgSt()(2) iccard wait touch hardware error %d\n",
                   .cancelling = "CC051_2::doICCardProcChgSt()(3) iccard wait touch hardware error %d\n",
                   .pressBusy = "CC051_2::onCtrlImpl()(1) iccard wait touch hardware error %d\n",
                   .pressCancel = "CC051_2::onCtrlImpl()(3) iccard wait touch hardware error %d\n"}) {}

    // The first three come from the reader through judgeTouch(), the last two from a press;
    // finish() turns them into the event that leaves the page.
    enum TouchResult : int { kRead = 0, kUnsupported = 1, kNotRead = 2, kComButton = 3, kSelector = 4 };

private:
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override { m_steps.set(CReaderSteps::kStart); }

    int onCtrlImpl(int reason) override {
        switch (m_steps.get()) {
        case CReaderSteps::kStart:
            // If the time is up before the reader was started, no wait for a touch begins. The
            // step still moves on to kWaiting, so this branch runs once per showing.
            if (reason == kReasonCountdown) {
                stopInput();
            } else {
                int started = 0;
                const int answer = m_rShared.m_icCard.waitTouch(started);
                if (answer != kIcOk) {
                    Sys::Printf(kLogErrorT, "CC051_2::onCtrlImpl()(1) iccard wait touch hardware error\n");
                    // A reader error freezes the page, while a reader that answers but did not
                    // start opens the same window as a card that could not be read.
                    freeze();
                } else if (started == 0) {
                    Sys::Printf(Sys::kLogWarningT, "CC051_2::onCtrlImpl()(2) touch failed %d\n", 0);
                    setTransEventIdx(kOpenWindow);
                }
            }
            m_steps.set(CReaderSteps::kWaiting);
            return kCtrlNothing;
        default:
            // judgeTouch() leaves its verdict in m_niResult and finish() reads it. A press writes
            // the same field, so the event follows whichever wrote last.
            return m_steps.ctrl(
                *this, reason, m_comButtons, [this] { return judgeTouch(); }, [this] { finish(); });
        }
    }

    // Sets no event itself: the reader may still be waiting for a card, so the press cancels that
    // wait and notes its result, and finish() picks the event afterwards.
    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        disableEvents();
        m_steps.cancel(*this);
        if (m_comButtons.isSelected()) {
            m_comButtons.takeSelectedId();
            m_niResult = kComButton;
        } else {
            m_selector.takeSelectedId();
            m_niResult = kSelector;
        }
    }

    /// False when the page froze.
    bool judgeTouch() {
        CICCard& card = m_rShared.m_icCard;
        const int touched = card.getTouchedResult();
        // This has to come before the switch: a phone that was read without trouble would
        // otherwise count as kRead and send a LoadUser. A device error is let through, so that it
        // still freezes the page below.
        if (!isJapaneseLocale() && touched != kTouchDeviceError && card.isMobile()) {
            // Outside the Japanese edition the terminal serves no phones.
            m_niResult = kUnsupported;
            return true;
        }
        switch (touched) {
        case kTouchUnsupported:
            m_niResult = kUnsupported;
            return true;
        case kTouchNotRead:
            m_niResult = kNotRead;
            return true;
        case kTouchRead:
            m_niResult = kRead;
            return true;
        // Takes the device error and whatever value has no case above.
        default:
            freeze();
            return false;
        }
    }

    void finish() {
        switch (m_niResult) {
        case kRead: {
            // The request goes out before the page leaves, and nobody waits for it here; CC051_3
            // polls this holder.
            m_rShared.m_rHolders.m_loadUser.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) {
                makeLoadUserRequest(request, m_rShared.m_icCard);
            });
            setTransEventIdx(kCardTouched);
            break;
        }
        case kUnsupported:
            setTransEventIdx(kTouchRetry);
            break;
        case kNotRead:
            setTransEventIdx(kOpenWindow);
            break;
        case kComButton:
            setTransEventIdx(kCompiledFinish);
            break;
        default:
            setTransEventIdx(kCompiledOk);
            break;
        }
    }

    CReaderSteps m_steps;
    int m_niResult = kNotRead;
};

/// kPageUnavailable: the terminal cannot be used; its button, or the countdown, ends the UI.
class CC051_2_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    CTLayoutSelectEventInOut& m_notice = widgetAt<CTLayoutSelectEventInOut>(3);

    bool onWaitImpl() override {
        // The countdown is one of the two ways out of this page, so a header that stands still
        // must be started again. One that runs keeps its time.
        if (m_pHeader != nullptr && m_pHeader->isStopped()) {
            m_pHeader->startCountDown();
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        // While the events are off the countdown is passed over. Otherwise input stops first, and
        // the button is then pressed for the player, so that both ways out go through onPressImpl.
        if (reason == kReasonCountdown && isMCEventEnable()) {
            Sys::Printf(kLogInfoT, "call selectBtn\n");
            stopInput();
            m_notice.callFunc("selectBtn", Int(kNoticeButton));
            return kCtrlPressNext;
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        Sys::Printf(kLogInfoT, "onPressImpl() fire!!\n");
        playTerminalSe(kToneDecide);
        // The id serves the log alone; the page has one way on.
        const int selected = m_notice.takeSelectedId();
        Sys::Printf(kLogInfoT, "onPressImpl()(1) %d\n", selected);
        setTransEventIdx(kCompiledOk);
    }
};

}  // namespace

// ---- The login window ----------------------------------------------------------------------------------------------

void CC051_3::onInitImpl() {
    m_niStep = kShow;
    restorePreviousBackground(m_rShared, m_niPrevBg);
}

bool CC051_3::onWaitImpl() {
    m_notice.setHeader(m_pHeader);
    return true;
}

// Runs one step per call, and leaves through the event that a step sets, not through the return
// value. A login goes from kPoll over kSendTeam, kWaitTeam, kCarList and kWaitLogos to kDone. A
// second card goes from kPoll over kSendGrant and kWaitGrant to kUnlock, with kAskGrant and
// kWaitAskGrant in between when the grant's answer was lost. The steps that send and those that
// wait are apart, so that a request is sent once and not again at each call.
int CC051_3::onCtrlImpl(int reason) {
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    switch (m_niStep) {
    case kShow:
        // An answer that comes early is not looked at until the window's own time has passed.
        if (reason == kReasonTimeout) {
            m_niStep = kPoll;
        }
        break;
    case kPoll:
        poll();
        break;
    case kSendGrant: {
        // The friend's user may come from the lookup of an existing card or from a card registered
        // just now, hence both answers.
        holders.m_grantCarRight.send(&pb::Rpc::grant_car_right, [&](pb::GrantCarRightRequest& request) {
            makeGrantCarRightRequest(
                request, holders.m_loadUser.response().user_id(),
                getCurrentUserId(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response()));
        });
        m_niStep = kWaitGrant;
        break;
    }
    case kWaitGrant:
        if (holders.m_grantCarRight.isDone()) {
            setTransEventIdxAtRPCT142();
        }
        break;
    case kAskGrant: {
        Sys::Printf(kLogInfoT, "CC051_3: the grant's answer was lost; the friend's card is looked up\n");
        // The same lookup as the card's touch; it leaves the user as it is.
        holders.m_loadUserSecondCard.send(&pb::Rpc::load_user, [&](pb::LoadUserRequest& request) {
            makeSecondCardLoadUserRequest(request, m_rShared.m_secondIcCard);
        });
        m_niStep = kWaitAskGrant;
        break;
    }
    case kWaitAskGrant:
        if (holders.m_loadUserSecondCard.isDone()) {
            finishAskGrant();
        }
        break;
    case kUnlock:
        // The grant is done, so the page leaves without waiting for the unlock's answer. Unlike
        // after a failed grant, kKeyUnlockAwaited is not set.
        sendSecondCardUnlock(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response(),
                             m_rShared.m_secondIcCard, holders);
        setTransEventIdx(kCompiledOk);
        break;
    case kCarList: {
        // The order lists the cars that the answer holds, even when it counts more.
        const int listed = holders.m_loadUser.response().cars_size();
        const auto owned = static_cast<std::uint16_t>(holders.m_loadUser.response().num_of_owned_cars());
        // With 5 cars owned and 3 in the answer the order becomes 0, 1, 2; a place of 3 would
        // point past the end of cars(). The old order is cleared first, since push_back would add
        // to it.
        const int count = std::min<int>(owned, listed);
        m_rShared.m_vecCarIndex.clear();
        for (int place = 0; place < count; ++place) {
            m_rShared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(place));
        }
        if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr) {
            for (int model = 0; model < kLogoModels; ++model) {
                cars->RequestReadLogoTex(model, true);
            }
        }
        m_niStep = kWaitLogos;
        break;
    }
    case kWaitLogos: {
        CarDispManager* cars = CarDispManager::GetInstance();
        // Without a manager no logo was asked for in kCarList, so there is nothing to wait for.
        if (cars == nullptr || !cars->IsLoading()) {
            m_niStep = kDone;
        }
        break;
    }
    // Also reached straight from the team's answer when the player owns no car.
    case kDone:
        setTransEventIdx(holders.m_loadUser.response().has_personal_id() ? kCompiledFinish : kToAccessCode);
        break;
    case kSendTeam: {
        holders.m_loadTeamInformation.send(
            &pb::Rpc::load_team_information, [&](pb::LoadTeamInformationRequest& request) {
                makeLoadTeamInformationRequest(request, holders.m_loadUser.response().user_id());
            });
        m_niStep = kWaitTeam;
        break;
    }
    // This is where kWaitTeam lands, which kSendTeam sets.
    default:
        if (holders.m_loadTeamInformation.isDone()) {
            setTransEventIdxAtRPCT127();
        }
        break;
    }
    return kCtrlNothing;
}

// Called again at each control step until an answer has moved the step or set an event. An unlock
// still under way comes first, because a failed unlock ends the page with its own event, whatever
// the login's answer says.
void CC051_3::poll() {
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    if (m_rValueStore.exists(kKeyUnlockAwaited)) {
        if (!holders.m_updateUserLock.isDone()) {
            return;
        }
        // On false the event is already set, so nothing more may be decided here. On success the
        // mark is taken out and the same call goes on to the request.
        if (!setTransEventIdxAtRPCT052()) {
            return;
        }
        m_rValueStore.takeInt(kKeyUnlockAwaited);
    }
    const std::uint16_t request = m_rTranData.m_usNetNum;
    // A user created just now skips the checks of setTransEventIdxAtRPCT141() and goes to the
    // grant.
    if (request == kRequestSecondCreated) {
        if (holders.m_createUserSecondCard.isDone()) {
            m_niStep = kSendGrant;
        }
    } else if (request == kRequestSecondCard) {
        if (holders.m_loadUserSecondCard.isDone()) {
            setTransEventIdxAtRPCT141();
        }
    } else if (request == kRequestLogin) {
        if (holders.m_loadUser.isDone()) {
            setTransEventIdxAtRPCT051();
        }
    }
}

// Turns the login's answer into an event, except for a known user: there the page stays open and
// goes on with the team's request.
void CC051_3::setTransEventIdxAtRPCT051() {
    const RPCCtrlRes<pb::LoadUserResponse>& holder = m_rShared.m_rHolders.m_loadUser;
    const ResResult result = holder.getResResult();
    const pb::LoadUserResponse& response = holder.response();
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS:
        // Each player reads his own team notices: what the one before him saw or confirmed is not his, also when
        // this card is registered only now.
        m_rShared.clearTeamNoticeFlags();
        if (!response.has_user_id()) {
            setTransEventIdx(kNoUser);
            return;
        }
        Sys::Printf(kLogInfoT, "C051-3 user_id [%u]\n", response.user_id());
        m_niStep = kSendTeam;
        // Back to -1, so that nothing set under an earlier login carries over to this player.
        m_rShared.m_teamInfo.teamSettingIndex = -1;
        m_rShared.m_teamInfo.teamSettingSelection = -1;
        // Set once the answer holds a user id. CLoginNotice and CC051_11 ask for it before they
        // note kKeyTimeoutFinish, so a visitor who was not logged in leaves no such mark.
        setLoggedIn(1);
        return;
    case pb::ERR_ID_BANNED:
    case pb::ERR_USER_VERSION:
        setTransEventIdx(kCompiledNo);
        return;
    case pb::ERR_USER_SUCCEEDED:
        // A user who was taken over shares the event of a banned card; this mark lets the kBanned
        // notice show its other layout.
        m_rValueStore.setInt(kKeyUserSucceeded, 1);
        setTransEventIdx(kCompiledNo);
        return;
    case pb::ERR_USER_LOCKED:
        setTransEventIdx(kCompiledOk);
        return;
    default:
        endWithError("setTransEventIdxAtRPCT051", result);
        return;
    }
}

// A refused request and an ID server error end the page like the others but stay out of the log.
// `rule` names the calling method for the log line.
void CC051_3::endWithError(const char* rule, const ResResult& result) {
    if (result.m_usResult != pb::ERR_REQUEST && result.m_usResult != pb::ERR_ID_SERVER) {
        Sys::Printf(kLogErrorT, "CC051_3::%s() [%d, %d]\n", rule, result.m_usResult, result.m_usNetErr);
    }
    setTransEventIdx(kCompiledError);
}

void CC051_3::retryMark() {
    if (!m_rValueStore.exists(kKeySecondCardRetry)) {
        m_rValueStore.setInt(kKeySecondCardRetry, 1);
    }
}

// Judges the friend's card and starts the grant when nothing speaks against it. The user id is
// tested first, since the later tests compare fields of that user. Refusals that concern the card
// itself set the retry mark; a card without a user, a user taken over and a general error do not.
void CC051_3::setTransEventIdxAtRPCT141() {
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const ResResult result = holders.m_loadUserSecondCard.getResResult();
    const pb::LoadUserResponse& second = holders.m_loadUserSecondCard.response();
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS:
        if (!second.has_user_id()) {
            setTransEventIdx(kSecondNoUser);
        } else if (second.user_id() == holders.m_loadUser.response().user_id()) {
            retryMark();
            // 99 cars pass and 100 do not; the low 16 bits of the count are compared.
            setTransEventIdx(kSecondIsPlayer);
        } else if ((second.num_of_owned_cars() & 0xFFFF) >= kSecondCardMaxCars) {
            // A card with a hundred cars or more has no room for another.
            retryMark();
            setTransEventIdx(kSecondFull);
        } else if (second.has_hp600_car()) {
            retryMark();
            setTransEventIdx(kSecondHasHp600);
        } else {
            m_niStep = kSendGrant;
        }
        return;
    case pb::ERR_ID_BANNED:
    case pb::ERR_USER_VERSION:
        Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT141() invalid card\n");
        retryMark();
        // Tells CLoginNotice that its notice is about the second card: the lock time then comes
        // from that card's answer, and the button leads back to the second card's path with
        // kSecondNoUser.
        m_rValueStore.setInt(kKeyReturnPage, kSecondCardPage);
        setTransEventIdx(kCompiledInvalid);
        return;
    case pb::ERR_USER_LOCKED:
        Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT141() locked\n");
        retryMark();
        m_rValueStore.setInt(kKeyReturnPage, kSecondCardPage);
        setTransEventIdx(kCompiledLocked);
        return;
    case pb::ERR_USER_SUCCEEDED:
        Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT141() user succeeded\n");
        setTransEventIdx(kSecondTakenOver);
        return;
    default:
        endWithError("setTransEventIdxAtRPCT141", result);
        return;
    }
}

// True means that the unlock worked and no event was set; with false the event is set and the
// caller must stop. A user who was not found gets kCompiledInvalid, the other failures
// kCompiledError.
bool CC051_3::setTransEventIdxAtRPCT052() {
    const ResResult result = m_rShared.m_rHolders.m_updateUserLock.getResResult();
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS:
        return true;
    case pb::ERR_NOT_FOUND:
        setTransEventIdx(kCompiledInvalid);
        return false;
    case pb::ERR_REQUEST:
    case pb::ERR_USER_LOCKED:
        setTransEventIdx(kCompiledError);
        return false;
    default:
        Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT052() [%d, %d]\n", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx(kCompiledError);
        return false;
    }
}

void CC051_3::setTransEventIdxAtRPCT127() {
    const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    const RPCCtrlRes<pb::LoadTeamInformationResponse>& holder = holders.m_loadTeamInformation;
    const ResResult result = holder.getResResult();
    const pb::LoadTeamInformationResponse& team = holder.response();
    TeamInfoCache& cache = m_rShared.m_teamInfo;
    // The counts are written before the result is tested, so a failed request replaces those of
    // the player before as well.
    cache.memberCount = team.has_team() ? team.team().num_of_members() : 0;
    cache.memberCarCount = team.has_team() ? team.team().num_of_member_cars() : 0;
    cache.applicantCount = static_cast<std::uint32_t>(team.applicants_size());
    m_rValueStore.setInt(kKeyTeamManagement, 0);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        if (result.m_usResult != pb::ERR_REQUEST && result.m_usResult != pb::ERR_NOT_FOUND) {
            Sys::Printf(kLogErrorT, "CC051_3::setTransEventIdxAtRPCT127() [%d, %d]\n", result.m_usResult,
                        result.m_usNetErr);
        }
        setTransEventIdx(kCompiledError);
        return;
    }
    Sys::Printf(kLogInfoT, "C051-3 setTransEventIdxAtRPCT127 Success \n");
    const pb::LoadUserResponse& player = holders.m_loadUser.response();
    // Three cases fill the team car: without cars both fields are 0, and index 0 then stands for
    // no car; without a team car the first car is taken; otherwise the answer's car is looked for
    // in the list.
    if (player.cars_size() == 0) {
        cache.teamCarId = 0;
        cache.teamCarIndex = 0;
    } else if (!team.has_team_car_id()) {
        cache.teamCarId = player.cars(0).car_id();
        cache.teamCarIndex = 0;
    } else {
        // The team car may lie beyond the cars listed: its id is kept and sent back, and pages find it by id.
        cache.teamCarId = team.team_car_id();
        // -1 stays when the list lacks the car. With car ids 11, 12 and 13, a team car 13 gives
        // index 2, while a team car 40 keeps id 40 with index -1, so the index needs a test before
        // it is used.
        cache.teamCarIndex = -1;
        for (int place = 0; place < player.cars_size(); ++place) {
            if (player.cars(place).car_id() == cache.teamCarId) {
                cache.teamCarIndex = place;
                break;
            }
        }
    }
    // Goes by the number owned, not by the number listed; without a car there is no order to build
    // and no logo to load.
    m_niStep = player.num_of_owned_cars() >= 1 ? kCarList : kDone;
}

// A grant has three outcomes: done, which leads to the unlock; lost, which leads to a new lookup;
// and refused, which unlocks the friend's card and ends with the error.
void CC051_3::setTransEventIdxAtRPCT142() {
    const ResResult result = m_rShared.m_rHolders.m_grantCarRight.getResResult();
    if (result.m_usResult == pb::ERR_SUCCESS) {
        m_niStep = kUnlock;
        return;
    }
    if (isAnswerLost(result)) {
        // No answer, or a garbled one, says nothing of what the server did.
        logResult("CC051_3::setTransEventIdxAtRPCT142()", result);
        m_niStep = kAskGrant;
        return;
    }
    if (result.m_usResult != pb::ERR_REQUEST && result.m_usResult != pb::ERR_NOT_FOUND) {
        logResult("CC051_3::setTransEventIdxAtRPCT142()", result);
    }
    // The friend's card stays locked unless it is unlocked here; the card exit waits for that before it ends.
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    sendSecondCardUnlock(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response(),
                         m_rShared.m_secondIcCard, holders);
    // poll() reads this mark too, so a login that follows is not judged until the unlock has its
    // answer.
    m_rValueStore.setInt(kKeyUnlockAwaited, 1);
    setTransEventIdx(kCompiledError);
}

void CC051_3::finishAskGrant() {
    const RPCCtrlRes<pb::LoadUserResponse>& holder = m_rShared.m_rHolders.m_loadUserSecondCard;
    const pb::LoadUserResponse& friendUser = holder.response();
    // A failed lookup, a missing user and a missing car alike count as not granted.
    const bool granted =
        holder.getResResult().m_usResult == pb::ERR_SUCCESS && friendUser.has_user_id() && friendUser.has_hp600_car();
    // The friend's user could not receive the right before the grant, so holding it now is the grant's doing.
    Sys::Printf(granted ? kLogInfoT : kLogErrorT, "CC051_3: the lost grant was %s\n",
                granted ? "applied" : "not applied, or the server cannot say");
    // Joins the normal path at the same step as a grant whose answer arrived.
    if (granted) {
        m_niStep = kUnlock;
        return;
    }
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    // kAskGrant sent the lookup through the same holder, so the unlock is built from the second
    // lookup's answer and not from the one at the card's touch.
    sendSecondCardUnlock(holders.m_loadUserSecondCard.response(), holders.m_createUserSecondCard.response(),
                         m_rShared.m_secondIcCard, holders);
    m_rValueStore.setInt(kKeyUnlockAwaited, 1);
    setTransEventIdx(kCompiledError);
}

// ---- The notices of a refused login --------------------------------------------------------------------------------

namespace {

/// kPageInvalidCard to kPageCreateUserRefused: why a login did not go on; kPageAddressReaderFailed: why the
/// registration address did not reach the phone. One button; the countdown presses it, and the press then ends the
/// visit.
class CLoginNotice final : public CPageBase {
public:
    // Which kind a page is comes from its class name in kLoginPages; it decides the texts, the
    // time-out key and the way out.
    enum Kind : int {
        kBanned = 14,
        kLocked = 15,
        kNotRead = 16,
        kUnsupported = 17,
        kCreateLocked = 18,
        kAddressRefused = 29,
    };

    CLoginNotice(const PageClassRow& row, CLocalShared& shared, Kind kind)
        : CPageBase(row, shared), m_eKind(kind), m_timeoutKey(timeoutKeyOf(kind)) {}

    /// The minutes that the lock notice shows for a lock that ends `secondsLeft` from now.
    static int lockMinutes(std::int64_t secondsLeft) {
        // Shown in steps of 5, 10 and 20 minutes: 300 seconds give 5, 301 give 10, 600 still 10
        // and 601 give 20. A lock that has already ended has a negative rest and shows 5.
        if (secondsLeft < 301) {
            return 5;
        }
        return secondsLeft < 601 ? 10 : 20;
    }

private:
    /// The key under which the notice of `kind` notes that its header time ran out.
    static NumberKey timeoutKeyOf(Kind kind) {
        switch (kind) {
        case kBanned:
            return kKeyBannedTimeUp;
        case kLocked:
            return kKeyLockedTimeUp;
        case kNotRead:
            return kKeyNotReadTimeUp;
        case kUnsupported:
            return kKeyUnsupportedTimeUp;
        case kAddressRefused:
            return kKeyAddressRefusedTimeUp;
        // kCreateLocked has no case of its own and uses this key.
        default:
            return kKeyNoticeTimeUp;
        }
    }

    CNoticeEvent& m_window = widgetAt<CNoticeEvent>(0);

    bool onWaitImpl() override {
        m_window.setHeader(m_pHeader);
        if (m_eKind == kNotRead || m_eKind == kUnsupported) {
            setPageText("but_text00", message(kOkMessage));
        }
        if (m_pHeader != nullptr && m_pHeader->isStopped()) {
            m_pHeader->startCountDown();
        }
        if (m_eKind == kBanned) {
            const bool takenOver = m_rValueStore.exists(kKeyUserSucceeded);
            if (takenOver) {
                // Taken out at once, so that a later notice for a banned card shows layout 0
                // again.
                m_rValueStore.takeInt(kKeyUserSucceeded);
            }
            m_window.setInt("layout_select00", takenOver ? 1 : 0);
        } else if (m_eKind == kLocked) {
            const std::int64_t now = terminalNow();
            // Looked at but not taken out: onPressImpl still needs the key to choose the way back,
            // and removes it there.
            const bool second = m_rValueStore.exists(kKeyReturnPage);
            const CRPCCtrlResSet& holders = m_rShared.m_rHolders;
            const std::int64_t unlock = second ? holders.m_loadUserSecondCard.response().unlock_at()
                                               : holders.m_loadUser.response().unlock_at();
            Sys::Printf(kLogInfoT,
                        second ? "CC051_3_2::onWaitImpl() unlock(2) at[%lld] now[%lld]\n"
                               : "CC051_3_2::onWaitImpl() unlock(1) at[%lld] now[%lld]\n",
                        static_cast<long long>(unlock), static_cast<long long>(now));
            // With the unlock at 1400 and now at 1000, 400 seconds are left and the text says 10
            // in full-width digits between the two message halves.
            setPageText("lock_msg_text00", std::string(message(kLockTextBefore)) +
                                               intToFullWidth(lockMinutes(unlock - now)) + message(kLockTextAfter));
        }
        return true;
    }

    int onCtrlImpl(int reason) override {
        if (reason == kReasonCountdown && isMCEventEnable()) {
            if (m_eKind == kCreateLocked) {
                m_rValueStore.setInt(m_timeoutKey, 1);
                stopInput();
            } else {
                stopInput();
                m_rValueStore.setInt(m_timeoutKey, 1);
            }
            // By now both branches have stored the time-out mark, which onPressImpl needs to tell
            // the countdown's press from the player's.
            m_window.callFunc("selectBtn", Int(kNoticeButton));
            return kCtrlPressNext;
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        if (m_eKind == kCreateLocked) {
            Sys::Printf(kLogInfoT, "onPressImpl() fire!!\n");
        }
        playTerminalSe(kToneDecide);
        m_window.takeSelectedId();
        // The event is chosen in three stages, the later one winning. For a friend's locked card
        // the player's press turns kCompiledOk into kSecondNoUser, and the countdown's press turns
        // that into kCompiledFinish. The return key is taken out in both cases, so that it cannot
        // mislead a later notice about the player's own card.
        CompiledEvent event = m_eKind == kCreateLocked ? kCompiledFinish : kCompiledOk;
        if ((m_eKind == kBanned || m_eKind == kLocked) && m_rValueStore.exists(kKeyReturnPage)) {
            m_rValueStore.takeInt(kKeyReturnPage);
            event = kSecondNoUser;
        }
        if (m_rValueStore.exists(m_timeoutKey)) {
            m_rValueStore.takeInt(m_timeoutKey);
            if (isLoggedIn() != 0) {
                m_rValueStore.setInt(kKeyTimeoutFinish, 1);
            }
            // The visit ends here, so the car chosen so far is dropped.
            m_rSelectedCar.chosen = 0;
            event = kCompiledFinish;
        }
        setTransEventIdx(event);
    }

    Kind m_eKind;
    NumberKey m_timeoutKey;
};

/// The team notice of the day from which teams are suspended: its OK goes back to the menu, its finish leaves the
/// visit, and the countdown finishes.
class CC051_11 final : public CPageBase {
public:
    CC051_11(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override { Sys::Printf(kLogInfoT, "CC051_11::onInitImpl()\n"); }

    bool onWaitImpl() override {
        m_window.setBtnStates("1:0");
        const std::string day = makeDateText(
            static_cast<std::uint32_t>(Mode::GameInfo::GetInstance().GetPlaceInfo().calendar.teamSuspension));
        setPageText("text_team_close_day00", day);
        setPageText("text_team_close_day01", day);
        return true;
    }

    int onCtrlImpl(int reason) override {
        // The countdown presses the common buttons, not the window's OK, which is why running out
        // of time leaves the visit and does not return to the menu.
        return isMCEventEnable() ? pressAtCountdown(reason, m_buttons) : kCtrlNothing;
    }

    void onPressImpl() override {
        // The two layouts are asked one after the other, because a press may come from either.
        if (m_window.takeSelectedId() == kNoticeButton) {
            playTerminalSe(kToneDecide);
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        }
        // The page holds the common buttons as a layout of its own, without the base's finish.
        if (m_buttons.isSelected()) {
            m_buttons.takeSelectedId();
            playTerminalSe(kToneDecide);
            setTransEventIdx_no_boost(kTableFinish);
            // Noted for the player's own press as well as for the countdown, since both arrive
            // here.
            if (isLoggedIn() != 0) {
                m_rValueStore.setInt(kKeyTimeoutFinish, 1);
            }
        }
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kLoginPages[] = {
    {"CC051_2", &MakePage<CC051_2>},
    {"CC051_2_1", &MakePage<CC051_2_1>},
    {"CC051_3", &MakePage<CC051_3>},
    {"CC051_11", &MakePage<CC051_11>},
    {"CC051_3_1", &MakePage<CLoginNotice, CLoginNotice::kBanned>},
    {"CC051_3_2", &MakePage<CLoginNotice, CLoginNotice::kLocked>},
    {"CC051_3_3", &MakePage<CLoginNotice, CLoginNotice::kNotRead>},
    {"CC051_3_4", &MakePage<CLoginNotice, CLoginNotice::kUnsupported>},
    {"CC051_3_5", &MakePage<CLoginNotice, CLoginNotice::kCreateLocked>},
    {"CC051_9_3", &MakePage<CLoginNotice, CLoginNotice::kAddressRefused>},
};

}  // namespace

// CLoginNotice stands in the list six times, once for each Kind, so a new kind needs its own row
// here besides its enum value.
std::span<const PageMaker> LoginPageMakers() {
    return kLoginPages;
}

}  // namespace tlayout
