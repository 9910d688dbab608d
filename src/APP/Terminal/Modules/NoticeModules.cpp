/*
 * Runs the pages between login and top menu: the access code, the registration address, the
 * competition's notices and the team notices. CC051a and CC051b set their starting state
 * themselves, while CC051_10 and CC122 start through a kTableStart row. CC051_10 normally leads on
 * to CC122, which decides on one notice at a time and, after some of them, decides again until
 * nothing is left. The seen flags in CLocalShared carry that progress between the decisions. The
 * walk then ends at kStateC051, with the close day page before it if a suspension is announced.
 */
#include "APP/Terminal/Modules/NoticeModules.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

// ---- The access code -------------------------------------------------------------------------------------------

constexpr CompiledEvent kPlainCardNotice = kCompiledOk;
// Valid at kStartingState only; on kPageAccessCodeQuestion the same kCompiledNo leads to
// kStateC051_10.
constexpr CompiledEvent kPhoneQuestion = kCompiledNo;

// There is no kFreshState row and no kCompiledStart row, because CC051a::start() does that step by
// hand. The way to kStateC051b exists twice: from kPageCommunication it has no
// TERMINAL_TRANS_AFTERINIT, and start() looks for the state kStateC051b to show the question again
// on return.
constexpr TransRow<CompiledEvent> kC051aRows[] = {
    {kStartingState, kPlainCardNotice, kPageAccessCodeNotice},
    {kStartingState, kPhoneQuestion, kPageAccessCodeQuestion},
    {kPageAccessCodeNotice, kCompiledOk, kStateC051_10},
    {kPageAccessCodeNotice, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageAccessCodeQuestion, kAskAccessCodeSent, kPageCommunication},
    {kPageAccessCodeQuestion, kCompiledOk, kStateC051b, TERMINAL_TRANS_AFTERINIT},
    {kPageAccessCodeQuestion, kCompiledNo, kStateC051_10},
    {kPageAccessCodeQuestion, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledThirdChoice, kStateC051b},
    {kPageCommunication, kNoUser, kStateC051_10},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kC051aRows));

// ---- The registration address ----------------------------------------------------------------------------------

constexpr CompiledEvent kSendPage = kCompiledOk;

// The three failure pages of the card touch lead back to kPageAddressSend with kCompiledOk, so the
// player can try again as often as needed, or leave to the card exit with kCompiledFinish.
constexpr TransRow<CompiledEvent> kC051bRows[] = {
    {kStartingState, kSendPage, kPageAddressSend},
    {kPageAddressSend, kToAccessCode, kPageAddressSent},
    {kPageAddressSend, kOpenWindow, kPageTouchFailed},
    {kPageAddressSend, kCardTouched, kPageAddressReaderFailed},
    {kPageAddressSend, kTouchRetry, kPageTouchRetry},
    {kPageAddressSend, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageAddressSend, kCompiledExtraChoice, kStateC051a, TERMINAL_TRANS_AFTERINIT},
    {kPageAddressSend, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageAddressSent, kCompiledOk, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageAddressSent, kCompiledSecondChoice, kPageAddressSend},
    {kPageAddressSent, kCompiledThirdChoice, kStateC051_10},
    {kPageAddressSent, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageAddressReaderFailed, kCompiledOk, kPageAddressSend},
    {kPageAddressReaderFailed, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTouchFailed, kCompiledOk, kPageAddressSend},
    {kPageTouchFailed, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTouchRetry, kCompiledOk, kPageAddressSend},
    {kPageTouchRetry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kNoUser, kStateC051_10},
};
static_assert(EveryRowCanApply(kC051bRows));

/// A compiled module entered where its rows do not lead back: the visit goes on at the top menu, afresh.
IPage* LeaveToTopMenu(const ModuleRow& row, int& state, int& reported) {
    // The name is printed with an explicit length, so it needs no terminating zero. The line comes
    // before the reset because it reports the state in which the module was entered.
    Sys::Printf(kLogErrorT, "C%.*s entered at %d: back to the menu\n", static_cast<int>(row.name.size()),
                row.name.data(), state);
    // The state is a reference to the module's own, so its next entry begins from the start
    // instead of coming through here again.
    state = kFreshState;
    reported = kStateC051;
    return nullptr;
}

// ---- The competition's notices -----------------------------------------------------------------------------------

constexpr TableEvent kCompetitionNotice = TERMINAL_EVENT_Ok;

// Both kStateC122 rows with TERMINAL_EVENT_Ok lack TERMINAL_TRANS_AFTERINIT: the state they leave
// behind is what CC051_10::start() tests to skip the notice on a later entry.
constexpr TransRow<TableEvent> kC051_10Rows[] = {
    {kFreshState, kTableStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kCompetitionNotice, kPageCompetitionNotice},
    {kPageCompetitionNotice, TERMINAL_EVENT_T051Wait_f, kPageCommunication},
    {kPageCompetitionNotice, TERMINAL_EVENT_Ok, kStateC122},
    {kPageCompetitionNotice, kTableSecondChoice, kPageCompetitionPrize},
    {kPageCompetitionNotice, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionPrize, TERMINAL_EVENT_Ok, kStateC122},
    {kPageCompetitionPrize, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableContinueSecond, kStateC122, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kC051_10Rows));

// ---- The team notices ------------------------------------------------------------------------------------------

constexpr int kDecide = CC122::kDecisionState;

// The start events of the notice walk.
constexpr TableEvent kNothingLeft = TERMINAL_EVENT_Ok;
// These names borrow general table events and have their meaning at kDecide only. kTeamPrize, for
// example, is kTableCancel, which on kPageNoticeApproveConfirm goes back to the list of
// applicants.
constexpr TableEvent kJoined = kTableSecondChoice;
constexpr TableEvent kFormerTeamDissolved = kTableThirdChoice;
constexpr TableEvent kNowLeader = kTableFourthChoice;
constexpr TableEvent kLeaderChanged = kTableNameInUse;
constexpr TableEvent kForcedDissolution = kTableLoaded;
constexpr TableEvent kNothingLeftSuspension = kTableSaved;
constexpr TableEvent kTeamPrize = kTableCancel;
constexpr TableEvent kApplicantsLeader = kTableNoneFound;
constexpr TableEvent kApplicantsMember = kTableListFound;
// This has to equal kTableStart. CC122::run() applies kTableStart on every start, and at kDecide
// the row for kNoStartEvent then keeps the state where it is until a decision has been made.
constexpr TableEvent kNoStartEvent = kTableStart;

// The joined, new leader and leader changed notices return to kDecide through kTableStart, so
// another notice can follow; the others lead out of the module without a new decision. Leader and
// member approve through separate pages but share kPageCommunication, where the event tells them
// apart: TERMINAL_EVENT_Ok opens kPageTeamApproved and kTableSecondChoice opens
// kPageNoticeApproved. Where a notice can end at kStateC051, a second event leads to
// kPageTeamCloseDay first. On the applicants notices that is kTableThirdChoice, because
// kTableSecondChoice opens the list.
constexpr TransRow<TableEvent> kC122Rows[] = {
    {kFreshState, kTableStart, kDecide, TERMINAL_TRANS_SELECT_START_EVENT},
    {kDecide, kNoStartEvent, kDecide},
    {kDecide, kNothingLeft, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kDecide, kNothingLeftSuspension, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kDecide, kJoined, kPageNoticeJoined},
    {kDecide, kFormerTeamDissolved, kPageNoticeFormerTeamDissolved},
    {kDecide, kNowLeader, kPageNoticeNowLeader},
    {kDecide, kLeaderChanged, kPageNoticeLeaderChanged},
    {kDecide, kForcedDissolution, kPageNoticeForcedDissolution},
    {kDecide, kTeamPrize, kPageNoticeTeamPrize},
    {kDecide, kApplicantsLeader, kPageNoticeLeaderApplicants},
    {kDecide, kApplicantsMember, kPageNoticeMemberApplicants},
    {kPageNoticeJoined, kTableStart, kDecide, TERMINAL_TRANS_SELECT_START_EVENT1},
    {kPageNoticeJoined, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeFormerTeamDissolved, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeFormerTeamDissolved, kTableSecondChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeFormerTeamDissolved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeNowLeader, kTableStart, kDecide, TERMINAL_TRANS_SELECT_START_EVENT1},
    {kPageNoticeNowLeader, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeLeaderChanged, kTableStart, kDecide, TERMINAL_TRANS_SELECT_START_EVENT1},
    {kPageNoticeLeaderChanged, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeLeaderApplicants, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeLeaderApplicants, kTableThirdChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeLeaderApplicants, kTableSecondChoice, kPageTeamApplicants},
    {kPageNoticeLeaderApplicants, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApplicants, kTableOpenWindow, kPageTeamApproveConfirm},
    {kPageTeamApplicants, kTableBack, kPageNoticeLeaderApplicants},
    {kPageTeamApplicants, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeMemberApplicants, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeMemberApplicants, kTableThirdChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeMemberApplicants, kTableSecondChoice, kPageNoticeApplicantList},
    {kPageNoticeMemberApplicants, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeApplicantList, kTableOpenWindow, kPageNoticeApproveConfirm},
    {kPageNoticeApplicantList, kTableBack, kPageNoticeMemberApplicants},
    {kPageNoticeApplicantList, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeApproveConfirm, TERMINAL_EVENT_T124Wait_f, kPageCommunication},
    {kPageNoticeApproveConfirm, kTableCancel, kPageNoticeApplicantList},
    {kPageNoticeApproveConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeApproved, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeApproved, kTableSecondChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeApproved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamRefused, kTableContinue, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamRefused, kTableContinueSecond, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamRefused, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamGone, kTableContinue, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamGone, kTableContinueSecond, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamGone, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeTeamPrize, TERMINAL_EVENT_Ok, kPageTeamFoundEnd},
    {kPageNoticeTeamPrize, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeForcedDissolution, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeForcedDissolution, kTableSecondChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageNoticeForcedDissolution, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFoundEnd, TERMINAL_EVENT_Ok, kPageTeamFirst},
    {kPageTeamFoundEnd, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFirst, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFirst, kTableSecondChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamFirst, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproveConfirm, TERMINAL_EVENT_T124Wait_f, kPageCommunication},
    {kPageTeamApproveConfirm, kTableCancel, kPageTeamApplicants},
    {kPageTeamApproveConfirm, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproved, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproved, kTableSecondChoice, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamApproved, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, TERMINAL_EVENT_Ok, kPageTeamApproved},
    {kPageCommunication, kTableSecondChoice, kPageNoticeApproved},
    {kPageCommunication, kTableContinueSecond, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableContinueThird, kPageTeamCloseDay, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableRefused, kPageTeamRefused},
    {kPageCommunication, kTableTeamGone, kPageTeamGone},
    {kPageTeamCloseDay, TERMINAL_EVENT_Ok, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageTeamCloseDay, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};

// A new row in this long table is checked while compiling, like those of the smaller tables.
static_assert(EveryRowCanApply(kC122Rows));

}  // namespace

// ---- C051a -----------------------------------------------------------------------------------------------------

CC051a::CC051a(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC051aRows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC051a::Rows() {
    return kC051aRows;
}

// Handles three kinds of entry: a fresh one, which picks the first page, a return from the
// registration address, and a return from elsewhere, which ends at the top menu. On a page state
// none of the branches applies, and result() answers for that page.
IPage* CC051a::start(int& reported) {
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "selectStartEvent()\n");
        // A phone gets the question, from which the access code can be requested; another card
        // gets the plain notice, which leads on to kStateC051_10.
        m_usStartEvent = m_rShared.m_icCard.isMobile() ? ToInt(kPhoneQuestion) : ToInt(kPlainCardNotice);
        m_niState = kStartingState;
    } else if (m_niState == kStateC051b) {
        // Back from the registration address after the access code was asked for: the question again.
        m_niState = kPageAccessCodeQuestion;
    } else if (m_niState < 0) {
        // A negative state is one that was left for another module. This test must stay behind the
        // one for kStateC051b, which has its own way back.
        return LeaveToTopMenu(getRow(), m_niState, reported);
    }
    // True only when the start event was just chosen; a return to the question must not apply the
    // old event again.
    if (m_niState == kStartingState) {
        apply(Compiled(m_usStartEvent));
    }
    return result(reported);
}

// The start event has no row in kC051aRows, so it is caught here and sent to start() before the
// table is searched.
IPage* CC051a::run(int event, int& reported) {
    if (event == ToInt(kCompiledStart)) {
        return start(reported);
    }
    return CStateControl::run(event, reported);
}

// ---- C051b -----------------------------------------------------------------------------------------------------

CC051b::CC051b(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kC051bRows) {}

std::span<const TransRow<CompiledEvent>> CC051b::Rows() {
    return kC051bRows;
}

// Unlike CC051a there is no state to resume: an entry with a negative state other than the fresh
// one goes to the top menu.
IPage* CC051b::start(int& reported) {
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "selectStartEvent()\n");
        // There is nothing to choose, since kPageAddressSend is the only first page. The event is
        // still stored so that the start runs through the table as in the other modules.
        m_usStartEvent = ToInt(kSendPage);
        m_niState = kStartingState;
    } else if (m_niState < 0) {
        return LeaveToTopMenu(getRow(), m_niState, reported);
    }
    if (m_niState == kStartingState) {
        apply(Compiled(m_usStartEvent));
    }
    return result(reported);
}

IPage* CC051b::run(int event, int& reported) {
    // As in CC051a, the table has no row for kCompiledStart.
    if (event == ToInt(kCompiledStart)) {
        return start(reported);
    }
    return CStateControl::run(event, reported);
}

// ---- C051_10 ---------------------------------------------------------------------------------------------------

CC051_10::CC051_10(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kC051_10Rows) {}

std::span<const TransRow<TableEvent>> CC051_10::Rows() {
    return kC051_10Rows;
}

// The one start event of this module; the kFreshState row asks for it before it is applied at
// kStartingState.
void CC051_10::selectStartEvent() {
    Sys::Printf(kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = ToInt(kCompetitionNotice);
}

// The test for kStateC122 has to come before CStateControl::start(), as kC051_10Rows has no row
// that begins at that state.
IPage* CC051_10::start(int& reported) {
    if (m_niState == kStateC122) {
        // The notices were shown in this visit already: on to the team notices.
        reported = kStateC122;
        // The state is left as it is, so a further entry takes the same short way.
        return nullptr;
    }
    // Checked before the start below, which moves the state on.
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "CC051_10 初回起動\n");
    }
    IPage* page = CStateControl::start(reported);
    // Printed after the start, because the event is chosen during it.
    Sys::Printf(kLogInfoT, "CC051_10 初回起動 %d\n", m_usStartEvent);
    return page;
}

// ---- C122 ------------------------------------------------------------------------------------------------------

CC122::CC122(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC122Rows), m_rShared(shared) {}

std::span<const TransRow<TableEvent>> CC122::Rows() {
    return kC122Rows;
}

// Belongs to the row from kFreshState and begins a whole new walk. kNotStarted makes run() put off
// the decision to the next start.
void CC122::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent()\n");
    m_niSequence = kNotStarted;
    m_usStartEvent = ToInt(kNoStartEvent);
    // Every notice that waits is shown again from the start.
    m_rShared.m_bPrizeNoticeSeen = 0;
    m_rShared.m_bLeaderChangeSeen = 0;
    m_rShared.m_bTeamJoinedSeen = 0;
}

// Belongs to the rows that come back from a notice. It leaves the seen flags alone; clearing them
// as selectStartEvent() does would bring the same notice up again and the walk would not end.
// kRecheck lets run() decide in the same call.
void CC122::selectStartEvent1() {
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent1()\n");
    m_niSequence = kRecheck;
    m_usStartEvent = ToInt(kNoStartEvent);
}

// Ends the walk when no notice is left. The text is for the log only; the way out depends on
// whether a team suspension is announced.
void CC122::handOver(const char* why) {
    const bool suspension = Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced();
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s %s\n", why, suspension ? "C051-11へ" : "C051-4へ");
    m_usStartEvent = suspension ? ToInt(kNothingLeftSuspension) : ToInt(kNothingLeft);
    // Set on both ways out, but not when decideStartEvent() finds a notice to show.
    m_rShared.m_bTeamNoticesConfirmed = 1;
}

// Picks the first notice that applies, in a fixed order: the prize, then for a team member joined,
// leader change and applicants, and for a player without a team the forced and then the normal
// dissolution. Each path sets m_usStartEvent, so kNoStartEvent never survives this call. A member
// with both a joined notice and applicants gets kJoined first; once m_bTeamJoinedSeen is set, the
// next pass reaches the applicants.
void CC122::decideStartEvent() {
    CLocalShared& shared = m_rShared;
    // The prize is tested before the team, so it is shown to a player without a team as well.
    if (shared.m_bPrizeNoticeSeen == 0) {
        if (shared.isNoticeTeamPrize()) {
            Sys::Printf(kLogInfoT, "CLocalShared::isNoticeTeamPrize() 当選通知が来ている\n");
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() 当選通知が来ている\n");
            m_usStartEvent = ToInt(kTeamPrize);
            return;
        }
        Sys::Printf(kLogInfoT, "CLocalShared::isNoticeTeamPrize() 当選通知が/来ていない/既に見た\n");
    }
    if (shared.hasTeam()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チーム所属\n");
        const bool leader = shared.isTeamLeader();
        // The leader flag changes only the log text here; both kinds of member get the same page.
        if (shared.m_bTeamJoinedSeen == 0 && shared.isTeamJoined()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "チーム設立者ではなく、チーム加入承認画面を見ていない C122-1へ"
                               : "加入承認された画面をまだ見ていない C122-1へ");
            m_usStartEvent = ToInt(kJoined);
            return;
        }
        if (shared.m_bLeaderChangeSeen == 0 && shared.isLeaderChangedDelegate()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "リーダーになりましたを見ていない C122-3へ"
                               : "リーダーが交代しましたをまだ見ていない C122-4へ");
            // The same change of leader is told from two sides: the new leader gets kNowLeader,
            // the other members kLeaderChanged.
            m_usStartEvent = leader ? ToInt(kNowLeader) : ToInt(kLeaderChanged);
            return;
        }
        // No seen flag guards this notice. It does not repeat because the rows of its pages never
        // lead back to kDecide.
        if (shared.isApplicants()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "承認依頼が残っている C122-5-1へ" : "承認依頼が残っている C122-6-1へ");
            m_usStartEvent = leader ? ToInt(kApplicantsLeader) : ToInt(kApplicantsMember);
            return;
        }
        Sys::Printf(kLogInfoT, "CLocalShared::isApplicants() 承認依頼が残っていない\n");
        handOver("承認依頼が残っていない");
        return;
    }
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チームに所属していない \n");
    // A pending application ends the decision here, so the dissolution of a former team is not
    // announced while one is open.
    if (shared.isApplying()) {
        if (shared.isTeamJoined()) {
            // The approval of an application names a team that the player is not in by now: no joined notice can
            // show it, and without an event the walk would stand on an empty screen for good.
            Sys::Printf(kLogInfoT, "CLocalShared::isTeamJoined() TRUE\n");
        }
        handOver("承認されていない");
        return;
    }
    // Forced dissolution is tested first and wins if both tests would be true.
    if (shared.isTeamForcedDissolved()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チームは強制解散されました C122-8へ\n");
        m_usStartEvent = ToInt(kForcedDissolution);
        return;
    }
    if (shared.isTeamDissolved()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() 直前に所属していたチーム解散のお知らせが来ている C122-2へ\n");
        m_usStartEvent = ToInt(kFormerTeamDissolved);
        return;
    }
    handOver("解散のお知らせが来ていない/１度見た");
}

// Start and run share one path, because a notice page also sends kTableStart when it wants the
// next decision.
IPage* CC122::start(int& reported) {
    return run(ToInt(kTableStart), reported);
}

// Ordinary events go through the table alone. kTableStart drives the walk: the first call goes
// from kFreshState to kDecide and only notes kCheck, the second decides and opens, say,
// kPageNoticeJoined. When that page sends kTableStart, the state returns to kDecide with kRecheck
// and the next notice is chosen at once.
IPage* CC122::run(int event, int& reported) {
    if (event != ToInt(kTableStart)) {
        // Remembered only for the log line below, which tells leaving a page for another module
        // from an event that arrived without a page.
        const IPage* before = findPage(m_niState);
        IPage* page = CStateControl::run(event, reported);
        if (page == nullptr && m_niState == kFreshState && before != nullptr) {
            Sys::Printf(kLogInfoT, "CC122 別のモジュールへ\n");
        }
        return page;
    }
    // Must come before the switch: the row taken here can run selectStartEvent() or
    // selectStartEvent1(), and these set the sequence that the switch reads.
    apply(kTableStart);
    switch (m_niSequence) {
    case kNotStarted:
        Sys::Printf(kLogInfoT, "CC122 初回起動\n");
        Sys::Printf(kLogInfoT, "CC122 初回起動 %d\n", m_usStartEvent);
        // The decision waits for the next start; until then the module reports kDecisionState
        // without a page.
        m_niSequence = kCheck;
        reported = kDecisionState;
        return nullptr;
    case kCheck:
    case kRecheck: {
        const bool first = m_niSequence == kCheck;
        if (first) {
            Sys::Printf(kLogInfoT, "CC122 SequenceCheck\n");
        }
        // Has to run before the second apply(), which would otherwise find kNoStartEvent and stay
        // at kDecide.
        decideStartEvent();
        apply(Table(m_usStartEvent));
        // Zero and above is a state within this module, such as a notice page; below zero the walk
        // has left for another module.
        if (m_niState >= 0) {
            return result(reported);
        }
        reported = m_niState;
        if (isAfterInit()) {
            Sys::Printf(kLogInfoT, first ? "CC122 別のモジュールへ 1\n" : "CC122 別のモジュールへ\n");
        }
        return result(reported);
    }
    default:
        return result(reported);
    }
}

}  // namespace tlayout
