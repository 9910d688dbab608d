// The pages of the ghost competition: where it stands, the rankings of the competitions held, and the information
// pages. Each ends with an event of the table numbering, which the competition's module turns into the next page;
// every request goes through the communication page, whose answer brings the visit back. Competitions count from 1:
// with none named, the pages send nothing. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Teams/RankingListBuilder.h"

namespace tlayout {

/// What the competition's pages share.
class CCompetitionPage : public CPageBase {
public:
    CCompetitionPage(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

protected:
    /// Where every page of the competition but the opponent's result window holds its selector.
    static constexpr std::size_t kSelector = 1;

    /// The car of the last LoadCar answer, or the message's default one.
    const pb::Car& loadedCar() const;
    /// The common finish, pressed when the header countdown is over.
    int pressFinishAtCountdown(int reason);
    /// The status text of a car shown beside the player's: the play state holds the player's car as its current car
    /// meanwhile, so that a special car of the player's gives every car the form of tuning figures. Afterwards the play
    /// state has no current car.
    std::string makeCarStatusTextBesidePlayersCar(const pb::Car& shown) const;
    /// The text keys under which a page shows the target car.
    struct TargetCarKeys {
        const char* name;
        const char* region;
        const char* titles[3];  ///< The title's three lines.
        const char* status;
        const char* shop;
        const char* date;
        const char* team;
    };
    /// The target car's name, region, title, status beside the player's car, last shop and day, and team.
    void setTargetCarTexts(const pb::Car& car, const TargetCarKeys& keys);
    /// The competition's target car as the 2D picture's car, made anew.
    void makeTargetCar(const pb::Car& car);
    /// Its still picture, in `layout`'s image "cardummy_t00.tga" unless null for a layout that shows it already.
    void showTargetPicture(CTLayoutBasic* layout);
    /// The first renders of a car made anew can come before the scene holds it: its picture is posed again for its
    /// first second.
    void onPreCtrl() override;
    /// A root variable of a page's movie, logged.
    static void setRootInt(CTLayoutBasic& layout, const char* name, int value);
    /// The block around a name plate: the car's name, title, power and class; with the plate, its team and maker.
    void fillPlateOwner(CTLayoutBasic& layout, bool withPlate);

private:
    int m_niStillRenders = 0;  ///< Frames in which the target's picture is still posed again.
};

/// kPageCompetitionMenu: the competition's phase and the doors to the ranking, the name plates, the opponent and the
/// information.
class CC110_1 final : public CCompetitionPage {
public:
    using CCompetitionPage::CCompetitionPage;

    /// The phase text by the schedule and the play state's local time.
    static std::string makeCompetitionInfoText();

protected:
    /// The phase text into "text_whole_1st_info00".
    void setCompetitionInfoText();
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(kSelector);
};

/// What the two ranking pages share: the ranking movie, its builder and its scrolling.
class CRankingPage : public CCompetitionPage {
public:
    CRankingPage(const PageClassRow& row, CLocalShared& shared, int lines);
    ~CRankingPage() override;

    const TerminalRankingInfo& getRankingInfo() const { return *m_pTerminalRankingInfo; }
    int getCompeIdx() const { return m_niCompeIdx; }
    int getCompeNum() const { return m_niCompeNum; }

protected:
    static constexpr std::size_t kRanking = kSelector;

    void startRanking();
    void refreshRankInfo();
    void setTabText();
    /// The button states for the list as built.
    void showBtnStates();
    /// A press of one of the four scroll buttons; nothing while a scroll runs.
    void scroll(int button);
    /// Once a frame: the end of a scroll.
    int scrollCtrl(int reason);
    /// The tab moved one way or the other, within the competitions.
    void moveTab(int button);
    /// A press of the ranking's buttons: a scroll, or a tab that moves and, unless `key` says that the page's request
    /// is under way, answers true once it has set `key`, for the page to send the tab's request.
    bool pressRankingButton(int button, NumberKey key);

    std::unique_ptr<TerminalRankingInfo> m_pTerminalRankingInfo;
    int m_niLines = 0;
    int m_niCompeIdx = -1;  ///< The tab shown; its competition is one more.
    int m_niCompeNum = 0;
    unsigned m_bScrollWait = 0;
    CTLayoutSelectEventInOut& m_ranking = widgetAt<CTLayoutSelectEventInOut>(kRanking);
};

/// kPageCompetitionRanking: one competition's ranking, with tabs through the competitions held so far.
class CC110_2_1 final : public CRankingPage {
public:
    CC110_2_1(const PageClassRow& row, CLocalShared& shared);

    // The ranking movie's texts, which the ranking and target page writes too.
    static void setting_text_default(CTLayoutBasic& ranking, CPageTextMap& texts);
    static void setting_text_compeinfo(CTLayoutBasic& ranking, CPageValueStore& store,
                                       const RPCCtrlRes<pb::LoadGhostCompetitionRankingResponse>& holder,
                                       CPageTextMap& texts, int competitionId);
    static void setting_text_rankinfo(CTLayoutBasic& ranking, CPageTextMap& texts, const TerminalRankingInfo& info);
    /// The button states of a list of `rows` positions.
    static std::string makeBtnStates(int compeIdx, int compeNum, int rows);
    /// "1:p,2:p,3:a,4:a": the scroll buttons, all hidden or the page buttons alone.
    static std::string setHideScrollBtn(bool all, bool pageButtons);
    /// Which scroll table entry a row press takes from start row `start` of `rows`: 0 one row, 2 two.
    static int rowStepIndex(int button, int start, int rows);

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override { return scrollCtrl(reason); }
    void onPressImpl() override;
};

/// kPageCompetitionRankingDetail: the ranking of the competitions up to the current one, whose target ghost turns in a
/// popup.
class CC110_2_2 final : public CRankingPage {
public:
    CC110_2_2(const PageClassRow& row, CLocalShared& shared);

    bool isNowCompe() const { return m_bNowCompe != 0; }

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override { return scrollCtrl(reason); }
    void onPressImpl() override;

private:
    void setPopUpText();
    void setPopupWinOpen(int open);

    int m_bNowCompe = 0;
};

/// kPageCompetitionNamePlate: the name plates that the car has won, a competition a page; the one chosen, in a colour
/// of its own, is saved on the car and ends the visit.
class CC110_3 final : public CCompetitionPage {
public:
    static constexpr int kPlateButtons = 6;
    enum PlateButton : int {
        kPrevPage = 1,
        kNextPage = 2,
        kDecide = 6,
        kFirstColour = 50,
        kStandard = 1000,
        kCurrent = 1001,
        kFirstPlate = 1002,
        kSaved = 6,  ///< The last button after a save.
    };

    CC110_3(const PageClassRow& row, CLocalShared& shared);
    ~CC110_3() override;

    int getPage() const { return m_niPage; }
    int getPageNum() const { return m_niPageNum; }
    const std::string& getBtnStatesText() const { return m_sBtnStates; }

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onTermImpl() override;

private:
    void readGroupMax();
    /// The earned group shown, or -1 with none.
    int shownGroup() const;
    /// The plate id of a button of the chosen group; 0 for none.
    int chosenPlate() const;
    int colourCount(int plate) const;
    void setNameplateList(int group);
    std::string setNamePlateBtn();
    std::string setTabBtn() const;
    std::string setNamePlateColor(int mode, bool firstColour);
    void setPreviewPlate(int kind);
    void setPlateNameText(bool current);
    void setTabText();
    /// The series name of a plate group; " " for none.
    std::string getGroupNameText(int groupId) const;
    void setPageNumber();
    void showStates(const std::string& states);
    void save();
    pb::CarSetting& carSetting();

    int m_niPage = -1;
    int m_niPageNum = 0;
    std::array<int, kPlateButtons> m_aniSlot{-1, -1, -1, -1, -1, -1};  ///< Plate id - 1 of each button, or -1.
    std::vector<int> m_pniGroup;                                       ///< The earned groups, then -1.
    int m_niSelGroup = 0;
    int m_niSelSlot = -1;
    int m_niSelColor = 0;
    int m_niCarPlate = 0;
    int m_niCarPlateColor = 0;
    std::uint32_t m_niNormalTextureId = 0;
    int m_niLastBtn = -1;  ///< The last button that chose a plate, which decide saves; -1 keeps the car's plate.
    int m_niNamePlateGroupMax = 0;
    std::string m_sBtnStates;  ///< The last state text given to the selector.
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(kSelector);
};

/// kPageCompetitionOpponent: the target ghosts of the competitions held, one a tab with its turning car; the one shown
/// becomes the car's opponent after a confirmation.
class CC110_5_1 final : public CCompetitionPage {
public:
    using CCompetitionPage::CCompetitionPage;

    /// "Period:2013.5.7～6.2": the qualifying's start to the competition's end, local dates.
    static std::string makeCompePeriodText(const pb::GhostCompetitionSchedule& schedule);

    int getCompeIdx() const { return m_niCompeIdx; }
    int getCompeNum() const { return m_niCompeNum; }
    bool isPopupOpen() const { return m_bPopupOpen != 0; }

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override { return pressFinishAtCountdown(reason); }
    void onPressImpl() override;

private:
    const pb::GhostCompetitionTarget& target() const;
    void settingText(int index);
    std::string setTabBtn() const;
    void settingBtn();
    void setTabNumberText();
    void changeCompetition();
    void registerOpponent();

    int m_niCompeIdx = -1;
    int m_niCompeNum = 0;
    int m_bPopupOpen = 0;
    CTLayoutSelectEventInOut& m_champion = widgetAt<CTLayoutSelectEventInOut>(kSelector);
};

/// kPageCompetitionOpponentWindow: the registration's result.
class CC110_5_3 final : public CCompetitionPage {
public:
    using CCompetitionPage::CCompetitionPage;

protected:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_resultWindow = widgetAt<CTLayoutSelectEventInOut>(0);
};

/// kPageCompetitionInformation: the information menu.
class CC110_6_1 final : public CCompetitionPage {
public:
    using CCompetitionPage::CCompetitionPage;

protected:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override { return pressFinishAtCountdown(reason); }
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(kSelector);
};

/// kPageCompetitionTutorial: the tutorial, which leaves once its movie has played.
class CC110_6_2 final : public CCompetitionPage {
public:
    using CCompetitionPage::CCompetitionPage;

protected:
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(kSelector);
};

/// kPageCompetitionInformationFirst and kPageCompetitionInformationSecond: windows of sheets, the last of which leaves.
class CCompetitionSheets : public CCompetitionPage {
public:
    CCompetitionSheets(const PageClassRow& row, CLocalShared& shared, int sheets)
        : CCompetitionPage(row, shared), m_niSheets(sheets) {}

    int getSheet() const { return m_niSheet; }

protected:
    void onInitImpl() override { m_niSheet = 0; }
    int onCtrlImpl(int reason) override { return pressFinishAtCountdown(reason); }
    void onPressImpl() override;
    void setSheetTexts();

    int m_niSheet = 0;
    CTLayoutSelectEventInOut& m_selector = widgetAt<CTLayoutSelectEventInOut>(kSelector);

private:
    int m_niSheets = 0;
};

/// kPageCompetitionInformationFirst: three sheets of explanation.
class CC110_6_3 final : public CCompetitionSheets {
public:
    CC110_6_3(const PageClassRow& row, CLocalShared& shared) : CCompetitionSheets(row, shared, 3) {}

protected:
    bool onWaitImpl() override;
};

/// kPageCompetitionInformationSecond: the current competition in two sheets, with the player's car.
class CC110_6_4 final : public CCompetitionSheets {
public:
    CC110_6_4(const PageClassRow& row, CLocalShared& shared) : CCompetitionSheets(row, shared, 2) {}

    /// "２０２４．３．２（Sat）　９：０５": the local time of `seconds` in full width.
    static std::string makeCompetitionDateText(std::int32_t seconds);

protected:
    bool onWaitImpl() override;

private:
    /// The qualifying's and the final's ranges, with a manager.
    void setCompetitionDateTexts();
};

/// Null for a class that is not the competition's.
std::unique_ptr<IPage> MakeCompetitionPage(const PageClassRow& row, CLocalShared& shared);

}  // namespace tlayout
