// The screens of the attract: event wait, promotion, title, the rankings, shop crown, player welcome, coin boast, logo
// and team list, by their ids. The attract sub-modes run one after the other and read the result that each leaves.
// The factory makes the menu screens' attract screen (AttractPanelScreens.h); a test of the sub-menus puts screens in
// its place that answer at once with the results it scripts. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace Mode {

class MenuDComMenu;

class AttractScreens {
public:
    enum Screen : int {
        kEventWait = 1,
        kPromotion = 2,
        kTitle = 4,
        kTaRanking = 5,
        kStarRanking = 6,
        kCoinRanking = 7,
        kShopCrown = 8,
        kWelcome = 9,
        kCoinBoast = 10,
        kLogo = 11,
        kTeamList = 12,
        kScreenCount
    };

    /// What a screen leaves when it has finished. From kPlay on, the interrupt check sets it, and it stays.
    enum Result : int { kNoResult, kAgain, kGoOn, kPlay, kTest, kBatch, kMovie };

    enum Layout : int { kDriveLayout = 5, kTerminalLayout = 6 };

    using Maker = std::function<std::unique_ptr<AttractScreens>()>;
    static Maker& Factory();
    static std::unique_ptr<AttractScreens> Make() { return Factory()(); }

    virtual ~AttractScreens() = default;

    virtual void SetCommonMenu(MenuDComMenu* common) = 0;
    virtual void Create(int layout) = 0;
    virtual void Remove() = 0;
    virtual bool IsLoading() = 0;
    /// The sub-mode's first state, until it is created.
    virtual void Setup() = 0;
    virtual bool IsCreated() const = 0;

    // The three updates of every frame, in this order.
    virtual void UpdateTexts() = 0;
    virtual void UpdateVisibility() = 0;
    virtual void UpdateScreens() = 0;

    /// Runs that screen, from its in to its out; true in the frame in which it has finished.
    virtual bool RunScreen(int screen) = 0;
    virtual int GetCurrentScreen() const = 0;
    /// The running screen has come in, and is not yet going out.
    virtual bool IsScreenShown() const = 0;
    virtual int GetResult() const = 0;
    virtual void StartOut() = 0;
};

}  // namespace Mode
