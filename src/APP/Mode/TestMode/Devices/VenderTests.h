// The card dispenser's tests, opened from the IC card test: a reset; on a drive cabinet a card carried to the
// dispenser's reader, read there and ejected; on the terminal a card ejected straight from the stacker. A test runs
// to its end once started: while the unit works, the panel cannot leave the screen.
#pragma once

#include <span>

#include <boost/system/error_code.hpp>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"

namespace Mode {

/// What the three tests share: the start row, the exit row and the unit's last error.
class TestModeVenderScreen : public TestModeStdMenu {
public:
    void Draw() override;
    const boost::system::error_code& GetError() const { return m_error; }
    /// The state, by the test's own numbering.
    virtual int GetShownState() const = 0;

    struct Lines {
        int texts[3];  ///< 0 for none; kErrorLine for the kept error.
        bool steady;   ///< Otherwise they blink.
    };
    static constexpr int kErrorLine = -1;

protected:
    explicit TestModeVenderScreen(int title);

    /// Keeps the unit's error and answers true when it has one.
    bool TakeError();
    /// The menu's update; when the start row is chosen, asks for the unit's status and answers true.
    bool UpdateMenuAndAsk();
    /// False while the unit works; then an error fails the test. Answers whether the unit is done without one.
    template <class State>
    bool AwaitUnit(State& state);
    /// After the status request: `start`, and `next`, with cards in the stacker; `noCard` without.
    template <class State>
    void StartFromStacker(State& state, bool (*start)(), State next, State noCard);
    /// The end of a run, with the cursor back on the start row.
    template <class State>
    void Finish(State& state, State end);
    virtual Lines GetLines() const = 0;

    int m_niFrame = 0;
    boost::system::error_code m_error;
};

/// A test's own states, of which the first is its idle one, and what every test does with them.
template <class StateKind>
class TestModeVenderStateScreen : public TestModeVenderScreen {
public:
    using State = StateKind;

    void OnEnter(Sys::Setting::SettingData& /*settings*/) override { m_eState = State::Idle; }
    State GetState() const { return m_eState; }
    int GetShownState() const override { return static_cast<int>(m_eState); }

protected:
    /// `lines`: what the test shows, one entry a state.
    TestModeVenderStateScreen(int title, std::span<const Lines> lines) : TestModeVenderScreen(title), m_lines(lines) {}

    Lines GetLines() const override { return m_lines[static_cast<std::size_t>(m_eState)]; }

    /// The menu; once the start row is chosen, the unit is asked for its stacker.
    void OfferStart() {
        if (UpdateMenuAndAsk()) {
            m_eState = State::Asking;
        }
    }

    State m_eState = State::Idle;

private:
    std::span<const Lines> m_lines;
};

enum class VenderResetState { Idle, Failed, Resetting, Done };
enum class VenderReadState { Idle, Failed, Carrying, Reading, Ejecting, Done, Asking, NoCard };
enum class VenderEjectState { Idle, Failed, Ejecting, Done, Asking, NoCard };

class TestModeVenderTest final : public TestModeVenderStateScreen<VenderResetState> {
public:
    TestModeVenderTest();
    void Update() override;
    const char* GetName() const override { return "TestModeVenderTest"; }
};

class TestModeVenderEjectReadTest final : public TestModeVenderStateScreen<VenderReadState> {
public:
    static constexpr int kHoldFrames = 240;  ///< That the card stays at the reader after the read.

    TestModeVenderEjectReadTest();
    void Update() override;
    const char* GetName() const override { return "TestModeVenderEjectReadTest"; }

private:
    void Fail(const boost::system::error_code& error);

    int m_niTimer = 0;           ///< Frames.
    bool m_bReadFailed = false;  ///< The card is ejected all the same, and the test then fails.
};

class TestModeVenderEjectTest final : public TestModeVenderStateScreen<VenderEjectState> {
public:
    TestModeVenderEjectTest();
    void Update() override;
    const char* GetName() const override { return "TestModeVenderEjectTest"; }
};

}  // namespace Mode
