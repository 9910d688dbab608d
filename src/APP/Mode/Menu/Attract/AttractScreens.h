// The screens of the attract: event wait, promotion, title, the rankings, shop crown, player welcome, coin boast, logo
// and team list, by their ids. The attract sub-modes run one after the other and read the result that each leaves.
// The factory makes the menu screens' attract screen (AttractPanelScreens.h); the plain set, a title, a promotion
// and the logo whose other screens end at once, serves the tests of the sub-menus. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"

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

/// The plain set: one movie for each screen that has one.
class PlainAttractScreens final : public AttractScreens {
public:
    static constexpr int kTitleFrames = 360;
    static constexpr int kPromotionFrames = 300;
    static constexpr const char* kTitleName = "MENU_D/B041/B041_03_TITLE00";
    static constexpr const char* kTerminalTitleName = "MENU_D/C041/C041_03_TITLE00";
    static constexpr const char* kPromotionName = "PROMO/PROMO_B041_01_SEL00";
    static constexpr const char* kLogoName = "MENU_D/B041/B041_10_LOGO00";

    PlainAttractScreens();
    ~PlainAttractScreens() override;

    void SetCommonMenu(MenuDComMenu* common) override { m_pCommon = common; }
    void Create(int layout) override;
    void Remove() override;
    bool IsLoading() override;
    void Setup() override {}
    bool IsCreated() const override { return m_bCreated; }

    void UpdateTexts() override;
    void UpdateVisibility() override;
    void UpdateScreens() override;

    bool RunScreen(int screen) override;
    int GetCurrentScreen() const override { return m_niScreen; }
    bool IsScreenShown() const override { return m_niPhase == kShowing; }
    int GetResult() const override { return m_niResult; }
    void StartOut() override;

private:
    enum Phase : int { kIdle, kComingIn, kShowing, kGoingOut };

    struct Movie {
        int screen;
        int frames;  ///< Shown for so long; 0 until the movie goes out by itself.
        FlashCommonInOut movie;
    };

    Movie* Find(int screen);
    void InterruptCheck();

    MenuDComMenu* m_pCommon = nullptr;
    std::array<Movie, 3> m_movies;
    bool m_bCreated = false;
    bool m_bRegistered = false;
    int m_niScreen = 0;
    int m_niResult = kNoResult;
    int m_niPhase = kIdle;
    int m_niFrames = 0;
};

}  // namespace Mode
