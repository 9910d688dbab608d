#include "APP/Terminal/Modules/NoticeModules.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr int kSelect1 = TERMINAL_TRANS_SELECT_START_EVENT1;

// ---- The access code -------------------------------------------------------------------------------------------

constexpr std::uint16_t kPlainCardNotice = ToInt(kCompiledOk);
constexpr std::uint16_t kPhoneQuestion = ToInt(kCompiledNo);

constexpr TransRow<CompiledEvent> kC051aRows[] = {
    {kStartingState, kCompiledOk, 25},
    {kStartingState, kCompiledNo, 26},
    {25, kCompiledOk, kStateC051_10},
    {25, kCompiledFinish, kStateC021, kReset},
    {26, kAskAccessCodeSent, 7},
    {26, kCompiledOk, kStateC051b, kReset},
    {26, kCompiledNo, kStateC051_10},
    {26, kCompiledFinish, kStateC021, kReset},
    {7, kCompiledThirdChoice, kStateC051b},
    {7, kNoUser, kStateC051_10},
    {7, kCompiledError, kStateC021, kReset},
};

// ---- The registration address ----------------------------------------------------------------------------------

constexpr std::uint16_t kSendPage = ToInt(kCompiledOk);

constexpr TransRow<CompiledEvent> kC051bRows[] = {
    {kStartingState, kCompiledOk, 27},
    {27, kToAccessCode, 28},
    {27, kOpenWindow, 16},
    {27, kCardTouched, 29},
    {27, kTouchRetry, 17},
    {27, kCompiledBack, kStateC051, kReset},
    {27, kCompiledExtraChoice, kStateC051a, kReset},
    {27, kCompiledFinish, kStateC021, kReset},
    {28, kCompiledOk, kStateC021, kReset},
    {28, kCompiledSecondChoice, 27},
    {28, kCompiledThirdChoice, kStateC051_10},
    {28, kCompiledFinish, kStateC021, kReset},
    {29, kCompiledOk, 27},
    {29, kCompiledFinish, kStateC021, kReset},
    {16, kCompiledOk, 27},
    {16, kCompiledFinish, kStateC021, kReset},
    {17, kCompiledOk, 27},
    {17, kCompiledFinish, kStateC021, kReset},
    {7, kNoUser, kStateC051_10},
};

/// A compiled module entered where its rows do not lead back: the visit goes on at the top menu, afresh.
IPage* LeaveToTopMenu(const ModuleRow& row, int& state, int& reported) {
    Sys::Printf(kLogErrorT, "C%.*s entered at %d: back to the menu\n", static_cast<int>(row.name.size()),
                row.name.data(), state);
    state = kFreshState;
    reported = kStateC051;
    return nullptr;
}

// ---- The competition's notices -----------------------------------------------------------------------------------

constexpr std::uint16_t kCompetitionNotice = ToInt(TERMINAL_EVENT_Ok);

constexpr TransRow<TableEvent> kC051_10Rows[] = {
    {kFreshState, kTableStart, kStartingState, kSelect},
    {kStartingState, TERMINAL_EVENT_Ok, 30},
    {30, TERMINAL_EVENT_T051Wait_f, 7},
    {30, TERMINAL_EVENT_Ok, kStateC122},
    {30, kTableSecondChoice, 31},
    {30, kTableFinish, kStateC021, kReset},
    {31, TERMINAL_EVENT_Ok, kStateC122},
    {31, kTableFinish, kStateC021, kReset},
    {7, kTableContinueSecond, kStateC122, kReset},
};

// ---- The team notices ------------------------------------------------------------------------------------------

constexpr int kDecide = CC122::kDecisionState;

// The start events of the notice walk.
constexpr std::uint16_t kNothingLeft = ToInt(TERMINAL_EVENT_Ok);
constexpr std::uint16_t kJoined = ToInt(kTableSecondChoice);
constexpr std::uint16_t kFormerTeamDissolved = ToInt(kTableThirdChoice);
constexpr std::uint16_t kNowLeader = ToInt(kTableFourthChoice);
constexpr std::uint16_t kLeaderChanged = ToInt(kTableNameInUse);
constexpr std::uint16_t kForcedDissolution = ToInt(kTableLoaded);
constexpr std::uint16_t kNothingLeftSuspension = ToInt(kTableSaved);
constexpr std::uint16_t kTeamPrize = ToInt(kTableCancel);
constexpr std::uint16_t kApplicantsLeader = ToInt(kTableNoneFound);
constexpr std::uint16_t kApplicantsMember = ToInt(kTableListFound);
constexpr std::uint16_t kNoStartEvent = ToInt(kTableStart);

constexpr TransRow<TableEvent> kC122Rows[] = {
    {kFreshState, kTableStart, kDecide, kSelect},
    {kDecide, kTableStart, kDecide},
    {kDecide, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {kDecide, kTableSaved, 32, kReset},
    {kDecide, kTableSecondChoice, 111},
    {kDecide, kTableThirdChoice, 112},
    {kDecide, kTableFourthChoice, 113},
    {kDecide, kTableNameInUse, 114},
    {kDecide, kTableLoaded, 123},
    {kDecide, kTableCancel, 122},
    {kDecide, kTableNoneFound, 115},
    {kDecide, kTableListFound, 116},
    {111, kTableStart, kDecide, kSelect1},
    {111, kTableFinish, kStateC021, kReset},
    {112, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {112, kTableSecondChoice, 32, kReset},
    {112, kTableFinish, kStateC021, kReset},
    {113, kTableStart, kDecide, kSelect1},
    {113, kTableFinish, kStateC021, kReset},
    {114, kTableStart, kDecide, kSelect1},
    {114, kTableFinish, kStateC021, kReset},
    {115, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {115, kTableThirdChoice, 32, kReset},
    {115, kTableSecondChoice, 92},
    {115, kTableFinish, kStateC021, kReset},
    {92, kTableOpenWindow, 93},
    {92, kTableBack, 115},
    {92, kTableFinish, kStateC021, kReset},
    {116, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {116, kTableThirdChoice, 32, kReset},
    {116, kTableSecondChoice, 117},
    {116, kTableFinish, kStateC021, kReset},
    {117, kTableOpenWindow, 118},
    {117, kTableBack, 116},
    {117, kTableFinish, kStateC021, kReset},
    {118, TERMINAL_EVENT_T124Wait_f, 7},
    {118, kTableCancel, 117},
    {118, kTableFinish, kStateC021, kReset},
    {119, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {119, kTableSecondChoice, 32, kReset},
    {119, kTableFinish, kStateC021, kReset},
    {109, kTableContinue, kStateC051, kReset},
    {109, kTableContinueSecond, 32, kReset},
    {109, kTableFinish, kStateC021, kReset},
    {110, kTableContinue, kStateC051, kReset},
    {110, kTableContinueSecond, 32, kReset},
    {110, kTableFinish, kStateC021, kReset},
    {122, TERMINAL_EVENT_Ok, 79},
    {122, kTableFinish, kStateC021, kReset},
    {123, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {123, kTableSecondChoice, 32, kReset},
    {123, kTableFinish, kStateC021, kReset},
    {79, TERMINAL_EVENT_Ok, 68},
    {79, kTableFinish, kStateC021, kReset},
    {68, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {68, kTableSecondChoice, 32, kReset},
    {68, kTableFinish, kStateC021, kReset},
    {93, TERMINAL_EVENT_T124Wait_f, 7},
    {93, kTableCancel, 92},
    {93, kTableFinish, kStateC021, kReset},
    {94, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {94, kTableSecondChoice, 32, kReset},
    {94, kTableFinish, kStateC021, kReset},
    {7, TERMINAL_EVENT_Ok, 94},
    {7, kTableSecondChoice, 119},
    {7, kTableContinueSecond, kStateC051, kReset},
    {7, kTableContinueThird, 32, kReset},
    {7, kTableRefused, 109},
    {7, kTableTeamGone, 110},
    {32, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {32, kTableFinish, kStateC021, kReset},
    {7, kTableError, kStateC021, kReset},
};

static_assert(std::size(kC122Rows) == 72);

}  // namespace

// ---- C051a -----------------------------------------------------------------------------------------------------

CC051a::CC051a(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC051aRows), m_rShared(shared) {}

std::span<const TransRow<CompiledEvent>> CC051a::Rows() {
    return kC051aRows;
}

IPage* CC051a::start(int& reported) {
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "selectStartEvent()\n");
        m_usStartEvent = m_rShared.m_icCard.isMobile() ? kPhoneQuestion : kPlainCardNotice;
        m_niState = kStartingState;
    } else if (m_niState == kStateC051b) {
        // Back from the registration address after the access code was asked for: the question again.
        m_niState = 26;
    } else if (m_niState < 0) {
        return LeaveToTopMenu(getRow(), m_niState, reported);
    }
    if (m_niState == kStartingState) {
        apply(Compiled(m_usStartEvent));
    }
    return result(reported);
}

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

IPage* CC051b::start(int& reported) {
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "selectStartEvent()\n");
        m_usStartEvent = kSendPage;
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

void CC051_10::selectStartEvent() {
    Sys::Printf(kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kCompetitionNotice;
}

IPage* CC051_10::start(int& reported) {
    if (m_niState == kStateC122) {
        // The notices were shown in this visit already: on to the team notices.
        reported = kStateC122;
        return nullptr;
    }
    if (m_niState == kFreshState) {
        Sys::Printf(kLogInfoT, "CC051_10 初回起動\n");
    }
    IPage* page = CStateControl::start(reported);
    Sys::Printf(kLogInfoT, "CC051_10 初回起動 %d\n", m_usStartEvent);
    return page;
}

// ---- C122 ------------------------------------------------------------------------------------------------------

CC122::CC122(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kC122Rows), m_rShared(shared) {}

std::span<const TransRow<TableEvent>> CC122::Rows() {
    return kC122Rows;
}

void CC122::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent()\n");
    m_niSequence = kNotStarted;
    m_usStartEvent = kNoStartEvent;
    // Every notice that waits is shown again from the start.
    m_rShared.m_bPrizeNoticeSeen = 0;
    m_rShared.m_bLeaderChangeSeen = 0;
    m_rShared.m_bTeamJoinedSeen = 0;
}

void CC122::selectStartEvent1() {
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent1()\n");
    m_niSequence = kRecheck;
    m_usStartEvent = kNoStartEvent;
}

void CC122::handOver(const char* why) {
    const bool suspension = Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced();
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s %s\n", why, suspension ? "C051-11へ" : "C051-4へ");
    m_usStartEvent = suspension ? kNothingLeftSuspension : kNothingLeft;
    m_rShared.m_bTeamNoticesConfirmed = 1;
}

void CC122::decideStartEvent() {
    CLocalShared& shared = m_rShared;
    if (shared.m_bPrizeNoticeSeen == 0) {
        if (shared.isNoticeTeamPrize()) {
            Sys::Printf(kLogInfoT, "CLocalShared::isNoticeTeamPrize() 当選通知が来ている\n");
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() 当選通知が来ている\n");
            m_usStartEvent = kTeamPrize;
            return;
        }
        Sys::Printf(kLogInfoT, "CLocalShared::isNoticeTeamPrize() 当選通知が/来ていない/既に見た\n");
    }
    if (shared.hasTeam()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チーム所属\n");
        const bool leader = shared.isTeamLeader();
        if (shared.m_bTeamJoinedSeen == 0 && shared.isTeamJoined()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "チーム設立者ではなく、チーム加入承認画面を見ていない C122-1へ"
                               : "加入承認された画面をまだ見ていない C122-1へ");
            m_usStartEvent = kJoined;
            return;
        }
        if (shared.m_bLeaderChangeSeen == 0 && shared.isLeaderChangedDelegate()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "リーダーになりましたを見ていない C122-3へ"
                               : "リーダーが交代しましたをまだ見ていない C122-4へ");
            m_usStartEvent = leader ? kNowLeader : kLeaderChanged;
            return;
        }
        if (shared.isApplicants()) {
            Sys::Printf(kLogInfoT, "CC122 selectStartEvent() %s\n",
                        leader ? "承認依頼が残っている C122-5-1へ" : "承認依頼が残っている C122-6-1へ");
            m_usStartEvent = leader ? kApplicantsLeader : kApplicantsMember;
            return;
        }
        Sys::Printf(kLogInfoT, "CLocalShared::isApplicants() 承認依頼が残っていない\n");
        handOver("承認依頼が残っていない");
        return;
    }
    Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チームに所属していない \n");
    if (shared.isApplying()) {
        if (shared.isTeamJoined()) {
            // The approval of an application names a team that the player is not in by now: no joined notice can
            // show it, and without an event the walk would stand on an empty screen for good.
            Sys::Printf(kLogInfoT, "CLocalShared::isTeamJoined() TRUE\n");
        }
        handOver("承認されていない");
        return;
    }
    if (shared.isTeamForcedDissolved()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() チームは強制解散されました C122-8へ\n");
        m_usStartEvent = kForcedDissolution;
        return;
    }
    if (shared.isTeamDissolved()) {
        Sys::Printf(kLogInfoT, "CC122 selectStartEvent() 直前に所属していたチーム解散のお知らせが来ている C122-2へ\n");
        m_usStartEvent = kFormerTeamDissolved;
        return;
    }
    handOver("解散のお知らせが来ていない/１度見た");
}

IPage* CC122::start(int& reported) {
    return run(ToInt(kTableStart), reported);
}

IPage* CC122::run(int event, int& reported) {
    if (event != ToInt(kTableStart)) {
        const IPage* before = findPage(m_niState);
        IPage* page = CStateControl::run(event, reported);
        if (page == nullptr && m_niState == kFreshState && before != nullptr) {
            Sys::Printf(kLogInfoT, "CC122 別のモジュールへ\n");
        }
        return page;
    }
    apply(kTableStart);
    switch (m_niSequence) {
    case kNotStarted:
        Sys::Printf(kLogInfoT, "CC122 初回起動\n");
        Sys::Printf(kLogInfoT, "CC122 初回起動 %d\n", m_usStartEvent);
        m_niSequence = kCheck;
        reported = kDecisionState;
        return nullptr;
    case kCheck:
    case kRecheck: {
        const bool first = m_niSequence == kCheck;
        if (first) {
            Sys::Printf(kLogInfoT, "CC122 SequenceCheck\n");
        }
        decideStartEvent();
        apply(Table(m_usStartEvent));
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
