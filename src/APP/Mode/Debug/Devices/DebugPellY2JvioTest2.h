// The I/O board's test page: chooses a view of the board, sets the coin mechanism's mode, takes coins and service
// presses off the counters one at a time and cycles the lamps. The coin lock is released while it is open, and
// engaged when it closes or is released unclosed.
// Main thread only.
#pragma once

#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Mode/Debug/Tasks/MenuTable.h"

namespace Mode {

class DebugPellY2JvioTest2 final : public MenuPage<DebugPellY2JvioTest2> {
public:
    enum View { kViewInfo = 0, kViewBoard = 1, kViewNodeData = 2, kViewMonitor = 3 };
    static constexpr int kNodeCount = 32;
    static constexpr int kCounterNode = 1;  ///< The node whose coins and service presses are taken off.

    static std::shared_ptr<DebugPellY2JvioTest2> CreateInstance();

    DebugPellY2JvioTest2();
    ~DebugPellY2JvioTest2() override;

    void Init() override;
    void Update() override { m_state.Run(*this); }
    bool Draw() override;
    void Term() override;

    int GetView() const { return m_niView; }
    int GetBoardNode() const { return m_niBoardNode; }
    int GetDataNode() const { return m_niDataNode; }
    bool IsLampTest() const { return m_bLampTest; }
    /// What the last draw read in the node data view.
    const Sys::Device::JvioNodeImage& GetNodeImage() const { return m_nodeImage; }
    bool IsBoardError() const { return m_bBoardError; }

private:
    bool State_Entry();
    bool State_LampStep();

    void ShowInfo(std::uint32_t) { m_niView = kViewInfo; }
    void ShowBoard(std::uint32_t bits);
    void ShowNodeData(std::uint32_t bits);
    void ShowMonitor(std::uint32_t) { m_niView = kViewMonitor; }
    void SetMechCoin1(std::uint32_t);
    void SetMechCoin3(std::uint32_t);
    void DecCoin1(std::uint32_t bits) { DecCoin(0, bits); }
    void DecCoin2(std::uint32_t bits) { DecCoin(1, bits); }
    void DecService1(std::uint32_t) { DecService(0); }
    void DecService2(std::uint32_t) { DecService(1); }
    void LampTest(std::uint32_t);
    void Exit(std::uint32_t) { PopTopMenu(); }

    static void StepNode(int& node, std::uint32_t bits);
    static void DecCoin(int slot, std::uint32_t bits);
    static void DecService(int slot);

    static const MenuItem<DebugPellY2JvioTest2> kItems[];

    PageState<DebugPellY2JvioTest2> m_state{&DebugPellY2JvioTest2::State_Entry};
    int m_niView = kViewInfo;
    int m_niBoardNode = 0;  ///< 0 to kNodeCount - 1.
    int m_niDataNode = 0;   ///< 0 to kNodeCount - 1.
    bool m_bLampTest = false;
    int m_niLampCounter = 0;  ///< Frames of the lamp test; kept while it is off.
    Sys::Device::JvioNodeImage m_nodeImage;
    bool m_bBoardError = false;
    bool m_bLockReleased = false;  ///< By Init, until Term or the page's end engages it again.
};

}  // namespace Mode
