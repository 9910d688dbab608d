// What the device and network tests share: the sub-screens that stand in for a screen's own menu one at a time, and
// the keys of the cabinet's panel. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Sys::Device {
class GameInput;
}

namespace Mode {

/// The play state's game input, or one that nothing presses when there is none.
const Sys::Device::GameInput& PanelKeys();
bool IsPanelPressed(uint32_t bits);  ///< Newly.

/// Blank rows with `first` on row 0, unless it is kTextEmpty, and the exit on the last row.
template <std::size_t kRows>
constexpr std::array<TestModeItem, kRows> MakeStartAndExitRows(int first) {
    std::array<TestModeItem, kRows> rows;
    rows.fill(TestModeItem::Blank());
    if (first != kTextEmpty) {
        rows.front() = TestModeItem::Line(first);
    }
    rows.back() = TestModeItem::Line(kTextExit);
    return rows;
}

/// The access code of a hidden item: that many presses of the service switch, all within a window of frames from the
/// first. Both numbers are the site's; without them the item stays hidden.
class TestModeAccessCode {
public:
    TestModeAccessCode(const char* pressesKey, const char* windowKey);

    /// Once a frame; true in the frame of each press that has reached the count.
    bool Update();
    void Reset();

private:
    int m_niRequired;      ///< Presses; 0 for none.
    int m_niWindowFrames;  ///< From the first press.
    int m_niPresses = 0;
    int m_niWindow = 0;  ///< Frames left.
};

/// A screen's sub-screens, in a fixed order. A sub-screen is left when its exit row is decided.
class TestModeSubScreens {
public:
    static constexpr int kMenu = -1;  ///< The screen's own menu is shown.

    void Add(std::shared_ptr<TestModeStdMenu> screen) { m_screens.push_back(std::move(screen)); }
    TestModeStdMenu& At(int index) const { return *m_screens[index]; }

    int GetShown() const { return m_niShown; }
    bool IsMenuShown() const { return m_niShown == kMenu; }
    const TestModeStdMenu* GetShownScreen() const { return IsMenuShown() ? nullptr : &At(m_niShown); }
    /// The shown sub-screen has its exit row decided.
    bool IsLeaving() const { return !IsMenuShown() && At(m_niShown).IsDecided(kTextExit); }

    /// Shows `index`, or the menu for kMenu; a sub-screen that becomes shown is entered with `settings`. Answers
    /// whether the shown screen changed.
    bool Show(int index, Sys::Setting::SettingData& settings);

    /// The shown sub-screen's Update, then its StoreSetting.
    void Update(Sys::Setting::SettingData& settings);
    void Draw() const { At(m_niShown).Draw(); }

private:
    std::vector<std::shared_ptr<TestModeStdMenu>> m_screens;
    int m_niShown = kMenu;
};

}  // namespace Mode
