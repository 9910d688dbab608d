// What the target menus read of the accessor, and the hand-over of the chosen opponent to the play state.
#include <algorithm>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;

namespace {

constexpr unsigned kLogInfo = 1;
constexpr unsigned kLogError = 3;
constexpr char kRule[] = "=======================================================================\n";

// Ways of choosing a target (k529::protobuf::GhostSelectionMethod).
constexpr int kChallenge = 1;
// Also stored as the select method when the root is one of the two default values, so a default
// opponent counts as chosen by level there.
constexpr int kByLevel = 2;
constexpr int kFromRevenges = 3;
constexpr int kFromHistory = 4;
constexpr int kSearchByCode = 7;
constexpr int kAcceptChallenger = 8;
constexpr int kAppointment = 9;
constexpr int kDefaultReported = 10;  ///< What the server is told of a default opponent.
constexpr int kCompetition = 11;

// Bits of the user data's tutorials word (k529::protobuf::TutorialType).
constexpr std::uint32_t kTutorialGhost = 4;
// The tutorial masks each hold a single bit, so HasSeen can test one with a plain AND.
constexpr std::uint32_t kTutorialChallenge = 8;
constexpr std::uint32_t kTutorialLevel = 16;
constexpr std::uint32_t kTutorialRevenge = 32;
constexpr std::uint32_t kTutorialSearch = 64;
constexpr std::uint32_t kTutorialCompetition = 128;

constexpr int kCourseTitleRow = 47;
constexpr int kSecondsPerHour = 3600;

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

// Two root values stand for no way of choosing. Both lead to m_def_Car in GetSelectedGhost and get
// their own treatment in the hand-over.
bool IsDefaultRoot(int root) {
    return root == TargetDataAccessor::kRootNone || root == TargetDataAccessor::kRootInitial;
}

/// The areas offered at each capped content level.
constexpr int kAreas0[] = {0, 1, 2, 3, 5, 7};
// Each level adds to the one before: level 1 brings area 8, level 2 areas 6 and 9, level 3 area 4.
// The place in a list is not the area ID, since at level 2 place 4 holds area 5.
constexpr int kAreas1[] = {0, 1, 2, 3, 5, 7, 8};
constexpr int kAreas2[] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
constexpr int kAreas3[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::span<const int> kAreasByLevel[] = {kAreas0, kAreas1, kAreas2, kAreas3};

// Levels above 3 use the last list. A negative level uses the list of level 1, not that of level
// 0.
std::span<const int> GetAvailableAreas() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    return kAreasByLevel[level < 0 ? 1 : std::min(level, 3)];
}

/// Dress-up reward steps by region-challenge clear count and completed blocks.
constexpr int kMaxClearCount = 4;
constexpr int kBlocks = 10;
// Rows go by clear count from 0, hence the extra row, and columns by completed blocks minus one.
// No entry is 0, which leaves 0 free to mean that there is no step.
constexpr int kDressUpSteps[kMaxClearCount + 1][kBlocks] = {
    {1, 1, 2, 2, 2, 3, 3, 3, 3, 3},           {3, 4, 4, 4, 5, 5, 5, 6, 6, 6},           {6, 6, 7, 7, 8, 8, 9, 9, 9, 9},
    {10, 10, 10, 11, 11, 11, 11, 12, 12, 12}, {12, 13, 13, 13, 14, 14, 15, 15, 15, 15},
};

}  // namespace

int GetAvailableAreaCount() {
    return static_cast<int>(GetAvailableAreas().size());
}

// A place outside the list gives 0, which is also a real area ID, so callers must keep n below
// GetAvailableAreaCount to tell the two apart.
int GetAvailableAreaID(int n) {
    const std::span<const int> areas = GetAvailableAreas();
    return n >= 0 && n < static_cast<int>(areas.size()) ? areas[static_cast<size_t>(n)] : 0;
}

// With 2 clears and 5 completed blocks, row 2 and column 4 give step 8.
int GetDressUpPartStep() {
    const Mode::TargetRecord& target = Mode::GameInfo::GetInstance().GetUserData().target;
    const int clears = target.mRg_Clear_Count;
    const int block = target.mCompletedBlockNum;
    // Both values come from the user data and index the table directly, so anything outside it
    // ends here. A player with no completed block also gets 0.
    if (clears < 0 || clears > kMaxClearCount || block < 1 || block > kBlocks) {
        return 0;
    }
    return kDressUpSteps[clears][block - 1];
}

// ---- The lists ------------------------------------------------------------------------------------------------------

TargetGhostCarData* TargetDataAccessor::GetRootList() {
    // The chosen root decides which list the menus browse. Roots without a list of their own give
    // null, and callers have to expect that.
    switch (m_RootId) {
    case kChallenge:
        return GetGhostSummary();
    case kByLevel:
        // Choosing by level has two lists: the crown holders while m_niCrownListSelected is set,
        // otherwise the summary that the server sent.
        if (m_niCrownListSelected != 0) {
            return &m_CrownList;
        }
        return GetGhostSummary();
    case kFromRevenges:
        return GetRevenges();
    default:
        // Roots 4 to 7 share one ghost list. Roots 8 to 11 and the default ones have none.
        return m_RootId >= kFromHistory && m_RootId <= kSearchByCode ? GetGhostList() : nullptr;
    }
}

TargetGhost_Car_data* TargetDataAccessor::GetSelectedGhost() {
    // These roots have one fixed opponent, so no list is asked for. The competition root is not
    // named here but ends at the same car, because GetRootList gives it null.
    if (m_RootId == kAcceptChallenger || m_RootId == kAppointment || IsDefaultRoot(m_RootId)) {
        return &m_def_Car;
    }
    TargetGhostCarData* list = GetRootList();
    // The item is passed on as GetItem gives it, so the getters below test for null before they
    // read it.
    return list ? list->GetItem(list->GetSelectedIndex()) : &m_def_Car;
}

int TargetDataAccessor::GetSelectedGhostArea() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    // With no ghost selected, the area falls back to the play state's current map.
    return ghost ? ghost->area : Mode::GameInfo::GetInstance().GetMapIndex();
}

const char* TargetDataAccessor::GetSelectedGhostName() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    return Keep(ghost ? ghost->car.name().c_str() : "");
}

const char* TargetDataAccessor::GetSelectedGhostTeamName() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    return Keep(ghost ? ghost->teamName.c_str() : "");
}

const char* TargetDataAccessor::GetSelectedGhostShopName() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    return Keep(ghost ? ghost->car.last_played_place().shop_name().c_str() : "");
}

const char* TargetDataAccessor::GetSelectedGhostPlayDate() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    if (!ghost) {
        return Keep("");
    }
    // The text is stored in m_text because the returned pointer must outlive this call. It holds
    // only until m_text is next changed, so a caller that needs it longer has to copy it.
    m_text = Mode::MenuStrUtil().FormatDateTime(static_cast<std::time_t>(ghost->car.last_played_at()));
    return m_text.c_str();
}

// Group and index are the two halves of one classification of the car's level. The hand-over
// splits the level with the same call, so menu and race show the same class.
int TargetDataAccessor::GetSelectedGhostClassGroup() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    return ghost ? Mode::MenuStrUtil().ClassifyRankCode(static_cast<int>(ghost->car.level())).group : 0;
}

int TargetDataAccessor::GetSelectedGhostClassIndex() {
    const TargetGhost_Car_data* ghost = GetSelectedGhost();
    return ghost ? Mode::MenuStrUtil().ClassifyRankCode(static_cast<int>(ghost->car.level())).index : 0;
}

TargetMenuMemory& TargetMenuMemory::Get() {
    // Built on the first call and shared by all callers until the program ends.
    static TargetMenuMemory memory;
    return memory;
}

void TargetDataAccessor::MenuDataReset() {
    Sys::Printf(kLogInfo, "========MenuDataReset========== \n");
    // Overwrites the one shared object with default values, so references obtained earlier from
    // Get stay valid and see the reset state.
    TargetMenuMemory::Get() = {};
}

// ---- The player -----------------------------------------------------------------------------------------------------

namespace {

// With a tutorials word of 20, which is 4 + 16, the ghost and level tutorials count as seen and
// the challenge tutorial, 8, does not.
bool HasSeen(std::uint32_t tutorial) {
    return (Mode::GameInfo::GetInstance().GetUserData().tutorials & tutorial) != 0;
}

}  // namespace

bool TargetDataAccessor::IsGhostTutorialDone() const {
    return HasSeen(kTutorialGhost);
}
bool TargetDataAccessor::IsGhostChallengeTutorialDone() const {
    return HasSeen(kTutorialChallenge);
}
bool TargetDataAccessor::IsGhostLevelTutorialDone() const {
    return HasSeen(kTutorialLevel);
}
bool TargetDataAccessor::IsGhostRevengeTutorialDone() const {
    return HasSeen(kTutorialRevenge);
}
bool TargetDataAccessor::IsGhostSearchTutorialDone() const {
    return HasSeen(kTutorialSearch);
}
bool TargetDataAccessor::IsGhostCompetitionTutorialDone() const {
    return HasSeen(kTutorialCompetition);
}

int TargetDataAccessor::GetUserGhostLevel() const {
    return Mode::GameInfo::GetInstance().GetGhostLevel();
}

// Both flags are filled by ProcessBattleInfo from the server's answer.
bool TargetDataAccessor::HasBattleRecords() const {
    return m_GhostBattleInfo.hasHistory || m_GhostBattleInfo.hasRevenges;
}

int TargetDataAccessor::GetRegionChallengeClearCount() const {
    return Mode::GameInfo::GetInstance().GetUserData().target.mRg_Clear_Count;
}

int TargetDataAccessor::GetCompletedBlockNum() const {
    return Mode::GameInfo::GetInstance().GetUserData().target.mCompletedBlockNum;
}

bool TargetDataAccessor::HasRegionChallengeResult() const {
    // Any progress value other than kNone counts as a result, whatever it says about the outcome.
    return Mode::GameInfo::GetInstance().GetUserData().target.mRg_ResultProgress != Mode::TargetRecord::kNone;
}

// ---- Place texts ----------------------------------------------------------------------------------------------------

const char* TargetDataAccessor::GetAreaName() {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    return Keep(Mode::GameInfo::GetLocationText(Mode::GameInfo::GetTargetStageEntry(game.GetRamp()).areaLocation));
}

// Area, course and ramp names all come from the stage entry of the play state's current ramp, so
// they belong together as long as the ramp stays the same between the calls.
const char* TargetDataAccessor::GetCourseName() {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    return Keep(Mode::GameInfo::GetLocationText(Mode::GameInfo::GetTargetStageEntry(game.GetRamp()).courseLocation));
}

const char* TargetDataAccessor::GetRampName() {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    return Keep(Mode::GameInfo::GetLocationText(Mode::GameInfo::GetTargetStageEntry(game.GetRamp()).rampLocation));
}

const char* TargetDataAccessor::GetAreaNameOfEntry(int n) {
    // Menu entries count from 1 and area entries from 0, so n = 1 reads entry 0.
    return Keep(Mode::GameInfo::GetLocationText(Mode::GameInfo::GetAreaEntry(n - 1).location));
}

const char* TargetDataAccessor::GetCourseTitle() {
    return Keep(TargetText::GetRowText(kCourseTitleRow));
}

// ---- Hand-over ------------------------------------------------------------------------------------------------------

void TargetGhost_Car_data::SendGameInfoVsDataCarData() const {
    // Passes this opponent to the play state as car 1: first the race car, then the target info,
    // the stage and the race settings. The revenge flag comes last because it is worked out from
    // the target info already stored.
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    const TargetDataAccessor* accessor = TargetDataAccessor::GetInstance();
    // With no accessor there is no menu choice to read, and the opponent is handed over as an
    // accepted challenger.
    const int root = accessor ? accessor->m_RootId : kAcceptChallenger;
    const bool japanese = IsJapanese();
    const bool ownCar = IsPlayersCar();

    game.SetRaceCarInfo(1, Mode::RaceCarInfo(car));

    const Mode::TargetInfo& current = game.GetTargetInfo();
    Mode::TargetInfo info;
    info.SetDefault();
    // The method kept for the game and the one reported to the server differ only for a default
    // opponent: a default root gives 2 here and 10 below, while root 3 gives 3 in both.
    info.mSelectMethod = !accessor ? kAcceptChallenger : IsDefaultRoot(root) ? kByLevel : root;
    info.reportedMethod = !accessor ? kAcceptChallenger : IsDefaultRoot(root) ? kDefaultReported : root;
    info.crownBattle = root == kByLevel && accessor && accessor->m_bCrownBattle;
    // The new info starts from defaults, so these two values must be carried over from the info it
    // is about to replace, or they would be lost.
    info.appointmentDeclined = current.appointmentDeclined;
    info.terminalTarget = current.terminalTarget;
    info.mOpponent_car_id = GetVisualModel();
    info.mOpponent_car_color_id = static_cast<int>(car.default_color());
    info.hasTeam = hasTeam;
    info.teamId = car.team_id();
    // A crown is stored as area + 1, so 0 means none. It is not shown for the player's own car,
    // nor in appointments and competitions.
    info.mOpponent_Crown = crown != 0 && !ownCar && root != kAppointment && root != kCompetition;
    info.ghostLevel = ghostLevel;
    // An unset level is only logged, and the hand-over goes on with it.
    if (ghostLevel == kNone) {
        Sys::Printf(kLogError, "====SendGameInfoVsDataCarData ( a->ghost_level -1  \n");
    }
    info.mOpponent_Name = car.name();
    Mode::MenuStrUtil strings;
    const Mode::MenuStrUtil::RankClass rank = strings.ClassifyRankCode(static_cast<int>(car.level()));
    info.mOpponent_ClassID01 = rank.group;
    info.mOpponent_ClassID02 = rank.index;
    info.mOpponent_HonorValue = car.title();
    const std::string horsePower = strings.GetHorsePowerString(GetVisualModel(), static_cast<int>(car.tune_power()),
                                                               static_cast<int>(car.tune_handling()));
    info.mOpponent_CarSpec = horsePower;
    // Outside Japan a challenge shows the text for the chosen prefecture in place of the car's
    // last shop, and the region name is asked for with the Japanese locale.
    const bool challengeAbroad = root == kChallenge && !japanese;
    std::string text;
    info.mOpponent_ShopName =
        challengeAbroad && accessor
            ? std::string(TargetText::GetPrefectureShopText(text, accessor->m_ChallengePrefecture))
            : car.last_played_place().shop_name();
    info.revengeLevel = revengeLevel;
    info.mOpponent_UpdateDateTime = strings.FormatDateTime(static_cast<std::time_t>(car.last_played_at()));
    info.mOpponent_RegionName = Mode::GameInfo::GetRegionName(static_cast<int>(car.region_id()),
                                                              challengeAbroad ? Sys::VersionInfo::KIND_JP : -1);
    info.regionId = static_cast<int>(car.region_id() & 0xFF);  // One byte in the record that the race reads.
    info.mOpponent_net_car_id = GetCarId();
    info.appointment = root == kAppointment;
    // The competition ID and the stickers are known only to the accessor. Without it they keep
    // their defaults.
    if (accessor) {
        info.appointmentCompetitionId = static_cast<std::uint32_t>(accessor->m_AppointmentCompetitionId);
        const GhostBattleInfo& battle = accessor->GetBattleInfoRecord();
        // All slots are copied, used or not. stickerCount, set after the loop, tells the reader
        // how many of them count.
        for (int i = 0; i < GhostBattleInfo::kMaxStickers; ++i) {
            const auto slot = static_cast<size_t>(i);
            info.stickers[slot] = {.teamId = battle.stickerTeamIds[slot],
                                   .teamName = battle.stickerTeamNames[slot],
                                   .count = battle.stickerCounts[slot]};
        }
        info.stickerCount = battle.stickerCount;
    }
    // A trace of every chosen opponent, not an error.
    Sys::Printf(kLogInfo, "====GetUserCarStatus %d %d %d %s  \n", GetVisualModel(), static_cast<int>(car.tune_power()),
                static_cast<int>(car.tune_handling()), horsePower.c_str());

    // Must be stored before SetTargetInfoRevenge runs below, since that reads the select method
    // and the opponent's car ID back from the play state.
    game.SetTargetGhostInfo(info);
    game.SetTargetStage(ramp);

    rk::SConfigTarget target;
    target.nTunePower = static_cast<int>(car.tune_power());
    target.nTuneHandling = static_cast<int>(car.tune_handling());
    // Subtracted as signed 64-bit values, so a last play later than the game's clock gives a
    // negative number and is raised to 0 below, where unsigned values would wrap to a huge one.
    const auto elapsed = static_cast<std::int64_t>(game.GetTime()) - static_cast<std::int64_t>(car.last_played_at());
    // Whole hours since the opponent last played, counted for the Japanese locale only: 7,300
    // seconds give 2 and 3,599 give 0. Other locales use 1, and appointments and competitions use
    // 0 everywhere.
    target.nLiveHour = root == kAppointment || root == kCompetition ? 0
                       : !japanese                                  ? 1
                                   : static_cast<int>(std::max<std::int64_t>(elapsed / kSecondsPerHour, 0));
    // Unlike mOpponent_Crown, this does not look at the root: a crown holder met by appointment
    // has it set here and not there.
    target.bCrown = crown != 0 && !ownCar;
    // Aero and tire option are worked out once because the car slot and the race settings below
    // must be given the same values.
    const auto aero = static_cast<int>(car.aero());
    const bool tireOption = car.wheel() > 0;
    game.SetCarID(1, GetVisualModel(), aero, tireOption);
    game.SetTargetRace(target, aero, tireOption);

    TargetDataAccessor::SetTargetInfoRevenge();
}

void TargetDataAccessor::SetTargetInfoRevenge() {
    // Sets the revenge flag in the stored target info by taking a copy, changing it and storing it
    // again. An accepted challenger is a revenge, a challenge or competition is not, and other
    // methods depend on whether the opponent is in the revenge list.
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::TargetInfo info = game.GetTargetInfo();
    if (info.mSelectMethod == kAcceptChallenger) {
        info.revenge = true;
    } else if (info.mSelectMethod == kChallenge || info.mSelectMethod == kCompetition) {
        info.revenge = false;
    } else if (TargetDataAccessor* accessor = GetInstance()) {
        Sys::Printf(kLogInfo, "====================SetTargetInfoRevenge============================ \n");
        // Not through the getter: working in an answer here could hand another opponent over in the middle of this
        // hand-over.
        const GhostRevengesInfo* revenges = accessor->IsRunning(Kind::Revenges) ? nullptr : &accessor->m_Revenges;
        // The list is null while its request is still running. The loop then does not run and the
        // flag stays false.
        Sys::Printf(kLogInfo, "=======================revenge %d==================================== \n",
                    AddressWord(revenges));
        info.revenge = false;
        for (int i = 0; revenges && i < revenges->GetEntryCount(); ++i) {
            // Once a match is found the flag stays true. The opponent's car ID was put in the
            // target info by the hand-over just before.
            info.revenge = info.revenge || revenges->GetItem(i)->GetCarId() == info.mOpponent_net_car_id;
        }
    } else {
        info.revenge = false;
    }
    game.SetTargetGhostInfo(info);
}

// Makes a given ghost the default opponent and hands it over at once, with no list or selection
// involved.
void TargetDataAccessor::SetGhostCar(const pb::GhostCar& ghost) {
    m_def_Car_ok = 0;
    // The ramp is kept as sent. Without the second argument a computer ghost would get a random
    // ramp of its area.
    m_def_Car = *MakeEntry(ghost, true);
    if (Mode::NetService::GetInstance()->IsCrownCar(m_def_Car.GetCarId(), m_def_Car.area)) {
        m_def_Car.crownLocked = false;
        // Area 0 gives crown 1, so 0 stays free for no crown.
        m_def_Car.crown = m_def_Car.area + 1;
    }
    // The crown has to be settled before this call, which reads it for both the target info and
    // the race settings.
    m_def_Car.SendGameInfoVsDataCarData();
    Sys::Printf(kLogInfo, "%sSetGhostCar=========================================================== \n", kRule);
    Sys::Printf(kLogInfo, "gc->revenge_level() %d ============================================== \n",
                static_cast<int>(ghost.revenge_level()));
    Sys::Printf(kLogInfo, "gc->ramp    %d ============================================== \n",
                static_cast<int>(ghost.ramp()));
    Sys::Printf(kLogInfo, "m_def_Car.ghost_level %d======================================= \n%s", m_def_Car.ghostLevel,
                kRule);
}
