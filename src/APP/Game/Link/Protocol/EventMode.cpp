/*
 * Works out who takes part in the event that the terminal announces, checks that the shop agrees
 * on it, and books it. Deciding and checking both read the terminal's batch setting and the event
 * modes that the drive cabinets report, so one cabinet's decision feeds into the others' next
 * ones. Booking uses the terminal's own settings instead, and a flag in PlaceInfo keeps it to one
 * entry.
 */
#include "APP/Game/Link/Protocol/EventMode.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"

namespace Mode::Link {
namespace {

constexpr int kFewestSeats = 2;

/// What the terminal has announced; kAbsent for what it has not.
struct Event {
    explicit Event(const pb::BatchSetting& batch)
        : mode(batch.has_event_mode() ? static_cast<int>(batch.event_mode()) : kAbsent),
          distance(batch.has_event_mode_dist() ? static_cast<int>(batch.event_mode_dist()) : kAbsent),
          seats(batch.has_event_mode_count() ? static_cast<int>(batch.event_mode_count()) : kAbsent) {}

    int mode;
    int distance;
    int seats;
};

void CountUp(int item) {
    // Without a bookkeeping manager the count is dropped.
    if (const auto bookKeep = Sys::BookKeep::Manager::GetInstance()) {
        bookKeep->CountUp(Sys::BookKeep::kTTOpe, static_cast<std::int16_t>(item), true);
    }
}

}  // namespace

void DecideEventMode(const LinkState& link, PlaceInfo& place) {
    // Without a link the previous decision stands.
    if (!link.shop.HasLink()) {
        return;
    }
    const Event event(link.shop[kTerminalPcbId].batch_setting());
    place.eventDoubleDistance = event.mode > 0 && event.distance > 0;
    // Covers both an event switched off and one not announced, which is -1.
    if (event.mode <= 0) {
        place.eventMode = Sys::Setting::kEventOff;
        return;
    }
    // Leaves out the own cabinet, so that one which already has a seat does not count itself as
    // competition.
    const auto hasSeat = [&](int pcbId) { return pcbId != link.pcbId && link.shop.GetEventState(pcbId) > 0; };
    // No announced number means no limit. Once the seats are full, a cabinet outside a batch
    // setting keeps the mode it has, so a holder is not pushed out.
    if (event.seats == kAbsent || link.shop.CountDriveCabinets(hasSeat) < event.seats) {
        place.eventMode = event.mode;
    } else if (place.mBatchSettingState == GID_BATCH_SETTING) {
        // With 2 seats and cabinets 0, 1 and 2 all in event mode, each sees two others. Cabinets 0
        // and 1 find 0 and 1 ahead and stay; cabinet 2 finds 2 and gives up.
        const int ahead = link.shop.CountDriveCabinets([&](int pcbId) { return pcbId < link.pcbId && hasSeat(pcbId); });
        place.eventMode = ahead < event.seats ? event.mode : int{Sys::Setting::kEventOff};
    }
}

EventConnection CheckEventModes(const Shop& shop) {
    if (!shop.HasLink()) {
        return kEventConnectionNoLink;
    }
    const Event event(shop[kTerminalPcbId].batch_setting());
    // With the event off there are 0 seats, so a single cabinet still taking part makes the shop
    // inconsistent.
    const int seats = event.mode > 0 ? event.seats : 0;
    const auto takesPart = [&](int pcbId) { return shop.GetEventState(pcbId) > 0; };
    const auto disagrees = [&](int pcbId) {
        const pb::DriveCabinetState& report = shop[pcbId].drive_cabinet_state();
        const bool sameDistance = report.has_event_mode_dist() && report.event_mode_dist() == event.distance;
        // A cabinet that takes no part cannot disagree, and the distance counts only if the
        // terminal has announced one.
        return takesPart(pcbId) && (report.event_mode() != event.mode || (event.distance != kAbsent && !sameDistance));
    };
    if (shop.CountDriveCabinets(disagrees) > 0 || shop.CountDriveCabinets(takesPart) > seats) {
        return kEventConnectionInconsistent;
    }
    return seats > 0 ? kEventConnectionOn : kEventConnectionOff;
}

void CountEvent() {
    namespace Item = Sys::BookKeep::TTOpe;
    GameInfo& info = GameInfo::GetInstance();
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    if (settings.mEventMode == Sys::Setting::kEventOff || info.GetPlaceInfo().eventCounted) {
        return;
    }
    if (settings.mEventMode <= Sys::Setting::kEventOn2) {
        // The items must follow each other in the order of the settings, since the offset from
        // kEventOn1 picks the item.
        CountUp(Item::kEventsOn1 + settings.mEventMode - Sys::Setting::kEventOn1);
    } else {
        Sys::Printf(Sys::kLogError, " %s: unknown setting: mEventMode=%d\n", kLogName, settings.mEventMode);
    }
    if (IsWithin(settings.mEventModeCount, kFewestSeats, kDriveCabinetCount)) {
        // Two seats give kEventsOfTwo, three the item after it.
        CountUp(Item::kEventsOfTwo + settings.mEventModeCount - kFewestSeats);
    } else {
        Sys::Printf(Sys::kLogError, " %s: unknown setting: mEventModeCount=%d\n", kLogName, settings.mEventModeCount);
    }
    PlaceInfo place = info.GetPlaceInfo();
    // Set even after an unknown setting, so that the errors above are not logged again for the
    // next race.
    place.eventCounted = true;
    info.SetPlaceInfo(place);
}

}  // namespace Mode::Link
