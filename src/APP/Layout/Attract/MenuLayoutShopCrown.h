// The attract's shop crown panel: one crown holder of the shop at a time, with the car seen through a moving camera,
// the holder's name, the aura's colour and the areas whose crowns the car holds. The attract screen brings it in
// once for each crown record and learns from IsEndNext and IsEndLast whether more follow. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutShopCrown final : public LayoutScreen {
public:
    static constexpr const char* kMovieName = "MENU_D/B041/B041_07_CROWNVVW_UPDATE00";
    static constexpr const char* kCarPicture = "cmn_car_dummy00.tga";
    static constexpr const char* kMotion = "Flash/MOTION/ShopChamp01.MED";
    /// The car's picture is drawn at half the menu cars' own size each way, about twice the 760 x 428 that it is
    /// shown at, as the team list's.
    static constexpr float kRenderWidth = 1360.0f;
    static constexpr float kRenderHeight = 765.0f;
    static constexpr int kAreas = 10;

    MenuLayoutShopCrown();
    ~MenuLayoutShopCrown() override;

    /// Not drawn until its car is in its picture. Until the first Create the screen has no movie, and its in and out
    /// have ended.
    void Create() override;
    /// The car and its picture first.
    void Update() override;
    void In();
    void Out();
    bool IsInEnd() const { return !m_bCreated || m_movie.IsInEnd(); }
    bool IsOutEnd() const { return !m_bCreated || m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<attract::PanelMode>(mode)); }

    void Reset();
    void SetCrown(int index, int seconds);
    void DrawAreaPlayer(int index);
    bool IsCreateEnd();
    bool IsRemoveEnd();
    bool IsEndLast() const { return m_next == kNextLast && IsEnd(); }
    bool IsEndNext() const { return m_next == kNextMore && IsEnd(); }

    int GetCarState() const { return m_CarState; }
    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    enum Next : std::uint8_t { kNextNone = 0, kNextLast = 1, kNextMore = 2 };

    using Steps = StepRunner<MenuLayoutShopCrown, attract::PanelMode>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart() { Go(attract::kModeIdle); }
    void ModeEnd();
    void ModeIdle() {}
    void ModeCreate();
    void ModeRemove();
    void ModeDisp();
    void SetCarTexture();
    void SetMovieShown(bool shown);

    Steps m_steps;
    int m_CarState = 0;
    Mode::MenuCarUtilEx m_car;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niFrames = -1;
    int m_niIndex = 0;
    int m_niCount = 0;
    std::uint8_t m_next = kNextNone;
    int m_niCarCountdown = -1;
    bool m_bCreated = false;
    FlashCommonInOut m_movie;
};
