// The status that the operator's screens share while the test mode or the batch setting runs: which devices cannot be
// tested, how many drive cabinets are linked, the batch-setting state of each cabinet of the shop, the terminal's
// batch dialog and the user-lock request of the card check. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Game/PlayState/Records/CabinetRecords.h"

namespace Mode {

class NetService;

class TestModeNetwork {
public:
    static constexpr int kDriveSlots = 4;
    static constexpr int kTerminalSlot = 4;
    static constexpr int kSlots = 5;
    static constexpr int kNotLinked = -1;  ///< The batch-setting state of a slot without a linked cabinet.

    /// The terminal's batch dialog.
    enum class Dialog : int32_t {
        Closed = 0,
        Starting = 1,
        Refused = 2,  ///< Some cabinet cannot take part.
        Asking = 3,   ///< Some cabinet holds credits.
        Distributing = 4,
        Completed = 5,
        Acknowledged = 6,
    };
    enum class Answer : int32_t { Yes = 0, No = 1 };

    struct BatchDialog {
        Dialog state = Dialog::Closed;
        Answer answer = Answer::No;  ///< Kept from one opening to the next.
        int questionFrames = 0;
        int waitFrames = 0;  ///< Of the distribution.
        std::array<int, kDriveSlots> snapshot{kNotLinked, kNotLinked, kNotLinked, kNotLinked};
    };

    /// Devices whose tests are greyed.
    struct Flags {
        bool offline = false;
        bool icCardUnusable = false;
        bool venderUnusable = false;
        bool mgCardUnusable = false;
        bool touchPanelOff = false;  ///< Switched off on the touch test.
        bool forceFeedbackUnusable = false;
    };

    static void Initialize();  ///< No effect while one lives.
    static void Finalize();
    static TestModeNetwork* GetInstance();  ///< Null outside the two modes.

    /// Once, when the test mode builds its screens.
    void CheckDevices();
    /// Once a frame, before the mode's own step.
    void update();

    void RequestUserLock(uint32_t userId);
    ESystemState GetUserLockState() const { return m_eUserLock; }
    ESystemState GetSystemInfoState() const { return m_eSystemInfo; }

    bool StartBatch();  ///< False while the dialog is open or has completed.
    bool IsBatchDone() const { return m_dialog.state >= Dialog::Completed; }
    BatchDialog& GetBatchDialog() { return m_dialog; }
    const BatchDialog& GetBatchDialog() const { return m_dialog; }

    int GetLinkedDriveCount() const { return m_niLinkedDrives; }
    int GetBatchState(int slot) const { return slot >= 0 && slot < kSlots ? m_slotStates[slot] : kNotLinked; }

    Flags& GetFlags() { return m_flags; }
    const Flags& GetFlags() const { return m_flags; }

    using DriveStates = std::array<int, kDriveSlots>;

    /// Where a dialog that starts on these states goes: refused, asking, or straight to distributing.
    static Dialog JudgeBatchStart(const DriveStates& states);

    enum class Distribution { Waiting, Done, Failed };
    /// A cabinet in its batch setting, or whose link has dropped, is done; one in attract has not switched yet; any
    /// other state fails the distribution.
    static Distribution JudgeDistribution(const DriveStates& states);

private:
    TestModeNetwork();

    std::shared_ptr<NetService> m_pService;
    ESystemState m_eSystemInfo = ESystemState_None;
    ESystemState m_eUserLock = ESystemState_None;
    uint32_t m_uiUserLockId = 0;
    int m_niLinkedDrives = 0;
    std::array<int, kSlots> m_slotStates{kNotLinked, kNotLinked, kNotLinked, kNotLinked, kNotLinked};
    BatchDialog m_dialog;
    Flags m_flags;
};

}  // namespace Mode
