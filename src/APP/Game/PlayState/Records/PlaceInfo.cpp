/*
 * Fills in the cabinet's region and the list of drivers of an event race, which comes either from
 * the messages of the linked cabinets or straight from the caller.
 */
#include "APP/Game/PlayState/Records/PlaceInfo.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

bool IsInEventRace(const pb::Message& message) {
    const pb::ModeState state = message.information().mode_state();
    // Relies on the protocol numbering the versus states consecutively from Vs_Race to
    // Vs_Continue.
    return message.has_car() && message.drive_cabinet_state().event_mode() > 0 && state >= pb::ModeState_Vs_Race &&
           state <= pb::ModeState_Vs_Continue;
}

}  // namespace

void PlaceInfo::SetRegionID(int id) {
    regionId = id;
    regionName = GameInfo::GetRegionName(id);
}

void PlaceInfo::ClearNames() {
    names.fill(kNoName);
    nameCount = 0;
}

void PlaceInfo::SetVersusNames(std::span<const DriverName> drivers) {
    // Asking a span for more than it holds is undefined, hence the smaller size; of five drivers
    // the first four remain.
    const std::span<const DriverName> kept = drivers.first(std::min(drivers.size(), names.size()));
    std::ranges::copy(kept, names.begin());
    nameCount = static_cast<int>(kept.size());
}

void PlaceInfo::UpdateEventNames() {
    if (!IsEventMode()) {
        return;
    }
    ClearNames();
    std::vector<pb::Message> messages;
    Sys::Network::GetLanMessages(messages);
    // Cuts off surplus messages or pads with empty ones, which have no car and are therefore
    // skipped below.
    messages.resize(rk::kMaxCabinets);
    for (const pb::Message& message : messages) {
        const int rank = message.information().vs_rank();
        if (IsInEventRace(message) && rank >= 0 && rank < kNameSlots) {
            // The rank is the index, so the names end up in finishing order whatever the order of
            // the messages.
            names[rank] = message.car().name();
            ++nameCount;
        }
    }
}

}  // namespace Mode
