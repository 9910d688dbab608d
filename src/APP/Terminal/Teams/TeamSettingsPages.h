// The leader's settings of his team: whether it takes applicants and which of the five sticker fonts it wears
// (kPageTeamSettings), sent with UpdateTeam, and the window that shows what was saved (kPageTeamSettingsSaved). Main
// thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// The titles and captions of a team's settings, which the leader's page and a member's view of them share.
void setTeamSettingsTexts(CPageBase& page);

class CC121_5_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    static constexpr int kDecideButton = 1;
    static constexpr int kFirstFontButton = 4;  ///< Buttons 4 to 8 are the fonts 0 to 4.
    static constexpr int kOpenButton = 9;
    static constexpr int kClosedButton = 10;

    /// "team_states": the team takes applicants, is full with those waiting, or is full.
    enum TeamState : int { kRecruiting = 0, kFull = 1, kFullWithApplicants = 2 };

    /// The settings of the last UpdateTeam sent, which the window shows.
    static int requestedStickerFont() { return s_requestedStickerFont; }
    static int requestedClosed() { return s_requestedClosed; }

    /// Members and applicants as the login or the last answer about the team counted them.
    static bool isFull(const TeamInfoCache& counts, const pb::Team& team);
    static bool isFullWithApplicants(const TeamInfoCache& counts);

private:
    CTLayoutSelectEventInOut& m_data = widgetAt<CTLayoutSelectEventInOut>(kData);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    /// The button states from the choices; `first` marks the stored recruiting, later ones leave both unmarked.
    void btnStatusSetting(bool first);

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kData = 1;
    static constexpr std::size_t kBar = 2;

    int m_iStickerFont = 0;
    int m_bClosed = 0;
    std::string m_osBtnStates;
    std::array<int, 5> m_aiStickerFontValues{0, 1, 2, 3, 4};  ///< The data movie keeps a pointer to them.

    static inline int s_requestedStickerFont = 0;
    static inline int s_requestedClosed = 0;
};

}  // namespace tlayout
