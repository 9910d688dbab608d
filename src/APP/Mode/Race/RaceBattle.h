// Mode 8: a versus race between linked drive cabinets of one shop. Every racing frame it trades race packets with the
// others over the cabinet link, and it gives the race up, back to the drive menu, when the link breaks, when the
// error window opens, or in an event when another drive cabinet has gone into the test mode.
#pragma once

#include <memory>
#include <span>

#include "APP/Mode/Race/RaceMode.h"

namespace k529::protobuf {
class Message;
}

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
    /// Copies the race packets of drive cabinets 0 to 3 from their latest messages into the play state. A message
    /// without one, or with one of another size, leaves that cabinet's previous packet.
    static void TakeRacePackets(std::span<const k529::protobuf::Message> messages);

    bool IsAborted() const { return m_bAbort; }

private:
    bool HasStartScenePasses() const override;

    void TestAbort(const char* place);
    void AbortToDriveMenu();
    void ExchangePackets();

    bool m_bAbort = false;  ///< Seen while the race manager did not exist yet.
    std::unique_ptr<VSNetCommon> m_pVersus;
};

}  // namespace Mode
