// The per-frame state machine of the devices.
#pragma once

namespace Sys::Device {

/// A state is a member function. It ends with one of the three answers below.
template <class Owner>
class StateMachine {
public:
    using State = bool (Owner::*)();

    /// The same state runs again in the next frame.
    static constexpr bool kStay = false;

    explicit StateMachine(State first) : m_pState(first) {}

    /// The successor runs in this frame.
    bool Go(State next) {
        m_pState = next;
        return true;
    }

    /// The successor runs in the next frame.
    bool Next(State next) {
        m_pState = next;
        return false;
    }

    void Step(Owner& owner) {
        State ran = nullptr;
        while (m_pState != nullptr && m_pState != ran) {
            ran = m_pState;
            if (!(owner.*ran)()) {
                return;
            }
        }
    }

private:
    State m_pState;
};

}  // namespace Sys::Device
