// The terminal's debug tasks: small developer tools that set up team and car test data on the game server, read test
// card tables, run the bookkeeping check and set the header's countdown, driven from pad 0 of the development input.
// A task is made fresh for each launch, initialised once, stepped and drawn once a frame, and termed and deleted in the
// frame its step answers true. Main thread only; the requests they send end on the network thread.
#pragma once

#include <memory>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace tlayout::debug {

using PadWords = Mode::PadWords;

/// The pad codes of the tasks and of their host.
enum Key : std::uint32_t {
    kKeyModeSwitch = 0x0001,  ///< The header-time task's list and timer.
    kKeyDecide = 0x0002,      ///< Starts the task under the cursor; acts inside a task.
    kKeyTimerReset = 0x0008,  ///< The header-time task's timer.
    kKeyLeaveHost = 0x0100,   ///< With kKeyModifier held.
    kKeyUp = 0x1000,          ///< Held: the modifier of the two leave combinations.
    kKeyTenDown = 0x2000,
    kKeyDown = 0x4000,
    kKeyTenUp = 0x8000,
    kKeyModifier = kKeyUp,
};

/// Every task ends on decide pressed while the modifier is held.
constexpr bool isLeave(const PadWords& words) {
    return (words.held & kKeyModifier) != 0 && (words.pressed & kKeyDecide) != 0;
}

/// Decide without the modifier, which would end the task instead.
constexpr bool isDecide(const PadWords& words) {
    return (words.pressed & kKeyDecide) != 0 && (words.held & kKeyModifier) == 0;
}

class Base {
public:
    virtual ~Base() = default;

    /// Once, right after creation; the host ignores the answer.
    virtual int init() { return 1; }
    /// Reads pad 0 and steps once: true when the task has ended.
    bool update() { return step(m_input.Read()); }
    /// One frame's step on the words of pad 0; tests hand it words of their own.
    virtual bool step(const PadWords& words) = 0;
    /// A cleared screen with the task's status.
    virtual void draw();
    /// Once, before deletion.
    virtual void term() {}

    /// What the task shows of itself: its name and state.
    virtual std::string describe() const = 0;

private:
    Mode::DeveloperInput m_input;
};

/// A cleared screen with a panel of text: what the tasks and their host show.
void drawTaskStatus(const std::string& text);

/// Makes the tasks of one class, under the name that the host lists.
class TaskLauncherInterface {
public:
    virtual ~TaskLauncherInterface() = default;
    virtual const char* getName() const = 0;
    /// A new task, not yet initialised; the caller owns it.
    virtual std::unique_ptr<Base> create() const = 0;
};

template <class Task>
class TaskLauncher final : public TaskLauncherInterface {
public:
    explicit TaskLauncher(const char* name) : m_name(name) {}
    const char* getName() const override { return m_name.c_str(); }
    std::unique_ptr<Base> create() const override { return std::make_unique<Task>(); }

private:
    std::string m_name;
};

}  // namespace tlayout::debug
