// The awards at the end of the story: a piece of race music, or one of two meters. The story's end flow picks the
// kind, brings its movie in and waits for the pedal. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutGetItem final : public LayoutScreen {
public:
    /// The modes that the story's end flow sends; the award kinds are modes too, and wait for the pedal.
    enum Step : int { kStart = 0, kEnd = 1, kIdle = 2, kMusic = 3, kFirstMeter = 4, kSecondMeter = 5 };

    MenuLayoutGetItem();
    ~MenuLayoutGetItem() override;

    void Reset();
    void SetItem(int kind);
    /// The picture of each of the four completion awards.
    static int MusicPicture(int award);

    // On the movie of a kind, 3 to 5; on any other kind nothing happens, and the queries answer true.
    void In(int kind);
    void Out(int kind);
    bool IsInEnd(int kind) const;
    bool IsOutEnd(int kind) const;

    void Go(int mode) { m_steps.Go(static_cast<Step>(mode)); }

    FlashCommonInOut& GetMovie(int kind) { return m_movies[kind - kMusic]; }

private:
    using Steps = StepRunner<MenuLayoutGetItem, Step>;
    static const Steps::Row kStepRows[];

    static bool IsKind(int kind) { return kind >= kMusic && kind <= kSecondMeter; }
    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeInput();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    std::array<FlashCommonInOut, 3> m_movies{FlashCommonInOut("MENU_D/B061/B061_11_01_GETBGM"),
                                             FlashCommonInOut("MENU_D/B061/B061_12_01_GETMETER00"),
                                             FlashCommonInOut("MENU_D/B061/B061_12_02_GETMETER00")};
};
