// kPageCompetitionRanking, one competition's ranking, and the texts of the ranking movie that the ranking and target
// page shares.
#include <algorithm>
#include <ctime>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// These ids come back from takeSelectedId() and also stand before the colons in the button state
// strings built below, so a changed number has to change in both places.
enum RankingButton : int {
    kPageUp = 1,
    kPageDown = 2,
    kRowUp = 3,
    kRowDown = 4,
    kPrevTab = 5,
    kNextTab = 6,
};

/// The scroll distances that a press chooses by index: one row, a page, a tall line's two rows.
const std::vector<int> kScrollSteps = {1, 10, 2};
// The line count that CC110_2_1 passes to TerminalRankingInfo::init through m_niLines; the detail
// page passes 21 instead.
constexpr int kListLines = 24;
// The height of the visible window in rows. It has to agree with the page distance in
// kScrollSteps, because rowStepIndex() uses it to find the row that comes in from below.
constexpr int kPageRows = 10;
constexpr int kScrollEnded = 2;  ///< "set_button_off" once the movie's scroll has ended.

// Captions that are the same for every competition; setting_text_default() writes them for both
// ranking pages.
constexpr CompetitionText kFixedTexts[] = {
    {"_sc_text_header00", 19002}, {"_sc_text_header01", 19003}, {"_sc_text_header02", 80588},
    {"_sc_text_header03", 55003}, {"_sc_text_header04", 19005}, {"_sc_text_header05", 55004},
    {"_sc_text_header06", 20008}, {"_sc_text_header07", 55006}, {"_sr_text_info_area00", kAreaText},
};

constexpr int kResponseTimeText = 80605;
constexpr int kQualifyingNote = 19019;
constexpr int kFinalNote = 19020;
constexpr int kEndedNote = 56004;
constexpr int kParticipantsText = 55002;
constexpr int kParticipantsUnit = 80148;

// Tall lines cover the row pairs 0-1, 2-3 and 4-5, so a start of 1, 3 or 5 falls on the second
// half of one.
bool IsTallStart(int start) {
    return start == 1 || start == 3 || start == 5;
}

std::string ResponseTimeText() {
    std::tm now{};
    Sys::Utility::LocalTime(nullptr, &now);
    // The minutes alone are padded, with a full-width zero: seven minutes past nine reads 9：07 in
    // full-width digits.
    const std::string minutes = (now.tm_min < 10 ? "\uff10" : "") + intToFullWidth(now.tm_min);
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    const std::string time = intToFullWidth(now.tm_year + 1900) + "\uff0e" + intToFullWidth(now.tm_mon + 1) + "\uff0e" +
                             intToFullWidth(now.tm_mday) + "\u3000" + intToFullWidth(now.tm_hour) + "\uff1a" + minutes;
    // English puts the caption before the time, the other locales after it.
    if (Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_EN) {
        return competitionMessage(kResponseTimeText) + time;
    }
    return time + competitionMessage(kResponseTimeText);
}

// Dereferences the target manager without a check when the id is the current competition's, so a
// caller has to make sure that it exists in that case. A competition other than the current one
// gets the ended note without the manager being touched.
std::string PhaseNote(int competitionId) {
    if (competitionId != getGhostCompetitionId()) {
        return competitionMessage(kEndedNote);
    }
    const GhostCompetitionTargetMgr& competition = *GhostCompetitionTargetMgr::GetInstance();
    switch (competition.GetCompetitionStates()) {
    case kCompetitionNone:
    case kCompetitionBeforeQualifying:
        return " ";
    case kCompetitionQualifying:
        return competitionMessage(kQualifyingNote);
    case kCompetitionBeforeFinal:
    case kCompetitionClosed:
        return competitionMessage(kResultsDecidedText);
    case kCompetitionFinal:
        // The final phase has two texts: during its interval the note says that results are
        // decided, otherwise it is the note for the running final.
        return competitionMessage(competition.IsIntervalTime(true) ? kResultsDecidedText : kFinalNote);
    default:
        return competitionMessage(kEndedNote);
    }
}

/// The competition shown is the current one, not yet in its qualifying.
bool IsBeforeQualifying(int competitionId) {
    if (competitionId != getGhostCompetitionId()) {
        return false;
    }
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    // A missing manager counts as kCompetitionNone, so the current competition is then treated as
    // not yet in qualifying and its period stays blank.
    const GhostCompetitionPhase phase = competition != nullptr ? competition->GetCompetitionStates() : kCompetitionNone;
    return phase == kCompetitionNone || phase == kCompetitionBeforeQualifying;
}

void ShowLogo(CTLayoutBasic& ranking, const std::string& image, const TerminalRankingInfo::Entry& entry) {
    constexpr int kSmallLogo = 0;
    setCarLogoTextureById(ranking.getMovie(), image, static_cast<int>(entry.visual_model()),
                          static_cast<int>(entry.default_color()), kSmallLogo);
}

}  // namespace

// ---- The ranking movie's texts --------------------------------------------------------------------------------------

void CC110_2_1::setting_text_default(CTLayoutBasic& ranking, CPageTextMap& texts) {
    // Run this before the other setting_text functions. It resets "cource_select" and
    // "rank_info_states", which they fill, and on the detail page also the popup values that are
    // set later.
    ranking.setInt("cource_select", 0);
    ranking.setInt("rank_info_states", 0);
    ranking.setInt("get_scroll_direction", 2);
    ranking.setInt("set_start_scroll", 0);
    ranking.setInt("popup_win_open00", 0);
    ranking.setInt("popup_states", 0);
    ranking.setInt("h_over_flow_flag", 0);
    ranking.setInt("scr_line_num00", 1);
    for (const CompetitionText& text : kFixedTexts) {
        texts[text.key] = competitionMessage(text.message);
    }
}

void CC110_2_1::setting_text_compeinfo(CTLayoutBasic& ranking, CPageValueStore& store,
                                       const RPCCtrlRes<pb::LoadGhostCompetitionRankingResponse>& holder,
                                       CPageTextMap& texts, int competitionId) {
    // The key marks a fresh answer. It is taken once the time has been written, so a later pass
    // without a new answer shows three full-width dots and not a time that belongs to no answer.
    if (store.exists(kKeyRankingAnswered)) {
        texts["_sr_text_header_date00"] = ResponseTimeText();
        store.takeInt(kKeyRankingAnswered);
    } else {
        texts["_sr_text_header_date00"] = "\uff0e\uff0e\uff0e";
    }
    // Keeps PhaseNote() from dereferencing a null manager. If the current competition has no
    // manager, the info text is left as it was.
    if (competitionId != getGhostCompetitionId() || GhostCompetitionTargetMgr::GetInstance() != nullptr) {
        texts["_sl_text_whole_1st_info00"] = PhaseNote(competitionId);
    }
    const pb::GhostCompetitionSchedule& schedule = holder.response().competition_schedule();
    ranking.setInt("cource_select", getAreaIconId(static_cast<int>(schedule.area())));
    texts["_sl_text_info_area01"] = getMessageTextOfEntry(static_cast<std::uint16_t>(schedule.area()));
    texts["_sc_text_info_date00"] = IsBeforeQualifying(competitionId) ? " " : CC110_5_1::makeCompePeriodText(schedule);
}

// Fills the texts from the player's own line first and then from the visible rows, and collects
// the state of each line into one comma-separated string for the movie. The order matters, since
// the own line has to be the first entry of that string.
void CC110_2_1::setting_text_rankinfo(CTLayoutBasic& ranking, CPageTextMap& texts, const TerminalRankingInfo& info) {
    std::string states;
    const auto copy = [&texts](const TerminalRankingInfo::DispInfo& line, std::size_t count) {
        for (std::size_t slot = 0; slot < count; ++slot) {
            // A slot without a key has no text field in the movie and is skipped, which also keeps
            // an empty key out of the text map.
            if (!line.texts[slot].key.empty()) {
                texts[line.texts[slot].key] = line.texts[slot].text;
            }
        }
    };
    // Before the first answer there is no own line to show.
    if (const TerminalRankingInfo::DispInfo* own = info.getYouDispInfo(); own != nullptr) {
        copy(*own, TerminalRankingInfo::kTextSlots);
        states = own->state;
        ShowLogo(ranking, "cmn_car_logo_s00.tga", own->entry);
    }
    // The lower bound of 0 matters because the count is turned into an unsigned: a negative one
    // would otherwise become a huge loop limit.
    for (unsigned row = 0; row < static_cast<unsigned>(std::max(info.m_lineCount, 0)); ++row) {
        const TerminalRankingInfo::DispInfo* line = info.getOtherDispInfo(row);
        if (line == nullptr) {
            break;
        }
        // The other rows copy just the slots before kClassPlaceholder, while the own line copies
        // all kTextSlots.
        copy(*line, TerminalRankingInfo::kClassPlaceholder);
        // The comma depends on what is already there: an own state A and rows B and C give
        // "A,B,C", and without an own line the rows give "B,C" with no leading comma.
        states += (states.empty() ? "" : ",") + line->state;
        // A negative slot means that the row has no logo; slot 5 fills "cmn_car_logo_s05.tga". The
        // own line uses s00.
        if (line->carLogoSlot >= 0) {
            ShowLogo(ranking, common::FormatMessageText("cmn_car_logo_s%02d.tga", {line->carLogoSlot}), line->entry);
        }
    }
    ranking.setText("rank_info_states", states);
    ranking.getMovie().CleanFontCache();
}

// Builds the states of the four scroll buttons, 1 for hidden and 0 for shown. Hiding all of them
// includes the page buttons, whatever the second flag says; (false, true) gives "1:1,2:1,3:0,4:0".
std::string CC110_2_1::setHideScrollBtn(bool all, bool pageButtons) {
    const int rowState = all ? 1 : 0;
    const int pageState = pageButtons ? 1 : rowState;
    return common::FormatMessageText("1:%d,2:%d,3:%d,4:%d", {pageState, pageState, rowState, rowState});
}

// A tab button gets 2 when there is no competition on its side. With index 2 of 3 competitions and
// 15 rows the result is "5:0,6:2,1:1,2:1,3:0,4:0,100:3": no next tab, and too few rows for paging
// but enough for single rows. With 9 rows or fewer all four scroll buttons are hidden.
std::string CC110_2_1::makeBtnStates(int compeIdx, int compeNum, int rows) {
    const int prev = compeIdx > 0 ? 0 : 2;
    const int next = compeIdx < compeNum - 1 ? 0 : 2;
    return common::FormatMessageText("5:%d,6:%d,", {prev, next}) + setHideScrollBtn(rows <= 9, rows <= 19) + ",100:3";
}

// Returns an index into kScrollSteps, not a distance: 2 stands for the two rows of a tall line and
// 0 for one row. Going up from start 2, 4 or 6 brings in a whole tall line, so the step covers
// both of its rows.
int CC110_2_1::rowStepIndex(int button, int start, int rows) {
    if (button == kRowUp) {
        return start == 2 || start == 4 || start == 6 ? 2 : 0;
    }
    // The list is treated as a ring. With 30 rows and start 20 the next row is row 0 again, and
    // below becomes 20 + 11 - 30 = 1, which counts as tall, so two rows are scrolled. Without the
    // wrap, below is at least 10 for a start from 0 up and the step is one row.
    const int below = start + kPageRows >= rows ? start + kPageRows + 1 - rows : start + kPageRows;
    return IsTallStart(below) ? 2 : 0;
}

// ---- Both ranking pages ---------------------------------------------------------------------------------------------

CRankingPage::CRankingPage(const PageClassRow& row, CLocalShared& shared, int lines)
    : CCompetitionPage(row, shared),
      m_pTerminalRankingInfo(std::make_unique<TerminalRankingInfo>()),
      m_niLines(lines) {}

CRankingPage::~CRankingPage() {
    m_pTerminalRankingInfo->clear();
}

// Both pages call this first in onInitImpl(). The wait flag has to go back to 0, because scroll()
// ignores presses while it is set.
void CRankingPage::startRanking() {
    m_pTerminalRankingInfo->clear();
    m_pTerminalRankingInfo->init({kScrollSteps, m_niLines});
    m_bScrollWait = 0;
}

void CRankingPage::setTabText() {
    // The index counts from 0 and the text from 1: index 2 of 5 competitions reads 3／5.
    setPageText("_sr_text_tab01", std::to_string(m_niCompeIdx + 1) + "\uff0f" + std::to_string(m_niCompeNum));
}

void CRankingPage::refreshRankInfo() {
    CC110_2_1::setting_text_rankinfo(m_ranking, m_rShared.m_pageTexts, *m_pTerminalRankingInfo);
}

// Call this after the ranking data has been set, since the row count decides which scroll buttons
// are hidden.
void CRankingPage::showBtnStates() {
    CTLayoutSelectEventInOut& ranking = m_ranking;
    const std::string states =
        CC110_2_1::makeBtnStates(m_niCompeIdx, m_niCompeNum, m_pTerminalRankingInfo->getScrollPosCount());
    if (ranking.isInEnd()) {
        ranking.setBtnStates(states);
    } else {
        ranking.setBtnStatesText(states);
    }
}

// The second half of a scroll, after scroll() has started the movie. It does nothing until the
// movie reports the end of its scroll and a scroll is really pending, so a leftover end value from
// the movie alone has no effect.
int CRankingPage::scrollCtrl(int reason) {
    if (reason == kReasonCountdown) {
        return pressFinishAtCountdown(reason);
    }
    CTLayoutSelectEventInOut& ranking = m_ranking;
    if (ranking.getInt("set_button_off") != kScrollEnded || m_bScrollWait != 1) {
        return kCtrlNothing;
    }
    m_bScrollWait = 0;
    ranking.update();
    // Tells the movie whether the list has come to rest on the second row of a tall line, which
    // holds for the starts 1, 3 and 5.
    ranking.setInt("h_over_flow_flag", IsTallStart(m_pTerminalRankingInfo->m_NowPage) ? 1 : 0);
    ranking.setInt("set_start_scroll", 2);
    m_pTerminalRankingInfo->StartPos();
    refreshRankInfo();
    ranking.update();
    if (m_pComButton != nullptr) {
        // Events come back last, after the rows have been rewritten, and undo the two
        // disableEvent() calls in scroll().
        m_pComButton->enableEvent();
    }
    ranking.enableEvent();
    return kCtrlNothing;
}

// The first half of a scroll: it locks the buttons, moves the list and starts the movie.
// scrollCtrl() finishes the work, and until then further presses are dropped by the wait flag.
void CRankingPage::scroll(int button) {
    if (m_bScrollWait != 0) {
        return;
    }
    CTLayoutSelectEventInOut& ranking = m_ranking;
    playTerminalSe(kTonePaging);
    if (m_pComButton != nullptr) {
        m_pComButton->disableEvent();
    }
    ranking.disableEvent();
    m_bScrollWait = 1;
    TerminalRankingInfo& info = *m_pTerminalRankingInfo;
    const bool page = button == kPageUp || button == kPageDown;
    // Worked out before scrollUp() or scrollDown(), because the choice depends on the start that
    // the list has now.
    const int step = page ? 1 : CC110_2_1::rowStepIndex(button, info.m_NowPage, info.getScrollPosCount());
    // The movie is given the distance in rows and the ranking info the index. Both refer to
    // kScrollSteps, which startRanking() passed to init(), so picture and data move equally far.
    ranking.setInt("scr_line_num00", kScrollSteps[static_cast<std::size_t>(step)]);
    info.selectScrollStep(static_cast<unsigned>(step));
    const bool up = button == kPageUp || button == kRowUp;
    if (up) {
        info.scrollUp();
    } else {
        info.scrollDown();
    }
    ranking.setInt("get_scroll_direction", up ? 1 : 2);
    ranking.setInt("set_start_scroll", 1);
    refreshRankInfo();
    ranking.update();
}

// Returns true when the caller has to request the ranking of the newly chosen tab. Scrolling is
// finished here and returns false.
bool CRankingPage::pressRankingButton(int button, NumberKey key) {
    switch (button) {
    case kPageUp:
    case kPageDown:
    case kRowUp:
    case kRowDown:
        scroll(button);
        return false;
    case kPrevTab:
    case kNextTab:
        playTerminalSe(kTonePaging);
        // Without this check, moveTab() would clamp to m_niCompeNum - 1 = -1 on a press of the
        // next tab.
        if (m_niCompeNum < 1) {
            // No competition has been held: no tab leads anywhere.
            return false;
        }
        moveTab(button);
        // An existing key means that a request for this page is already marked, so no second one
        // is asked for. Otherwise the key is set now, and the page finds it when it is entered
        // again and keeps its tab.
        if (m_rValueStore.exists(key)) {
            return false;
        }
        m_rValueStore.setInt(key, 1);
        return true;
    default:
        return false;
    }
}

// Keeps the index within 0 and m_niCompeNum - 1, which needs at least one competition;
// pressRankingButton() checks that beforehand.
void CRankingPage::moveTab(int button) {
    if (button == kPrevTab) {
        m_niCompeIdx = std::max(m_niCompeIdx - 1, 0);
    } else {
        m_niCompeIdx = std::min(m_niCompeIdx + 1, m_niCompeNum - 1);
    }
    const int prev = m_niCompeIdx > 0 ? 0 : 2;
    const int next = m_niCompeIdx < m_niCompeNum - 1 ? 0 : 2;
    // Names just the two tab buttons. The rows on show have not changed yet, so the scroll buttons
    // need no new states.
    m_ranking.setBtnStates(common::FormatMessageText("5:%d,6:%d", {prev, next}));
    setTabText();
}

// ---- kPageCompetitionRanking ----------------------------------------------------------------------------------------

CC110_2_1::CC110_2_1(const PageClassRow& row, CLocalShared& shared) : CRankingPage(row, shared, kListLines) {}

void CC110_2_1::onInitImpl() {
    startRanking();
    if (m_rValueStore.exists(kKeyRankingFromList)) {
        // Back from this page's own request: the tab stays.
        m_rValueStore.takeInt(kKeyRankingFromList);
        return;
    }
    const int now = getGhostCompetitionId();
    const int latest = getLatestGhostCompetitionId();
    Sys::Printf(Sys::kLogInfoT, "C110_2_1::%s NowCompeID:%d LatestCompeID:%d\n", "onInitImpl", now, latest);
    // Competition ids count from 1 and tabs from 0: with current id 4 the page opens on index 3 of
    // 4. Without a current competition the latest one takes its place, and with neither the count
    // of 0 makes tab presses lead nowhere.
    if (now > 0) {
        m_niCompeIdx = now - 1;
        m_niCompeNum = now;
    } else if (latest > 0) {
        m_niCompeIdx = latest - 1;
        m_niCompeNum = latest;
    } else {
        m_niCompeIdx = 0;
        m_niCompeNum = 0;
    }
}

// Fills the whole page in one pass and returns true at once, as there is no car to wait for here.
// The defaults come first so that the later steps can overwrite them.
bool CC110_2_1::onWaitImpl() {
    CTLayoutSelectEventInOut& ranking = m_ranking;
    const auto& holder = m_rShared.m_rHolders.m_loadGhostCompetitionRanking;
    const int competitionId = m_niCompeIdx + 1;
    setting_text_default(ranking, m_rShared.m_pageTexts);
    setting_text_compeinfo(ranking, m_rValueStore, holder, m_rShared.m_pageTexts, competitionId);
    setTabText();
    if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
        resource != nullptr) {
        // The name is optional: without an entry or with a null name the tab keeps the text it
        // has.
        if (const ConventionDispInfo* info = resource->GetConventionDispInfo(competitionId);
            info != nullptr && info->nameText != nullptr) {
            setPageText("_sc_text_tab00", info->nameText);
        }
    }
    setPageText("_sc_text_info_join00", competitionMessage(kParticipantsText) +
                                            std::to_string(holder.response().num_of_participants()) +
                                            competitionMessage(kParticipantsUnit));
    // Without the manager the phase is unknown, so no data is handed over and the list stays as
    // startRanking() left it.
    if (const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        competition != nullptr) {
        const GhostCompetitionPhase phase = competition->GetCompetitionStates();
        // While its results are decided, the current competition shows no one.
        const bool deciding = competitionId == getGhostCompetitionId() &&
                              (phase == kCompetitionBeforeFinal || phase == kCompetitionClosed ||
                               (phase == kCompetitionFinal && competition->IsIntervalTime(true)));
        m_pTerminalRankingInfo->setData(holder.response(), deciding, deciding);
    }
    // Rows and button states both read the ranking info, so they follow setData().
    refreshRankInfo();
    showBtnStates();
    return true;
}

void CC110_2_1::onPressImpl() {
    const int button = m_ranking.takeSelectedId();
    if (pressRankingButton(button, kKeyRankingFromList)) {
        // pressRankingButton() has already moved the index, so this id belongs to the newly chosen
        // tab.
        requestLoadGhostCompetitionRanking(m_rShared.m_rHolders.m_loadGhostCompetitionRanking,
                                           {loadedCar().car_id(), m_niCompeIdx + 1});
        setTransEventIdx_no_boost(TERMINAL_EVENT_T110WaitKeep_f);
    }
}

// ---- kPageCompetitionRankingDetail ----------------------------------------------------------------------------------

namespace {

constexpr int kDetailLines = 21;

}  // namespace

CC110_2_2::CC110_2_2(const PageClassRow& row, CLocalShared& shared) : CRankingPage(row, shared, kDetailLines) {}

void CC110_2_2::onInitImpl() {
    startRanking();
    // Unless the page returns from its own request, it opens on the current competition as the
    // last tab.
    if (!m_rValueStore.exists(kKeyRankingFromSecondList)) {
        m_niCompeIdx = getGhostCompetitionId() - 1;
        m_niCompeNum = getGhostCompetitionId();
    }
    // Dropping this mark makes onWaitImpl() build the target's car again each time the page is
    // entered.
    if (m_rValueStore.exists(kKeyCompetitionMakingCar)) {
        m_rValueStore.takeInt(kKeyCompetitionMakingCar);
    }
}

void CC110_2_2::setPopupWinOpen(int open) {
    m_ranking.setInt("popup_win_open00", open);
}

void CC110_2_2::setPopUpText() {
    const pb::Car car = m_rShared.m_rHolders.m_ghostCompetitionTarget.response().ghost_car().car();
    setTargetCarTexts(car, {.name = "_sc_text_name_pop00",
                            .region = "_sc_text_nr_info00",
                            .titles = {"_sc_text_shogo_pop00", "_sc_text_shogo_pop00_00", "_sc_text_shogo_pop00_01"},
                            .status = "_sc_text_car_info00",
                            .shop = "_sc_text_save_shop00",
                            .date = "_sc_text_save_date00",
                            .team = "_sc_team_name_pop00"});
    // The movie takes the class id as separate digits: id 27 is sent as "1:2:7".
    const int classId = Mode::GameInfo::GetClassName(static_cast<int>(car.level())).id;
    CTLayoutBasic& ranking = m_ranking;
    ranking.setText("popup_states", common::FormatMessageText("1:%d:%d", {classId / 10, classId % 10}));
    constexpr int kSmallLogo = 0;
    setCarLogoTexture(ranking.getMovie(), "cmn_car_logo_s27.tga", car, kSmallLogo);
}

// Returns false until the target's car can be shown, so the lines before the two early returns run
// again on each pass and have to stay repeatable. The texts, popup and buttons after them are set
// on the pass that returns true.
bool CC110_2_2::onWaitImpl() {
    CTLayoutSelectEventInOut& ranking = m_ranking;
    const auto& holder = m_rShared.m_rHolders.m_loadGhostCompetitionRanking;
    CC110_2_1::setting_text_default(ranking, m_rShared.m_pageTexts);
    // The current competition is the last tab, so the comparison needs no id.
    m_bNowCompe = m_niCompeIdx == m_niCompeNum - 1 ? 1 : 0;
    // The current competition lists the player alone.
    m_pTerminalRankingInfo->setData(holder.response(), m_bNowCompe != 0, false);
    // The first pass starts the car and leaves; the mark keeps later passes from starting it again
    // while it loads.
    if (!m_rValueStore.exists(kKeyCompetitionMakingCar)) {
        makeTargetCar(m_rShared.m_rHolders.m_ghostCompetitionTarget.response().ghost_car().car());
        m_rValueStore.setInt(kKeyCompetitionMakingCar, 1);
        return false;
    }
    if (!isCarDispReady()) {
        return false;
    }
    refreshRankInfo();
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    const GhostCompetitionPhase phase = competition != nullptr ? competition->GetCompetitionStates() : kCompetitionNone;
    // Relies on the order of the phase values: whatever comes after kCompetitionBeforeQualifying
    // counts as started. A missing manager counts as kCompetitionNone.
    const bool started = phase > kCompetitionBeforeQualifying;
    setPopupWinOpen(started && m_bNowCompe != 0 ? 1 : 0);
    setTabText();
    setPopUpText();
    // The key is taken here and not in onInitImpl(), because this choice still needs it: after a
    // tab change the tab stays, while a first entry also shows the target's picture and goes to
    // the current competition.
    if (m_rValueStore.exists(kKeyRankingFromSecondList)) {
        m_rValueStore.takeInt(kKeyRankingFromSecondList);
    } else {
        showTargetPicture(&ranking);
        m_niCompeIdx = getGhostCompetitionId() - 1;
        m_niCompeNum = getGhostCompetitionId();
    }
    const int competitionId = m_niCompeIdx + 1;
    CC110_2_1::setting_text_compeinfo(ranking, m_rValueStore, holder, m_rShared.m_pageTexts, competitionId);
    // Before qualifying the current competition shows 0 participants, whatever number the answer
    // carries.
    const std::uint32_t participants = !started && m_bNowCompe != 0 ? 0 : holder.response().num_of_participants();
    setPageText("_sc_text_info_join00", competitionMessage(kParticipantsText) + std::to_string(participants) +
                                            competitionMessage(kParticipantsUnit));
    if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
        resource != nullptr) {
        if (const ConventionDispInfo* info = resource->GetConventionDispInfo(competitionId);
            info != nullptr && info->nameText != nullptr) {
            setPageText("_sc_text_tab00", info->nameText);
        }
    }
    showBtnStates();
    return true;
}

void CC110_2_2::onPressImpl() {
    const int button = m_ranking.takeSelectedId();
    if (pressRankingButton(button, kKeyRankingFromSecondList)) {
        // Read after pressRankingButton(), which has already moved the tab.
        const bool current = m_niCompeIdx == m_niCompeNum - 1;
        // The current competition's ranking brings its target again.
        requestLoadGhostCompetitionRanking(
            m_rShared.m_rHolders.m_loadGhostCompetitionRanking,
            {loadedCar().car_id(), current ? getGhostCompetitionId() : m_niCompeIdx + 1});
        setTransEventIdx_no_boost(current ? TERMINAL_EVENT_T1102WaitKeep_f : TERMINAL_EVENT_T110WaitKeep_f);
    }
}

}  // namespace tlayout
