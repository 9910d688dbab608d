/*
 * Waits for the answer to a server request and turns it into the event that leaves the page. The
 * request's number in m_usPending selects both the holder to poll and, through kRules, the rule
 * that reads the result. Some rules set no event but move m_niMCardProcSt to further work, such as
 * loading logos, sending a follow-up request or the card steps of a take-over. When an answer was
 * lost, a lookup first asks the server what it did, and answerOf gives the finding to the rules
 * that use it. Two sets of events exist: setTransEventIdx takes the compiled ones,
 * setTransEventIdx_no_boost those of a table module.
 */
#include "APP/Terminal/Login/CommunicationPage.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Login/CampaignDates.h"
#include "APP/Terminal/Login/CardExitPages.h"
#include "APP/Terminal/Login/TeamCampaignCars.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

// A search that finds this many teams or more gets an event of its own instead of the list: 99
// teams are listed, 100 are not.
constexpr std::size_t kTeamListFull = 100;
// The value of kKeyReturnPage that makes a car update return to the dress-up.
constexpr std::uint16_t kDressUpPage = 911;
constexpr std::int16_t kTeamCampaignApplied = 21;
/// SucceedCar is asked this often before the player is told that it failed: the server makes the car only once, and
/// an answer lost on the way says nothing of what it did.
constexpr std::uint16_t kSucceedCarAsks = 3;
/// SucceedCar (T072), which the page sends itself once the old card is written: no event hands it over.
constexpr std::uint16_t kSucceedCarRequest = 72;

/// Which requests the page has a rule for, and which rule.
struct Rule {
    // The number is compared with m_usPending, so it has to be the one under which the request is
    // handed over.
    std::uint16_t request;
    void (CC021_6::*handler)();
};
// Several numbers share a holder and differ in what follows: 56 and 562 both read the car update,
// 110 and 1102 the ranking, 183 and 185 the campaign save. A request without a row here ends in
// the error exit.
constexpr Rule kRules[] = {
    {532, &CC021_6::setTransEventIdxAtRPCT053_2},  {53, &CC021_6::setTransEventIdxAtRPCT053},
    {54, &CC021_6::setTransEventIdxAtRPCT054},     {58, &CC021_6::setTransEventIdxAtRPCT058},
    {56, &CC021_6::setTransEventIdxAtRPCT056},     {562, &CC021_6::setTransEventIdxAtRPCT056_2},
    {71, &CC021_6::setTransEventIdxAtRPCT071},     {72, &CC021_6::setTransEventIdxAtRPCT072},
    {120, &CC021_6::setTransEventIdxAtRPCT120},    {121, &CC021_6::setTransEventIdxAtRPCT121},
    {122, &CC021_6::setTransEventIdxAtRPCT122},    {123, &CC021_6::setTransEventIdxAtRPCT123},
    {124, &CC021_6::setTransEventIdxAtRPCT124},    {125, &CC021_6::setTransEventIdxAtRPCT125},
    {126, &CC021_6::setTransEventIdxAtRPCT126},    {128, &CC021_6::setTransEventIdxAtRPCT128},
    {129, &CC021_6::setTransEventIdxAtRPCT129},    {130, &CC021_6::setTransEventIdxAtRPCT130},
    {131, &CC021_6::setTransEventIdxAtRPCT131},    {171, &CC021_6::setTransEventIdxAtRPCT171},
    {172, &CC021_6::setTransEventIdxAtRPCT172},    {173, &CC021_6::setTransEventIdxAtRPCT173},
    {181, &CC021_6::setTransEventIdxAtRPCT181},    {182, &CC021_6::setTransEventIdxAtRPCT182},
    {183, &CC021_6::setTransEventIdxAtRPCT183},    {184, &CC021_6::setTransEventIdxAtRPCT184},
    {185, &CC021_6::setTransEventIdxAtRPCT185},    {51, &CC021_6::setTransEventIdxAtRPCT051_Net},
    {52, &CC021_6::setTransEventIdxAtRPCT052},     {110, &CC021_6::setTransEventIdxAtRPCT110},
    {1102, &CC021_6::setTransEventIdxAtRPCT110_2}, {111, &CC021_6::setTransEventIdxAtRPCT111},
    {112, &CC021_6::setTransEventIdxAtRPCT112},
};

// Gives a pointer into the static table, or null for a number without a rule; callers have to test
// for null.
const Rule* ruleOf(std::uint16_t request) {
    for (const Rule& rule : kRules) {
        if (rule.request == request) {
            return &rule;
        }
    }
    return nullptr;
}

// Only writes the log line; the event stays the caller's task. The number in parentheses is 1 for
// a problem of the request itself and 2 for other failures.
void logFailure(const char* rule, const ResResult& result, bool requestProblem) {
    Sys::Printf(kLogErrorT, "CC021_6::%s()(%d) [%d, %d]\n", rule, requestProblem ? 1 : 2, result.m_usResult,
                result.m_usNetErr);
}

// The same answer leads to different events on the two ways into the team pages; the rules for
// T122, T124 and T128 ask this to tell them apart.
bool teamListRoute() {
    return Mode::GameInfo::GetInstance().GetTeamIDs().searchContext == 1;
}

}  // namespace

// Sets the state of one wait back to its start and settles which request is awaited. Normally that
// is the one named in m_rTranData, but two value-store keys can replace it.
void CC021_6::onInitImpl() {
    restorePreviousBackground(m_rShared, m_niPrevBg);
    m_niMCardProcSt = kPolling;
    m_usMCardWriteRetry = 0;
    m_bCardWritten = false;
    m_bStopAfterSend = false;
    m_bTakeOverRecorded = false;
    m_usSucceedCarAsks = 0;
    m_uiFlgOverride = 0;
    m_usPending = m_rTranData.m_usNetNum;
    m_pLostAnswer = nullptr;
    m_pLookup = nullptr;
    m_usLookedUp = 0;
    m_bFoundApplied = false;
    // The key is taken, so the redirection holds for this visit only. The release flag is kept
    // aside for the T171 rule, which passes it on in its first-touch case.
    if (m_rValueStore.exists(kKeyAskTeamCampaign)) {
        m_rValueStore.takeInt(kKeyAskTeamCampaign);
        m_usPending = HandOverOf(kTeamCampaignStatusSent).request;
        m_uiFlgOverride = LSO_ForceRelease;
        Sys::Printf(kLogInfoT, "CC021_6::onInitImpl() t171_setting\n");
    }
    Sys::Printf(kLogInfoT, "CC021_6::onInitImpl\n");
    // Checked after the team campaign, so the car campaign wins when both keys are set; both are
    // used up all the same.
    if (m_rValueStore.exists(kKeyAskCarCampaign)) {
        m_rValueStore.takeInt(kKeyAskCarCampaign);
        m_usPending = HandOverOf(kLoadCarCampaignSent).request;
        m_uiFlgOverride = LSO_ForceRelease;
        Sys::Printf(kLogInfoT, "CC021_6::onInitImpl() t181_setting\n");
    }
    // Written back so that the shared transition data names the request that is really awaited.
    m_rTranData.m_usNetNum = m_usPending;
}

bool CC021_6::onWaitImpl() {
    // The lottery's save is waited for without the header.
    if (m_usPending == HandOverOf(kSaveLotterySent).request) {
        m_notice.setHeader(nullptr);
    } else if (m_pHeader != nullptr) {
        m_notice.setHeader(m_pHeader);
    } else {
        m_notice.setHeader(nullptr);
        // Only the page that was given no header pauses the timer; the lottery's save above leaves
        // it as it was. The test avoids pausing twice.
        if (m_rShared.m_layoutTimer.isPause() == 0) {
            m_rShared.m_layoutTimer.setPause(1);
        }
    }
    Sys::Printf(kLogInfoT, "CC021_6::onWaitImpl %d\n", m_pHeader != nullptr ? 1 : 0);
    if (m_rValueStore.exists(kKeyCampaignLotterySave) || m_rValueStore.exists(kKeyCampaignUserReloaded)) {
        m_notice.disableIn();
    }
    // An answer that is already there would make the notice flash up and vanish, so it is not
    // shown. showNotice can still bring it in when the page goes on to further work.
    if (isResponseThere()) {
        Sys::Printf(kLogInfoT, "CC021_6::onWaitImpl m_notice.disableIn\n");
        m_notice.disableIn();
    }
    return true;
}

// Covers leaving the page with the take-over still unsettled. The T072 rule clears the flag when
// it confirms or releases the record, so the record is not released a second time here.
void CC021_6::onTermImpl() {
    if (m_bTakeOverRecorded) {
        TakeOverCompletion::Get().release(successionId());
        m_bTakeOverRecorded = false;
    }
}

// Asks for a rule as well as a finished holder, because without a rule the page will not use the
// answer. Nothing is consumed by asking.
bool CC021_6::isResponseThere() const {
    RPCCtrlResBase* holder = m_rShared.m_rHolders.forRequest(m_usPending);
    return holder != nullptr && ruleOf(m_usPending) != nullptr && holder->isDone();
}

// Needed when the page starts more work after its notice was hidden. A notice that has already
// come in is not played again.
void CC021_6::showNotice() {
    if (!m_notice.isInEnd()) {
        m_notice.enableIn();
        Sys::Printf(kLogInfoT, "CNoticePH in\n");
        m_notice.startIn();
    }
}

// Does one step for each call. States that end by sending a request set m_usPending and go back to
// kPolling, so the new answer is handled by its own rule on a later call.
int CC021_6::onCtrlImpl(int /*reason*/) {
    switch (m_niMCardProcSt) {
    case kPolling:
        existsResponseAndSetTranEvent();
        break;
    case kCardError:
        setTransEventIdx(kCompiledNo);
        break;
    // Follows a saved campaign car. Replacing the pending number makes the next poll read the
    // create-car answer and no longer the save.
    case kSendCreateCar:
        requestCreateCar();
        m_usPending = HandOverOf(kCreateCarSent).request;
        m_niMCardProcSt = kPolling;
        break;
    // Lets one call pass between the logo requests and the first question whether they are still
    // loading.
    case kStartLogoPreload:
        m_niMCardProcSt = kWaitLogoPreload;
        break;
    case kWaitLogoPreload: {
        CarDispManager* cars = CarDispManager::GetInstance();
        // A missing manager counts as finished, as the page would otherwise never leave. The event
        // is the same one that a player without cars gets at once, having no logos to wait for.
        if (cars == nullptr || !cars->IsLoading()) {
            setTransEventIdx(kNoUser);
        }
        break;
    }
    case kSendCompetitionTarget:
        // The qualifying's ranking is followed by the target of the same competition.
        tlayout::requestGhostCompetitionTarget(m_rShared.m_rHolders.m_ghostCompetitionTarget,
                                               {getGhostCompetitionId(), 0, 0});
        m_usPending = HandOverOf(TERMINAL_EVENT_T111Wait_f).request;
        // Tells the T111 rule that this target was asked for after the qualifying's ranking, which
        // makes it choose kTableSecondChoice.
        if (!m_rValueStore.exists(kKeyTargetForSecondList)) {
            m_rValueStore.setInt(kKeyTargetForSecondList, 1);
        }
        m_niMCardProcSt = kPolling;
        break;
    case kWaitLostAnswer:
        pollLostAnswerLookup();
        break;
    case kTakeOverStatus:
        updateMCardRWSt();
        break;
    case kTakeOverRead:
        readMCard();
        break;
    case kTakeOverCompare:
        judgeEqualMCardDataCurAndFst();
        break;
    case kTakeOverWrite:
        writeDtorForMCard();
        break;
    case kTakeOverPrintSetting:
        printSettingSucceeded();
        break;
    case kTakeOverPrint:
        printSucceeded();
        break;
    case kTakeOverSend:
        // The request goes out before the stop below, so that stopping for the device does not
        // keep the server from being asked.
        requestSucceedCar();
        m_usPending = kSucceedCarRequest;
        m_niMCardProcSt = kPolling;
        if (m_bStopAfterSend) {
            stopForDevice();
        }
        break;
    // The states without a case of their own are left to doMCardProcChgSt.
    default:
        doMCardProcChgSt();
        break;
    }
    return kCtrlNothing;
}

// Looks up the rule and the holder afresh on each poll, because m_usPending can change while the
// page is open.
void CC021_6::existsResponseAndSetTranEvent() {
    Sys::Printf(kLogInfoT, "CC021_6::existsResponseAndSetTranEvent() [%d]\n", m_usPending);
    const Rule* rule = ruleOf(m_usPending);
    RPCCtrlResBase* holder = m_rShared.m_rHolders.forRequest(m_usPending);
    if (rule == nullptr || holder == nullptr) {
        // Nothing will ever answer it: the module's error exit, rather than a notice without end.
        Sys::Printf(kLogErrorT, "CC021_6::existsResponseAndSetTranEvent() no rule for %d\n", m_usPending);
        errorExit();
        return;
    }
    // The order counts: the result is read only once the holder is done, and the rule runs only if
    // no lookup was started. When T121's answer is lost, this poll starts the lookup and the rule
    // waits for the finding.
    if (holder->isDone() && !startLostAnswerLookup(holder->getResResult())) {
        (this->*rule->handler)();
    }
}

// Returns true when a lookup has begun and the rule must wait, and false when the rule can judge
// the result as it stands.
bool CC021_6::startLostAnswerLookup(const ResResult& result) {
    const LostAnswerCheck* check = findLostAnswerCheck(m_usPending);
    // The first test allows one lookup for a pending request. Without it, the poll after a finding
    // would see the same lost answer and start over without end.
    if (m_usLookedUp == m_usPending || check == nullptr || !isAnswerLost(result)) {
        return false;
    }
    logFailure("existsResponseAndSetTranEvent", result, false);
    Sys::Printf(kLogInfoT, "CC021_6: the answer to T%d was lost; the server is asked what it did\n", m_usPending);
    m_pLostAnswer = check;
    m_lookup = LostAnswerLookup{};
    // The check sends its own request and hands back the holder to poll. The address is kept
    // across calls, so that holder has to outlive the lookup.
    m_pLookup = &check->ask(m_rShared, m_lookup);
    m_niMCardProcSt = kWaitLostAnswer;
    return true;
}

void CC021_6::pollLostAnswerLookup() {
    if (m_pLookup == nullptr || !m_pLookup->isDone()) {
        return;
    }
    const LostAnswerFinding finding = m_pLostAnswer->judge(m_rShared, m_lookup);
    // One question may not be enough to decide. The step goes up before the next ask, so that the
    // check can tell which question is due.
    if (finding == LostAnswerFinding::AskMore) {
        ++m_lookup.step;
        m_pLookup = &m_pLostAnswer->ask(m_rShared, m_lookup);
        return;
    }
    // Any finding other than Applied counts as not applied, and the rule then sees the failure as
    // it came.
    m_bFoundApplied = finding == LostAnswerFinding::Applied;
    // Has to be set before the poll below, which would otherwise take the answer as lost again and
    // begin another lookup. That poll runs the rule in this same call.
    m_usLookedUp = m_usPending;
    Sys::Printf(m_bFoundApplied ? kLogInfoT : kLogErrorT, "CC021_6: the lost answer to T%d: %s\n", m_usPending,
                m_bFoundApplied ? "the server applied the request" : "not applied, or the server cannot say");
    m_pLookup = nullptr;
    m_niMCardProcSt = kPolling;
    existsResponseAndSetTranEvent();
}

// Gives the holder's result, turned into a success if the lookup for this very request found it
// applied. Only the copy is changed, so a rule that calls getResResult directly does not see the
// finding.
ResResult CC021_6::answerOf(const RPCCtrlResBase& holder) const {
    ResResult result = holder.getResResult();
    if (m_bFoundApplied && m_usLookedUp == m_usPending) {
        result.m_bOk = true;
        result.m_usResult = pb::ERR_SUCCESS;
        result.m_usNetErr = 0;
    }
    return result;
}

// Picks the error event from the set that the current module understands.
void CC021_6::errorExit() {
    if (m_bBoost) {
        setTransEventIdx(kCompiledError);
    } else {
        setTransEventIdx_no_boost(kTableError);
    }
}

// Logs and sets kCompiledError, for rules that answer with compiled events. It does not end the
// caller, which has to return by itself.
void CC021_6::failRule(const char* rule, const ResResult& result) {
    logFailure(rule, result, result.m_usResult == pb::ERR_REQUEST || result.m_usResult == pb::ERR_NOT_FOUND);
    setTransEventIdx(kCompiledError);
}

// The key doubles as the mark that the item has been counted, so repeated visits of a page add one
// and no more while it is in the store. It is set even when there is no bookkeeping.
void CC021_6::countOnce(NumberKey key, std::int16_t item) {
    if (m_rValueStore.exists(key)) {
        return;
    }
    m_rValueStore.setInt(key, 1);
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, item, false);
    }
}

// ---- Users, cars and cards ------------------------------------------------------------------------------------------

void CC021_6::setTransEventIdxAtRPCT051_Net() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT051_Net()\n");
    const RPCCtrlRes<pb::LoadUserResponse>& holder = m_rShared.m_rHolders.m_loadUser;
    const ResResult result = holder.getResResult();
    const pb::LoadUserResponse& response = holder.response();
    // The key is used up in either case, but only a module without boost ends here; with boost the
    // rule goes on to the full evaluation below.
    if (m_rValueStore.exists(kKeyCompetitionNoticeNoBoost)) {
        m_rValueStore.takeInt(kKeyCompetitionNoticeNoBoost);
        if (!m_bBoost) {
            // Only a table module speaks these numbers; another reads its own events below.
            setTransEventIdx_no_boost(
                result.m_usResult == pb::ERR_SUCCESS && response.has_user_id() ? kTableContinueSecond : kTableError);
            return;
        }
    }
    // A success without a user id is treated as a failure, since nothing below could work on it.
    if (result.m_usResult != pb::ERR_SUCCESS || !response.has_user_id()) {
        Sys::Printf(kLogErrorT, "CC021_6::setTransEventIdxAtRPCT051_Net() [%d, %d]\n", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx(kCompiledError);
        return;
    }
    Sys::Printf(kLogInfoT, "C051-3 user_id [%u]\n", response.user_id());
    if (response.num_of_owned_cars() == 0) {
        setTransEventIdx(kNoUser);
        return;
    }
    // The order lists the cars that the answer holds, even when it counts more.
    const int count = std::min<int>(static_cast<std::uint16_t>(response.num_of_owned_cars()), response.cars_size());
    // Rebuilt from empty, so that a second load does not add to the old order. With 5 cars counted
    // but 3 in the answer the order becomes 0, 1, 2, and each place is a valid index into cars.
    m_rShared.m_vecCarIndex.clear();
    for (int place = 0; place < count; ++place) {
        m_rShared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(place));
        if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr) {
            cars->RequestReadLogoTex(static_cast<int>(response.cars(place).visual_model()), true);
        }
    }
    // No event yet: the page leaves only after the logos requested above have loaded.
    m_niMCardProcSt = kStartLogoPreload;
}

// Ends the page only on the result of the lock update; the content of the answer is not used.
void CC021_6::setTransEventIdxAtRPCT052() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT052()\n");
    const ResResult result = m_rShared.m_rHolders.m_updateUserLock.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT052", result);
        return;
    }
    setTransEventIdx(kCompiledOk);
}

void CC021_6::setTransEventIdxAtRPCT053() {
    const ResResult result = m_rShared.m_rHolders.m_createUser.getResResult();
    if (result.m_usResult == pb::ERR_SUCCESS) {
        // A successful registration is itself the login, so the state is set before the page is
        // left.
        setLoggedIn(1);
        setTransEventIdx(kCompiledFinish);
    } else if (result.m_usResult == pb::ERR_USER_LOCKED) {
        setTransEventIdx(kCompiledSecondChoice);
    } else {
        logFailure("setTransEventIdxAtRPCT053", result, result.m_usResult <= pb::ERR_NOT_FOUND);
        setTransEventIdx(kCompiledError);
    }
}

// The registration with a second card: unlike T053 it does not set the login, but leaves a return
// page for what follows.
void CC021_6::setTransEventIdxAtRPCT053_2() {
    const ResResult result = m_rShared.m_rHolders.m_createUserSecondCard.getResResult();
    if (result.m_usResult == pb::ERR_SUCCESS) {
        m_rValueStore.setInt(kKeyReturnPage, 141);
        setTransEventIdx(kCompiledFinish);
    } else if (result.m_usResult == pb::ERR_USER_LOCKED) {
        setTransEventIdx(kCompiledSecondChoice);
    } else {
        // Logged under the registration's name; a refused identity counts as a problem of the request.
        const std::uint16_t code = result.m_usResult;
        logFailure("setTransEventIdxAtRPCT053", result,
                   code == pb::ERR_REQUEST || code == pb::ERR_ID_SERVER || code == pb::ERR_ID_BANNED);
        setTransEventIdx(kCompiledError);
    }
}

void CC021_6::setTransEventIdxAtRPCT054() {
    const ResResult result = m_rShared.m_rHolders.m_loadCar.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT054", result);
        return;
    }
    setTransEventIdx(kCompiledOk);
}

// Besides the result, two keys left by the page before decide where a saved car leads.
void CC021_6::setTransEventIdxAtRPCT056() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_updateCar);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        logFailure("setTransEventIdxAtRPCT056", result, result.m_usResult <= pb::ERR_NOT_FOUND);
        setTransEventIdx(kCompiledError);
        return;
    }
    // The dress-up's key is read and left in place for the pages after this one. Another return
    // page is erased below.
    if (m_rValueStore.exists(kKeyReturnPage) && m_rValueStore.getInt(kKeyReturnPage) == kDressUpPage) {
        setTransEventIdx(kCompiledFinish);
        return;
    }
    m_rValueStore.erase(kKeyReturnPage);
    // A missing key counts the same as 0: only a stored value other than 0 leads to kCompiledOk,
    // the rest to kCompiledNo.
    const bool ret = m_rValueStore.exists(kKeyReturnSaved) && m_rValueStore.takeInt(kKeyReturnSaved) != 0;
    setTransEventIdx(ret ? kCompiledOk : kCompiledNo);
}

// Reads the same holder as T056 but answers in table events, and the return keys play no part.
void CC021_6::setTransEventIdxAtRPCT056_2() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_updateCar);
    setTransEventIdx_no_boost(result.m_usResult == pb::ERR_SUCCESS ? kTableFinish : kTableError);
}

void CC021_6::setTransEventIdxAtRPCT058() {
    const ResResult result = m_rShared.m_rHolders.m_askAccessCode.getResResult();
    // An answer without a code is no answer: the registration page would show an empty one.
    const bool answered =
        result.m_usResult == pb::ERR_SUCCESS && m_rShared.m_rHolders.m_askAccessCode.response().has_access_code();
    if (!answered) {
        // Its log line tells the card's own refusals, an unknown or banned card, from the other failures.
        const bool cardRefused = result.m_usResult == pb::ERR_ID_SERVER || result.m_usResult == pb::ERR_ID_BANNED;
        logFailure("setTransEventIdxAtRPCT058", result, cardRefused);
        setTransEventIdx(kCompiledError);
        return;
    }
    setTransEventIdx(kCompiledThirdChoice);
}

void CC021_6::setTransEventIdxAtRPCT071() {
    const ResResult result = m_rShared.m_rHolders.m_prepareCarSuccession.getResResult();
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS:
        // Success only opens the card steps, so no event is set. Those steps lead on to T072,
        // whose rule ends the page.
        m_niMCardProcSt = kTakeOverStatus;
        showNotice();
        break;
    case pb::ERR_REQUEST:
    case pb::ERR_NOT_FOUND:
    case pb::ERR_FORBIDDEN:
        // These codes are a refusal by the server and not a breakdown, so they get an event of
        // their own and no log line.
        setTransEventIdx(kCompiledNo);
        break;
    default:
        logFailure("setTransEventIdxAtRPCT071", result, false);
        setTransEventIdx(kCompiledError);
        break;
    }
}

void CC021_6::setTransEventIdxAtRPCT072() {
    const ResResult result = m_rShared.m_rHolders.m_succeedCar.getResResult();
    if (result.m_usResult == pb::ERR_SUCCESS) {
        // The record is confirmed only once the server has reported success. Clearing the flag
        // keeps onTermImpl from releasing what was just confirmed.
        if (m_bTakeOverRecorded) {
            TakeOverCompletion::Get().confirm(successionId());
            m_bTakeOverRecorded = false;
        }
        setTransEventIdx(kCompiledFinish);
        return;
    }
    const bool answered = !isAnswerLost(result);
    // Only a lost answer is asked again; a real refusal fails at once. The count is 1 after the
    // first send, so losses at 1 and 2 send again and a loss at 3 gives up.
    if (!answered && m_usSucceedCarAsks < kSucceedCarAsks) {
        logFailure("setTransEventIdxAtRPCT072", result, false);
        requestSucceedCar();
        return;
    }
    logFailure("setTransEventIdxAtRPCT072", result, false);
    // After the final failure the record is let go here, and the cleared flag tells onTermImpl
    // that nothing is left to do.
    if (m_bTakeOverRecorded) {
        TakeOverCompletion::Get().release(successionId());
        m_bTakeOverRecorded = false;
    }
    setTransEventIdx(kCompiledError);
}

// ---- Teams ----------------------------------------------------------------------------------------------------------

void CC021_6::setTransEventIdxAtRPCT120() {
    // Only a free name forces the release; a name already in use gets its own event, apart from
    // the other failures.
    const ResResult result = m_rShared.m_rHolders.m_checkTeamName.getResResult();
    if (result.m_usResult == pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableSecondChoice);
        m_uiFlg = LSO_ForceRelease;
    } else {
        setTransEventIdx_no_boost(result.m_usResult == pb::ERR_NAME_CONFLICTED ? kTableNameInUse : kTableError);
    }
}

// The name can still be taken between T120's check and this creation, so the conflict is tested
// again, with a different event than there.
void CC021_6::setTransEventIdxAtRPCT121() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_createTeam);
    if (result.m_usResult == pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableFinish);
    } else {
        setTransEventIdx_no_boost(result.m_usResult == pb::ERR_NAME_CONFLICTED ? kTableThirdChoice : kTableError);
    }
}

void CC021_6::setTransEventIdxAtRPCT122() {
    const RPCCtrlRes<pb::SearchTeamResponse>& holder = m_rShared.m_rHolders.m_searchTeam;
    const ResResult result = holder.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableError);
        return;
    }
    const auto teams = static_cast<std::size_t>(holder.response().teams_size());
    // The route is tested first, so off the list route the number of teams does not matter. On it,
    // 0 teams give kTableNoneFound, 1 to 99 the list and 100 or more kTableFourthChoice.
    if (!teamListRoute()) {
        setTransEventIdx_no_boost(kTableCancel);
        m_uiFlg = LSO_ForceRelease;
    } else if (teams >= kTeamListFull) {
        setTransEventIdx_no_boost(kTableFourthChoice);
    } else if (teams > 0) {
        setTransEventIdx_no_boost(kTableListFound);
        m_uiFlg = LSO_ForceRelease;
    } else {
        setTransEventIdx_no_boost(kTableNoneFound);
    }
}

void CC021_6::setTransEventIdxAtRPCT123() {
    // Uses answerOf, so a join that the server carried out counts as done even though its answer
    // was lost. A locked and a dissolved team are told apart from other errors.
    const ResResult result = answerOf(m_rShared.m_rHolders.m_joinTeam);
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS:
        setTransEventIdx_no_boost(kTableContinue);
        break;
    case pb::ERR_TEAM_LOCKED:
        setTransEventIdx_no_boost(kTableRefused);
        break;
    case pb::ERR_TEAM_DISSOLVED:
        setTransEventIdx_no_boost(kTableTeamGone);
        break;
    default:
        setTransEventIdx_no_boost(kTableError);
        break;
    }
}

void CC021_6::setTransEventIdxAtRPCT124() {
    const RPCCtrlRes<pb::ApproveTeamApplicantsResponse>& holder = m_rShared.m_rHolders.m_approveTeamApplicants;
    const ResResult result = answerOf(holder);
    if (result.m_usResult == pb::ERR_SUCCESS) {
        // Only an answer's counts are the team's: a refusal carries zeros.
        TeamInfoCache& cache = m_rShared.m_teamInfo;
        cache.memberCount = holder.response().num_of_members();
        cache.memberCarCount = holder.response().num_of_member_cars();
        cache.applicantCount = holder.response().num_of_applicants();
        setTransEventIdx_no_boost(teamListRoute() ? kTableSecondChoice : TERMINAL_EVENT_Ok);
    } else if (result.m_usResult == pb::ERR_TEAM_DISSOLVED) {
        if (teamListRoute()) {
            // Remembered only on the list route; the event is the same on both.
            m_rShared.m_bTeamDissolvedSeen = 1;
        }
        setTransEventIdx_no_boost(kTableTeamGone);
    } else {
        setTransEventIdx_no_boost(result.m_usResult == pb::ERR_TEAM_LOCKED ? kTableRefused : kTableError);
    }
}

void CC021_6::setTransEventIdxAtRPCT125() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_leaveTeam);
    if (result.m_usResult == pb::ERR_SUCCESS) {
        // The same success ends in a different event once the suspension of teams has been
        // announced. The release flag is LSO_NotRelease in both cases.
        setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced() ? kTableContinueThird
                                                                                            : kTableContinueSecond);
        m_uiFlg = LSO_NotRelease;
    } else {
        setTransEventIdx_no_boost(result.m_usResult == pb::ERR_TEAM_DISSOLVED ? kTableTeamGone : kTableError);
    }
}

// Like leaving a team, a successful dissolution asks for LSO_NotRelease; failures leave m_uiFlg
// alone.
void CC021_6::setTransEventIdxAtRPCT126() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_dissolveTeam);
    if (result.m_usResult == pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableReturn);
        m_uiFlg = LSO_NotRelease;
    } else {
        setTransEventIdx_no_boost(kTableError);
    }
}

void CC021_6::setTransEventIdxAtRPCT128() {
    const RPCCtrlRes<pb::LoadTeamMembersResponse>& holder = m_rShared.m_rHolders.m_loadTeamMembers;
    const ResResult result = holder.getResResult();
    if (result.m_usResult == pb::ERR_TEAM_DISSOLVED) {
        setTransEventIdx_no_boost(kTableTeamGone);
        return;
    }
    if (result.m_usResult != pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableError);
        return;
    }
    const pb::LoadTeamMembersResponse& response = holder.response();
    // An answer without a team sets both counts to 0, so that no numbers of an earlier team stay
    // in the cache.
    m_rShared.m_teamInfo.memberCount = response.has_team() ? response.team().num_of_members() : 0;
    m_rShared.m_teamInfo.memberCarCount = response.has_team() ? response.team().num_of_member_cars() : 0;
    // Only the way outside the list route forces the release.
    if (teamListRoute()) {
        setTransEventIdx_no_boost(kTableLoaded);
    } else {
        setTransEventIdx_no_boost(kTableBackFourth);
        m_uiFlg = LSO_ForceRelease;
    }
}

// A team dissolved in the meantime is told apart from the other failures, which share one error
// event.
void CC021_6::setTransEventIdxAtRPCT129() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_updateTeamStickers);
    if (result.m_usResult == pb::ERR_SUCCESS) {
        setTransEventIdx_no_boost(kTableStickersUpdated);
    } else {
        setTransEventIdx_no_boost(result.m_usResult == pb::ERR_TEAM_DISSOLVED ? kTableTeamGone : kTableError);
    }
}

// Knows only saved or not saved: each failure code leads to the same event.
void CC021_6::setTransEventIdxAtRPCT130() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_updateTeam);
    setTransEventIdx_no_boost(result.m_usResult == pb::ERR_SUCCESS ? kTableSaved : kTableError);
}

void CC021_6::setTransEventIdxAtRPCT131() {
    const RPCCtrlRes<pb::LoadTeamApplicantsResponse>& holder = m_rShared.m_rHolders.m_loadTeamApplicants;
    const ResResult result = holder.getResResult();
    switch (result.m_usResult) {
    case pb::ERR_SUCCESS: {
        // Only an answer's applicants are the team's: a refusal lists none.
        const auto applicants = static_cast<std::uint32_t>(holder.response().applicants_size());
        // Stored before the branch, so an empty list also brings the cached count down to 0. It
        // then gets the same event as a locked team.
        m_rShared.m_teamInfo.applicantCount = applicants;
        if (applicants > 0) {
            setTransEventIdx_no_boost(kTableApplicantsLoaded);
        } else {
            Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT131() %u\n", applicants);
            setTransEventIdx_no_boost(kTableRefused);
        }
        break;
    }
    case pb::ERR_TEAM_DISSOLVED:
        setTransEventIdx_no_boost(kTableTeamGone);
        break;
    case pb::ERR_TEAM_LOCKED:
        setTransEventIdx_no_boost(kTableRefused);
        break;
    default:
        setTransEventIdx_no_boost(kTableError);
        break;
    }
}

// ---- The team campaign ----------------------------------------------------------------------------------------------

void CC021_6::setTransEventIdxAtRPCT171() {
    const RPCCtrlRes<pb::GetTeamCampaignStatusResponse>& holder = m_rShared.m_rHolders.m_getTeamCampaignStatus;
    const ResResult result = holder.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT171", result);
        return;
    }
    const pb::LoadUserResponse& player = m_rShared.m_rHolders.m_loadUser.response();
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT171 mTutorials %u\n", player.tutorials());
    // Whether the campaign is over is asked once and used twice: it rules out the first touch, and
    // further down it ends the page for a player who has not applied.
    const bool over = team_get_campaign_status() == TEAMGETCAMPAIGN_OVER;
    // A player whose tutorial bit is not set gets the introduction, but only while the campaign
    // runs. The key set here is taken by CC021_3_1, which reports the touch to the server.
    if ((player.tutorials() & pb::TUTORIAL_TEAM_CAMPAIGN) == 0 && !over) {
        setTransEventIdx(kCompiledOk);
        m_rValueStore.setInt(kKeyTeamCampaignFirstTouch, 1);
        // This is LSO_ForceRelease when onInitImpl redirected the page to a campaign request, and
        // 0 otherwise.
        m_uiFlg = m_uiFlgOverride;
        countOnce(kKeyUsedTeamCampaign, 20);
        return;
    }
    // Tested before the end of the campaign, so a player who has applied still gets the applied
    // event after it is over.
    if (holder.response().applied()) {
        setTransEventIdx(kCompiledFinish);
        countOnce(kKeyUsedTeamCampaignApplied, 22);
        return;
    }
    if (over) {
        setTransEventIdx(kCompiledDone);
        return;
    }
    // The last choice depends on the player's cars: only the complete set of campaign models leads
    // to kCompiledThirdChoice.
    const bool all = check_team_car_flag(player, m_rShared.m_vecCarIndex) == kAllTeamCampaignModels;
    setTransEventIdx(all ? kCompiledThirdChoice : kCompiledSecondChoice);
    countOnce(kKeyUsedTeamCampaign, 20);
}

void CC021_6::setTransEventIdxAtRPCT172() {
    const RPCCtrlRes<pb::PreApplyTeamCampaignResponse>& holder = m_rShared.m_rHolders.m_preApplyTeamCampaign;
    const ResResult result = holder.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT172", result);
    } else {
        // Being refused is a valid answer here and gets its own event; kCompiledError is kept for
        // requests that failed.
        setTransEventIdx(holder.response().allowed() ? kToAccessCode : kCompiledInvalid);
    }
}

void CC021_6::setTransEventIdxAtRPCT173() {
    const ResResult result = answerOf(m_rShared.m_rHolders.m_applyTeamCampaign);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT173", result);
        return;
    }
    // Reached after a lookup too, so an application that the server has already taken is neither
    // shown as an error nor left out of the count.
    setTransEventIdx(kNoUser);
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, kTeamCampaignApplied, true);
    }
}

// ---- The car campaign -----------------------------------------------------------------------------------------------

void CC021_6::setTransEventIdxAtRPCT181() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT181()\n");
    const RPCCtrlRes<pb::LoadCarCampaignInfoResponse>& holder = m_rShared.m_rHolders.m_loadCarCampaignInfo;
    const ResResult result = holder.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT181", result);
        return;
    }
    switch (holder.response().car_campaign_user_state()) {
    case pb::CAR_CAMPAIGN_NOT_ACCEPTED:
        // The mark may be left from an earlier state, so it is removed while the campaign is not
        // accepted.
        m_rValueStore.erase(kKeyCampaignEntered);
        countOnce(kKeyUsedCarCampaign, 23);
        setTransEventIdx(kCompiledSecondChoice);
        break;
    case pb::CAR_CAMPAIGN_ACCEPTED:
        if (!m_rValueStore.exists(kKeyCampaignEntered)) {
            m_rValueStore.setInt(kKeyCampaignEntered, 1);
        }
        // With 2 lotteries left the event is kCompiledDone, with 0 it is kToAccessCode.
        setTransEventIdx(holder.response().num_of_remaining_lotteries() > 0 ? kCompiledDone : kToAccessCode);
        break;
    default:
        // A finished campaign, or none: nothing here waits for it to change.
        Sys::Printf(kLogErrorT, "CC021_6::setTransEventIdxAtRPCT181() campaign state %d\n",
                    holder.response().car_campaign_user_state());
        setTransEventIdx(kCompiledError);
        break;
    }
}

void CC021_6::setTransEventIdxAtRPCT182() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT182()\n");
    const ResResult result = answerOf(m_rShared.m_rHolders.m_acceptCarCampaign);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT182", result);
        return;
    }
    if (!m_rValueStore.exists(kKeyCampaignEntered)) {
        m_rValueStore.setInt(kKeyCampaignEntered, 1);
    }
    countOnce(kKeyUsedCarCampaignApplied, 24);
    // The number comes from the answer to T181 and not from the acceptance, so the campaign info
    // must have been loaded before this rule runs.
    const bool lotteries = m_rShared.m_rHolders.m_loadCarCampaignInfo.response().num_of_remaining_lotteries() > 0;
    setTransEventIdx(lotteries ? kCompiledDone : kToAccessCode);
}

void CC021_6::setTransEventIdxAtRPCT183() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT183()\n");
    const ResResult result = answerOf(m_rShared.m_rHolders.m_saveCarCampaignInfo);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT183", result);
        return;
    }
    // The save is the first of two requests: the next call sends the create-car request, and its
    // rule sets the event. The notice is brought back because the wait goes on.
    m_niMCardProcSt = kSendCreateCar;
    showNotice();
}

// Ends the chain that T183 began; a failure here comes after the campaign save has already
// succeeded.
void CC021_6::setTransEventIdxAtRPCT184() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT184()\n");
    const ResResult result = answerOf(m_rShared.m_rHolders.m_createCar);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        logFailure("setTransEventIdxAtRPCT183", result, false);
        setTransEventIdx(kCompiledError);
        return;
    }
    setTransEventIdx(kCompiledFinish);
}

// Reads the same holder as T183, but no car is created afterwards and the page simply goes back.
void CC021_6::setTransEventIdxAtRPCT185() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT185()\n");
    const ResResult result = answerOf(m_rShared.m_rHolders.m_saveCarCampaignInfo);
    if (result.m_usResult != pb::ERR_SUCCESS) {
        failRule("setTransEventIdxAtRPCT185", result);
        return;
    }
    if (m_rValueStore.exists(kKeyCampaignLotterySave)) {
        // Changes the value under a key that is already there to 2, which marks the lottery's save
        // as answered. Without the key nothing is stored.
        m_rValueStore.setInt(kKeyCampaignLotterySave, 2);
        Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT185(%d)\n", 2);
    }
    setTransEventIdx(kCompiledBack);
}

// ---- The ghost competition ------------------------------------------------------------------------------------------

void CC021_6::setTransEventIdxAtRPCT110() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT110()\n");
    const ResResult result = m_rShared.m_rHolders.m_loadGhostCompetitionRanking.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        Sys::Printf(kLogErrorT, "CC021_6::%s() [%d, %d]\n", "setTransEventIdxAtRPCT110", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx_no_boost(kTableError);
        return;
    }
    // Created with 0 only when absent, so a value that is already stored survives another ranking.
    if (!m_rValueStore.exists(kKeyRankingAnswered)) {
        m_rValueStore.setInt(kKeyRankingAnswered, 0);
    }
    // The keys tell which page asked for the ranking. They are only read, and the first list wins
    // if both exist.
    if (m_rValueStore.exists(kKeyRankingFromList)) {
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
    } else if (m_rValueStore.exists(kKeyRankingFromSecondList)) {
        setTransEventIdx_no_boost(kTableLoaded);
    } else {
        setTransEventIdx_no_boost(kTableThirdChoice);
    }
}

// The same ranking as in T110, but with a second request behind it: success sets no event and goes
// on to the target of the competition.
void CC021_6::setTransEventIdxAtRPCT110_2() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT110_2()\n");
    const ResResult result = m_rShared.m_rHolders.m_loadGhostCompetitionRanking.getResResult();
    if (result.m_usResult != pb::ERR_SUCCESS) {
        Sys::Printf(kLogErrorT, "CC021_6::%s() [%d, %d]\n", "setTransEventIdxAtRPCT110_2", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx_no_boost(kTableError);
        return;
    }
    if (!m_rValueStore.exists(kKeyRankingAnswered)) {
        m_rValueStore.setInt(kKeyRankingAnswered, 0);
    }
    m_niMCardProcSt = kSendCompetitionTarget;
    showNotice();
}

void CC021_6::setTransEventIdxAtRPCT111() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT111()\n");
    const ResResult result = m_rShared.m_rHolders.m_ghostCompetitionTarget.getResResult();
    if (result.m_usResult != 0) {
        Sys::Printf(kLogErrorT, "CC021_6::%s() [%d, %d]\n", "setTransEventIdxAtRPCT111", result.m_usResult,
                    result.m_usNetErr);
        setTransEventIdx_no_boost(kTableError);
        return;
    }
    // The key was set when the page sent the request itself after the ranking. It is taken so that
    // a target asked for directly later on gets the other event.
    if (m_rValueStore.exists(kKeyTargetForSecondList)) {
        m_rValueStore.takeInt(kKeyTargetForSecondList);
        setTransEventIdx_no_boost(kTableSecondChoice);
    } else {
        setTransEventIdx_no_boost(kTableNameInUse);
    }
}

void CC021_6::setTransEventIdxAtRPCT112() {
    Sys::Printf(kLogInfoT, "CC021_6::setTransEventIdxAtRPCT112()\n");
    const ResResult result = m_rShared.m_rHolders.m_registerOpponentGhost.getResResult();
    // Set before the result is judged, so the mark is there after a failed registration as well.
    if (!m_rValueStore.exists(kKeyRankingFromOpponent)) {
        m_rValueStore.setInt(kKeyRankingFromOpponent, 1);
    }
    setTransEventIdx_no_boost(result.m_usResult == pb::ERR_SUCCESS ? kTableFourthChoice : kTableError);
}

// ---- What the page sends itself -------------------------------------------------------------------------------------

void CC021_6::requestSucceedCar() {
    CRPCCtrlResSet& holders = m_rShared.m_rHolders;
    // Counted before sending, so the first ask is number 1 and the limit in the T072 rule covers
    // all asks together.
    ++m_usSucceedCarAsks;
    // Sends successionId(), the same id under which the record of the take-over is confirmed or
    // released.
    holders.m_succeedCar.send(&pb::Rpc::succeed_car,
                              [&](pb::SucceedCarRequest& request) { makeSucceedCarRequest(request, successionId()); });
}

// Builds the request from the campaign car kept in the shared state; the T184 rule reads the
// answer from the same holder.
void CC021_6::requestCreateCar() {
    m_rShared.m_rHolders.m_createCar.send(&pb::Rpc::create_car, [&](pb::CreateCarRequest& request) {
        makeCreateCarRequestC181(request, m_rShared.m_rCarCampaignCar);
    });
}

}  // namespace tlayout
