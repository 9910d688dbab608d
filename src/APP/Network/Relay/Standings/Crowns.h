// Who holds the crown of each ghost-battle area in this shop, and which cabinet is racing for it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "APP/Network/Relay/Standings/PendingTicket.h"
#include "APP/Network/Store/Storage.h"
#include "APP/System/Protobuf/service.pb.h"
#include "common/Clock.h"

namespace Sys::Net {

/// Not locked: the relay's mutex guards it. A requester is a cabinet's board serial.
class Crowns {
public:
    Crowns(std::string relaySerial, const common::Clock& clock);

    /// Checks the store, then gives each area its stored holder, or else its default one, unlocked.
    void init_crown();

    k529::protobuf::CrownList BuildList() const;

    /// Locks or unlocks the crown of one area, those of one car, or all.
    k529::protobuf::ErrorCode Lock(const k529::protobuf::LockCrownRequest& request, const std::string& requester);

    /// Takes a ghost battle's result: a win over the holder, by the cabinet that has the lock, moves the crown. A
    /// pending result moves it at once too, but remembers the holder before until it is confirmed or withdrawn.
    void ApplyBattle(const k529::protobuf::SaveGameResultRequest& request, const std::string& requester,
                     PendingTicket pending = nullptr);

    /// The server has taken the pending result: the crown stays with its winner.
    void Confirm(PendingTicket pending);

    /// The server has refused it, or it was never sent: the crown goes back to the holder before.
    void Withdraw(PendingTicket pending);

private:
    struct CrownSlot {
        std::uint32_t carId = 0;
        std::int32_t lockEnd = 0;  ///< Seconds since 1970; locked while this lies ahead.
        std::string owner;         ///< Of the lock; the relay when there is none.
        std::optional<k529::protobuf::Car> car = {};

        bool IsLocked(std::time_t now) const { return lockEnd > now; }
    };

    struct Holder {
        std::uint32_t carId = 0;
        std::optional<k529::protobuf::Car> car;
    };

    /// A crown moved by a result that the server has not taken yet, oldest first.
    struct PendingCrown {
        PendingTicket ticket = nullptr;
        std::uint32_t area = 0;
        std::optional<Holder> before;  ///< None: the area had no slot.
        std::uint32_t winner = 0;      ///< Car id.
    };

    struct Claim {
        const std::string& requester;
        std::time_t now = 0;
        std::uint32_t seconds = 0;  ///< 0 unlocks.

        bool IsBarredFrom(const CrownSlot& slot) const { return slot.IsLocked(now) && slot.owner != requester; }
    };

    void load_crown();
    void save_crown(std::uint32_t area, const k529::protobuf::Car& car);
    void Crown(std::uint32_t area, const k529::protobuf::SaveGameResultRequest& winner, std::time_t now,
               PendingTicket pending);
    void Restore(std::uint32_t area, const std::optional<Holder>& before);

    k529::protobuf::ErrorCode LockArea(const k529::protobuf::LockCrownRequest& request, const Claim& claim);
    k529::protobuf::ErrorCode LockCar(std::uint32_t carId, const Claim& claim);
    k529::protobuf::ErrorCode LockAll(const Claim& claim);
    void Grant(CrownSlot& slot, const Claim& claim) const;
    void Unlock(CrownSlot& slot, std::time_t now) const;

    const std::string m_relaySerial;
    const common::Clock& m_clock;
    Storage m_store;
    std::map<std::uint32_t, CrownSlot> m_slots;  ///< By area.
    std::vector<PendingCrown> m_pending;
};

}  // namespace Sys::Net
