/*
 * Fills this cabinet's outgoing link message from the game's state, the settings and the card
 * vender. ReportPlay writes the player, the car and the heartbeat on each call, while
 * ReportCabinet adds the slower part: a drive cabinet's devices or the terminal's settings.
 * Receivers merge what they get, so a field left out keeps its former value there; that is why
 * zeros are set explicitly and why a car starts from the guest's.
 */
#include "APP/Game/Link/Protocol/OwnReports.h"

#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode::Link {
namespace {

constexpr const char* kGuestName = "ＧＵＥＳＴ";
constexpr const char* kGuestTeamName = "ＴＲＥＬＶＯ";

// These numbers go out in the cabinet's report, so a change to them changes what the other
// cabinets read.
enum VenderState { kVenderUnused = 0, kVenderInUse = 1, kVenderEmpty = 2 };

VenderState GetVenderState(const GameInfo& info) {
    using Sys::Device::CardVender;
    if (!info.GetDeviceSettings().mIcCardVender) {
        return kVenderUnused;
    }
    // A vender that is busy or in error counts as in use even if no card is seen: empty is
    // reported only when it is idle.
    const bool isIdle = !CardVender::IsBusy() && !CardVender::IsError();
    const bool hasCards = (CardVender::GetStatusBits() & Sys::Device::VenderWire::kCardsInStacker) != 0;
    return isIdle && !hasCards ? kVenderEmpty : kVenderInUse;
}

void ReportDevices(pb::DriveCabinetState& report, GameInfo& info) {
    const VantuStatus& updates = info.GetVantuStatus();
    report.set_iccard_rw_state(info.GetCabinetSetting().mIcCardRw);
    report.set_vender_state(GetVenderState(info));
    report.set_ffb_state(info.GetDeviceSettings().mForceFeedback);
    // The receivers get only yes or no: a state other than ESystemState_OK, such as one still in
    // progress, goes out as false.
    report.set_arcauth_attestation(info.GetNetworkStatus().GetStatus(NetworkStatus::kAuthentication) ==
                                   ESystemState_OK);
    report.set_update_attestation(info.GetLinks().getVantuStatus().authentication == ESystemState_OK);
    report.set_software_revision(Sys::VersionInfo::GetInstance().GetVersion());
    report.set_download_state(updates.download);
    report.set_download_revision(static_cast<int>(updates.downloadRevision));
    report.set_download_progress(updates.downloadPercent);
    report.set_update_revision(static_cast<int>(updates.updateRevision));
    // This is the cabinet's own decision from DecideEventMode, not the operator's setting. The
    // others count seats by it, and CheckEventModes compares it with the terminal's announcement.
    report.set_event_mode(info.GetPlaceInfo().eventMode);
    report.set_event_mode_dist(info.GetPlaceInfo().eventDoubleDistance);
}

void ReportSettings(pb::BatchSetting& report, std::time_t now) {
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    report.set_coin_chute(settings.mCoinChute);
    report.set_buycard_cost(settings.mBuyCardCost);
    report.set_game_cost(settings.mGameCost);
    report.set_continue_cost(settings.mContinueCost);
    report.set_fullcourse_cost(settings.mFullCourseCost);
    report.set_freeplay(settings.mFreePlay);
    report.set_wins_and_remains(settings.mWinsAndRemains);
    // These three are the announcement: DecideEventMode and CheckEventModes read them from the
    // terminal's message as mode, distance and seats.
    report.set_event_mode(settings.mEventMode);
    report.set_event_mode_dist(settings.mEventModeDist);
    report.set_event_mode_count(settings.mEventModeCount);
    report.set_close_type(settings.mCloseType);
    report.set_close_sun(settings.mCloseSun);
    report.set_close_mon(settings.mCloseMon);
    report.set_close_tue(settings.mCloseTue);
    report.set_close_wed(settings.mCloseWed);
    report.set_close_thu(settings.mCloseThu);
    report.set_close_fri(settings.mCloseFri);
    report.set_close_sat(settings.mCloseSat);
    report.set_close_day(settings.mCloseDay);
    report.set_time_zone_type(settings.mTimeZoneType);
    report.set_time_day_light(settings.mTimeDayLight);
    // Left out while online, so that a receiver can tell no offset from an offset of zero.
    if (settings.mOfflineMode != 0) {
        report.set_clock_offset(settings.mClockOffset);
    }
    report.set_software_revision(Sys::VersionInfo::GetInstance().GetVersion());
    // Unsigned 32 bits hold the seconds since 1970 until the year 2106.
    report.set_sync_time(static_cast<std::uint32_t>(now));
}

void ReportCar(pb::Car& car, const GameInfo& info) {
    // Receivers merge. Starting from the guest car sends zeros for what this car lacks, or they would go on seeing the
    // previous player's id and team.
    MakeGuestCar(car);
    // Kept from frame to frame, so that the car's texts are copied into the room they had: the link reports from the
    // main thread alone.
    static RaceCarInfo player;
    info.GetRaceCarInfo(0, player);
    // A car that lacks a required field is passed over whole, and the guest car goes out instead.
    if (player.car.IsInitialized()) {
        // Only fields that are set in the player's car replace the guest's; the others keep their
        // zeros.
        car.MergeFrom(player.car);
        // A play without a card has no driver's name: the others show the guest's instead of an empty one.
        const char* const name = info.GetUserData().name.c_str();
        car.mutable_name()->assign(*name != '\0' ? name : kGuestName);
    }
}

void ReportPlayer(pb::Information& information, const GameInfo& info) {
    const UserData& user = info.GetUserData();
    information.set_vs_rank(info.GetPlayResult().nRank);
    // The stars that the player took into the last race: the rivals reckon their own gains from them.
    information.set_vs_star_count(static_cast<int>(user.battle.StarCount - user.battle.IncAndDecStarCount));
    information.set_vs_consecutive_wins(user.battle.mConsecutiveWins);
    information.set_owned_meters(user.story.ownedMeters);
    information.set_zolt_coin(user.target.mZolt_Coin);

    const ModeState& show = info.GetModeState();
    // An id of 255 becomes -1 here, which RemoveBadValues clears as out of range. FollowLeader
    // then finds no id and keeps the cabinet's own.
    information.set_attract_movie_id(static_cast<std::int8_t>(show.attractMovieId));
    information.set_attract_ranking_id(static_cast<std::int8_t>(show.attractRankingId));
    information.set_attract_random_seed(show.attractRandomSeed);
}

}  // namespace

// Sets the zeros one by one although Clear has just emptied the car: a field that is merely
// cleared is not sent, and a merge would skip it. A field added to the car needs its line here
// too, or the previous player's value stays with the receivers.
void MakeGuestCar(pb::Car& car) {
    car.Clear();
    // Car id 0 together with zero tuning is what GetDistanceBase takes for a guest, which gives
    // the 8 km base.
    car.set_car_id(0);
    car.set_region_id(0);
    car.set_name(kGuestName);
    car.set_search_code("");
    car.set_manufacturer(0);
    car.set_model(0);
    car.set_visual_model(0);
    // A default DressUp overwrites the previous car's look in the same way.
    SetDressUp(car, DressUp());
    car.set_tune_power(0);
    car.set_tune_handling(0);
    car.set_title(0);
    car.set_level(0);
    car.set_team_sticker(false);
    car.set_team_id(0);
    // Into the text's own room: a setter given characters makes a string of them first, which for a text longer than a
    // string holds in itself is an allocation in every frame.
    car.mutable_team_name()->assign(kGuestTeamName);
    car.set_team_sticker_font(0);
}

// Updates the message in place. Parts that are not touched here stay as they were, among them the
// course.
void ReportPlay(pb::Message& message, std::uint32_t frameNumber) {
    const GameInfo& info = GameInfo::GetInstance();
    const PlaceInfo& place = info.GetPlaceInfo();
    ReportPlayer(*message.mutable_information(), info);
    ReportCar(*message.mutable_car(), info);

    pb::HeartBeat& beat = *message.mutable_heart_beat();
    beat.set_frame_number(frameNumber);
    beat.set_pcb_serial(place.serial.c_str());
    beat.set_server_comm(info.GetNetworkStatus().IsOnline());

    // A cabinet without a kind leaves the batch setting state as it stands in the message.
    if (place.kind != CabinetKind::None) {
        message.set_batch_setting_state(place.mBatchSettingState);
    }
}

void ReportCabinet(pb::Message& message, std::time_t now, bool isNewSecond) {
    GameInfo& info = GameInfo::GetInstance();
    const PlaceInfo& place = info.GetPlaceInfo();
    // Both reports are dropped on each call and built again only when due, so they are in the
    // message just for that frame. After a change of the cabinet's kind, the old kind's report
    // does not linger either.
    message.clear_drive_cabinet_state();
    message.clear_batch_setting();
    if (place.kind == CabinetKind::Drive && isNewSecond) {
        // Once a second is enough for the devices, and it spares the other frames the queries and
        // the traffic.
        ReportDevices(*message.mutable_drive_cabinet_state(), info);
    } else if (place.kind == CabinetKind::Terminal && (isNewSecond || place.mBatchSettingState == GID_BATCH_SETTING)) {
        // During a batch setting the terminal reports in every frame, so that the cabinets need
        // not wait up to a second for new settings.
        ReportSettings(*message.mutable_batch_setting(), now);
    }
}

}  // namespace Mode::Link
