// The title panels of the attract screen: the title with the date, the linked cabinets, the serial number and the
// revision, and in the shop's event mode the event title with the last event race's places. The attract screen
// creates them, resets and fills one before it comes in, and runs its refresh step while it is shown. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"

namespace Sys::Device {
class GameInput;
}

/// What both title panels share: one movie, the numbered steps and the date, serial and cabinet count.
class MenuLayoutTitleBase : public LayoutScreen {
public:
    enum Step : int { kStart = 0, kEnd = 1, kIdle = 2, kRefresh = 3 };
    enum Variant : int { kDrive = 0, kTerminal = 1 };

    ~MenuLayoutTitleBase() override;

    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<Step>(mode)); }

    /// The year less 2000, month, day, hour, minute and second, two digits each.
    static std::string FormatDate();
    /// 2, 3 and 4 cabinets give 0, 1 and 2; any other number 3.
    static int DriveNumSelect(int cabinets);

    FlashCommonInOut& GetMovie() { return m_movie; }
    int GetVariant() const { return m_niVariant; }

protected:
    /// `name` names the screen in the warning for a mode that it does not know.
    explicit MenuLayoutTitleBase(const char* name);

    /// Drawn at once.
    void CreateMovie(const char* name);
    void SetDate();
    virtual void Refresh() = 0;

    FlashCommonInOut m_movie;
    int m_niSubState = -1;
    int m_niVariant = kDrive;

private:
    using Steps = StepRunner<MenuLayoutTitleBase, Step>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeRefresh() { Refresh(); }

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
};

class MenuLayoutTitle final : public MenuLayoutTitleBase {
public:
    static constexpr int kRevisionChars = 8;  ///< "Rev." and four characters of the version.

    MenuLayoutTitle() : MenuLayoutTitleBase("MenuLayoutTitle") {}

    /// The drive's or the terminal's title.
    void Create(int variant);
    void Reset();
    void SetInfo();
    void SetDriveNum();
    void SetSerial();
    /// The export edition without the region's logo.
    void SetRegionFlag();
    /// The terminal's line of the four drive cabinets' seats.
    void SetSeatStates();

private:
    void Refresh() override;
};

class MenuLayoutEventTitle final : public MenuLayoutTitleBase {
public:
    static constexpr int kResultLines = 4;
    static constexpr size_t kMaxLineBytes = 63;
    static constexpr size_t kRevisionBytes = 8;

    MenuLayoutEventTitle() : MenuLayoutTitleBase("MenuLayoutEventTitle") {}

    void Create(int variant);
    void Reset();
    void SetInfo();
    void SetDriveNum();
    void SetSerial();
    /// The last event race's places; cleared as soon as a cabinet of the event asks for a versus race.
    void SetResults();

private:
    void Refresh() override;
};
