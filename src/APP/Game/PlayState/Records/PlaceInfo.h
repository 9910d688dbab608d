// What this cabinet is, and the shop that it stands in.
#pragma once

#include <array>
#include <ctime>
#include <span>
#include <string>

#include "APP/Game/PlayState/Records/FixedText.h"

namespace Mode {

enum class CabinetKind : int32_t { None, Drive, Terminal };

/// How far the cabinet is from its attract modes. The terminal changes the shop's settings only while all are idle.
enum BatchSettingState : int32_t {
    GID_BATCH_ATTRACT = 0,
    GID_BATCH_SETTING = 1,
    GID_BATCH_CREDIT = 2,  ///< Credits have been inserted.
    GID_BATCH_GAME = 3,    ///< A play is starting.
    GID_BATCH_ERROR = 5,   ///< The error window has opened.
};

/// The dates that the server announces at registration, in seconds since 1970 UTC. 0 is never.
struct ServerCalendar {
    std::time_t teamCampaignStart = 0;
    std::time_t teamCampaignEnd = 0;
    std::time_t carCampaignStart = 0;
    std::time_t carCampaignEnd = 0;
    std::time_t teamSuspensionAnnouncement = 0;
    std::time_t teamSuspension = 0;
    std::time_t successionCloseAnnouncement = 0;
    std::time_t successionClose = 0;  ///< The end of taking cars over from the previous title's cards.
    std::time_t release = 0;          ///< From then on a downloaded update may be used.
};

struct PlaceInfo {
    static constexpr int kNameSlots = 4;
    static constexpr const char* kNoName = "――――";

    CabinetKind kind = CabinetKind::None;
    int groupId = 0;  ///< Of the cabinet link.
    int pcbId = 0;    ///< The cabinet's number in the shop: 0 to 3, the terminal 4.
    FixedText<13> serial;

    bool winsAndRemains = false;       ///< The winner of a versus race stays on.
    int eventMode = 0;                 ///< Above 0 while the shop holds an event.
    bool eventDoubleDistance = false;  ///< Event races run over twice the distance.
    bool eventCounted = false;         ///< The running event has been entered into the bookkeeping.
    bool batchAbort = false;           ///< An event play is being given up.
    BatchSettingState mBatchSettingState = GID_BATCH_ATTRACT;  ///< The scripts' "BATCH_TYPE".

    /// The drivers of the last event race, by finishing position.
    std::array<DriverName, kNameSlots> names{kNoName, kNoName, kNoName, kNoName};
    int nameCount = 0;

    int regionId = 0;  ///< 1 to 47; 0 until the server has told it.
    RegionName regionName;
    ShopName shopName;
    std::string placeId;
    ServerCalendar calendar;

    void Init() { *this = PlaceInfo(); }
    bool IsEventMode() const { return eventMode > 0; }

    void SetRegionID(int id);
    const char* GetRegionName() const { return regionName.c_str(); }
    void SetPlaceID(std::string_view id) { placeId = id; }
    const std::string& GetPlaceID() const { return placeId; }

    void ClearNames();

    /// In event mode, refills the names from the cabinets that are in a versus race or just past it.
    void UpdateEventNames();
    /// At the end of an event's versus race: the drivers who raced, in the order of their cabinets. The first
    /// kNameSlots are kept, and slots beyond them hold what they held.
    void SetVersusNames(std::span<const DriverName> drivers);
};

}  // namespace Mode
