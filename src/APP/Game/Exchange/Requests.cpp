/*
 * Translates between the player's state in GameInfo and the protobuf messages exchanged with the
 * game server. On loading, ApplyLoadedCar copies the user data, lets the Read helpers overwrite it
 * section by section with numbers capped to what the game can show, and stores it back in one go.
 * On saving, MakeSaveRequest fills the part common to all modes and then lets one Write helper add
 * the result of the mode played. Both directions meet in race slot 0, which loading fills from the
 * server's car and saving takes as the base of the car it sends. Nothing here sends a message or
 * waits for an answer.
 */
#include "APP/Game/Exchange/Requests.h"

#include <algorithm>
#include <array>

#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using Save = pb::SaveGameResultRequest;

// The highest values that the screens have pictures and tables for.
constexpr uint32_t kLastMeter = 4;
constexpr uint32_t kLastVolume = 3;
constexpr uint32_t kLastBgmCollection = 4;
constexpr uint32_t kLastNameplate = 24;
constexpr uint32_t kLastNameplateColor = 5;
// Applies to power and to handling separately, not to their sum.
constexpr uint32_t kLastTuneLevel = 22;
constexpr uint32_t kCourseCleared = 2;

// The comparison is made while both numbers are unsigned, and only the result becomes an int. A
// received 4294967295 with a limit of 4 therefore gives 4, where converting first would give -1
// and pass under the limit.
int AtMost(uint32_t value, uint32_t limit) {
    return static_cast<int>(std::min(value, limit));
}

// ---- Loading --------------------------------------------------------------------------------------------------------

/// A new car's settings are only partly set.
CarSetting ReadSetting(const pb::CarSetting& setting) {
    // An absent protobuf field reads as its message default, which cannot be told from a value
    // that was sent. View and volume therefore ask has_...() first and fall back to the game's own
    // standard; the other fields take whatever the message yields.
    const CarSetting standard;
    return {
        .view = setting.has_view() ? setting.view() : standard.view,
        .transmission = setting.transmission(),
        .retire = setting.retire(),
        .meter = AtMost(setting.meter(), kLastMeter),
        .volume = setting.has_volume() ? AtMost(setting.volume(), kLastVolume) : standard.volume,
        .bgm = AtMost(setting.bgm(), kLastBgmCollection),
        .nameplate = AtMost(setting.nameplate(), kLastNameplate),
        .nameplateColor = AtMost(setting.nameplate_color(), kLastNameplateColor),
    };
}

// Replaces only what describes the car itself. ApplyLoadedCar calls it only when the response
// holds a car; without one, the earlier car's identity, tuning and class stay in the user data.
void ReadCar(UserData& user, const pb::Car& car) {
    user.netCarId = car.car_id();
    user.carId = static_cast<int>(car.visual_model());
    user.makerId = static_cast<int>(car.manufacturer());
    user.name = car.name();
    user.searchCode = car.search_code();
    user.regionId = static_cast<int>(car.region_id());
    user.teamId = car.team_id();
    user.teamSticker = car.team_sticker();
    user.dressUp = GetDressUp(car);
    user.tuning.power = AtMost(car.tune_power(), kLastTuneLevel);
    user.tuning.handling = AtMost(car.tune_handling(), kLastTuneLevel);
    // Worked out from the capped levels, so it has to follow both assignments above.
    user.TuneUpLv = user.tuning.GetTotal();
    user.classInfo = ClassInfo();
    // The class numbers run downwards: kBest is the lower bound and kNovice the upper. A level
    // above kNovice becomes kNovice, and one below kBest becomes kBest.
    user.classInfo.mClassID = std::max(AtMost(car.level(), ClassInfo::kNovice), ClassInfo::kBest);
    // Old and new class start out equal, so that loading a car does not look like a change of
    // class.
    user.classInfo.mOldClassID = user.classInfo.mClassID;
}

void ReadBattle(BattleRecord& battle, const pb::LoadCarResponse& response) {
    battle.mVS_Play_Count = static_cast<int>(response.vs_play_count());
    battle.mVS_Burst_Count = static_cast<int>(response.vs_burst_count());
    battle.StarCount = response.vs_star_count();
    battle.StarCountMax = response.vs_star_count_max();
    constexpr int kMax = BattleRecord::kMaxStyle;
    // Both style values are signed and swing around zero, so they are limited on both sides,
    // unlike the counters above.
    battle.mVS_Cool_or_Wild = std::clamp(response.vs_cool_or_wild(), -kMax, kMax);
    battle.mVS_Smooth_or_Rough = std::clamp(response.vs_smooth_or_rough(), -kMax, kMax);
}

// Fills two records from one response. Progress and clear count are kept in both `target` and
// `challenge`, and code that changes one of them after loading must keep the other in step. The
// run of losses lives in `challenge` alone.
void ReadTarget(TargetRecord& target, ChallengeInfo& challenge, const pb::LoadCarResponse& response) {
    target.mRg_Play_Count = static_cast<int>(response.rg_play_count());
    target.mRg_Win_Count = static_cast<int>(response.rg_win_count());
    target.mZolt_Coin = static_cast<int>(response.zolt_coin());
    target.DressUpPoint = static_cast<int>(response.dressup_point());
    target.mOwnedDressupParts = static_cast<int>(response.owned_dressup_parts());
    target.mRg_Block = static_cast<int>(response.rg_block());
    target.mRg_Clear_Count = static_cast<int>(response.rg_clear_count());
    for (int course = 0; course < kChallengeCourseCount; ++course) {
        // The list may be shorter or longer than the game's number of courses. With two entries
        // received, courses 0 and 1 take them and the rest become 0, which also wipes the progress
        // of a car loaded earlier; surplus entries are not read.
        const bool isGiven = course < response.rg_progress_size();
        target.mRg_Progress[course] = isGiven ? AtMost(response.rg_progress(course), kCourseCleared) : 0;
    }
    // Copied after the loop, so that the challenge gets the capped progress and not that of the
    // car before.
    challenge.RgProgress = target.mRg_Progress;
    challenge.RgClearCount = target.mRg_Clear_Count;
    challenge.RgConsecutiveLosses = static_cast<int>(response.rg_consecutive_losses());
}

// Raises a clear count that is lower than the rest of the story record allows, and logs the
// mismatch as an error. It never lowers one: with a minimum of 5, a count of 3 becomes 5 and a
// count of 7 stays. ReadStory calls it last, once the fields of the record have their new values.
void MendClearCount(StoryPlayInfo& story) {
    const uint32_t minimum = story.GetMinimumClearCount();
    if (story.ClearCount >= minimum) {
        Sys::Printf(Sys::kLogInfoD, "******** Cmd_Entry AddCmdSyncNet ClearCount Normal ***********\n");
        Sys::Printf(Sys::kLogInfoD, "mClearCount:%d KTR2ClearCount:%d mClearDivCount:%d\n", story.ClearCount, minimum,
                    story.ClearDivCount);
        Sys::Printf(Sys::kLogInfoD, "******** Cmd_Entry AddCmdSyncNet ClearCount Normal End ***********\n");
        return;
    }
    Sys::Printf(Sys::kLogErrorD, "******** Cmd_Entry AddCmdSyncNet ClearCount Error ***********\n");
    Sys::Printf(Sys::kLogErrorD, "Aberrance ClearCountNone!!! mClearCount:%d KTR2ClearCount:%d mClearDivCount:%d\n",
                story.ClearCount, minimum, story.ClearDivCount);
    Sys::Printf(Sys::kLogErrorD, "\t mClearBits:%032x KTR2ClearCount:%d\n", story.ClearBits, minimum);
    Sys::Printf(Sys::kLogErrorD, "******** Cmd_Entry AddCmdSyncNet ClearCount Error End ***********\n");
    story.ClearCount = minimum;
}

void ReadStory(StoryPlayInfo& story, const pb::LoadCarResponse& response) {
    story.TuneUpPoint = response.tuning_point();
    story.PlayCount = response.st_play_count();
    // The user data still holds the previous car's locks. They are emptied here and left to
    // LockUpdate below, which runs after the clear and lose fields have been replaced.
    story.LockBits = 0;
    story.ClearBits = response.st_clear_bits();
    story.ClearDivCount = response.st_clear_div_count();
    story.ClearCount = response.st_clear_count();
    story.LoseBits = response.st_lose_bits();
    story.Lose = response.st_lose();
    story.ConsecutiveWins = response.st_consecutive_wins();
    story.ConsecutiveWinsMax = response.st_consecutive_wins_max();
    story.ownedMeters = response.owned_meters();
    story.ownedBgm = response.owned_bgm();
    story.LockUpdate();
    MendClearCount(story);
}

// ---- Saving ---------------------------------------------------------------------------------------------------------

/// Without the team, which only the server changes.
pb::Car DescribeCar(const GameInfo& game, int slot) {
    // A copy, so clearing the team fields below affects the message only and the car in the race
    // slot keeps its team.
    pb::Car car = game.GetRaceCarInfo(slot).car;
    car.clear_team_id();
    car.clear_team_name();
    car.clear_team_sticker_font();
    return car;
}

pb::Car DescribeOwnCar(const GameInfo& game) {
    // Slot 0 holds the car as ApplyLoadedCar put it there. Ghost level and time of play are taken
    // from the game instead, since the copy in the slot may still carry the loaded ones.
    pb::Car car = DescribeCar(game, 0);
    car.set_ghost_level(game.GetGhostLevel());
    car.set_last_played_at(game.GetTime());
    car.clear_last_played_place();
    return car;
}

// The counterpart of ReadSetting, shared by the car update and the save. It writes every field,
// including those that were absent on loading and got the standard value, and adds the car's id,
// which ReadSetting does not read.
void WriteSetting(pb::CarSetting& message, const UserData& user) {
    const CarSetting& setting = user.setting;
    message.set_car_id(user.netCarId);
    message.set_view(setting.view);
    message.set_transmission(setting.transmission);
    message.set_retire(setting.retire);
    message.set_meter(setting.meter);
    message.set_volume(setting.volume);
    message.set_bgm(setting.bgm);
    message.set_nameplate(setting.nameplate);
    message.set_nameplate_color(setting.nameplateColor);
}

// Sends running totals as they stand after the race, not what the race added. The lock bits are
// left out because ReadStory builds them anew on each load.
void WriteStory(Save& request, const GameInfo& game) {
    const StoryPlayInfo& story = game.GetUserData().story;
    request.set_game_mode(pb::MODE_STORY);
    Save::StoryResult& result = *request.mutable_st_result();
    result.set_tuning_point(story.TuneUpPoint);
    result.set_st_play_count(story.PlayCount);
    result.set_st_clear_bits(story.ClearBits);
    result.set_st_clear_div_count(story.ClearDivCount);
    result.set_st_clear_count(story.ClearCount);
    result.set_st_lose_bits(story.LoseBits);
    result.set_st_lose(story.Lose);
    result.set_st_consecutive_wins(story.ConsecutiveWins);
    result.set_st_consecutive_wins_max(story.ConsecutiveWinsMax);
    result.set_owned_meters(story.ownedMeters);
    result.set_owned_bgm(story.ownedBgm);
}

void WriteTimeAttack(Save& request, const GameInfo& game) {
    using Result = Save::TimeAttackResult;
    using SectionSetter = void (Result::*)(uint32_t);
    // A std::array: g++ 12's bounds check misreads an index into a plain array of member function pointers.
    constexpr std::array<SectionSetter, kTimeAttackSectionCount> kSectionSetters = {
        &Result::set_section_1_time, &Result::set_section_2_time, &Result::set_section_3_time,
        &Result::set_section_4_time, &Result::set_section_5_time, &Result::set_section_6_time,
        &Result::set_section_7_time,
    };

    const UserData& user = game.GetUserData();
    // Set before the check below, so a broken-off run is still reported as a time attack, only
    // without a result block.
    request.set_game_mode(pb::MODE_TIME_ATTACK);

    // A run that was broken off leaves the record of the one before.
    if (!ReachedGoal(user.race) || user.timeAttack.mTime <= 0) {
        // mutable_ta_result() has not been called yet, so the request carries no ta_result at all,
        // rather than one full of zeros.
        return;
    }
    Result& result = *request.mutable_ta_result();
    result.set_time(user.timeAttack.mTime);
    result.set_course(user.timeAttack.mCourse);
    for (int section = 0; section < kTimeAttackSectionCount; ++section) {
        // A section without a time stays unset instead of being sent as 0. Index 0 belongs to
        // set_section_1_time, so times in indices 0 to 3 alone fill sections 1 to 4 and leave 5 to
        // 7 out.
        if (user.timeAttack.mSectionTime[section] > 0) {
            (result.*kSectionSetters[section])(user.timeAttack.mSectionTime[section]);
        }
    }
}

void WriteVersus(Save& request, const GameInfo& game) {
    const BattleRecord& battle = game.GetUserData().battle;
    request.set_game_mode(pb::MODE_VS_BATTLE);
    Save::VersusBattleResult& result = *request.mutable_vs_result();
    result.set_result(battle.mResult);
    result.set_survived(battle.mSurvived);
    for (const uint32_t carId : battle.mOpponent_car_id) {
        // An id of 0 marks an empty place. Skipping it closes the gaps: ids 12, 0 and 34 are sent
        // as 12 and 34, so a position in the message is not the position in the record.
        if (carId != 0) {
            result.add_opponent_car_id(carId);
        }
    }
    result.set_vs_play_count(battle.mVS_Play_Count);
    result.set_vs_burst_count(battle.mVS_Burst_Count);
    result.set_vs_star_count(battle.StarCount);
    result.set_vs_star_count_max(battle.StarCountMax);
    result.set_vs_cool_or_wild(battle.mVS_Cool_or_Wild);
    result.set_vs_smooth_or_rough(battle.mVS_Smooth_or_Rough);
}

// The totals that hold whatever the outcome. WriteTarget calls this before it looks at the
// outcome, so they are sent after a forfeited race too.
void WriteTargetTotals(Save::GhostBattleResult& result, const UserData& user) {
    const TargetRecord& target = user.target;
    result.set_rg_play_count(target.mRg_Play_Count);
    result.set_rg_win_count(target.mRg_Win_Count);
    result.set_dressup_level(user.DressUpLv);
    result.set_dressup_point(target.DressUpPoint);
    result.set_owned_dressup_parts(target.mOwnedDressupParts);
    result.set_zolt_coin(target.mZolt_Coin);
    result.set_rg_block(target.mRg_Block);
    // Add appends to what is there. The result block is fresh, so the list gets exactly one entry
    // per course, in the order in which ReadTarget reads them back.
    result.mutable_rg_progress()->Add(target.mRg_Progress.begin(), target.mRg_Progress.end());
    result.set_rg_clear_count(target.mRg_Clear_Count);
    // The only total taken from `challenge`, because that is where ReadTarget puts it.
    result.set_rg_consecutive_losses(user.challenge.RgConsecutiveLosses);
}

// Builds the message in two stages: totals and opponent for every race, then the outcome, which
// needs a race that was not given up. The opponent's car comes from race slot 1, so that slot must
// still hold the opponent when the save is made.
void WriteTarget(Save& request, const GameInfo& game) {
    const UserData& user = game.GetUserData();
    const TargetRecord& target = user.target;
    const TargetInfo& opponent = game.GetTargetInfo();
    request.set_game_mode(pb::MODE_GHOST_BATTLE);
    Save::GhostBattleResult& result = *request.mutable_rg_result();
    WriteTargetTotals(result, user);

    result.set_opponent_car_id(opponent.mOpponent_net_car_id);
    *result.mutable_opponent_car() = DescribeCar(game, 1);
    result.set_area(game.GetCurrentArea());
    // The method is stored as a plain number. One that the enum does not define leaves the field
    // unset instead of being cast to a value without meaning.
    if (pb::GhostSelectionMethod_IsValid(opponent.reportedMethod)) {
        result.set_selection_method(static_cast<pb::GhostSelectionMethod>(opponent.reportedMethod));
    }

    // Giving up shows no result screen, so the record is still that of the battle before.
    if (user.race.mRetired) {
        // The return below also leaves out the revenge, crown, sticker, team and competition
        // fields, which would otherwise repeat the earlier battle.
        constexpr int kForfeit = -1;
        result.set_result(kForfeit);
        return;
    }
    result.set_result(target.mResult);
    result.set_revenged(target.mRevenged);
    result.set_grabbed_crown(target.mGrabbedCrown);
    result.set_acquired_team_sticker(target.mAcquiredTeamStickerOfOpponent);
    result.set_opponent_team_id(target.mTeamIDOfOpponent);
    // This asks how the opponent was really selected, not `reportedMethod`, which is what the
    // server is told above. The two are separate fields and may differ.
    if (opponent.mSelectMethod == pb::GHOST_COMPETITION) {
        result.set_competition_id(target.mCompetitionID);
        result.set_period_id(target.mPeriodID);
        result.set_braking_point(target.mBrakingPoint);
    }
}

}  // namespace

// mFinished alone is not enough: a race that has finished counts only if neither of the other two
// flags is set. WriteTimeAttack relies on this to decide whether there is a time to send.
bool ReachedGoal(const RaceRecord& race) {
    return race.mFinished && !race.mRetired && !race.mTimeup;
}

pb::LoadUserRequest MakeLoadUserRequest(const CardIdentity& card, uint32_t maxCars, bool createUser) {
    pb::LoadUserRequest request;
    card.WriteTo(request);
    request.set_rom_version(Sys::VersionInfo::GetInstance().GetVersion());
    request.set_max_cars(maxCars);
    request.set_create_user(createUser);
    return request;
}

void ApplyLoadedCar(GameInfo& game, const pb::LoadCarResponse& response) {
    // The work is done on a copy, so the game never shows a half-loaded player. Fields that no
    // line below assigns, such as the tutorials and the time attack record, keep their present
    // values.
    UserData user = game.GetUserData();
    if (response.has_car()) {
        ReadCar(user, response.car());
    }
    // Assigns a whole new race record. Only the odometer is carried in; the flags for finished,
    // retired and timed out return to their defaults, so the last race cannot leak into the next
    // save.
    user.race = {.mOdometer = static_cast<int>(response.odometer())};
    user.playCount = static_cast<int>(response.play_count());
    user.ownedCustomColors = AtMost(response.owned_custom_colors(), UserData::kMaxCustomColors);
    user.earnedCustomColor = response.earned_custom_color();
    user.customColorFlow = false;
    user.ownedNameplates = response.owned_nameplates();
    user.DressUpLv = static_cast<int>(response.dressup_level());
    user.setting = ReadSetting(response.setting());
    user.titles.special = response.special_title();
    ReadBattle(user.battle, response);
    ReadTarget(user.target, user.challenge, response);
    ReadStory(user.story, response);

    // As a whole: SetStoryPlayInfo would take another car's clear bits for a race just won.
    game.SetUserData(user);
    // Without a car in the response, race slot 0 and the current title stay as they are, while the
    // earned title further down is handed on either way.
    if (response.has_car()) {
        game.SetRaceCarInfo(0, RaceCarInfo(response.car()));
        HonorProc::SetHonor(response.car().title());
    }
    HonorProc::AddHonor(response.earned_title());
}

// Carries no race: neither mode, result nor play count. It sends the same car and setting blocks
// as MakeSaveRequest, through the same helpers, so a change to those affects both messages.
pb::UpdateCarRequest MakeUpdateCarRequest(const GameInfo& game) {
    const UserData& user = game.GetUserData();
    pb::UpdateCarRequest request;
    request.set_car_id(user.netCarId);
    *request.mutable_car() = DescribeOwnCar(game);
    request.set_hp600_count(user.hp600Count);
    request.set_owned_custom_colors(user.ownedCustomColors);
    WriteSetting(*request.mutable_setting(), user);
    request.set_timestamp(game.GetTime());
    return request;
}

Save MakeSaveRequest(const GameInfo& game, PlayMode mode) {
    const UserData& user = game.GetUserData();
    Save request;
    request.set_car_id(user.netCarId);
    request.set_played_at(game.GetTime());
    request.set_play_count(user.playCount);
    request.set_retired(user.race.mRetired);
    request.set_timeup(user.race.mTimeup);
    *request.mutable_car() = DescribeOwnCar(game);
    WriteSetting(*request.mutable_setting(), user);
    request.set_odometer(user.race.mOdometer);
    request.set_earned_custom_color(user.earnedCustomColor);
    request.set_owned_custom_colors(user.ownedCustomColors);
    request.set_owned_nameplates(user.ownedNameplates);
    request.set_special_title(user.titles.special);
    request.set_earned_title(0);  // It has been offered by now.
    request.set_tutorials(user.tutorials);

    // Each helper sets the game mode together with its own result block. PlayMode::None would
    // leave both unset, which is why callers must name a real mode.
    switch (mode) {
    case PlayMode::Story:
        WriteStory(request, game);
        break;
    case PlayMode::Target:
        WriteTarget(request, game);
        break;
    case PlayMode::TimeAttack:
        WriteTimeAttack(request, game);
        break;
    case PlayMode::Versus:
        WriteVersus(request, game);
        break;
    case PlayMode::None:
        break;
    }
    return request;
}

pb::RegisterGhostTrailRequest MakeTrailRequest(const GameInfo& game, uint64_t sessionId) {
    pb::RegisterGhostTrailRequest request;
    request.set_ghost_session_id(sessionId);
    pb::GhostCar& ghost = *request.mutable_ghost();
    *ghost.mutable_car() = DescribeOwnCar(game);
    ghost.set_area(game.GetCurrentArea());
    ghost.set_ramp(game.GetRamp());
    ghost.set_ghost_level(game.GetGhostLevel());
    // The trail is binary and may contain zero bytes, so its length is passed along. Exactly
    // GetGhostSize() bytes are copied into the message, and the buffer must hold at least that
    // many.
    request.set_trail(game.GetGhostBuffer().data(), game.GetGhostSize());
    return request;
}

}  // namespace Mode
