// The team pages' shared steps, the guide, the four team tops and the two notices.
#include "APP/Terminal/Teams/TeamPages.h"

#include "APP/Game/Car/Display/CarDispManager.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Time/DateTime.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Teams/ApplicantListPage.h"
#include "APP/Terminal/Teams/ApprovalRequestPage.h"
#include "APP/Terminal/Teams/ApprovalResultPage.h"
#include "APP/Terminal/Teams/StickerPage.h"
#include "common/Text.h"

namespace tlayout {

// ---- Shared steps
// -------------------------------------------------------------------------------------------------------

namespace {

// The highest font number that is passed on; anything above it falls back to font 0.
constexpr std::uint32_t kLastStickerFont = 4;

}  // namespace

// Font 4 stays 4 and font 5 becomes 0. The comparison is made on the unsigned value before the
// cast, so a huge number from the server cannot turn into a negative font.
int knownStickerFont(std::uint32_t font) {
    return font <= kLastStickerFont ? static_cast<int>(font) : 0;
}

// The number goes both to the background object and to its movie's "set_bg" variable, so the two
// stay in step. Without a background the call does nothing.
void CTeamPage::setBackground(int number) {
    if (CBg* background = m_rShared.m_pBackground; background != nullptr) {
        background->setNumber(number);
        background->setInt("set_bg", number);
    }
}

const pb::Team& CTeamPage::loginTeam() const {
    return m_rShared.m_rHolders.m_loadTeamInformation.response().team();
}

const pb::LoadUserResponse& CTeamPage::player() const {
    return m_rShared.m_rHolders.m_loadUser.response();
}

// A player without the field gets font 0, the same as one whose font number is unknown here.
int CTeamPage::playerStickerFont() const {
    return player().has_team_sticker_font() ? knownStickerFont(player().team_sticker_font()) : 0;
}

std::uint32_t CTeamPage::currentUserId() const {
    return getCurrentUserId(player(), m_rShared.m_rHolders.m_createUser.response());
}

TeamInfoCache& CTeamPage::teamValues() {
    return m_rShared.m_teamInfo;
}

// The ids are read as a whole, changed in one field and written back, so the other team ids keep
// their values.
void CTeamPage::setSearchContext(std::uint32_t context) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Mode::TeamIDs ids = info.GetTeamIDs();
    ids.searchContext = context;
    info.SetTeamIDs(ids);
}

std::uint32_t CTeamPage::searchContext() {
    return Mode::GameInfo::GetInstance().GetTeamIDs().searchContext;
}

// The sound plays before the id is read, so it is heard even when the caller then ignores the id.
// Pages that must stay silent on id 0 call takeSelectedId themselves.
int CTeamPage::takeWindowPress(CTLayoutSelectEventInOut& window) {
    playTerminalSe(kToneDecide);
    return window.takeSelectedId();
}

// Ends the page as if the finish button had been pressed: input stops first, then the common
// buttons' movie is told to select that button. Without common buttons the movie call is left out,
// but the caller still gets kCtrlPressNext.
int CTeamPage::pressFinish() {
    stopInput();
    if (m_pComButton != nullptr) {
        m_pComButton->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(BtnIDFinish)),
                               ostrel::Value(static_cast<ostrel::si32>(BtnIDFinish)));
    }
    return kCtrlPressNext;
}

// Chooses the finish transition directly, without going through the common buttons as pressFinish
// does. A logged-in player also gets the timeout mark in the value store, and the car selection is
// dropped in either case.
void CTeamPage::endAsFinish() {
    playTerminalSe(kToneDecide);
    setTransEventIdx_no_boost(kTableFinish);
    if (isLoggedIn() != 0) {
        m_rValueStore.setInt(kKeyTimeoutFinish, 1);
    }
    m_rSelectedCar.chosen = 0;
}

int CTeamPage::endWindowAtCountdown(int reason) {
    // A press may have chosen a transition before the countdown ran out; the check keeps the
    // timeout from overwriting it. The result is kCtrlNothing either way, as the leaving is left
    // to the transition index.
    if (reason == kReasonCountdown && !isSetItTransEventIdx()) {
        stopInput();
        endAsFinish();
    }
    return kCtrlNothing;
}

// A header handed over from elsewhere wins over the page's own: its countdown is started and the
// own one is disabled. With none handed over, or when it is already the own one, m_pHeader points
// to the own header, so later steps can use that pointer in both cases.
void CTeamPage::keepHandedHeader(CHeader& own) {
    if (m_pHeader != nullptr && m_pHeader != &own) {
        m_pHeader->startCountDown();
        own.disableIn();
        return;
    }
    m_pHeader = &own;
}

// Called on every control step, so the flag limits it to one start; repeating it would set the
// movie variable and stop the countdown again. The countdown stays stopped until
// offerOkAfterAnimation restarts it.
void CTeamPage::startWindowAnimation(CTLayoutSelectEventInOut& window, bool& started) {
    if (started) {
        return;
    }
    window.setInt("start_anime00", 1);
    stopCountdown();
    started = true;
}

// Does one step a call: the sticker goes onto the car, a pause is counted down, then the name is
// shown. The caller keeps the position in steps, which must be set to kCarSticker with a filled
// wait before the first call.
void CTeamPage::stepStickerAnimation(CTLayoutSelectEventInOut& window, const CTeamCarPicture& picture,
                                     StickerSteps& steps, const TeamSticker& sticker, const std::string& name) {
    if (steps.step == StickerSteps::kCarSticker) {
        // Without a display manager or a car the sticker is left out, but the step still advances,
        // so the name is shown all the same.
        if (CarDispManager* display = CarDispManager::GetInstance(); display != nullptr && picture.hasCar()) {
            display->SetMenuCarTeamSticker(CTeamCarPicture::kSlot, sticker);
        }
        steps.step = StickerSteps::kPause;
    } else if (steps.step == StickerSteps::kPause) {
        // The count must fall below zero, so a wait of 2 takes three calls: 1, 0, -1. The name
        // follows on the next call.
        if (--steps.niWait < 0) {
            steps.step = StickerSteps::kName;
            // Refills the wait for another run of the animation, as the step alone is reset when
            // the movie starts over.
            steps.niWait = StickerSteps::kPauseFrames;
        }
    } else {
        // This step has no successor, so the same text and value are written again on each call
        // until the movie reports another state.
        setPageText("text_sticker00_01", name);
        window.setInt("start_anime00", 2);
    }
}

CStickerWindowPage::~CStickerWindowPage() = default;

const pb::Car* CStickerWindowPage::shownCar() const {
    return CTeamCarPicture::FindTeamCar(player(), m_rShared.m_teamInfo.teamCarId);
}

// Resets what the control step relies on: the wait is filled and the start flag cleared, so the
// next onCtrlImpl starts the animation. Button 1 is put in state 2 here and gets state 0 from
// offerOkAfterAnimation. The result tells whether the car picture could be made.
bool CStickerWindowPage::prepareStickerWindow() {
    m_sticker.niWait = StickerSteps::kPauseFrames;
    m_window.getMovie().SetUserValueTable(m_stickerFont);
    m_bAnimStarted = false;
    m_window.setBtnStatesText("1:2");
    return m_picture.make(m_rCar2D, m_window, shownCar(), m_niPictureHeight);
}

// The movie leads and the page follows: its "flg_Anime" value decides whether the sticker sequence
// is rearmed, moved on by one step, or finished by offering OK. A countdown end is handled before
// all of that, with the derived page's onCountdownEnd running ahead of the finish press.
int CStickerWindowPage::onCtrlImpl(int reason) {
    startWindowAnimation(m_window, m_bAnimStarted);
    if (reason == kReasonCountdown) {
        onCountdownEnd();
        return pressFinish();
    }
    m_picture.turn(m_rCar2D);
    switch (m_window.getInt("flg_Anime")) {
    case kAnimationStart:
        // Rearming here rather than in prepareStickerWindow ties the sequence to the movie's own
        // start.
        m_sticker.step = StickerSteps::kCarSticker;
        break;
    case kAnimationSticker:
        stepSticker();
        break;
    case kAnimationDone:
        offerOkAfterAnimation(m_window);
        break;
    default:
        break;
    }
    return kCtrlNothing;
}

// Gives back what prepareStickerWindow made, with the same 2D car object and window.
void CStickerWindowPage::onPreTerm() {
    m_picture.release(m_rCar2D, m_window);
}

void CTeamPage::offerOkAfterAnimation(CTLayoutSelectEventInOut& window) {
    // The stopped header doubles as the mark that OK has not been offered yet. Once the countdown
    // runs again, further calls in the finished state change nothing. Without a header, button 1
    // keeps its earlier state.
    if (m_pHeader != nullptr && m_pHeader->isStopped()) {
        m_pHeader->startCountDown();
        window.setBtnStates("1:0");
    }
}

// ---- kPageTeamFirst
// ------------------------------------------------------------------------------------------------------------

namespace {

constexpr int kOkText = 18026;
constexpr int kGuideText = 80610;
constexpr int kGuideText2 = 80611;

/// kPageTeamFirst: the guide of a player in no team; after the team notices, the guide that closes them.
class CC121_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_guide = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", teamMessage(kOkText));
        setPageText("popup_text00", teamMessage(kGuideText));
        setPageText("popup_text01", teamMessage(kGuideText2));
    }

    bool onWaitImpl() override {
        // The popup is for the plain guide; it is hidden when the page is closing the team
        // notices.
        m_guide.setInt("popup_visible", m_rShared.m_bPrizeNoticeSeen != 0 ? 0 : 1);
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        if (takeWindowPress(m_guide) != 1) {
            return;
        }
        // The same button has two meanings, told apart by this flag: closing the notices or
        // leaving the plain guide.
        if (m_rShared.m_bPrizeNoticeSeen != 0) {
            // The guide that closes the team notices.
            m_rShared.m_bTeamNoticesConfirmed = 1;
            // An announced team suspension takes the second exit, so the notices end on a
            // different path than usual.
            setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced() ? kTableSecondChoice
                                                                                                : TERMINAL_EVENT_Ok);
            return;
        }
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
    }
};

// ---- kPageTeamFoundOrJoin
// ------------------------------------------------------------------------------------------------------------

constexpr int kTeamTitle = 80613;
constexpr int kNoTeam = 80614;
constexpr int kFoundingWait = 80612;

// The belong flag reads the other way round from its name: the pages of a player in no team pass
// 1, the team tops pass 0.
void WritePanel(CTLayoutBasic& panel, int leader, int belong) {
    panel.setInt("flg_leader", leader);
    panel.setInt("flg_belong", belong);
}

/// kPageTeamFoundOrJoin: the top of a player in no team: found a team or join one.
class CC121_2_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutBasic& m_panel = widgetAt(2);

    void onInitImpl() override {
        setBackground(1);
        static constexpr int kButtonTexts[] = {58002, 58003, 58004, 58005};
        for (int index = 0; index < 4; ++index) {
            setPageText("text_btn_info02_0" + std::to_string(index), teamMessage(kButtonTexts[index]));
        }
        const std::uint32_t founded = m_rShared.m_rHolders.m_loadTeamInformation.response().team_created_at();
        setPageText("text_btn_info03", common::FormatMessageText(teamMessage(kFoundingWait),
                                                                 {Mode::GameInfo::GetInstance().GetDays(founded)}));
        setPageText("text_sticker00_00", "");
        setPageText("text_team_title00_02", teamMessage(kTeamTitle));
        setPageText("text_no_belong00", teamMessage(kNoTeam));
        // Removes a name left from an earlier founding or entry, so it does not carry over into a
        // new one.
        m_rValueStore.erase(kKeyTeamName);
    }

    bool onWaitImpl() override {
        WritePanel(m_panel, 0, 1);
        const std::uint32_t founded = m_rShared.m_rHolders.m_loadTeamInformation.response().team_created_at();
        // Until 30 days have passed since the stored team time, button 1 gets state 1 instead of
        // 0. Button 2 has state 0 in both cases.
        m_selector.setBtnStatesText(Mode::GameInfo::GetInstance().Is30daysOver(founded) ? "1:0,2:0" : "1:1,2:0");
        return true;
    }

    int onCtrlImpl(int reason) override { return reason == kReasonCountdown ? pressFinish() : kCtrlNothing; }

    void onPressImpl() override {
        const int id = m_selector.takeSelectedId();
        // Id 0 means that no button was taken, so the page leaves before the sound and the
        // transition.
        if (id == 0) {
            return;
        }
        playTerminalSe(kToneDecide);
        setTransEventIdx_no_boost(id == 1 ? TERMINAL_EVENT_Ok : kTableSecondChoice);
    }
};

/// kPageTeamApplicationPending: the top while an application is out.
class CC121_2_2 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(3);
    CTLayoutBasic& m_panel = widgetAt(4);

    void onInitImpl() override {
        setBackground(1);
        setPageText("text_sticker00_00", "");
        setPageText("text_team_title00_02", teamMessage(kTeamTitle));
        setPageText("text_no_belong00", teamMessage(kNoTeam));
        setPageText("but_text00", teamMessage(kOkText));
    }

    bool onWaitImpl() override {
        WritePanel(m_panel, 0, 1);
        // Both selector buttons are set to state 0 for display, but onPressImpl reads the window
        // alone, so the page is left through the window's button 1 or the countdown.
        m_selector.setBtnStatesText("1:0,2:0");
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        if (m_window.takeSelectedId() == 1) {
            playTerminalSe(kToneDecide);
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        }
    }
};

// ---- kPageTeamLeaderMenu and kPageTeamMemberMenu
// ----------------------------------------------------------------------------------------------------

constexpr int kMembersButton = 58006;
constexpr int kMembersButton2 = 58007;
constexpr int kNewsTitle = 58008;
constexpr int kWaitingApplicants = 80615;
constexpr int kNewsLines = 5;  ///< The news window's lines; later entries are not shown.

int Level() {
    return Sys::VersionInfo::GetInstance().GetContentLevel();
}

}  // namespace

// The movie is chosen by page and content level: a leader at level 3 gets
// "TERMINAL/C121_02_03_SELECTOR01", a member at level 2 "TERMINAL/C121_02_04_SELECTOR00". The
// level limit must match the one in the button states, as button 5 is listed from level 3 on.
int CTeamTop::selectLayoutName() {
    std::string name = m_bLeaderPage ? "TERMINAL/C121_02_03_SELECTOR0" : "TERMINAL/C121_02_04_SELECTOR0";
    name += Level() > 2 ? '1' : '0';
    m_selector.getMovie().SetNames(name);
    return 1;
}

void CTeamTop::onInitImpl() {
    setBackground(1);
    setPageText("text_team_title00_02", teamMessage(kTeamTitle));
    setPageText("text_no_belong00", "");
    setPageText("text_btn01_00", teamMessage(kMembersButton));
    setPageText("text_btn01_01", teamMessage(kMembersButton2));
    setPageText("text_news_title00", teamMessage(kNewsTitle));
    setPageText("text_sticker00_00", loginTeam().name());
    // The font is stored here because onWaitImpl hands this table to the panel's movie afterwards.
    m_stickerFont[0] = playerStickerFont();
}

// Builds a list of button:state entries, some with a third figure. A recruiting team with two
// applicants, founded more than 24 hours ago, gives "1:0,2:0:0,3:0,4:0:0,5:0" at level 3.
std::string CTeamTop::makeLeaderButtonStates() const {
    const pb::Team& team = loginTeam();
    const bool dissolvable = Mode::GameInfo::GetInstance().Is24HourOver(team.created_at());
    std::string states = "1:0,";
    // Without applicants button 2 gets state 1. With some it gets state 0, and the third figure
    // tells whether recruitment is suspended.
    if (m_rShared.m_teamInfo.applicantCount > 0) {
        states += team.recruitment_suspended() ? "2:0:1," : "2:0:0,";
    } else {
        states += "2:1:0,";
    }
    states += "3:0,";
    // Button 4 keeps state 0 throughout; its third figure is 1 until 24 hours have passed since
    // the founding.
    states += dissolvable ? "4:0:0" : "4:0:1";
    if (Level() >= 3) {
        states += ",5:0";
    }
    return states;
}

bool CTeamTop::onWaitImpl() {
    CTLayoutSelectEventInOut& selector = m_selector;
    m_panel.getMovie().SetUserValueTable(m_stickerFont);
    if (m_bLeaderPage) {
        const std::uint32_t applicants = m_rShared.m_teamInfo.applicantCount;
        // Suspended recruitment silences the alert even when applicants are waiting, though their
        // number is still written into the button text below.
        selector.setInt("member_eff_alert00", applicants > 0 && !loginTeam().recruitment_suspended() ? 1 : 0);
        selector.setBtnStatesText(makeLeaderButtonStates());
        setPageText("text_btn00_00", common::FormatMessageText(teamMessage(kWaitingApplicants), {applicants}));
    } else {
        selector.setBtnStatesText(Level() < 3 ? "1:0,2:0,3:0:0,4:0" : "1:0,2:0,3:0:0,4:0,5:0");
    }
    // This holds at level 3 exactly, whereas button 5 also appears at higher levels.
    selector.setInt("new_states", Level() == 3 ? 1 : 0);
    writeNews();
    // The leader flag comes from comparing user ids, not from which of the two tops is shown.
    WritePanel(m_panel, player().user_id() == loginTeam().leader_user_id() ? 1 : 0, 0);
    return true;
}

// Fills the news window from the login answer in the order the server sent. Without entries the
// window is hidden and its texts are left as they are, so the return must come after the
// visibility is written.
void CTeamTop::writeNews() {
    const pb::LoadTeamInformationResponse& information = m_rShared.m_rHolders.m_loadTeamInformation.response();
    CTLayoutSelectEventInOut& selector = m_selector;
    if (information.news_entries_size() == 0) {
        selector.setInt("news_win_visible", 0);
        return;
    }
    selector.setInt("news_win_visible", 1);
    const std::string& teamName = loginTeam().name();
    int line = 0;
    for (; line < information.news_entries_size() && line < kNewsLines; ++line) {
        const pb::LoadTeamInformationResponse::NewsEntry& news = information.news_entries(line);
        const std::string date = makeTeamDateText(news.datetime());
        // A news type that no case handles leaves this empty, so the entry still takes up its
        // line, as a blank one.
        std::string text;
        switch (news.news_type()) {
        case pb::NEWS_STICKER_PRIZE:
            text = common::FormatMessageText(teamMessage(80616), {date, news.field_1(), news.field_2()});
            break;
        case pb::NEWS_JOINED:
            text = common::FormatMessageText(teamMessage(80617), {date, news.field_1()});
            break;
        case pb::NEWS_LEADER_CHANGED:
            text = common::FormatMessageText(teamMessage(80618), {date, teamName});
            break;
        case pb::NEWS_STICKER_CHANGED:
            text = common::FormatMessageText(teamMessage(80619), {date, teamName});
            break;
        }
        setPageText("text_news0" + std::to_string(line), text);
    }
    for (; line < kNewsLines; ++line) {
        setPageText("text_news0" + std::to_string(line), "");
    }
}

int CTeamTop::onCtrlImpl(int reason) {
    return reason == kReasonCountdown ? pressFinish() : kCtrlNothing;
}

// Both tops share these button ids, but ids 2 and 3 lead elsewhere on the leader's page than on
// the member's. Where server data is needed, the request is sent first and then a wait event is
// chosen as the transition.
void CTeamTop::onPressImpl() {
    enum Button : int { kMembers = 1, kApplicantsOrData = 2, kSettingsOrLeave = 3, kDissolve = 4, kStickers = 5 };
    const int id = m_selector.takeSelectedId();
    const std::uint32_t teamId = loginTeam().team_id();
    switch (id) {
    case kMembers: {
        playTerminalSe(kToneDecide);
        m_rShared.m_rHolders.m_loadTeamMembers.send(
            &pb::Rpc::load_team_members,
            [&](pb::LoadTeamMembersRequest& request) { makeLoadTeamMembersRequest(request, teamId); });
        // Records which top the press came from. The member's page is 37 under this key but 35
        // under the sticker key below, so the two values cannot be exchanged.
        m_rValueStore.setInt(kKeyPrevEvent2, m_bLeaderPage ? 34 : 37);
        // Clears a context that a search may have left in the shared team ids before the member
        // list opens.
        setSearchContext(0);
        setTransEventIdx_no_boost(TERMINAL_EVENT_T128Wait_f);
        return;
    }
    case kApplicantsOrData:
        playTerminalSe(kToneDecide);
        if (!m_bLeaderPage) {
            setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
            return;
        } else {
            m_rShared.m_rHolders.m_loadTeamApplicants.send(
                &pb::Rpc::load_team_applicants,
                [&](pb::LoadTeamApplicantsRequest& request) { makeLoadTeamApplicantsRequest(request, teamId); });
            // Both flags are reset along with the new request, so an earlier list does not count
            // as ready and this one does not count as opened from a notice.
            teamValues().applicantListReady = 0;
            teamValues().applicantListFromNotice = 0;
            setTransEventIdx_no_boost(TERMINAL_EVENT_T131Wait_f);
        }
        return;
    case kSettingsOrLeave:
        playTerminalSe(kToneDecide);
        setTransEventIdx_no_boost(m_bLeaderPage ? TERMINAL_EVENT_Ok : kTableSecondChoice);
        return;
    case kDissolve:
        // The member's selector also lists a button 4, but a press on it there does nothing and
        // makes no sound.
        if (m_bLeaderPage) {
            playTerminalSe(kToneDecide);
            setTransEventIdx_no_boost(kTableSecondChoice);
        }
        return;
    case kStickers: {
        playTerminalSe(kToneDecide);
        m_rShared.m_rHolders.m_updateTeamStickers.send(&pb::Rpc::update_team_stickers,
                                                       [&](pb::UpdateTeamStickersRequest& request) {
                                                           makeUpdateTeamStickersRequest(request, player().user_id());
                                                       });
        m_rValueStore.setInt(kKeyStickerPrevEvent, m_bLeaderPage ? 34 : 35);
        setTransEventIdx_no_boost(TERMINAL_EVENT_T129Wait_f);
        return;
    }
    default:
        return;
    }
}

namespace {

/// kPageTeamRefused (the team is full, closed or not recruiting, or has no applicants) and kPageTeamGone (the team is
/// gone).
class CTeamNotice final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CHeader& m_header = widgetAt<CHeader>(0);
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override {
        setBackground(1);
        setPageText("but_text00", "ＯＫ");
    }

    bool onWaitImpl() override {
        // A notice may be reached with a header already handed over; that one then keeps the
        // countdown in place of the page's own.
        keepHandedHeader(m_header);
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        if (takeWindowPress(m_window) != 1) {
            return;
        }
        // While team management is marked in the value store, the notice ends in the finish
        // transition and the notices are not marked as confirmed.
        if (m_rValueStore.getInt(kKeyTeamManagement) != 0) {
            setTransEventIdx_no_boost(kTableFinish);
            return;
        }
        m_rShared.m_bTeamNoticesConfirmed = 1;
        // The mark above is set on both remaining paths; an announced suspension merely changes
        // which continuation follows.
        setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().IsTeamSuspensionAnnounced() ? kTableContinueSecond
                                                                                            : kTableContinue);
    }
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kTeamPages[] = {
    {"CC121_1", &MakePage<CC121_1>},           {"CC121_2_1", &MakePage<CC121_2_1>},
    {"CC121_2_2", &MakePage<CC121_2_2>},       {"CC121_2_3", &MakePage<CTeamTop, true>},
    {"CC121_2_4", &MakePage<CTeamTop, false>}, {"CC121_5_2_1", &MakePage<CC121_5_2_1>},
    {"CC121_5_2_2", &MakePage<CC121_5_2_2>},   {"CC121_5_3", &MakePage<CC121_5_3>},
    {"CC121_5_4_1", &MakePage<CC121_5_4_1>},   {"CC121_10_1", &MakePage<CTeamNotice>},
    {"CC121_10_2", &MakePage<CTeamNotice>},
};

}  // namespace

// Asks each family of team pages in turn for the row's class and returns the first page made, so a
// name listed in two families would come from the earlier one. The answer is null when no family
// makes a page for the row, which the caller has to handle.
std::unique_ptr<IPage> MakeTeamPage(const PageClassRow& row, CLocalShared& shared) {
    const std::span<const PageMaker> families[] = {kTeamPages,
                                                   TeamFoundingPageMakers(),
                                                   TeamSearchPageMakers(),
                                                   TeamSettingsPageMakers(),
                                                   TeamStatusPageMakers(),
                                                   TeamEndingPageMakers(),
                                                   TeamCarPageMakers()};
    for (std::span<const PageMaker> makers : families) {
        if (std::unique_ptr<IPage> page = MakeNamedPage(makers, row, shared); page != nullptr) {
            return page;
        }
    }
    return nullptr;
}

}  // namespace tlayout
