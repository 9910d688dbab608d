// The pages of a player's team: the guide and the four team tops by his standing, the founding of a team with its
// name entry, data card and sticker, the search by name and among the shop's teams, the team list, a team's members
// with their cars, the application, and the notices that a team is locked or gone. They end with the table numbering;
// the team notices and the team campaign build some of them again and take their other ways. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/PageMaker.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/TeamCarPicture.h"
#include "APP/Terminal/Teams/TeamListBuilders.h"
#include "APP/Terminal/Teams/TeamNameSlots.h"

struct TeamSticker;

namespace tlayout {

struct TeamInfoCache;

/// A sticker font beyond the five that the team plates know is read as the first.
int knownStickerFont(std::uint32_t font);

/// What every team page shares: the background, the standing of the player, the requests and the two endings of a
/// countdown.
class CTeamPage : public CPageBase {
public:
    CTeamPage(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

    /// The page buttons of a team list's movie.
    static constexpr int kPrevPageButton = 1;
    static constexpr int kNextPageButton = 2;

protected:
    void setBackground(int number);
    /// The team of the login's team information, or an empty one.
    const pb::Team& loginTeam() const;
    const pb::LoadUserResponse& player() const;
    /// The sticker font of the player's team as his login gave it, or the first.
    int playerStickerFont() const;
    /// The id of the player, also of one who registered in this visit.
    std::uint32_t currentUserId() const;
    TeamInfoCache& teamValues();
    /// The first of the play state's two team words; the second is kept.
    static void setSearchContext(std::uint32_t context);
    static std::uint32_t searchContext();
    /// The button of a window just pressed, 0 for none. A team window sounds the decide tone at any touch.
    int takeWindowPress(CTLayoutSelectEventInOut& window);
    /// The common buttons' finish, pressed for the player on the next frame.
    int pressFinish();
    /// What the finish button does, without its clean-up: for pages without common buttons.
    void endAsFinish();
    /// A window's end of the countdown: it has no finish button to press, so it stops the input and ends the visit
    /// at once. Answers what onCtrlImpl answers.
    int endWindowAtCountdown(int reason);
    /// A header handed over by the page before keeps counting, and the page's own header `own` stays out; else the
    /// own.
    void keepHandedHeader(CHeader& own);

    /// The states that a sticker window's animation reports in "flg_Anime".
    enum WindowAnimation : int { kAnimationStart = 1, kAnimationSticker = 2, kAnimationDone = 4 };
    /// Starts a window's animation once, holding the countdown until it is over; `started` keeps the once.
    void startWindowAnimation(CTLayoutSelectEventInOut& window, bool& started);
    /// Once a window's animation is over the countdown runs again and OK is offered.
    void offerOkAfterAnimation(CTLayoutSelectEventInOut& window);

    /// Where a sticker window's animation stands while the sticker goes on: the car's sticker, a pause, the name.
    struct StickerSteps {
        enum Step : int { kCarSticker = 0, kPause = 1, kName = 2 };
        static constexpr int kPauseFrames = 15;  ///< Frames, counted down below 0: 16 frames in all.

        int step = kCarSticker;
        int niWait = kPauseFrames;
    };
    /// One frame of a window's sticker animation: the car of `picture` takes `sticker`, the pause runs, then the
    /// window writes `name` and plays on.
    void stepStickerAnimation(CTLayoutSelectEventInOut& window, const CTeamCarPicture& picture, StickerSteps& steps,
                              const TeamSticker& sticker, const std::string& name);

    /// A list movie's scroll: "set_start_scroll" 1 starts it and 2 puts the list at rest; the movie reports its end
    /// with "set_button_off" 2.
    static constexpr int kScrollStart = 1;
    static constexpr int kScrollRest = 2;
    static constexpr int kScrollEnded = 2;
    /// A press of a list's page button (`id`) starts its scroll by a page, which `scroll` marks: its buttons and the
    /// list wait for the scroll's end, and `refresh` lays the list out for the page that comes in, after `info` has
    /// moved back by `perPage` or before it moves on. False for any other button.
    template <class Info, class Refresh>
    static bool startPageScroll(int id, int& scroll, CTLayoutSelectEventInOut& buttons, CTLayoutSelectEventInOut& list,
                                Info& info, int perPage, Refresh refresh) {
        if (id != kPrevPageButton && id != kNextPageButton) {
            return false;
        }
        scroll = 1;
        buttons.disableEvent();
        list.disableEvent();
        playTerminalSe(kTonePaging);
        if (id == kPrevPageButton) {
            info.PrevPage(perPage);
            refresh();
        } else {
            refresh();
            info.NextPage();
        }
        list.update();
        list.setInt("set_start_scroll", kScrollStart);
        return true;
    }

    /// The end of that scroll: the list comes to rest, `settle` lays it out for the page that came in, and the list and
    /// its buttons take presses again.
    template <class Settle>
    static void endPageScroll(CTLayoutSelectEventInOut& buttons, CTLayoutSelectEventInOut& list, Settle settle) {
        list.setInt("set_start_scroll", kScrollRest);
        list.update();
        settle();
        list.update();
        buttons.enableEvent();
        list.enableEvent();
    }
};

/// A window in which the player's team car takes a sticker, at place 1 of the page's row: the joined notice's and the
/// founding's last page. The window's movie reads the sticker font from the page.
class CStickerWindowPage : public CTeamPage {
public:
    /// `pictureHeight` is the window's picture size, as the car picture takes it.
    CStickerWindowPage(const PageClassRow& row, CLocalShared& shared, int pictureHeight)
        : CTeamPage(row, shared), m_niPictureHeight(pictureHeight) {}
    ~CStickerWindowPage() override;

    /// The shown car: his team car, else his first; none without cars.
    const pb::Car* shownCar() const;

protected:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);

    /// The window before it comes in: its sticker font, the pause before the name, the animation not started, OK
    /// hidden, and the car's picture. False while the picture is made; without a car there is none.
    bool prepareStickerWindow();
    /// A frame of the window: its animation starts once, the countdown presses finish, the car turns and takes its
    /// sticker, and OK follows the animation's end.
    int onCtrlImpl(int reason) override;
    /// The animation's sticker step, once a frame while it lasts: the car takes its sticker, then the name follows.
    virtual void stepSticker() = 0;
    /// At the countdown's end, before the finish is pressed.
    virtual void onCountdownEnd() {}
    void onPreTerm() override;

    std::array<int, 1> m_stickerFont{};  ///< The window's user values: the sticker font.
    CTeamCarPicture m_picture;
    bool m_bAnimStarted = false;
    StickerSteps m_sticker;  ///< Where the sticker's animation stands.

private:
    const int m_niPictureHeight;
};

// ---- Guide, tops and notices
// -----------------------------------------------------------------------------------------

/// kPageTeamLeaderMenu (the leader's) and kPageTeamMemberMenu (a member's): the team's functions and news.
class CTeamTop final : public CTeamPage {
public:
    CTeamTop(const PageClassRow& row, CLocalShared& shared, bool leader)
        : CTeamPage(row, shared), m_bLeaderPage(leader) {}

    /// The leader's button states by applicants, suspension, the founding day and the content level.
    std::string makeLeaderButtonStates() const;

private:
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutBasic& m_panel = widgetAt(2);

    int selectLayoutName() override;
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void writeNews();

    const bool m_bLeaderPage;
    std::array<int, 1> m_stickerFont{};  ///< The team panel keeps a pointer to it.
};

// ---- Founding
// ----------------------------------------------------------------------------------------------------------

/// kPageTeamNameEntry: the team name, for a new team, for a search by name, or for the team campaign's application.
class CC121_3_3 final : public CTeamPage {
public:
    enum Phase : int { kIdle = 0, kChecking = 1, kAccepted = 2, kSending = 3 };

    using CTeamPage::CTeamPage;

    int getPhase() const { return m_niPhase; }
    const std::string& getButtonStates() const { return m_sLastStates; }

private:
    CTLayoutSelectEventInOut& m_keyboard = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_entryButtons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onReleaseImpl() override;
    void onTermImpl() override;
    int onPrev() override;
    int onFinish() override;

    CTLayoutSelectEventInOut& keyboard() { return m_keyboard; }
    void writeStates(bool okOffered);
    void sendRequest();

    std::string m_sTabPart;
    bool m_bOkWithdrawn = true;
    int m_niPhase = kIdle;
    CNameCheck m_check;
    std::string m_sCheckedName;  ///< The name given to the word filter.
    std::string m_sLastStates;
};

/// kPageTeamFoundEnd: the sticker being put on the player's team car, which closes the founding.
class CC121_3_9 final : public CStickerWindowPage {
public:
    CC121_3_9(const PageClassRow& row, CLocalShared& shared) : CStickerWindowPage(row, shared, 0) {}

    int getCarType() const { return m_niCarType; }

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPressImpl() override;
    void stepSticker() override;
    void onCountdownEnd() override;

    std::string stickerName();

    int m_niCarType = 0;
};

// ---- Search
// ------------------------------------------------------------------------------------------------------------

/// kPageTeamList: the teams of the last search, ten to a page.
class CC121_4_3 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    const TerminalTeamListInfo& teamList() const { return *m_pTerminalTeamInfo; }

private:
    CHeader& m_listHeader = widgetAt<CHeader>(0);
    CTLayoutSelectEventInOut& m_list = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void getTeamListInfo();
    void refreshPage(bool withControls, bool settled);

    CTLayoutSelectEventInOut& list() { return m_list; }

    std::unique_ptr<TerminalTeamListInfo> m_pTerminalTeamInfo = std::make_unique<TerminalTeamListInfo>();
    int m_niScroll = 0;
};

/// kPageTeamMemberCars: a team's members with the car that stands for each, four to a page.
class CC121_4_4 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    const TerminalTeamCarInfo& teamCars() const { return *m_pTerminalTeamCarInfo; }

private:
    CTLayoutBasic& m_membersHeader = widgetAt(0);
    CTLayoutSelectEventInOut& m_list = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutBasic& m_teamPlate = widgetAt(2);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(3);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void getTeamCarInfo();
    void SetTeamCarInfoItem();
    void refreshPage(bool withControls, bool settled);
    void refreshCarPictures();
    /// The car that the row shows: the player's team car on his own row.
    const pb::Car& rowCar(const TeamCarInfoDispRecord& row) const;

    CTLayoutSelectEventInOut& list() { return m_list; }

    std::unique_ptr<TerminalTeamCarInfo> m_pTerminalTeamCarInfo = std::make_unique<TerminalTeamCarInfo>();
    int m_niScroll = 0;
    std::array<int, 1> m_stickerFont{};
    pb::Car m_ownCar;  ///< The player's team car.
};

/// kPageTeamJoin: the picked team's card, its members, and the application.
class CC121_4_7 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

private:
    CHeader& m_header = widgetAt<CHeader>(0);
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(1);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void writeRecruiting();
};

/// The team page of that class, or null for a class that is none of them.
std::unique_ptr<IPage> MakeTeamPage(const PageClassRow& row, CLocalShared& shared);

/// The pages that each source of the team's defines, which MakeTeamPage reads.
std::span<const PageMaker> TeamFoundingPageMakers();
std::span<const PageMaker> TeamSearchPageMakers();
std::span<const PageMaker> TeamSettingsPageMakers();
std::span<const PageMaker> TeamStatusPageMakers();
std::span<const PageMaker> TeamEndingPageMakers();
std::span<const PageMaker> TeamCarPageMakers();

}  // namespace tlayout
