// The attract's team-list panel: one of the five teams of the attract information, with its name, shop, region,
// dates, stickers, counts, ten member names and up to four of its members' cars in one picture. The attract screen
// shows the teams one after another and learns from IsEndNext and IsEndLast whether more follow. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutTeamList {
public:
    static constexpr const char* kMovieName = "MENU_D/B041/B041_15_TEAM_LIST00";
    static constexpr const char* kCarPicture = "b041_15_car_dummy00.tga";
    static constexpr const char* kMotion = "Flash/MOTION/teamList.MED";
    static constexpr int kNames = 10;
    static constexpr int kCars = 4;
    static constexpr int kLastSlot = 4;
    static constexpr int kStickerMax = 9999999;

    MenuLayoutTeamList();
    virtual ~MenuLayoutTeamList();

    void Create();
    bool IsLoading() { return m_movie.IsLoading(); }
    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Remove() { m_movie.Remove(); }
    bool IsRemoving() const { return m_movie.IsRemoving(); }
    void Update();
    void Draw() { m_movie.Draw(); }
    void DrawUpdateText() { m_movie.DrawUpdateText(); }
    void Go(int mode);

    void Reset();
    /// Shows team slot 0 to 4 for so many seconds.
    void Build(int slot, int seconds);
    void BuildLayout();
    bool IsCreateEnd();
    bool IsRemoveEnd();
    bool IsEndLast() const { return m_niNext == kNextLast && m_bEnd; }
    bool IsEndNext() const { return m_niNext == kNextMore && m_bEnd; }

    int GetCarCount() const { return m_niCarCount; }
    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    enum Next : int { kNextNone = 0, kNextLast = 1, kNextMore = 2 };

    void ModeStart() { Go(2); }
    void ModeEnd();
    void ModeIdle() {}
    void ModeCreate();
    void ModeRemove();
    void ModeDisp();
    void SetCarTexture();

    void (MenuLayoutTeamList::*m_pStep)() = &MenuLayoutTeamList::ModeStart;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bEnd = false;
    int m_niCountdown = -1;  ///< Frames left on display.
    int m_niSlot = 0;
    int m_niNext = kNextNone;
    Mode::MenuCarUtilEx m_cars;
    int m_niCarCount = 0;
    Mode::MenuStrUtil m_text;
    FlashCommonInOut m_movie;
};
