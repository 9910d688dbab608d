// Mode 8: a versus race between linked drive cabinets of one shop. Every racing frame it trades race packets with the
// others over the cabinet link, and it gives the race up, back to the drive menu, when the link breaks, when the
// error window opens, or in an event when another drive cabinet has gone into the test mode.
#pragma once

#include <memory>

#include "APP/Mode/Race/RaceMode.h"

namespace Mode {

class VSNetCommon;

class RaceBattle final : public RaceMode {
public:
    RaceBattle();
    ~RaceBattle() override;

    void init() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    /// In an event, another drive cabinet is in the test mode while this one still plays.
    static bool CheckAbortOfEventMode();

    bool IsAborted() const { return m_bAbort; }

private:
    bool RunPhase(int phase) override;
    bool HasStartScenePasses() const override;

    void TestAbort(const char* place);
    void AbortToDriveMenu();
    void ExchangePackets();

    bool m_bAbort = false;  ///< Seen while the race manager did not exist yet.
    std::unique_ptr<VSNetCommon> m_pVersus;
};

}  // namespace Mode
