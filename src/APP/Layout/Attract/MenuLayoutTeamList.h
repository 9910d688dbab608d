// The attract's team-list panel: one of the five teams of the attract information, with its name, shop, region,
// dates, stickers, counts, ten member names and up to four of its members' cars in one picture. The attract screen
// shows the teams one after another and learns from IsEndNext and IsEndLast whether more follow. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutTeamList final : public LayoutScreen {
public:
    static constexpr const char* kMovieName = "MENU_D/B041/B041_15_TEAM_LIST00";
    static constexpr const char* kCarPicture = "b041_15_car_dummy00.tga";
    static constexpr const char* kMotion = "Flash/MOTION/teamList.MED";
    static constexpr int kNames = 10;
    static constexpr int kCars = 4;
    static constexpr int kLastSlot = 4;
    static constexpr int kStickerMax = 9999999;
    /// The cars' picture is drawn at half the menu cars' own size each way, about twice the 720 x 405 that it is
    /// shown at: at that size the paint reads the same texture levels that the picture can show, at a quarter of
    /// the colour and depth.
    static constexpr float kRenderWidth = 1360.0f;
    static constexpr float kRenderHeight = 765.0f;
    /// The frames that the removal waits, at most, for the member cars to be no longer drawn: half a second.
    static constexpr int kRemoveFramesMost = 30;

    MenuLayoutTeamList();
    ~MenuLayoutTeamList() override;

    /// Not drawn until its cars are in their picture.
    void Create() override;
    /// The cars and their picture first.
    void Update() override;
    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<attract::PanelMode>(mode)); }

    void Reset();
    /// Shows team slot 0 to 4 for so many seconds.
    void Build(int slot, int seconds);
    void BuildLayout();
    bool IsCreateEnd();
    /// Removes the member cars once nothing draws them any more; false while it waits for that. Called once a frame;
    /// after kRemoveFramesMost calls it answers true and leaves the cars that are still drawn.
    bool IsRemoveEnd();
    bool IsEndLast() const { return m_niNext == kNextLast && IsEnd(); }
    bool IsEndNext() const { return m_niNext == kNextMore && IsEnd(); }

    int GetCarCount() const { return m_niCarCount; }
    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    enum Next : int { kNextNone = 0, kNextLast = 1, kNextMore = 2 };

    using Steps = StepRunner<MenuLayoutTeamList, attract::PanelMode>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart() { Go(attract::kModeIdle); }
    void ModeEnd();
    void ModeIdle() {}
    void ModeCreate();
    void ModeRemove();
    void ModeDisp();
    void SetCarTexture();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niCountdown = -1;  ///< Frames left on display.
    int m_niSlot = 0;
    int m_niNext = kNextNone;
    Mode::MenuCarUtilEx m_cars;
    int m_niCarCount = 0;
    int m_niRemoveFrames = 0;  ///< Frames that the removal has waited.
    Mode::MenuStrUtil m_text;
    FlashCommonInOut m_movie;
};
