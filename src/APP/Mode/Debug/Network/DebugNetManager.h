// Walks this cabinet's own versus state through the linked-play sequence by hand, with the countdowns of a versus
// race, so that the shop's other cabinets can be tried against it. It never races: it only sets the own state, the
// menu time and the course choices in the linked-play manager, which sends them on. Its page shows the own state,
// the choice within it and the countdown. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class NetManager;

class DebugNetManager final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(63);

    enum Key : std::uint32_t {
        kKeyChallenger = 0x0001,  ///< Allow becomes the end of a new challenger.
        kKeyToggle = 0x0002,      ///< Deny and allow.
        kKeyAdvance = 0x0004,     ///< Ends the current choice.
        kKeyAssist = 0x0008,      ///< Held in the time-zone choice.
    };

    /// The linked-play manager of the play state; tests hand one of their own.
    explicit DebugNetManager(std::shared_ptr<NetManager> manager = {});
    ~DebugNetManager() override;

    void init() override;
    void term() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    /// The page's text: the own state, the choice within it and the seconds left.
    std::string DescribePage() const;

    class Impl;
    const Impl& GetImpl() const { return *m_pImpl; }

private:
    std::shared_ptr<Impl> m_pImpl;
};

/// The state of the walk, apart from the mode so that tests can read it.
class DebugNetManager::Impl final : public std::enable_shared_from_this<DebugNetManager::Impl> {
public:
    static constexpr int kNoTimer = -1;
    static constexpr int kFramesPerSecond = 60;

    explicit Impl(std::shared_ptr<NetManager> manager);
    ~Impl();

    void init();
    void term();
    ModeId Step(const PadWords& words);

    int GetState() const { return m_niState; }
    int GetSelection() const { return m_niSelection; }
    /// Seconds left of the current countdown, or -1 without one or once it has run out.
    int GetRemainingSeconds() const;

private:
    void StartTimer(int seconds);
    void StopTimer();
    void ChangeState(int state);
    /// The first key of the frame that acts; the others wait for a later frame.
    void ApplyKeys(const PadWords& words);
    void Advance();
    void StepState();
    /// The choice of a versus at the selection: join those who allow, or allow alone, or deny.
    int ChooseBattle(int joinState) const;

    std::shared_ptr<NetManager> m_pManager;
    std::uint32_t m_uiFrames = 0;  ///< Frames of this mode.
    int m_niState = -1;            ///< The own mode state, as last read or set.
    int m_niPreviousState = -1;    ///< At the end of the last step.
    int m_niSelection = -1;        ///< The choice within the state.
    int m_niTimerSeconds = kNoTimer;
    std::uint32_t m_uiTimerStart = 0;  ///< The frame count when the timer was last started or stopped.
};

}  // namespace Mode
