// kPageCompetitionInformation to kPageCompetitionInformationSecond: the information menu, the tutorial and the two
// windows.
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"

namespace tlayout {
namespace {

constexpr CompetitionText kMenuTexts[] = {
    {"text_btn00_00", 56005}, {"text_btn00_01", 24258}, {"text_btn01_00", 56006},
    {"text_btn01_01", 24258}, {"text_btn02_00", 56007}, {"text_btn02_01", 24258},
};
constexpr CompetitionText kSheetTexts[] = {{"but_text00", 18026}, {"but_text01", 43002}};
constexpr CompetitionText kDetailTexts[] = {
    {"text_limiter_car_type00", 80589},
    {"text_goods_info00", 80590},
    {"text_goods_get_info00", 80591},
    {"text_goods_get_info01", 80593},
};

constexpr int kSundayText = 80192;  ///< Then one more a day up to Saturday.
constexpr int kTutorialEnded = 2;   ///< "flg_Anime" once the tutorial has played.
constexpr const char* kDateSeparator = "\u3000\uff5e\u3000";

}  // namespace

// ---- kPageCompetitionInformation ------------------------------------------------------------------------------------

bool CC110_6_1::onWaitImpl() {
    // Captions are set at each wait rather than once, through the page text table that the movie
    // reads by key.
    for (const CompetitionText& text : kMenuTexts) {
        setPageText(text.key, competitionMessage(text.message));
    }
    // The third button, the current competition's details, gets state 1 instead of 0 when no
    // competition is named: an id of 0 gives "1:0,2:0,3:1".
    const std::string states = std::string("1:0,2:0,3:") + (getGhostCompetitionId() < 1 ? "1" : "0");
    Sys::Printf(Sys::kLogInfoT, "CC110_6_1::%s BtnStatus:%s\n", "onWaitImpl", states.c_str());
    m_selector.setBtnStatesText(states);
    return true;
}

void CC110_6_1::onPressImpl() {
    playTerminalSe(kToneDecide);
    const int button = m_selector.takeSelectedId();
    // Buttons 1 to 3 become table events 12 to 14; another id has already played the sound but
    // leads nowhere.
    if (button >= 1 && button <= 3) {
        // Tutorial, explanation and details.
        setTransEventIdx_no_boost(Table(11 + button));
    }
}

// ---- kPageCompetitionTutorial ---------------------------------------------------------------------------------------

int CC110_6_2::onCtrlImpl(int reason) {
    // The flag stays at its end value in later frames, so the check for an event already set keeps
    // the page from setting its leave again. From then on the call falls through to the countdown.
    if (m_selector.getInt("flg_Anime") == kTutorialEnded && !isSetItTransEventIdx()) {
        setTransEventIdx_no_boost(kTableBack);
        return kCtrlNothing;
    }
    return pressFinishAtCountdown(reason);
}

void CC110_6_2::onPressImpl() {
    playTerminalSe(kToneDecide);
    // An id of 0 means that no button was taken; whichever button was pressed, the tutorial is
    // left before its movie ends.
    if (m_selector.takeSelectedId() != 0) {
        setTransEventIdx_no_boost(kTableBack);
    }
}

// ---- kPageCompetitionInformationFirst and kPageCompetitionInformationSecond -----------------------------------------

void CCompetitionSheets::setSheetTexts() {
    for (const CompetitionText& text : kSheetTexts) {
        setPageText(text.key, competitionMessage(text.message));
    }
}

// Button 1 turns to the next sheet until the last one is shown; there it leaves, as the other
// buttons do on each sheet. With three sheets, presses of button 1 go 0, 1, 2 and then back to the
// menu. The movie is told of the turn through "page_select00", so member and movie must change
// together.
void CCompetitionSheets::onPressImpl() {
    playTerminalSe(kToneDecide);
    const int button = m_selector.takeSelectedId();
    if (button == 1 && m_niSheet != m_niSheets - 1) {
        m_niSheet = (m_niSheet + 1) % m_niSheets;
        setRootInt(m_selector, "page_select00", m_niSheet);
        return;
    }
    setTransEventIdx_no_boost(kTableBack);
}

// onInitImpl resets only the member, so the movie's sheet is set here to match it before the first
// press.
bool CC110_6_3::onWaitImpl() {
    setRootInt(m_selector, "page_select00", m_niSheet);
    setSheetTexts();
    return true;
}

// Weekday 0 picks message 80192 and weekday 6 picks 80198, so those seven messages must stay in a
// row from Sunday. Only the minute is padded to two digits: 9:05 keeps a single-digit hour and
// gains a full-width zero before the 5. A weekday message that the database lacks leaves the
// brackets empty.
std::string CC110_6_4::makeCompetitionDateText(std::int32_t seconds) {
    const LocalDate date = localDate(seconds);
    std::string text =
        intToFullWidth(date.year) + "\uff0e" + intToFullWidth(date.month) + "\uff0e" + intToFullWidth(date.day);
    text += "\uff08" + competitionMessage(kSundayText + date.weekday) + "\uff09";
    text += "\u3000" + intToFullWidth(date.hour) + "\uff1a" + (date.minute < 10 ? "\uff10" : "") +
            intToFullWidth(date.minute);
    return text;
}

// Both ranges come from the manager's schedule; without a manager the two date texts keep what
// they had.
void CC110_6_4::setCompetitionDateTexts() {
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    if (competition == nullptr) {
        return;
    }
    const CompetitionSchedule& schedule = competition->GetCompetitionSchedule();
    setPageText("text_primary_date00", makeCompetitionDateText(schedule.qualifying_period_start_at) + kDateSeparator +
                                           makeCompetitionDateText(schedule.qualifying_period_close_at));
    setPageText("text_this_game_date00", makeCompetitionDateText(schedule.competition_start_at) + kDateSeparator +
                                             makeCompetitionDateText(schedule.competition_close_at));
}

bool CC110_6_4::onWaitImpl() {
    setSheetTexts();
    for (const CompetitionText& text : kDetailTexts) {
        setPageText(text.key, competitionMessage(text.message));
    }
    // The name and race form are written only when the resource knows the current competition; a
    // null text in its record becomes an empty one, since a null pointer must not reach a string.
    if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
        resource != nullptr) {
        if (const ConventionDispInfo* info = resource->GetConventionDispInfo(getGhostCompetitionId());
            info != nullptr) {
            setPageText("text_event_name00", info->nameText != nullptr ? info->nameText : "");
            setPageText("text_race_form00", info->raceTypeText != nullptr ? info->raceTypeText : "");
        }
    }
    const std::string area = getGhostCompetitionAreaText();
    const int areaId = getGhostCompetitionAreaId();
    // The movie shows the course by an icon number of its own, derived from the area id; the raw
    // id is only logged.
    const int icon = getAreaIconId(areaId);
    setPageText("text_course_name00", area);
    Sys::Printf(Sys::kLogInfoT, "CC110_6_4::onWaitImpl() GetCompeAreaName() %s\n", area.c_str());
    Sys::Printf(Sys::kLogInfoT, "CC110_6_4::onWaitImpl() GetCompeAreaID() %d\n", areaId);
    Sys::Printf(Sys::kLogInfoT, "CC110_6_4::onWaitImpl() GetFlashAreaIconId() %d\n", icon);
    setCompetitionDateTexts();
    CTLayoutBasic& window = m_selector;
    setRootInt(window, "cource_icon00", icon);
    // Without the plate, the block leaves out the team and maker.
    fillPlateOwner(window, false);
    return true;
}

}  // namespace tlayout
