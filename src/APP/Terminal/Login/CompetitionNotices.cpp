/*
 * Decides after a login whether the player gets a notice about the ghost competition, fills its
 * window and picks the event that leads on. CC051_10_0 chooses twice: onInitImpl goes by the phase
 * and the tutorial bits of the LoadUser answer, and onWaitImpl then also by how the player stood
 * in the competition. Both speak to the later steps through m_niSkip and m_niPrize: a skipped page
 * leaves without a press, and a won competition leads to CC051_10_1. What was shown is noted as
 * marks in the value store. The m_loadUser answer must be there before CC051_10_0 starts.
 */
#include "APP/Terminal/Login/CompetitionNotices.h"

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Login/LoginPageFactory.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kTitleMessage = 80600;
constexpr int kScheduleTitleMessage = 80601;

// Keeps a value that is already under the key; 1 is written for a missing key alone, so showing a
// notice twice changes nothing.
void MarkOnce(CPageValueStore& store, NumberKey key) {
    if (!store.exists(key)) {
        store.setInt(key, 1);
    }
}

/// Whether the tutorial bit is in the player's record, with the line that says so.
bool HasTutorial(std::uint32_t tutorials, std::uint32_t bit) {
    const bool has = (tutorials & bit) != 0;
    Sys::Printf(
        kLogInfoT, "C051_10_0 k529::protobuf::%s%s\n",
        bit == pb::TUTORIAL_COMPETITION_NOTICE ? "TUTORIAL_COMPETITION_NOTICE" : "TUTORIAL_COMPETITION_FINISHED",
        has ? "" : " No");
    return has;
}

bool IsInterval(const GhostCompetitionTargetMgr& competition) {
    const bool interval = competition.IsIntervalTime(true);
    if (interval) {
        Sys::Printf(kLogInfoT, "C051_10_0 k529::protobuf::IsInterval\n");
    }
    return interval;
}

/// The window's texts, which both notices share.
void WriteTexts(CPageBase& page, int competitionId) {
    // Blank first: a field that gets no text below, such as the schedule line outside the phase
    // before the qualifying, or the name when the resource does not know the competition, then
    // shows nothing left over.
    for (const char* key : {"text_info_title00", "text_info_title01", "text_info_data00", "text_info_data01"}) {
        page.setPageText(key, "");
    }
    page.setPageText("text_info_title00", Sys::MessageDBManager::GetInstance().GetMessageText(kTitleMessage));
    if (GhostCompetitionTargetResourceInterface* resource = GetGhostCompetitionTargetResource(); resource != nullptr) {
        if (const ConventionDispInfo* convention = resource->GetConventionDispInfo(competitionId);
            convention != nullptr && convention->nameText != nullptr) {
            page.setPageText("text_info_data00", convention->nameText);
        }
    }
}

int PressFinishAtCountdown(CPageBase& page, CTLayoutSelectEventInOut& buttons, int reason) {
    if (reason == kReasonCountdown) {
        Sys::Printf(kLogInfoT, "CC181_1_2 onCtrlImpl タイムアウト\n");
    }
    return page.pressAtCountdown(reason, buttons);
}

}  // namespace

std::string makeSchejuleStr(std::time_t qualifyingStart) {
    if (GhostCompetitionTargetMgr::GetInstance() == nullptr) {
        return {};
    }
    // gmtime_r applies no time zone, so the shift to local time has to be in the value already;
    // localtime_r here could shift it twice.
    const std::time_t local = Mode::GameInfo::ToTime_t(qualifyingStart);
    std::tm fields{};
    gmtime_r(&local, &fields);
    // tm_year counts from 1900 and tm_mon from 0, so 113, 6 and 4 become 2013, 7 and 4 in
    // full-width digits.
    const std::string text = intToFullWidth(fields.tm_year + 1900) + "．" + intToFullWidth(fields.tm_mon + 1) + "．" +
                             intToFullWidth(fields.tm_mday);
    Sys::Printf(kLogInfoT, "CC051_10_0::makeSchejuleStr (%s)\n", text.c_str());
    return text;
}

void CC051_10_0::onInitImpl() {
    m_niPrize = 0;
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    // m_niSkip stays as it was here; onWaitImpl meets the same null and skips there.
    if (competition == nullptr) {
        return;
    }
    const std::uint32_t tutorials = m_rShared.m_rHolders.m_loadUser.response().tutorials();
    switch (competition->GetCompetitionStates()) {
    case kCompetitionNone:
        // With a latest id of 0 the page is skipped before the tutorial bit is looked at or
        // logged; otherwise the finished bit decides.
        m_niSkip =
            competition->GetLatestCompetitionId() == 0 || HasTutorial(tutorials, pb::TUTORIAL_COMPETITION_FINISHED) ? 1
                                                                                                                    : 0;
        break;
    case kCompetitionBeforeQualifying:
    case kCompetitionQualifying:
    case kCompetitionBeforeFinal:
        // One bit serves the three phases: once the player's record has it, none of them shows the
        // notice again, whichever phase it was first seen in.
        m_niSkip = HasTutorial(tutorials, pb::TUTORIAL_COMPETITION_NOTICE) ? 1 : 0;
        break;
    case kCompetitionFinal:
        // In an interval of the final the notice comes even to a player who has seen it;
        // IsInterval is asked first, so the tutorial bit is then not looked at.
        m_niSkip = !IsInterval(*competition) && HasTutorial(tutorials, pb::TUTORIAL_COMPETITION_NOTICE) ? 1 : 0;
        break;
    case kCompetitionEnded:
        m_niSkip = HasTutorial(tutorials, pb::TUTORIAL_COMPETITION_FINISHED) ? 1 : 0;
        break;
    default:
        m_niSkip = 1;
        break;
    }
}

void CC051_10_0::skip() {
    // The calls from onWaitImpl's switch arrive with the flag still 0; without setting it,
    // onCtrlImpl would wait for a press on a page that has nothing to show.
    m_niSkip = 1;
    m_window.disableIn();
    m_buttons.disableIn();
    if (m_pHeader != nullptr) {
        m_pHeader->disableIn();
    }
}

bool CC051_10_0::onWaitImpl() {
    if (m_niSkip != 0) {
        skip();
        return true;
    }
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    if (competition == nullptr) {
        // Nothing to tell without the competition's timetable.
        skip();
        return true;
    }
    const CompetitionSchedule& schedule = competition->GetCompetitionSchedule();
    WriteTexts(*this, schedule.competition_id);
    const int state = m_rShared.m_rHolders.m_loadUser.response().competition_user_state();
    // A winner does not count as having taken part: the two flags exclude each other, so the
    // branch for the final skips a player whose state is COMPETITION_WON.
    const bool tookPart = state == pb::COMPETITION_QUALIFIED || state == pb::COMPETITION_PARTICIPATED;
    const bool won = state == pb::COMPETITION_WON;
    CTLayoutSelectEventInOut& layout = m_window;
    switch (competition->GetCompetitionStates()) {
    case kCompetitionNone:
        if (competition->GetLatestCompetitionId() == 0 || (!tookPart && !won)) {
            skip();
            break;
        }
        layout.setInt("whole_1st_state00", kFinished);
        if (won) {
            // No finished mark yet: CC051_10_1 sets it when it shows the prize, and m_niPrize
            // makes onPressImpl lead there.
            m_niPrize = 1;
        } else {
            MarkOnce(m_rValueStore, kKeyCompetitionFinished);
        }
        break;
    case kCompetitionBeforeQualifying:
        layout.setInt("whole_1st_state00", kBeforeQualifying);
        setPageText("text_info_title01", Sys::MessageDBManager::GetInstance().GetMessageText(kScheduleTitleMessage));
        setPageText("text_info_data01", makeSchejuleStr(schedule.qualifying_period_start_at));
        MarkOnce(m_rValueStore, kKeyCompetitionNotice);
        break;
    case kCompetitionQualifying:
        layout.setInt("whole_1st_state00", kQualifying);
        MarkOnce(m_rValueStore, kKeyCompetitionNotice);
        break;
    case kCompetitionBeforeFinal:
    case kCompetitionFinal:
        if (!tookPart) {
            skip();
            break;
        }
        layout.setInt("whole_1st_state00", kFinal);
        // 1 before the final and in its intervals, 0 during the rest of the final.
        layout.setInt(
            "h_keepout_icon_visible00",
            competition->GetCompetitionStates() == kCompetitionBeforeFinal || IsInterval(*competition) ? 1 : 0);
        MarkOnce(m_rValueStore, kKeyCompetitionNotice);
        break;
    case kCompetitionEnded:
        layout.setInt("whole_1st_state00", kFinished);
        if (won) {
            m_niPrize = 1;
        } else if (tookPart) {
            MarkOnce(m_rValueStore, kKeyCompetitionFinished);
        }
        break;
    default:
        // After the final's close the results are not out yet: the texts alone.
        break;
    }
    return true;
}

int CC051_10_0::onCtrlImpl(int reason) {
    if (m_niSkip != 0) {
        // Leaves at the first control step, without a press, so the no-boost mark of onPressImpl
        // is not set for a skipped page.
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        return kCtrlNothing;
    }
    return PressFinishAtCountdown(*this, m_buttons, reason);
}

void CC051_10_0::onPressImpl() {
    playTerminalSe(kToneDecide);
    // The id is taken but not used: m_niPrize alone picks the way on, 1 for the prize page and 0
    // for the plain end of the notice.
    m_window.takeSelectedId();
    MarkOnce(m_rValueStore, kKeyCompetitionNoticeNoBoost);
    setTransEventIdx_no_boost(m_niPrize != 0 ? kTableSecondChoice : TERMINAL_EVENT_Ok);
}

namespace {

/// kPageCompetitionPrize: the prize of a won competition.
class CC051_10_1 final : public CPageBase {
public:
    CC051_10_1(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    bool onWaitImpl() override {
        const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
        WriteTexts(*this, competition != nullptr ? competition->GetCompetitionSchedule().competition_id : 0);
        m_window.setInt("whole_1st_state00", CC051_10_0::kPrize);
        MarkOnce(m_rValueStore, kKeyCompetitionFinished);
        return true;
    }

    int onCtrlImpl(int reason) override { return PressFinishAtCountdown(*this, m_buttons, reason); }

    void onPressImpl() override {
        playTerminalSe(kToneDecide);
        m_window.takeSelectedId();
        MarkOnce(m_rValueStore, kKeyCompetitionNoticeNoBoost);
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kCompetitionNoticePages[] = {
    {"CC051_10_0", &MakePage<CC051_10_0>},
    {"CC051_10_1", &MakePage<CC051_10_1>},
};

}  // namespace

std::span<const PageMaker> CompetitionNoticePageMakers() {
    return kCompetitionNoticePages;
}

}  // namespace tlayout
