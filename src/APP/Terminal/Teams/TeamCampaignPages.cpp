#include "APP/Terminal/Teams/TeamCampaignPages.h"

#include <bit>
#include <string>

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Login/CampaignDates.h"
#include "APP/Terminal/Login/TeamCampaignCars.h"

namespace tlayout {
namespace {

// Where the details bring the player back: the event that kPageTeamCampaignExplanationBack ends with.
constexpr std::uint16_t kBackToMissingModels = 44;
constexpr std::uint16_t kBackToApplication = 45;
constexpr std::uint16_t kBackToApplied = 46;
// What the back button of the model pages gives: 42 returns to the first visit's condition page.
constexpr std::uint16_t kBackToCondition = 42;

// Captions that the pages write as they stand: next, OK, stop and finish.
constexpr const char* kNextCaption = "次へ";
constexpr const char* kOkCaption = "ＯＫ";
constexpr const char* kStopCaption = "中止する";
constexpr const char* kFinishCaption = "終了する";

/// The models of a player who has all nine.
constexpr const char* kAllModelsStates = "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1";

constexpr int kApplyButton = 1;
constexpr int kAnotherNameButton = 2;
constexpr int kOkButton = 1;
constexpr int kDetailsButton = 2;

}  // namespace

// ---- Shared steps ---------------------------------------------------------------------------------------------------

int CTeamCampaignPage::onCtrlImpl(int reason) {
    return reason == kReasonCountdown ? pressFinish() : kCtrlNothing;
}

CTLayoutSelectEventInOut& CTeamCampaignPage::window() {
    for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
        if (layout != m_pComButton) {
            return *layout;
        }
    }
    return *m_vecpLayoutEventInOut.front();
}

int CTeamCampaignPage::takeWindowButton() {
    playTerminalSe(kToneDecide);
    return window().takeSelectedId();
}

// ---- kPageTeamCampaignFirstVisit to kPageTeamCampaignExplanationBack ------------------------------------------------

void CTeamCampaignExplanation::onInitImpl() {
    setBackground(kBackground);
    setPageText("but_text00", m_eKind == Kind::HowToDetails ? kOkCaption : kNextCaption);
}

bool CTeamCampaignExplanation::onWaitImpl() {
    if (m_eKind == Kind::First || m_eKind == Kind::Details) {
        camp_layout_setting(nullptr, m_rShared.m_pageTexts, "");
        window().setInt("camp_date_layout", 0);
    }
    return true;
}

void CTeamCampaignExplanation::onPressImpl() {
    takeWindowButton();
    if (m_eKind != Kind::HowToDetails) {
        setTransEventIdx(kCompiledOk);
        return;
    }
    if (m_rValueStore.exists(kKeyNextEvent)) {
        setTransEventIdx(Compiled(m_rValueStore.takeInt(kKeyNextEvent)));
        return;
    }
    // Only the pages of the player's standing open the details, each storing its way back; without one, the page
    // of his standing.
    const bool met = check_team_car_flag(player(), m_rShared.m_vecCarIndex) == kAllTeamCampaignModels;
    setTransEventIdx(met ? kCompiledSecondChoice : kCompiledOk);
}

// ---- kPageTeamCampaignConditions and kPageTeamCampaignBeforeName ----------------------------------------------------

void CC171_3::onInitImpl() {
    setBackground(kBackground);
    setPageText("but_text00", kOkCaption);
}

void CC171_3::onPressImpl() {
    takeWindowButton();
    // A card registered in this visit has no player record yet, and so no cars that count.
    const bool met =
        player().has_user_id() && check_team_car_flag(player(), m_rShared.m_vecCarIndex) == kAllTeamCampaignModels;
    setTransEventIdx(met ? kCompiledOk : kCompiledSecondChoice);
    m_rValueStore.setInt(kKeyPrevEvent, kBackToCondition);
}

void CC171_3_a::onInitImpl() {
    setBackground(kBackground);
    setPageText("but_text00", kOkCaption);
}

void CC171_3_a::onPressImpl() {
    takeWindowButton();
    setTransEventIdx(kCompiledOk);
    m_rValueStore.setInt(kKeyTeamCampaign, 1);
}

// ---- kPageTeamCampaignNotMet and kPageTeamCampaignMet ---------------------------------------------------------------

void CTeamCampaignModels::onInitImpl() {
    setBackground(kBackground);
}

bool CTeamCampaignModels::onWaitImpl() {
    constexpr int kModels = static_cast<int>(std::size(kTeamCampaignModels));
    const std::uint32_t mask =
        m_bMet ? kAllTeamCampaignModels
               : (player().has_user_id() ? check_team_car_flag(player(), m_rShared.m_vecCarIndex) : 0u);
    std::string states = kAllModelsStates;
    if (!m_bMet) {
        // Every pair of the missing models' page ends with a comma, its last one too; the movie reads both forms.
        states.clear();
        for (int position = 1; position <= kModels; ++position) {
            states += std::to_string(position) + ":" + ((mask & (1u << (position - 1))) != 0 ? "1" : "0") + ",";
        }
    }
    window().setInt("regist_number", kModels - std::popcount(mask & kAllTeamCampaignModels));
    window().setText("car_states", states);
    // From the top menu back leaves the campaign; from the first visit's condition page it returns there. Back from
    // the details brings no value, and the way back of the arrival stays.
    if (m_rValueStore.exists(kKeyPrevEvent)) {
        m_usPrevEventIdx = m_rValueStore.takeInt(kKeyPrevEvent);
    }
    return true;
}

void CTeamCampaignModels::onPressImpl() {
    const int id = takeWindowButton();
    if (id == 0) {
        return;
    }
    if (m_bMet && id == kApplyButton) {
        setTransEventIdx(kCompiledSecondChoice);
        return;
    }
    setTransEventIdx(kCompiledOk);
    m_rValueStore.setInt(kKeyNextEvent, m_bMet ? kBackToApplication : kBackToMissingModels);
}

// ---- kPageTeamCampaignApplyConfirm and kPageTeamCampaignNotAllowed --------------------------------------------------

void CC171_5_1::onInitImpl() {
    setBackground(kBackground);
    setPageText("text_end", kStopCaption);
}

bool CC171_5_1::onWaitImpl() {
    window().setInt("compe_num",
                    static_cast<int>(m_rShared.m_rHolders.m_preApplyTeamCampaign.response().num_of_applicants()));
    setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
    return true;
}

void CC171_5_1::onPressImpl() {
    const int id = window().takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == kApplyButton) {
        m_rShared.m_rHolders.m_applyTeamCampaign.send(
            &pb::Rpc::apply_team_campaign, [&](pb::ApplyTeamCampaignRequest& request) {
                makeApplyTeamCampaignRequest(request, currentUserId(), m_rValueStore.getStr(kKeyTeamName));
            });
        // The name stays: the page of the accepted application shows it.
        setTransEventIdx(kApplyTeamCampaignSent);
    } else if (id == kAnotherNameButton) {
        setTransEventIdx(kCompiledNo);
    }
}

void CC171_5_2::onInitImpl() {
    setBackground(kBackground);
}

bool CC171_5_2::onWaitImpl() {
    setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
    return true;
}

int CC171_5_2::onCtrlImpl(int reason) {
    // The window has no finish button: its countdown ends the visit itself, without the finish button's marks.
    if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
        stopInput();
        playTerminalSe(kToneDecide);
        setTransEventIdx(kCompiledFinish);
        if (m_rValueStore.exists(kKeyTeamName)) {
            m_rValueStore.takeStr(kKeyTeamName);
        }
    }
    return kCtrlNothing;
}

void CC171_5_2::onPressImpl() {
    const int id = window().takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id != kOkButton) {
        return;
    }
    setTransEventIdx(kCompiledOk);
    if (m_rValueStore.exists(kKeyTeamName)) {
        m_rValueStore.takeStr(kKeyTeamName);
    }
}

// ---- kPageTeamCampaignApplied to kPageTeamCampaignOver --------------------------------------------------------------

void CC171_6_1::onInitImpl() {
    setBackground(kBackground);
    setPageText("text_end", kFinishCaption);
}

bool CC171_6_1::onWaitImpl() {
    setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
    return true;
}

void CC171_6_1::onPressImpl() {
    if (takeWindowButton() != kOkButton) {
        return;
    }
    if (m_rValueStore.exists(kKeyTeamName)) {
        m_rValueStore.takeStr(kKeyTeamName);
    }
    setTransEventIdx(kCompiledFinish);
}

void CC171_6_2::onInitImpl() {
    setBackground(kBackground);
}

bool CC171_6_2::onWaitImpl() {
    const pb::GetTeamCampaignStatusResponse& status = m_rShared.m_rHolders.m_getTeamCampaignStatus.response();
    window().setInt("compe_num", static_cast<int>(status.num_of_applicants()));
    setPageText("text_team00", status.team_name());
    setPageText("but_text00", kOkCaption);
    return true;
}

void CC171_6_2::onPressImpl() {
    const int id = takeWindowButton();
    if (id == kOkButton) {
        // What it leaves in the store stays until the campaign's pages store another way back.
        setTransEventIdx(kCompiledFinish);
        m_rValueStore.setInt(kKeyNextEvent, kBackToApplication);
    } else if (id == kDetailsButton) {
        setTransEventIdx(kCompiledOk);
        m_rValueStore.setInt(kKeyNextEvent, kBackToApplied);
    }
}

bool CC171_6_3::onWaitImpl() {
    setPageText("but_text00", kOkCaption);
    return true;
}

void CC171_6_3::onPressImpl() {
    const int id = window().takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == kOkButton) {
        setTransEventIdx(kCompiledOk);
    }
}

// ---- Factory --------------------------------------------------------------------------------------------------------

namespace {

template <class Page, auto... Arguments>
std::unique_ptr<IPage> Make(const PageClassRow& row, CLocalShared& shared) {
    return std::make_unique<Page>(row, shared, Arguments...);
}

using Kind = CTeamCampaignExplanation::Kind;

}  // namespace

std::unique_ptr<IPage> MakeTeamCampaignPage(const PageClassRow& row, CLocalShared& shared) {
    struct Entry {
        std::string_view name;
        std::unique_ptr<IPage> (*make)(const PageClassRow&, CLocalShared&);
    };
    static constexpr Entry kPages[] = {
        {"CC171_1_1", &Make<CTeamCampaignExplanation, Kind::First>},
        {"CC171_1_2", &Make<CTeamCampaignExplanation, Kind::Details>},
        {"CC171_2_2", &Make<CTeamCampaignExplanation, Kind::HowTo>},
        {"CC171_2_2b", &Make<CTeamCampaignExplanation, Kind::HowToDetails>},
        {"CC171_3", &Make<CC171_3>},
        {"CC171_3_a", &Make<CC171_3_a>},
        {"CC171_4_1", &Make<CTeamCampaignModels, false>},
        {"CC171_4_2", &Make<CTeamCampaignModels, true>},
        {"CC171_5_1", &Make<CC171_5_1>},
        {"CC171_5_2", &Make<CC171_5_2>},
        {"CC171_6_1", &Make<CC171_6_1>},
        {"CC171_6_2", &Make<CC171_6_2>},
        {"CC171_6_3", &Make<CC171_6_3>},
    };
    for (const Entry& entry : kPages) {
        if (entry.name == row.name) {
            return entry.make(row, shared);
        }
    }
    return nullptr;
}

}  // namespace tlayout
