// The awards at the end of the story: a piece of race music, or one of two meters. The story's end flow picks the
// kind, brings its movie in and waits for the pedal. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutGetItem {
public:
    enum Step : int { kStart = 0, kEnd = 1, kIdle = 2, kMusic = 3, kFirstMeter = 4, kSecondMeter = 5 };

    MenuLayoutGetItem();
    virtual ~MenuLayoutGetItem();

    void Create();
    bool IsLoading();
    void Remove();
    bool IsRemoving() const;
    void Update();
    void Draw();
    void DrawUpdateText();

    void Reset();
    void SetItem(int kind);
    /// The picture of each of the four completion awards.
    static int MusicPicture(int award);

    // On the movie of a kind, 3 to 5; on any other kind nothing happens, and the queries answer true.
    void In(int kind);
    void Out(int kind);
    bool IsInEnd(int kind) const;
    bool IsOutEnd(int kind) const;

    bool IsEnd() const { return m_bEnd; }
    void Go(int mode);

    FlashCommonInOut& GetMovie(int kind) { return m_movies[kind - kMusic]; }

private:
    static bool IsKind(int kind) { return kind >= kMusic && kind <= kSecondMeter; }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeInput();

    void (MenuLayoutGetItem::*m_pStep)() = &MenuLayoutGetItem::ModeStart;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bEnd = false;
    std::array<FlashCommonInOut, 3> m_movies{FlashCommonInOut("MENU_D/B061/B061_11_01_GETBGM"),
                                             FlashCommonInOut("MENU_D/B061/B061_12_01_GETMETER00"),
                                             FlashCommonInOut("MENU_D/B061/B061_12_02_GETMETER00")};
};
