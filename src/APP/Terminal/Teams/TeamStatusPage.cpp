#include "APP/Terminal/Teams/TeamStatusPage.h"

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

}  // namespace

void CC121_6_1::onInitImpl() {
    setBackground(1);
    setTeamSettingsTexts(*this);
    const pb::Team& team = loginTeam();
    m_uiStickerFont = static_cast<std::uint32_t>(knownStickerFont(team.sticker_font()));
    m_bClosed = team.closed();
}

bool CC121_6_1::onWaitImpl() {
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
    buttons += common::FormatMessageText(",%d:%d,%d:%d", {kOpenButton, m_niOpenState, kClosedButton, m_niClosedState});
    status.setBtnStatesText(buttons);
    status.setBtnStates(buttons);
    setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), kWithLeaderRegion);
    return true;
}

int CC121_6_1::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar);
}

void CC121_6_1::onPressImpl() {
    const int id = m_status.takeSelectedId();
    const bool isMarked = id == kFirstFontButton + static_cast<int>(m_uiStickerFont) ||
                          (id == kOpenButton && m_niOpenState == kMarked) ||
                          (id == kClosedButton && m_niClosedState == kMarked);
    // The settings are the leader's: a touch only answers that it was seen.
    if (isMarked) {
        playTerminalSe(kToneTouch);
    }
}

}  // namespace tlayout
