// The team campaign's pages: the early application for a team name. The explanation with the campaign's period, the
// condition of the nine models, the confirmation that sends the application, the refusal of a name, and the three
// ends: applied now, applied before, and over. They end with the compiled numbering (back 42, finish 51); the pages
// that open the details store the event that brings the player back under "next_idx". Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// The base of the campaign's pages: the notices' background, and the countdown that presses finish.
class CTeamCampaignPage : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

protected:
    /// The background of the campaign's pages.
    static constexpr int kBackground = 5;

    int onCtrlImpl(int reason) override;
    /// Takes the window's touched button after the decide tone; 0 for none.
    int takeWindowButton();
    CTLayoutSelectEventInOut& window();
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
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;

    const Kind m_eKind;
};

/// kPageTeamCampaignConditions: the condition looked at after the first visit's explanation.
class CC171_3 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    void onPressImpl() override;
};

/// kPageTeamCampaignBeforeName: the step before the team name entry, which it puts in campaign mode.
class CC171_3_a final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    void onPressImpl() override;
};

/// kPageTeamCampaignNotMet (the condition is not met: which models the player has) and kPageTeamCampaignMet (it is met:
/// apply or read the details).
class CTeamCampaignModels final : public CTeamCampaignPage {
public:
    CTeamCampaignModels(const PageClassRow& row, CLocalShared& shared, bool met)
        : CTeamCampaignPage(row, shared), m_bMet(met) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;

    const bool m_bMet;
};

/// kPageTeamCampaignApplyConfirm: the allowed name and the applicants so far; 1 sends the application, 2 enters another
/// name.
class CC171_5_1 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
};

/// kPageTeamCampaignNotAllowed: a window over the name entry, the name was not allowed; OK goes back to the entry.
class CC171_5_2 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
};

/// kPageTeamCampaignApplied: the application is accepted; its button ends the visit.
class CC171_6_1 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
};

/// kPageTeamCampaignAlreadyApplied: the player applied before: his name and the applicants, from the status that the
/// top menu asked for.
class CC171_6_2 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
};

/// kPageTeamCampaignOver: the campaign is over and the player did not apply; OK goes back to the top menu.
class CC171_6_3 final : public CTeamCampaignPage {
public:
    using CTeamCampaignPage::CTeamCampaignPage;

private:
    bool onWaitImpl() override;
    void onPressImpl() override;
};

/// The team campaign's page of that class, or null for a class that is none of them.
std::unique_ptr<IPage> MakeTeamCampaignPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
