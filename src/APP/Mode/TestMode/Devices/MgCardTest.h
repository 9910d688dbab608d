// The tests of the terminal's magnetic card reader/writer and printer: a card of the previous title checked for its
// take-over, the head cleaning, the initialisation, a record written and read back, and a print. Above them all, the
// reader's last three status characters.
#pragma once

#include <boost/system/error_code.hpp>
#include <functional>

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Mode/TestMode/Devices/SubScreens.h"

namespace Mode {

/// What the five sub-screens share: a state, the lines shown by a display index, and the reader's kept error.
class TestModeMgCardScreen : public TestModeStdMenu {
public:
    /// One line: a text, kErrorLine for the kept error, 0 for none; and whether it blinks.
    struct Line {
        int text = kTextEmpty;
        bool blinks = false;
    };
    using Lines = std::array<Line, 4>;
    static constexpr int kErrorLine = -1;

    void Draw() override;
    /// Starts the test again, from its first lines unless the test keeps what it showed last.
    void OnEnter(Sys::Setting::SettingData& settings) override;
    int GetState() const { return m_niState; }
    int GetDisplay() const { return m_niDisplay; }
    const boost::system::error_code& GetError() const { return m_error; }

protected:
    TestModeMgCardScreen(std::span<const TestModeItem> items, int title, int footer, std::span<const Lines> displays,
                         int errorDisplay);

    /// Keeps the reader's error, shows it and clears it in the reader.
    void TakeError();
    /// Stops the wait for a card; `cancelling` is the state that waits for the reader to answer.
    void CancelWait(int cancelling);
    /// The wait for a card of a test that starts with it: begun in the first frame, then the menu, whose exit row
    /// cancels it. Answers true in the frames in which the wait goes on.
    bool RunCardWait(int waiting, int waitingDisplay, int cancelling);
    /// One frame of a wait for a card: once the reader is ready, its error fails the test (`removing` waits for the
    /// card to leave) and a command that it did not carry out goes back to `again`. Answers true once a card lies in
    /// the reader, asking for the reader's status until then.
    bool AwaitCard(int again, int removing);
    /// Once the reader is ready after a test's command: its error is shown, a command that it did not carry out is
    /// sent again with `repeat`, and otherwise `finish` runs. Unless repeated, the card then leaves (`removing`).
    void FinishCommand(int removing, const std::function<void()>& repeat, const std::function<void()>& finish);
    /// After a test, while the card leaves: once it has been taken, the screen starts again from state 0, with
    /// display 0 when `clearDisplay`.
    void AwaitRemoval(bool clearDisplay);
    /// The error step, and the card out; `removing` is the state that waits for it.
    void FailAndEject(int removing);
    /// After the exit row cancelled the wait for a card: a card that came meanwhile is waited for again; once there
    /// is none, the exit row is chosen again, so that the menu sees it.
    void FinishLeaving(int start, int waiting, int removing);
    /// After decide cancelled a test's wait for a card.
    void FinishCancel(int idle, int waiting, int removing);

    int m_niState = 0;
    int m_niDisplay = 0;
    bool m_bKeepsDisplay = false;  ///< A test that waits for a card at once shows its last lines until it has one.
    int m_niFrame = 0;
    boost::system::error_code m_error;

private:
    std::span<const Lines> m_displays;
    int m_niErrorDisplay;
};

/// Reads a card and says whether its car can be taken over.
class TestModeMgCardDataCheck final : public TestModeMgCardScreen {
public:
    enum Display { kWaiting, kReading, kFailed, kCanBeTakenOver, kTakenOver, kNotUsable };

    TestModeMgCardDataCheck();
    void Update() override;
    const char* GetName() const override { return "TestModeMgCardDataCheck"; }

private:
    void Judge();
};

class TestModeMgCardCleaning final : public TestModeMgCardScreen {
public:
    TestModeMgCardCleaning();
    void Update() override;
    const char* GetName() const override { return "TestModeMgCardCleaning"; }
};

class TestModeMgCardInitialize final : public TestModeMgCardScreen {
public:
    TestModeMgCardInitialize();
    void Update() override;
    const char* GetName() const override { return "TestModeMgCardInitialize"; }
};

/// Writes a test record over whatever card is inserted, marked as taken over, and reads it back.
class TestModeMgCardRWTest final : public TestModeMgCardScreen {
public:
    enum Display { kIdle, kWaiting, kFailed, kWorking, kPassed };

    TestModeMgCardRWTest();
    void Update() override;
    const char* GetName() const override { return "TestModeMgCardRWTest"; }

private:
    clK527CardData m_card;
    Sys::Device::MgCard::Image m_written{};
};

class TestModeMgCardPrintTest final : public TestModeMgCardScreen {
public:
    enum Display { kIdle, kWaiting, kFailed, kPrinting, kPrinted };

    TestModeMgCardPrintTest();
    void Update() override;
    const char* GetName() const override { return "TestModeMgCardPrintTest"; }

private:
    /// After the transport and the print: a command that was not carried out is the printer's failure.
    bool TakeFailure();
};

class TestModeMgCardTest final : public TestModeStdMenu {
public:
    enum SubScreen { kDataCheck, kCleaning, kInitialize, kReadWriteTest, kPrintTest };

    TestModeMgCardTest();

    void Update() override;
    const char* GetName() const override { return "TestModeMgCardTest"; }
    const TestModeStdMenu* GetShownSubScreen() const override { return m_subScreens.GetShownScreen(); }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;
    void StoreSetting(Sys::Setting::SettingData& settings) override;

    const TestModeSubScreens& GetSubScreens() const { return m_subScreens; }

private:
    TestModeSubScreens m_subScreens;
    Sys::Setting::SettingData m_settings;
    Sys::Device::MgCard::Status m_status{0, 0, 0};
};

}  // namespace Mode
