// The first page of the device tests: one item for each test page, and EXIT. Main thread only.
#pragma once

#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Mode {

class DebugPellY2Top final : public StanderdMenuInterface {
public:
    static constexpr const char* kTitle = "PellY2-Debug Menu Top";

    static std::shared_ptr<DebugPellY2Top> CreateInstance();

    DebugPellY2Top();
    ~DebugPellY2Top() override;

    bool Draw() override { return false; }

    static const MenuItem<DebugPellY2Top> kItems[];

private:
    /// The new page is on top at once, and runs from the next frame on.
    template <class Page>
    void Open(std::uint32_t bits);
    void Exit(std::uint32_t bits);
};

}  // namespace Mode
