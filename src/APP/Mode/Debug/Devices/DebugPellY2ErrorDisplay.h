// The error display's test page: its one row besides EXIT, "All Erase", does nothing. Main thread only.
#pragma once

#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Mode {

class DebugPellY2ErrorDisplay final : public MenuPage<DebugPellY2ErrorDisplay> {
public:
    static std::shared_ptr<DebugPellY2ErrorDisplay> CreateInstance();

    DebugPellY2ErrorDisplay();
    ~DebugPellY2ErrorDisplay() override;

    void Update() override { m_state.Run(*this); }
    bool Draw() override;

private:
    bool State_Entry();
    bool State_Idle() { return false; }
    void AllErase(std::uint32_t) {}
    void Exit(std::uint32_t) { PopTopMenu(); }

    static const MenuItem<DebugPellY2ErrorDisplay> kItems[];

    PageState<DebugPellY2ErrorDisplay> m_state{&DebugPellY2ErrorDisplay::State_Entry};
};

}  // namespace Mode
