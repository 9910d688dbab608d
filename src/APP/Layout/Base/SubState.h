// A step's sub-state, kept as the plain number that the logs print and that shared helpers step by reference, but
// read and written by the names of the step in hand. Main thread only.
//
//     enum class FetchStep : int { Send = 0, Wait = 1 };
//     switch (layout::SubStateAs<FetchStep>(m_niSubState)) {
//     case FetchStep::Send:
//         layout::SetSubState(m_niSubState, FetchStep::Wait);
#pragma once

namespace layout {

template <typename Step>
constexpr Step SubStateAs(int subState) {
    return static_cast<Step>(subState);
}

template <typename Step>
constexpr void SetSubState(int& subState, Step step) {
    subState = static_cast<int>(step);
}

}  // namespace layout
