/*
 * Runs two team pages: one collects a sticker font and an open or closed choice and sends them
 * with update_team, the other shows what was sent. The choices start as copies of loginTeam(),
 * change with each press and become the button-state string handed to the data movie. Two static
 * values, written as the request goes out, carry them to the result window. Both pages judge a
 * full team by the same two tests on the shared m_teamInfo counts.
 */
#include "APP/Terminal/Teams/TeamSettingsPages.h"

#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// The member's view in TeamStatusPage.cpp keeps its own copy of this limit, so the two must change
// together.
constexpr int kMostMembers = 50;
// Bounds both the button loop and the accepted presses. A font 5 would land on button 9, which is
// kOpenButton, so raising this means renumbering the buttons as well.
constexpr int kLastStickerFont = 4;  ///< The fonts are 0 to 4.
constexpr int kOkText = 18026;
constexpr int kWithLeaderRegion = 1;

// The data movie's button states.
constexpr int kUnmarked = 0;
constexpr int kLocked = 1;
constexpr int kMarked = 3;
constexpr int kOffered = 4;

struct PageText {
    const char* key;
    int message;
};

constexpr PageText kTexts[] = {
    {"text_btn_member02", 58022}, {"text_btn_member03", 58023},    {"text_team_title00_00", 58011},
    {"text_team_title01", 58012}, {"text_team_title02_00", 58013}, {"text_team_title03", 19013},
    {"text_team_title04", 58014}, {"text_team_title05", 29021},    {"text_team_title06", 58021},
};

}  // namespace

void setTeamSettingsTexts(CPageBase& page) {
    for (const PageText& text : kTexts) {
        page.setPageText(text.key, teamMessage(text.message));
    }
}

// ---- kPageTeamSettings
// ------------------------------------------------------------------------------------------------------------

bool CC121_5_1::isFull(const TeamInfoCache& counts, const pb::Team& team) {
    // Either test is enough: a team with 49 members still counts as full once its fullfilled flag
    // is set.
    return static_cast<int>(counts.memberCount) >= kMostMembers || team.fullfilled();
}

// Also true when the members alone reach the limit, so callers must let isFull win. With 45
// members, 5 applicants are enough.
bool CC121_5_1::isFullWithApplicants(const TeamInfoCache& counts) {
    return static_cast<int>(counts.memberCount + counts.applicantCount) >= kMostMembers;
}

void CC121_5_1::onInitImpl() {
    setBackground(1);
    setTeamSettingsTexts(*this);
    // Presses change only these copies; the login team is not touched by this page.
    m_iStickerFont = knownStickerFont(loginTeam().sticker_font());
    m_bClosed = loginTeam().closed() ? 1 : 0;
}

void CC121_5_1::btnStatusSetting(bool first) {
    int open = kUnmarked;
    int closed = kUnmarked;
    // On the first display an open team gives open 3 and closed 4, a closed team the reverse.
    if (first) {
        open = m_bClosed == 0 ? kMarked : kOffered;
        closed = m_bClosed == 0 ? kOffered : kMarked;
    }
    int state = kRecruiting;
    if (isFullWithApplicants(m_rShared.m_teamInfo)) {
        // Those waiting may still be refused, so the leader keeps his choice here.
        state = kFullWithApplicants;
    }
    // Tested last so that it overrides the applicants' state, and it locks both buttons whatever
    // was chosen above.
    if (isFull(m_rShared.m_teamInfo, loginTeam())) {
        state = kFull;
        open = kLocked;
        closed = kLocked;
    }
    m_data.setInt("team_states", state);
    // Assigned, not appended, so each call starts a new string. An open team with font 2 gives
    // "1:4,4:4,5:4,6:3,7:4,8:4,9:3,10:4" on the first display.
    m_osBtnStates = common::FormatMessageText("%d:%d", {kDecideButton, kOffered});
    for (int font = 0; font <= kLastStickerFont; ++font) {
        m_osBtnStates +=
            common::FormatMessageText(",%d:%d", {kFirstFontButton + font, font == m_iStickerFont ? kMarked : kOffered});
    }
    m_osBtnStates += common::FormatMessageText(",%d:%d,%d:%d", {kOpenButton, open, kClosedButton, closed});
}

bool CC121_5_1::onWaitImpl() {
    btnStatusSetting(true);
    CTLayoutSelectEventInOut& data = m_data;
    data.setBtnStatesText(m_osBtnStates);
    data.setBtnStates(m_osBtnStates);
    const pb::Team& team = loginTeam();
    TeamDataDisp card = makeTeamDataDisp(team);
    // Uses the cached count that isFull also tests, so the card and the state shown agree.
    card.members = static_cast<int>(m_rShared.m_teamInfo.memberCount);
    setTeamDataTexts(m_rShared.m_pageTexts, team.name(), card, kWithLeaderRegion);
    data.getMovie().SetUserValueTable(m_aiStickerFontValues);
    return true;
}

int CC121_5_1::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar);
}

void CC121_5_1::onPressImpl() {
    const int id = m_data.takeSelectedId();
    if (id == kDecideButton) {
        playTerminalSe(kToneDecide);
        // Sent also unchanged: the server takes the settings as they stand.
        m_rShared.m_rHolders.m_updateTeam.send(&pb::Rpc::update_team, [&](pb::UpdateTeamRequest& request) {
            makeUpdateTeamRequest(request, player().user_id(), static_cast<std::uint32_t>(m_iStickerFont), m_bClosed);
        });
        setTransEventIdx_no_boost(TERMINAL_EVENT_T130Wait_f);
        // The result window is a separate page object, so the choices outlive this one in statics.
        s_requestedClosed = m_bClosed;
        s_requestedStickerFont = m_iStickerFont;
        return;
    }
    // Button 6 gives font 2. Ids outside the fonts and the two recruiting buttons return below
    // without a sound or a redraw.
    if (id >= kFirstFontButton && id <= kFirstFontButton + kLastStickerFont) {
        m_iStickerFont = id - kFirstFontButton;
    } else if (id == kOpenButton || id == kClosedButton) {
        m_bClosed = id == kClosedButton ? 1 : 0;
    } else {
        return;
    }
    playTerminalSe(kTonePaging);
    btnStatusSetting(false);
    // The stored start text stays the first display's.
    m_data.setBtnStates(m_osBtnStates);
}

namespace {

class CC121_5_1_2 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// "get_recruitment": another numbering of the team's state than the settings page's.
    enum Recruitment : int { kOpen = 0, kClosed = 1, kFull = 2, kFullWithApplicants = 3 };

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);

    void onInitImpl() override {
        setBackground(1);
        // All six entries hold the same font, so the movie gets the saved one whichever entry it
        // reads.
        resultStickerFontValues.fill(CC121_5_1::requestedStickerFont());
    }

    bool onWaitImpl() override {
        CTLayoutSelectEventInOut& window = m_window;
        window.getMovie().SetUserValueTable(resultStickerFontValues);
        setPageText("but_text00", teamMessage(kOkText));
        setPageText("text_sticker00_05", loginTeam().name());
        // The counts are those from before the update: nothing loads them again.
        int recruitment = CC121_5_1::requestedClosed() != 0 ? kClosed : kOpen;
        // A full team hides the choice just sent: with 50 members a closed team shows kFull. Here
        // isFull comes first because the branches exclude each other.
        if (CC121_5_1::isFull(m_rShared.m_teamInfo, loginTeam())) {
            recruitment = kFull;
        } else if (CC121_5_1::isFullWithApplicants(m_rShared.m_teamInfo)) {
            recruitment = kFullWithApplicants;
        }
        window.setInt("get_recruitment", recruitment);
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        // Any other result leaves the window open.
        if (takeWindowPress(m_window) == 1) {
            setTransEventIdx_no_boost(kTableFinish);
        }
    }

    static constexpr std::size_t kWindow = 0;

    /// The saved font in each entry: the window movie keeps a pointer to them.
    static inline std::array<int, 6> resultStickerFontValues{};
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kSettingsPages[] = {
    {"CC121_5_1", &MakePage<CC121_5_1>},
    {"CC121_5_1_2", &MakePage<CC121_5_1_2>},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const PageMaker> TeamSettingsPageMakers() {
    return kSettingsPages;
}

}  // namespace tlayout
