// The two tabs of the game history that the car menu asks for on the way in: the last ghost battles, and the
// time-attack record of every course. Either may be shown before the answer; each keeps its loading sign until it can
// show what the answer holds.
#include <algorithm>

#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmTargetGhost.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {
namespace {

using Sys::kLogError;
using Sys::kLogErrorT;

/// The loading sign of both tabs: 0 while it shows, 1 once the list does.
constexpr const char* kLoadSelect = "load_select00";
/// Tab 6's scroll: the game starts it, the movie says when it has ended.
constexpr const char* kScrollStart = "scroll_start";

// Clamps an unsigned 64-bit field to the largest signed 32-bit value before the cast, so a big
// number cannot turn negative: 3000000000 becomes 2147483647, while 1500 passes unchanged.
std::int32_t ToInt(std::uint64_t value) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, INT32_MAX));
}

}  // namespace

// ---- Tab 5: the last ghost battles ----------------------------------------------------------------------------

void CC081_5::takeInterface(ConfirmCarInfo& confirm) {
    m_pITargetGhost = confirm.GetTargetGhostInterface();
}

// Showing the tab runs view() at once and also leaves m_bViewPending set, so the next onCtrlImpl()
// runs view() a second time. Hiding drops a view that is still pending.
void CC081_5::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (hidden) {
        m_bViewPending = 0;
        return;
    }
    m_bViewPending = 1;
    view();
}

// Hands the battles over and writes the captions and totals in any case, but fills the rows here
// only if the loading sign is already down, as on a return to the tab. While the sign is up, the
// rows are left to onCtrlImpl(), which waits for the logos.
void CC081_5::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTargetGhost);
    GetGhostHistoryInfo();
    SetTargetGhostItemInfo();
    if (IsConnecting() || m_pITargetGhost == nullptr) {
        return;
    }
    m_pITargetGhost->UpdateTargetGhostDisp();
    SetDispTargetGhostInfo();
}

// Passes the battles on if the answer is in. m_bRecordsHanded keeps whether it was: false makes
// onCtrlImpl() call this again once the answer has come.
void CC081_5::GetGhostHistoryInfo() {
    constexpr const char* kOperation = "GetGhostHistoryInfo";
    if (!hasParts(kLogError, kOperation, m_pITargetGhost, "m_pITargetGhost")) {
        return;
    }
    setRaceCar(ToInt(loadedCar().car().visual_model()));
    m_bRecordsHanded = isHistoryDone();
    if (m_bRecordsHanded) {
        const pb::LoadGameHistoryResponse& answer = history();
        // At most kMostBattles are taken; a shorter answer gives fewer entries and an empty one
        // adds none.
        const int count = std::min(answer.ghost_history_size(), kMostBattles);
        for (int index = 0; index < count; ++index) {
            const pb::LoadGameHistoryResponse::GhostBattleRecord& battle = answer.ghost_history(index);
            // The battle and win totals belong to the whole answer, so they are repeated in each
            // entry; the other fields are the battle's own.
            m_pITargetGhost->AddGhostHistory({.battleCount = ToInt(answer.ghost_battle_count()),
                                              .winCount = ToInt(answer.ghost_battle_win_count()),
                                              .opponentName = battle.opponent_name(),
                                              .result = battle.result(),
                                              .opponentRegion = ToInt(battle.opponent_region_id()),
                                              .opponentCar = ToInt(battle.opponent_visual_model()),
                                              .opponentColor = ToInt(battle.opponent_default_color()),
                                              .area = ToInt(battle.area()),
                                              .opponentPower = ToInt(battle.opponent_tune_power()),
                                              .opponentHandling = ToInt(battle.opponent_tune_handling()),
                                              .shopName = battle.played_shop_name(),
                                              .playedAt = ToInt(battle.played_at())});
        }
    }
    m_pITargetGhost->UpdateTargetGhostDisp();
}

// The captions go first because they do not depend on the display data: when that is null they are
// still written, and the two totals and the hint are left alone.
void CC081_5::SetTargetGhostItemInfo() {
    constexpr const char* kOperation = "SetTargetGhostItemInfo";
    if (!hasParts(kLogError, kOperation, m_pITargetGhost, "m_pITargetGhost")) {
        return;
    }
    const ConfirmTargetGhostItem* item = m_pITargetGhost->GetTargetGhostItem();
    if (item == nullptr) {
        Sys::Printf(kLogError, "%s None pTargetItem \n", kOperation);
        return;
    }
    for (const LabelText& caption : item->captions) {
        setText(caption);
    }
    const ConfirmTargetGhostDisp* disp = m_pITargetGhost->GetTargetGhostDisp();
    if (disp == nullptr) {
        Sys::Printf(kLogError, "%s None pTargetDisp \n", kOperation);
        return;
    }
    setText(disp->battles);
    setText(disp->wins);
    setText(disp->hint);
}

// Copies slots 0 to kEntryCount - 1 to the movie. A null entry is skipped without writing, so it
// does not clear its row. Both callers run UpdateTargetGhostDisp() first, so that the entries read
// here are up to date.
void CC081_5::SetDispTargetGhostInfo() {
    constexpr const char* kOperation = "SetDispTargetGhostInfo";
    if (!hasParts(kLogError, kOperation, m_pITargetGhost, "m_pITargetGhost")) {
        return;
    }
    for (int slot = 0; slot < ConfirmTargetGhostInterface::kEntryCount; ++slot) {
        const ConfirmTargetGhostEntry* entry = m_pITargetGhost->GetTargetGhostEntry(slot);
        if (entry == nullptr) {
            continue;
        }
        for (const LabelText* text : {&entry->result, &entry->opponentName, &entry->region, &entry->areaName,
                                      &entry->horsePower, &entry->shopName, &entry->playDate}) {
            setText(*text);
        }
        for (const LabelValue* value :
             {&entry->resultMark, &entry->background, &entry->courseIcon, &entry->logoShown, &entry->countryIcon}) {
            setValue(*value);
        }
        // 0 is an empty row's, -1 a logo that did not load: the movie keeps its picture.
        if (entry->logo.value != 0 && entry->logo.value != -1) {
            setLayoutTexture(m_rLayout.getMovie(), entry->logo.label, static_cast<std::uint32_t>(entry->logo.value));
        }
    }
    m_rLayout.getMovie().CleanFontCache();
}

// The flag is the inverse of the movie's value: 1 writes 0 and shows the sign, 0 writes 1 and
// shows the list.
void CC081_5::SetConnectingFlag(int flag) {
    setValue(kLoadSelect, 1 - flag);
    Sys::Printf(Sys::kLogInfo, "Connecting Flag:%d\n", flag);
}

// Reads the state back from the movie rather than from a member. Without movie content the result
// is false, which makes onCtrlImpl() stop early and lets view() go on to write the rows.
bool CC081_5::IsConnecting() const {
    if (m_rLayout.getMovie().GetContent() == nullptr) {
        Sys::Printf(Sys::kLogInfoT, "func(%s) pContents NULL(%s:%s)\n", "getGlobalVal", "C081_05_DATA00",
                    "C081_05_DATA00");
        return false;
    }
    return m_rLayout.getInt(kLoadSelect) == 0;
}

// With the answer already in, the loading sign is raised all the same, so that onCtrlImpl() can
// wait for the logos before it shows the list. With no answer yet, this returns false before it
// touches the sign; CC081_main ignores the result.
bool CC081_5::onWaitImpl() {
    // Drops a view asked for earlier, so this has to run before the tab is shown, as
    // CC081_main::onWaitImpl() arranges.
    m_bViewPending = 0;
    if (!isHistoryDone()) {
        return false;
    }
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "onWaitImpl");
        return false;
    }
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTargetGhost);
    SetTargetGhostItemInfo();
    SetConnectingFlag(1);
    m_rLayout.getMovie().CleanFontCache();
    return true;
}

// Works through a sequence over several calls: hand over the battles, wait for loading to end,
// then fill the rows and lower the sign. If the answer is first seen in call 10 and loading has
// ended by call 13, call 10 hands over, 11 and 12 do nothing and 13 shows the list; from 14 on
// IsConnecting() is false. CC081_main calls this for the shown tab alone, so the sequence rests
// while the tab is hidden.
int CC081_5::onCtrlImpl(int /*reason*/) {
    // The flag is cleared before the call, so one showing gives one delayed view. If that view
    // already hands over the battles, m_bRecordsHanded is set and this same call goes straight to
    // the loading check.
    if (m_bViewPending != 0) {
        m_bViewPending = 0;
        view();
    }
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "onCtrlImpl");
        return kCtrlNothing;
    }
    if (m_pITargetGhost == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pITargetGhost \n", "onCtrlImpl");
        return kCtrlNothing;
    }
    if (!isHistoryDone() || !IsConnecting()) {
        return kCtrlNothing;
    }
    if (!m_bRecordsHanded) {
        // Answered since the tab was built: the ghost page takes the battles first, and their logos begin to load.
        m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTargetGhost);
        GetGhostHistoryInfo();
        SetTargetGhostItemInfo();
        return kCtrlNothing;
    }
    // The rows are filled before the sign goes down, so the list appears with its contents in
    // place.
    if (!m_pITargetGhost->IsLoading()) {
        m_pITargetGhost->UpdateTargetGhostDisp();
        SetDispTargetGhostInfo();
        SetTargetGhostItemInfo();
        SetConnectingFlag(0);
    }
    return kCtrlNothing;
}

// ---- Tab 6: time attack ---------------------------------------------------------------------------------------

CC081_6::CC081_6(CLocalShared& shared, CTLayoutSelectEventInOut& layout, CTLayoutSelectEventInOut& comButtons,
                 CTLayoutSelectEventInOut& tabStrip)
    : CC081_Tab(shared, layout), m_rWidget(layout), m_rComButtons(comButtons), m_rTabStrip(tabStrip) {}

void CC081_6::takeInterface(ConfirmCarInfo& confirm) {
    m_pITimeAttack = confirm.GetTimeAttackInterface();
}

// Starts in the loading state whether or not the answer is in; onCtrlImpl() lowers the sign.
// Clearing m_bHistoryShown marks the rows as not yet built from an answer until getHistoryInfo()
// finds one.
bool CC081_6::onWaitImpl() {
    widget().disableIn();
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "onWaitImpl");
        return false;
    }
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTimeAttack);
    SetTimeAttackItemInfo();
    SetConnectingFlag(true);
    setValue(kScrollStart, 0);
    m_bScroll = false;
    m_bHistoryShown = false;
    return true;
}

void CC081_6::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (!hidden) {
        comeIn();
        view();
        return;
    }
    // Leaving undoes what is active: events are disabled if they are on, and the way out starts
    // only if the way in has ended. The event value is written in either case, so it ends at
    // kEventsOff even when both calls are skipped.
    if (widget().getMCEvent() != kEventsOff) {
        widget().disableEvent();
    }
    if (widget().isInEnd()) {
        widget().startOut();
    }
    setValue(var::kEvent, kEventsOff);
}

// The order matters: the page is entered first, getHistoryInfo() then adds the records, and
// refreshPage() copies the finished rows. Entering the page after the records were added would
// lose them.
void CC081_6::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    // Entering the page drops its entries and its place, so that every view lists the courses from the start.
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTimeAttack);
    getHistoryInfo();
    SetTimeAttackItemInfo();
    refreshPage();
}

// Walks the course numbers, not the records, so entries are added in course order and a course
// without a record still gets one. With valid courses 0, 1 and 2 and a record for 1 alone, three
// entries are added, and those for 0 and 2 carry just the course and noRanking. Before the answer
// m_bHistoryShown stays false, so onCtrlImpl() has the list built again later.
void CC081_6::getHistoryInfo() {
    if (m_pITimeAttack == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pITimeAttack \n", "getHistoryInfo");
        return;
    }
    setRaceCar(ToInt(loadedCar().car().visual_model()));
    m_bHistoryShown = isHistoryDone();
    const pb::LoadGameHistoryResponse& answer = history();
    // An answer without its result code is none: the request has not been answered.
    const int noHistory = answer.has_error() ? 0 : 1;
    // kLastCourse itself is included. Numbers that the page calls invalid get no entry, so the
    // numbering may have gaps.
    for (int course = 0; course <= kLastCourse; ++course) {
        if (!m_pITimeAttack->IsCourseValid(course)) {
            continue;
        }
        bool found = false;
        // The search does not stop at a match: two records of one course give two entries.
        for (const pb::LoadGameHistoryResponse::TimeAttackRecord& record : answer.ta_records()) {
            if (record.course() != static_cast<std::uint32_t>(course)) {
                continue;
            }
            found = true;
            m_pITimeAttack->AddTimeAttackRecord({.course = course,
                                                 .time = ToInt(record.time()),
                                                 .power = ToInt(record.tune_power()),
                                                 .handling = ToInt(record.tune_handling()),
                                                 .nationalRank = ToInt(record.whole_rank()),
                                                 .nationalParticipants = record.whole_participants(),
                                                 .modelRank = ToInt(record.model_rank()),
                                                 .modelParticipants = record.model_participants(),
                                                 .noRanking = noHistory});
        }
        if (!found) {
            m_pITimeAttack->AddTimeAttackRecord({.course = course, .noRanking = noHistory});
        }
    }
    // Has to follow the last entry and come before refreshPage() reads the rows.
    m_pITimeAttack->UpdatePage();
}

void CC081_6::SetTimeAttackItemInfo() {
    if (m_pITimeAttack == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pITimeAttack \n", "SetTimeAttackItemInfo");
        return;
    }
    for (const ConfirmText& caption : m_pITimeAttack->GetTimeAttackItem()) {
        setText(caption.name, caption.text);
    }
}

// Used by view() and after a page turn. An entry names its own movie variable, and isNumber picks
// whether its number or its text is written. The first null row ends the copying, and the rows
// after it are not written.
void CC081_6::refreshPage() {
    if (m_pITimeAttack == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pITimeAttack \n", "refreshPage");
        return;
    }
    const int rows = m_pITimeAttack->GetRowCount();
    for (int row = 0; row < rows; ++row) {
        const std::vector<ConfirmText>* entries = m_pITimeAttack->GetRow(row);
        if (entries == nullptr) {
            break;
        }
        for (const ConfirmText& entry : *entries) {
            if (entry.isNumber) {
                setValue(entry.name.c_str(), entry.number);
            } else {
                setText(entry.name, entry.text);
            }
        }
        m_rLayout.getMovie().CleanFontCache();
    }
}

void CC081_6::SetConnectingFlag(bool connecting) {
    setValue(kLoadSelect, connecting ? 0 : 1);
}

bool CC081_6::IsConnecting() const {
    return m_rLayout.getInt(kLoadSelect) == 0;
}

// Switches the common buttons, the tab strip and the tab's own widget together. onPressImpl()
// turns them off for a scroll and onCtrlImpl() turns them on again, so the player cannot turn
// another page or change tabs while the rows move.
void CC081_6::setEvents(bool on) {
    for (CTLayoutSelectEventInOut* layout : {&m_rComButtons, &m_rTabStrip, &widget()}) {
        if (on) {
            layout->enableEvent();
        } else {
            layout->disableEvent();
        }
    }
}

void CC081_6::onPressImpl() {
    playTerminalSe(kTonePaging);
    // Tested before the input is locked: a return further down would leave the events off with no
    // scroll started.
    if (m_pITimeAttack == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pITimeAttack \n", "onPressImpl");
        return;
    }
    m_bScroll = true;
    setEvents(false);
    setValue(kScrollStart, 0);
    // An id that is neither button leaves the page where it is, but the scroll below still runs,
    // and its end gives the input back.
    const int button = widget().takeSelectedId();
    if (button == kPrevButton) {
        m_pITimeAttack->PrevPage();
    } else if (button == kNextButton) {
        m_pITimeAttack->NextPage();
    }
    setValue(kScrollStart, 1);
    // The new page's rows are written before Update(), so they are in place when the scroll
    // starts.
    refreshPage();
    // The movie starts its scroll in this frame.
    m_rLayout.getLayoutData().Update();
}

// Unlike tab 5, nothing has to load, so the sign goes down in the first call that sees the answer.
// If the tab was opened after the answer, the view() from hide() has already set m_bHistoryShown
// and the rows are not built twice.
int CC081_6::onCtrlImpl(int /*reason*/) {
    if (isHistoryDone() && IsConnecting()) {
        // Answered since the tab was built: the rows are built again from the answer before they are shown.
        if (!m_bHistoryShown) {
            view();
        }
        SetConnectingFlag(false);
    }
    // m_bScroll guards the test, so a button-off value of 1 outside a scroll changes nothing. The
    // start value returns to 0 before the events come back, ready for the next press.
    if (m_bScroll && m_rLayout.getInt(var::kButtonOff) == 1) {
        setValue(kScrollStart, 0);
        m_bScroll = false;
        setEvents(true);
    }
    return kCtrlNothing;
}

}  // namespace tlayout
