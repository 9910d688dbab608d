// The IC card tests: a menu with the reader's LED and beep, the card data check against the game server, the
// reader's hardware test, and the card dispenser's tests. All work on the player's reader, channel 0.
#pragma once

#include <array>
#include <boost/system/error_code.hpp>

#include "APP/Mode/TestMode/Devices/SubScreens.h"

namespace Mode {

/// Reads a touched card and looks its player up on the game server, then gives the player's lock back.
class TestModeIcCardDataCheck final : public TestModeStdMenu {
public:
    /// What each result row shows, by the index of its texts; kNone shows nothing.
    enum ResultRow { kProgress, kPlayer, kMember, kUser, kLock, kError, kResultRows };
    static constexpr int kNone = -1;

    enum class State { Reset, Idle, Touching, Asking, Showing, Unlock, Unlocking, Cancelling, ReaderShown };

    TestModeIcCardDataCheck();

    void Update() override;
    const char* GetName() const override { return "TestModeIcCardDataCheck"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    State GetState() const { return m_eState; }
    int GetResult(ResultRow row) const { return m_results[row]; }

private:
    void StartTouch();
    void state_Touching();
    void state_Asking();
    void ShowFor(int frames) {
        m_niTimer = frames;
        m_eState = State::Showing;
    }

    State m_eState = State::Reset;
    std::array<int, kResultRows> m_results{kNone, kNone, kNone, kNone, kNone, kNone};
    int m_niFrame = 0;
    boost::system::error_code m_error;
    int m_niTimer = 0;  ///< Frames.
    uint32_t m_uiUserId = 0;
};

/// Waits for a card on the reader and says whether it could be read.
class TestModeIcCardHwTest final : public TestModeStdMenu {
public:
    enum class State { Idle, Waiting, Read, ReaderError, ReadDone, ReadFailed, Cancelling };

    TestModeIcCardHwTest();

    void Update() override;
    const char* GetName() const override { return "TestModeIcCardHwTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    State GetState() const { return m_eState; }

private:
    State m_eState = State::Idle;
    int m_niFrame = 0;
    boost::system::error_code m_error;
    int m_niTimer = 0;  ///< Frames.
};

class TestModeIcCardTest final : public TestModeStdMenu {
public:
    enum SubScreen { kDataCheck, kHardwareTest, kVenderReset, kVenderReadTest, kVenderEjectTest };

    TestModeIcCardTest();

    void Update() override;
    const char* GetName() const override { return "TestModeIcCardTest"; }
    const TestModeStdMenu* GetShownSubScreen() const override { return m_subScreens.GetShownScreen(); }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    const TestModeSubScreens& GetSubScreens() const { return m_subScreens; }
    bool IsLedOn() const { return m_bLedOn; }
    bool IsBeeping() const { return m_bBeeping; }

private:
    int ChooseSubScreen() const;
    void StopLedAndBeep();

    TestModeSubScreens m_subScreens;
    Sys::Setting::SettingData m_settings;
    bool m_bLedOn = false;
    bool m_bBeeping = false;
    int m_niFrame = 0;
};

}  // namespace Mode
