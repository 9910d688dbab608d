// kPageTeamMemberInfo: a member's view of his team's settings: its card, the sticker's style and whether it takes
// applicants, all to be looked at only. Only the common buttons leave it. Main thread only.
#include <array>

#include "APP/Terminal/Teams/TeamPages.h"

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "APP/Terminal/Teams/TeamSettingsPages.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kMostMembers = 50;
constexpr int kFirstFontButton = 4;  ///< Buttons 4 to 8 are the fonts 0 to 4.
constexpr int kLastStickerFont = 4;
constexpr int kOpenButton = 9;
constexpr int kClosedButton = 10;
constexpr int kMarked = 3;
constexpr int kUnmarked = 1;
constexpr int kWithLeaderRegion = 1;

class CC121_6_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// "team_states": the team takes applicants, is full with those waiting, or is full.
    enum TeamState : int { kRecruiting = 0, kFull = 1, kFullWithApplicants = 2 };

private:
    CTLayoutSelectEventInOut& m_status = widgetAt<CTLayoutSelectEventInOut>(kStatus);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);

    void onInitImpl() override {
        setBackground(1);
        setTeamSettingsTexts(*this);
        const pb::Team& team = loginTeam();
        m_uiStickerFont = static_cast<std::uint32_t>(knownStickerFont(team.sticker_font()));
        m_bClosed = team.closed();
    }

    bool onWaitImpl() override {
        CTLayoutSelectEventInOut& status = m_status;
        status.getMovie().SetUserValueTable(m_fontValues);
        const pb::Team& team = loginTeam();
        const int applicants = m_rShared.m_rHolders.m_loadTeamInformation.response().applicants_size();
        int state = kRecruiting;
        m_niOpenState = m_bClosed ? kUnmarked : kMarked;
        m_niClosedState = m_bClosed ? kMarked : kUnmarked;
        if (static_cast<int>(team.num_of_members()) + applicants >= kMostMembers) {
            state = kFullWithApplicants;
            m_niOpenState = kUnmarked;
            m_niClosedState = kUnmarked;
        }
        if (static_cast<int>(team.num_of_members()) >= kMostMembers || team.fullfilled()) {
            state = kFull;
            m_niOpenState = kUnmarked;
            m_niClosedState = kUnmarked;
        }
        status.setInt("team_states", state);
        std::string buttons = "1:2,2:0";
        for (std::uint32_t font = 0; font <= kLastStickerFont; ++font) {
            buttons += common::FormatMessageText(
                ",%d:%d", {kFirstFontButton + static_cast<int>(font), font == m_uiStickerFont ? kMarked : kUnmarked});
        }
        buttons +=
            common::FormatMessageText(",%d:%d,%d:%d", {kOpenButton, m_niOpenState, kClosedButton, m_niClosedState});
        status.setBtnStatesText(buttons);
        status.setBtnStates(buttons);
        setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), kWithLeaderRegion);
        return true;
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_bar); }

    void onPressImpl() override {
        const int id = m_status.takeSelectedId();
        const bool isMarked = id == kFirstFontButton + static_cast<int>(m_uiStickerFont) ||
                              (id == kOpenButton && m_niOpenState == kMarked) ||
                              (id == kClosedButton && m_niClosedState == kMarked);
        // The settings are the leader's: a touch only answers that it was seen.
        if (isMarked) {
            playTerminalSe(kToneTouch);
        }
    }

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kStatus = 1;
    static constexpr std::size_t kBar = 2;

    std::uint32_t m_uiStickerFont = 0;
    bool m_bClosed = false;
    std::array<int, 5> m_fontValues{0, 1, 2, 3, 4};  ///< The status movie keeps a pointer to them.
    int m_niOpenState = 0;
    int m_niClosedState = 0;
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kStatusPages[] = {
    {"CC121_6_1", &MakePage<CC121_6_1>},
};

}  // namespace

std::span<const PageMaker> TeamStatusPageMakers() {
    return kStatusPages;
}

}  // namespace tlayout
