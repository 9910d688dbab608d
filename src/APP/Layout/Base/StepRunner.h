// The current step of a screen, chosen by the name of a mode from one constant table. Main thread only.
//
//     enum Mode : int { kStart = 0, kEnd = 1, kIdle = 2, kInput = 3 };   // the numbers that the flow sends
//
//     const MenuLayoutFoo::Steps::Row MenuLayoutFoo::kStepRows[] = {
//         {kStart, &MenuLayoutFoo::ModeStart},
//         {kEnd,   &MenuLayoutFoo::ModeIdle, &MenuLayoutFoo::Finish},   // Finish once, then ModeIdle each frame
//         {kIdle,  &MenuLayoutFoo::ModeIdle},
//         {kInput, &MenuLayoutFoo::ModeInput},
//     };
//     MenuLayoutFoo::MenuLayoutFoo() : m_steps(*this, "MenuLayoutFoo", kStepRows, kStart) {}
//
//     m_steps.Go(kInput);   // from the flow, or from a step
//     m_steps.Run();        // once a frame
#pragma once

#include <span>

namespace layout {

/// The one warning for a mode that a screen's table lacks; `owner` names the screen.
void LogUnknownMode(const char* owner, int mode);

}  // namespace layout

template <class Owner, class Mode = int>
class StepRunner {
public:
    using Step = void (Owner::*)();

    /// What Go does for one mode: `enter` runs at once, if there is one; then `step` runs once a frame, or, without
    /// one, the current step goes on. A Go within `enter` is overruled by the row's own step, and its mode with it.
    struct Row {
        Mode mode;
        Step step = nullptr;
        Step enter = nullptr;
    };

    /// `rows` is a constant table, which the runner reads and never copies. `ownerName` is the screen's name in the
    /// warning. The runner starts on the row of `first`, without its `enter`.
    StepRunner(Owner& owner, const char* ownerName, std::span<const Row> rows, Mode first)
        : m_owner(owner), m_pOwnerName(ownerName), m_rows(rows) {
        if (const Row* row = Find(first)) {
            m_mode = first;
            m_pStep = row->step;
        }
    }

    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    /// A mode that the table lacks is logged and changes nothing; answers whether the mode was known.
    bool Go(Mode mode) {
        const Row* row = Find(mode);
        if (row == nullptr) {
            layout::LogUnknownMode(m_pOwnerName, static_cast<int>(mode));
            return false;
        }
        m_mode = mode;
        if (row->enter != nullptr) {
            (m_owner.*(row->enter))();
        }
        if (row->step != nullptr) {
            m_mode = mode;
            m_pStep = row->step;
        }
        return true;
    }

    /// The current step, once.
    void Run() {
        if (m_pStep != nullptr) {
            (m_owner.*m_pStep)();
        }
    }

    /// The mode last gone to.
    Mode GetMode() const { return m_mode; }

private:
    const Row* Find(Mode mode) const {
        for (const Row& row : m_rows) {
            if (row.mode == mode) {
                return &row;
            }
        }
        return nullptr;
    }

    Owner& m_owner;
    const char* m_pOwnerName;
    std::span<const Row> m_rows;
    Mode m_mode{};
    Step m_pStep = nullptr;
};
