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
    void OpenGameInput(std::uint32_t bits);
    void OpenFfbEffect(std::uint32_t bits);
    void OpenJvio(std::uint32_t bits);
    void OpenErrorDisplay(std::uint32_t bits);
    void OpenMgCard(std::uint32_t bits);
    void OpenFilter(std::uint32_t bits);
    void OpenFilter2(std::uint32_t bits);
    void OpenSetting(std::uint32_t bits);
    void OpenIcCard(std::uint32_t bits);
    void Exit(std::uint32_t bits);
};

}  // namespace Mode
