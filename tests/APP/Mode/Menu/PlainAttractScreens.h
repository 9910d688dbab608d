// A plain set of attract screens for the sub-menus' tests: a title, a promotion and the logo, each one movie, and
// every other screen over as soon as it begins. Main thread only.
#pragma once

#include <array>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Mode/Menu/Attract/AttractScreens.h"

namespace Mode {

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
