/*
 * Drives the two car-info pages built from the last game history: ghost battles on page 5 and
 * time-attack records on page 6. On Start a page copies the history into its confirm interface,
 * draws what that interface prepared and turns the connecting sign on. Update then watches that
 * sign, which lives in a movie variable and not in a member, to do the follow-up work: page 5
 * redraws when its interface stops loading, page 6 starts its scrolling. Initialize has to run
 * first, since it fetches the owner and interface pointers that the rest relies on.
 */
#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmTargetGhost.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"
#include "APP/Mode/CarInfo/EntryCarInfoPages.h"
#include "APP/Mode/CarInfo/PageWriter.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Mode {

using namespace PageWriter;

namespace {

namespace pb = k529::protobuf;

/// The movie's variables of the connecting sign and the scrolling.
constexpr const char* kLoadSelect = "load_select00";
// Written as 0 to let the rows scroll and as 1 to hold them.
constexpr const char* kScrollSelect = "scroll_select00";
// A nonzero value lets page 6 turn; CheckScrollStatus writes 0 back, so that one scroll end turns
// one page.
constexpr const char* kScrollEnd = "get_scroll_end";

/// The kept answer of the last game history.
pb::LoadGameHistoryResponse CopyHistory() {
    return NetService::GetInstance()->GetLoadGameHistoryResponse();
}

}  // namespace

// ---- The connecting sign ---------------------------------------------------------------------------------------

void EntryCarInfoHistoryPage::SetConnectingDisp(bool on) {
    constexpr const char* kOperation = "SetConnectingDisp";
    FlashCommonInOut* layout = NeedContent(kOperation);
    if (layout == nullptr) {
        return;
    }
    // The sense is inverted: 0 shows the sign and 1 hides it, which is why IsConnectingDisp
    // compares with 0.
    layout->SetVariable(kLoadSelect, ostrel::Value(on ? 0 : 1));
}

// Reads the state back from the movie, so the sign doubles as the pages' flag for work still to
// finish. With the owner, net util, layout or content missing the answer is false, and the callers
// skip that work.
bool EntryCarInfoHistoryPage::IsConnectingDisp() const {
    constexpr const char* kOperation = "IsConnectingDisp";
    if (!HasOwner(kOperation)) {
        return false;
    }
    if (m_pOwner->GetNetUtil() == nullptr) {
        LogMissing(kOperation, "[%s] None pNetUtil \n");
        return false;
    }
    const FlashCommonInOut* layout = NeedLayout(kOperation);
    if (layout == nullptr) {
        return false;
    }
    if (layout->GetContent() == nullptr) {
        LogMissing(kOperation, "[%s] None pContent \n");
        return false;
    }
    return layout->GetInt(kLoadSelect) == 0;
}

// ---- Page 5: the ghost battles ---------------------------------------------------------------------------------

void EntryCarInfo_Page05::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    // A null owner or confirm object leaves the interface null as well; the later steps test for
    // that, log it and return.
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pITargetGhost = confirm != nullptr ? confirm->GetTargetGhostInterface() : nullptr;
}

// The history has to be in the interface before the first drawing. The sign goes on afterwards, so
// that a later Update finds it and draws again.
void EntryCarInfo_Page05::Start() {
    GetGhostHistoryInfo();
    SetDispTargetGhostInfo();
    SetConnectingDisp(true);
    BlinkLamps(false);
}

// Hands the kept history to the interface battle by battle, then has it rebuild its display data.
// An early return adds no record and skips that rebuild.
void EntryCarInfo_Page05::GetGhostHistoryInfo() {
    constexpr const char* kOperation = "GetGhostHistoryInfo";
    if (!HasParts(kOperation, m_pITargetGhost, "[%s] None m_pITargetGhost \n")) {
        return;
    }
    if (m_pOwner->GetNetUtil() == nullptr) {
        LogMissing(kOperation, "[%s] None pNetUtil \n");
        return;
    }
    const pb::LoadGameHistoryResponse history = CopyHistory();
    // has_error() tells that the field is present in the message, not that something failed. An
    // answer without the field is treated as holding no history.
    if (!history.has_error()) {
        Sys::Printf(Sys::kLogError, "[%s] Has Error Record \n", kOperation);
        return;
    }
    // Battles past kMostBattles are left out. An empty list adds nothing but still reaches the
    // display update after the loop.
    const int count = std::min(history.ghost_history_size(), kMostBattles);
    for (int i = 0; i < count; ++i) {
        const pb::LoadGameHistoryResponse::GhostBattleRecord& battle = history.ghost_history(i);
        ConfirmGhostHistory record;
        // The two totals belong to the whole history, so each record repeats the same numbers.
        record.battleCount = ToInt(history.ghost_battle_count());
        record.winCount = ToInt(history.ghost_battle_win_count());
        record.opponentName = battle.opponent_name();
        record.result = battle.result();
        record.opponentRegion = ToInt(battle.opponent_region_id());
        record.opponentCar = ToInt(battle.opponent_visual_model());
        record.opponentColor = ToInt(battle.opponent_default_color());
        record.area = ToInt(battle.area());
        record.opponentPower = ToInt(battle.opponent_tune_power());
        record.opponentHandling = ToInt(battle.opponent_tune_handling());
        record.shopName = battle.played_shop_name();
        record.playedAt = ToInt(battle.played_at());
        m_pITargetGhost->AddGhostHistory(record);
    }
    m_pITargetGhost->UpdateTargetGhostDisp();
}

void EntryCarInfo_Page05::SetDispTargetGhostInfo() {
    constexpr const char* kOperation = "SetDispTargetGhostInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pITargetGhost, "[%s] None m_pITargetGhost \n");
    if (layout == nullptr) {
        return;
    }
    const ConfirmTargetGhostDisp* disp = m_pITargetGhost->GetTargetGhostDisp();
    // disp is read further down without a test of its own, so a false answer has to end the
    // drawing here.
    if (!WriteCaptions(kOperation, m_pITargetGhost->GetTargetGhostItem(), disp, *layout)) {
        return;
    }
    for (int slot = 0; slot < ConfirmTargetGhostInterface::kEntryCount; ++slot) {
        const ConfirmTargetGhostEntry* entry = m_pITargetGhost->GetTargetGhostEntry(slot);
        // A missing entry skips its own slot; later slots and the totals are still drawn.
        if (entry == nullptr) {
            continue;
        }
        for (const LabelText* text : {&entry->result, &entry->opponentName, &entry->region, &entry->areaName,
                                      &entry->horsePower, &entry->shopName, &entry->playDate}) {
            WriteText(*text);
        }
        for (const LabelValue* value :
             {&entry->resultMark, &entry->background, &entry->countryIcon, &entry->logoShown, &entry->courseIcon}) {
            WriteValue(*layout, *value);
        }
        // Stricter than WriteImage, which accepts 0: here a value of 0 or less leaves the logo
        // untouched.
        if (entry->logo.value > 0) {
            SetCarLogo(entry->logo.label, entry->logo.value);
        }
    }
    WriteText(disp->battles);
    WriteText(disp->wins);
    WriteText(disp->hint);
    layout->CleanFontCache();
}

void EntryCarInfo_Page05::SetCarLogo(const std::string& bitmap, int texture) {
    constexpr const char* kOperation = "SetCarLogo";
    // NeedLayout alone would report a null owner as a missing layout; asking HasOwner first names
    // the right pointer in the log.
    if (FlashCommonInOut* layout = HasOwner(kOperation) ? NeedLayout(kOperation) : nullptr) {
        WriteImage(*layout, {bitmap, texture});
    }
}

void EntryCarInfo_Page05::Update() {
    if (m_pITargetGhost == nullptr) {
        LogMissing("Update", "[%s] None m_pITargetGhost \n");
        return;
    }
    // The rows are drawn again once every opponent's logo has come.
    if (IsConnectingDisp() && !m_pITargetGhost->IsLoading()) {
        // The display data is rebuilt before it is written. Hiding the sign then makes the
        // condition false, so the redraw is not repeated at the next Update.
        m_pITargetGhost->UpdateTargetGhostDisp();
        SetDispTargetGhostInfo();
        SetConnectingDisp(false);
    }
}

// ---- Page 6: the time-attack records ---------------------------------------------------------------------------

void EntryCarInfo_Page06::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pITimeAttack = confirm != nullptr ? confirm->GetTimeAttackInterface() : nullptr;
}

void EntryCarInfo_Page06::Start() {
    GetHistoryInfo();
    SetDispTimeAttackInfo();
    SetConnectingDisp(true);
    // The versus lamp blinks too, because Update reads that button to stop and resume the
    // scrolling.
    BlinkLamps(true);
}

void EntryCarInfo_Page06::Terminate() {
    // The base call ends the lamp blinking. The movie variable and m_niScrolling are reset
    // together, because the toggle in Update relies on the member matching the movie.
    EntryCarInfoPage::Terminate();
    SetScroll(false);
    m_niScrolling = 0;
}

// Gives each valid course at least one record: those found in the answer, or else a blank one.
void EntryCarInfo_Page06::GetHistoryInfo() {
    constexpr const char* kOperation = "GetHistoryInfo";
    if (!HasParts(kOperation, m_pITimeAttack, "[%s] None m_pITimeAttack \n")) {
        return;
    }
    if (m_pOwner->GetNetUtil() == nullptr) {
        LogMissing(kOperation, "[%s] None pNetUtil \n");
        return;
    }
    const pb::LoadGameHistoryResponse history = CopyHistory();
    int count = history.ta_records_size();
    const bool noData = !history.has_error();
    if (noData) {
        Sys::Printf(Sys::kLogError, "[%s] Has Error Record \n", kOperation);
        // With a count of 0 the search below finds nothing, so each valid course gets a blank
        // record with noRanking = 1.
        count = 0;
    }
    for (int course = 0; course < kCourseCount; ++course) {
        if (!m_pITimeAttack->IsCourseValid(course)) {
            continue;
        }
        bool found = false;
        // The search does not stop at a match: two records of one course are both added, in the
        // order of the answer.
        for (int i = 0; i < count; ++i) {
            const pb::LoadGameHistoryResponse::TimeAttackRecord& record = history.ta_records(i);
            if (static_cast<int>(record.course()) != course) {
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
                                                 .noRanking = noData ? 1 : 0});
        }
        if (!found) {
            // Only the course and noRanking are given. noRanking is 0 when the answer was usable
            // and merely lacks this course.
            m_pITimeAttack->AddTimeAttackRecord({.course = course, .noRanking = noData ? 1 : 0});
        }
    }
    m_pITimeAttack->UpdatePage();
}

void EntryCarInfo_Page06::SetDispTimeAttackInfo() {
    constexpr const char* kOperation = "SetDispTimeAttackInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pITimeAttack, "[%s] None m_pITimeAttack \n");
    if (layout == nullptr) {
        return;
    }
    // Set before the caption test, so that even without captions the page is left in the state
    // from which Update starts the scrolling.
    SetConnectingDisp(true);
    SetScroll(false);
    m_niScrolling = 0;
    const std::vector<ConfirmText>& captions = m_pITimeAttack->GetTimeAttackItem();
    if (captions.empty()) {
        Sys::Printf(Sys::kLogError, "%s None pTimeAttackItem \n", kOperation);
        return;
    }
    for (const ConfirmText& caption : captions) {
        Write(*layout, caption);
    }
    RefreshPage();
}

void EntryCarInfo_Page06::RefreshPage() {
    constexpr const char* kOperation = "RefreshPage";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pITimeAttack, "[%s] None m_pITimeAttack \n");
    if (layout == nullptr) {
        return;
    }
    if (layout->GetContent() == nullptr) {
        LogMissing(kOperation, "[%s] None pContent \n");
        return;
    }
    const int rows = m_pITimeAttack->GetRowCount();
    Sys::Printf(Sys::kLogInfoD, "EntryCarInfo_Page06::RefreshPage[%d]\n", rows);
    for (int row = 0; row < rows; ++row) {
        const std::vector<ConfirmText>* entries = m_pITimeAttack->GetRow(row);
        if (entries == nullptr) {
            break;
        }
        for (const ConfirmText& entry : *entries) {
            Write(*layout, entry);
        }
        // A row's first entry is its course name, the second its course icon.
        constexpr int kTracedIcon = 4;
        // This block only logs; the row is already written. The size test comes first because a
        // row with fewer than two entries has no second one to read.
        if (entries->size() > 1 && (*entries)[1].isNumber && (*entries)[1].number == kTracedIcon) {
            const ConfirmText& course = (*entries)[0];
            const ConfirmText& icon = (*entries)[1];
            Sys::Printf(Sys::kLogInfo,
                        "@-@-@-@-@-@-@-@-@-@-@ ConfirmTimeAttack SetTimeAttackRecord @-@-@-@-@-@-@-@-@-@-@\n");
            Sys::Printf(Sys::kLogInfo, "Course:%s\n", course.text.c_str());
            Sys::Printf(Sys::kLogInfo, "CourseIcon:%s %d\n", icon.name.c_str(), icon.number);
            Sys::Printf(Sys::kLogInfo,
                        "@-@-@-@-@-@-@-@-@-@-@ ConfirmTimeAttack SetTimeAttackRecord End  @-@-@-@-@-@-@-@-@-@-@\n");
        }
        layout->CleanFontCache();
    }
}

void EntryCarInfo_Page06::SetScroll(bool on) {
    constexpr const char* kOperation = "SetScroll";
    FlashCommonInOut* layout = NeedContent(kOperation);
    if (layout == nullptr) {
        return;
    }
    layout->SetVariable(kScrollSelect, ostrel::Value(on ? 0 : 1));
}

// Tells Update whether to turn the page. Without a layout or content there is no scroll to wait
// for, and the answer is true.
bool EntryCarInfo_Page06::CheckScrollStatus() {
    constexpr const char* kOperation = "CheckScrollStatus";
    FlashCommonInOut* layout = NeedContent(kOperation);
    if (layout == nullptr) {
        return true;
    }
    if (layout->GetInt(kScrollEnd) == 0) {
        return false;
    }
    // Takes the signal back; if it stayed nonzero, the page would turn again at the next Update.
    layout->SetVariable(kScrollEnd, ostrel::Value(0));
    return true;
}

void EntryCarInfo_Page06::Update() {
    const std::shared_ptr<Sys::Device::GameInput> input = GameInfo::GetInstance().GetGameInput();
    // Missing input counts as no button pressed, so the scrolling goes on without it.
    const std::uint32_t pressed = input ? input->GetCursorTrigger() : 0;
    if (!HasOwner("Update")) {
        return;
    }
    if (m_pITimeAttack == nullptr) {
        LogMissing("Update", "[%s] None m_pITimeAttack \n");
        return;
    }
    // The sign left on by Start marks the first pass: it is hidden here and the scrolling begins,
    // so later passes skip this block.
    if (IsConnectingDisp()) {
        SetConnectingDisp(false);
        SetScroll(true);
        m_niScrolling = 1;
    }
    // Flips between 1 and 0: a press while m_niScrolling is 1 stores 0, and SetScroll(false)
    // writes 1 to the movie. A press in the same Update that starts the scrolling stops it at
    // once.
    if ((pressed & Sys::Device::GameInput::kCursorVs) != 0) {
        m_niScrolling = m_niScrolling != 0 ? 0 : 1;
        SetScroll(m_niScrolling != 0);
    }
    if (CheckScrollStatus()) {
        // The interface has to step on first, because RefreshPage writes whatever rows it then
        // returns.
        m_pITimeAttack->NextPage();
        RefreshPage();
        if (FlashCommonInOut* layout = m_pOwner->GetLayout()) {
            layout->Update();
        }
    }
}

}  // namespace Mode
