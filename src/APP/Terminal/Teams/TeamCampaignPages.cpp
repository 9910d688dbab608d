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

/// The base of the campaign's pages: the notices' background, and the countdown that presses finish.
class CTeamCampaignPage : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

protected:
    /// The background of the campaign's pages.
    static constexpr int kBackground = 5;

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    /// Takes the window's touched button after the decide tone; 0 for none.
    int takeWindowButton() { return takeWindowPress(window()); }

    CTLayoutSelectEventInOut& window() {
        for (CTLayoutSelectEventInOut* layout : m_vecpLayoutEventInOut) {
            if (layout != m_pComButton) {
                return *layout;
            }
        }
        return *m_vecpLayoutEventInOut.front();
    }
};

/// kPageTeamCampaignFirstVisit and kPageTeamCampaignDates (the campaign and its period) and
/// kPageTeamCampaignExplanation and kPageTeamCampaignExplanationBack (how to apply). Every button of the window leads
/// on; kPageTeamCampaignExplanationBack goes back to the page that opened the details.
class CTeamCampaignExplanation final : public CTeamCampaignPage {
public:
    enum class Kind { First, Details, HowTo, HowToDetails };

    CTeamCampaignExplanation(const PageClassRow& row, CLocalShared& shared, Kind kind)
        : CTeamCampaignPage(row, shared), m_eKind(kind) {}

private:
    void onInitImpl() override {
        setBackground(kBackground);
        setPageText("but_text00", m_eKind == Kind::HowToDetails ? kOkCaption : kNextCaption);
    }

    bool onWaitImpl() override {
        if (m_eKind == Kind::First || m_eKind == Kind::Details) {
            camp_layout_setting(nullptr, m_rShared.m_pageTexts, "");
            window().setInt("camp_date_layout", 0);
        }
        return true;
    }

    void onPressImpl() override {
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

    const Kind m_eKind;
};

/// kPageTeamCampaignConditions (the condition looked at after the first visit's explanation) and
/// kPageTeamCampaignBeforeName (the step before the team name entry, which it puts in campaign mode): OK leads on.
class CTeamCampaignOk final : public CTeamCampaignPage {
public:
    CTeamCampaignOk(const PageClassRow& row, CLocalShared& shared, bool beforeName)
        : CTeamCampaignPage(row, shared), m_bBeforeName(beforeName) {}

private:
    void onInitImpl() override {
        setBackground(kBackground);
        setPageText("but_text00", kOkCaption);
    }

    void onPressImpl() override {
        takeWindowButton();
        if (m_bBeforeName) {
            setTransEventIdx(kCompiledOk);
            m_rValueStore.setInt(kKeyTeamCampaign, 1);
            return;
        }
        // A card registered in this visit has no player record yet, and so no cars that count.
        const bool met =
            player().has_user_id() && check_team_car_flag(player(), m_rShared.m_vecCarIndex) == kAllTeamCampaignModels;
        setTransEventIdx(met ? kCompiledOk : kCompiledSecondChoice);
        m_rValueStore.setInt(kKeyPrevEvent, kBackToCondition);
    }

    const bool m_bBeforeName;
};

/// kPageTeamCampaignNotMet (the condition is not met: which models the player has) and kPageTeamCampaignMet (it is met:
/// apply or read the details).
class CTeamCampaignModels final : public CTeamCampaignPage {
public:
    CTeamCampaignModels(const PageClassRow& row, CLocalShared& shared, bool met)
        : CTeamCampaignPage(row, shared), m_bMet(met) {}

private:
    void onInitImpl() override { setBackground(kBackground); }

    bool onWaitImpl() override {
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

    void onPressImpl() override {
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

    const bool m_bMet;
};

/// kPageTeamCampaignApplyConfirm: the allowed name and the applicants so far; 1 sends the application, 2 enters another
/// name.
class CC171_5_1 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override {
        setBackground(kBackground);
        setPageText("text_end", kStopCaption);
    }

    bool onWaitImpl() override {
        window().setInt("compe_num",
                        static_cast<int>(m_rShared.m_rHolders.m_preApplyTeamCampaign.response().num_of_applicants()));
        setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
        return true;
    }

    void onPressImpl() override {
        const int id = takeWindowButton();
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
};

/// kPageTeamCampaignNotAllowed: a window over the name entry, the name was not allowed; OK goes back to the entry.
class CC171_5_2 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override { setBackground(kBackground); }

    bool onWaitImpl() override {
        setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override {
        // The window has no finish button: its countdown ends the visit itself, without the finish button's marks.
        if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
            stopInput();
            playTerminalSe(kToneDecide);
            setTransEventIdx(kCompiledFinish);
            m_rValueStore.erase(kKeyTeamName);
        }
        return kCtrlNothing;
    }

    void onPressImpl() override {
        const int id = takeWindowButton();
        if (id != kOkButton) {
            return;
        }
        setTransEventIdx(kCompiledOk);
        m_rValueStore.erase(kKeyTeamName);
    }
};

/// kPageTeamCampaignApplied: the application is accepted; its button ends the visit.
class CC171_6_1 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override {
        setBackground(kBackground);
        setPageText("text_end", kFinishCaption);
    }

    bool onWaitImpl() override {
        setPageText("text_team00", m_rValueStore.getStr(kKeyTeamName));
        return true;
    }

    void onPressImpl() override {
        if (takeWindowButton() != kOkButton) {
            return;
        }
        m_rValueStore.erase(kKeyTeamName);
        setTransEventIdx(kCompiledFinish);
    }
};

/// kPageTeamCampaignAlreadyApplied: the player applied before: his name and the applicants, from the status that the
/// top menu asked for.
class CC171_6_2 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override { setBackground(kBackground); }

    bool onWaitImpl() override {
        const pb::GetTeamCampaignStatusResponse& status = m_rShared.m_rHolders.m_getTeamCampaignStatus.response();
        window().setInt("compe_num", static_cast<int>(status.num_of_applicants()));
        setPageText("text_team00", status.team_name());
        setPageText("but_text00", kOkCaption);
        return true;
    }

    void onPressImpl() override {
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
};

/// kPageTeamCampaignOver: the campaign is over and the player did not apply; OK goes back to the top menu.
class CC171_6_3 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    bool onWaitImpl() override {
        setPageText("but_text00", kOkCaption);
        return true;
    }

    void onPressImpl() override {
        const int id = takeWindowButton();
        if (id == kOkButton) {
            setTransEventIdx(kCompiledOk);
        }
    }
};

// ---- Factory --------------------------------------------------------------------------------------------------------

using Kind = CTeamCampaignExplanation::Kind;

constexpr PageMaker kTeamCampaignPages[] = {
    {"CC171_1_1", &MakePage<CTeamCampaignExplanation, Kind::First>},
    {"CC171_1_2", &MakePage<CTeamCampaignExplanation, Kind::Details>},
    {"CC171_2_2", &MakePage<CTeamCampaignExplanation, Kind::HowTo>},
    {"CC171_2_2b", &MakePage<CTeamCampaignExplanation, Kind::HowToDetails>},
    {"CC171_3", &MakePage<CTeamCampaignOk, false>},
    {"CC171_3_a", &MakePage<CTeamCampaignOk, true>},
    {"CC171_4_1", &MakePage<CTeamCampaignModels, false>},
    {"CC171_4_2", &MakePage<CTeamCampaignModels, true>},
    {"CC171_5_1", &MakePage<CC171_5_1>},
    {"CC171_5_2", &MakePage<CC171_5_2>},
    {"CC171_6_1", &MakePage<CC171_6_1>},
    {"CC171_6_2", &MakePage<CC171_6_2>},
    {"CC171_6_3", &MakePage<CC171_6_3>},
};

}  // namespace

std::unique_ptr<IPage> MakeTeamCampaignPage(const PageClassRow& row, CLocalShared& shared) {
    return MakeNamedPage(kTeamCampaignPages, row, shared);
}

}  // namespace tlayout
