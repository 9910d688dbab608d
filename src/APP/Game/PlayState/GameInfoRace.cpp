// GameInfo: the choice of a course, and the set-up that the race library gets for it.
#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Game/PlayState/Tables/StoryTable.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/Binding.h"
#include "Vorna/Link/rkLxData.h"
#include "Vorna/vorna.h"

namespace Mode {
namespace {

constexpr float kMillimetresPerMetre = 1000.0f;
constexpr int kFirstDeveloperStage = rk::kFreeStage + 1;
// The last valid stage is kStageCount - 1, so this range stops one short of it.
constexpr int kLastDeveloperStage = rk::kStageCount - 2;
constexpr int kCourseDataSets = 10;

constexpr const char* kSelectScript = "data/Course/Info/ktr2_Select.lua";
constexpr const char* kMapCodes[kMapCount] = {"TKY", "HKN", "TKI", "OSK", "KKS", "STR"};

// AsLinkData views a packet's bytes as an LxData in place, so a packet must be at least as large
// and as strictly aligned.
static_assert(sizeof(rk::LxData) <= RacePacket::kSize && alignof(rk::LxData) <= alignof(RacePacket));

rk::LxData* AsLinkData(RacePacket& packet) {
    return reinterpret_cast<rk::LxData*>(packet.bytes.data());
}

bool IsBelow(int index, int count) {
    return index >= 0 && index < count;
}

// Takes the library's ramp number. A ramp of the game's own must go through GetLibraryRamp first,
// as SetRamp does.
rk::SConfigRaceField StartAtRamp(int stage, int libraryRamp) {
    return {.eStage = stage, .eStartAreaId = rkGetRampArea(libraryRamp), .fStartAZ = rkGetRampAZ(libraryRamp)};
}

}  // namespace

// The common step of the choices below. The map follows from the road of the start area, and
// freeRun is cleared, so a free run must set its flag after this call.
void GameInfo::SelectField(const rk::SConfigRaceField& field) {
    m_play.field = field;
    m_play.map = GetMapOfRoad(field.eStartAreaId);
    m_play.freeRun = false;
}

// ---- Story ----------------------------------------------------------------------------------------------------------

void GameInfo::SelectSeries(int series) {
    const StoryPart& part = GetStoryPart(series);
    m_play.series = series;
    SelectField(part.field);
    // Slot 0 is the player's car, so rival 0 goes into slot 1, rival 1 into slot 2, and so on.
    for (int rival = 0; rival < rk::kMaxRivals; ++rival) {
        SetCarID(rival + 1, part.rivalCarId[rival]);
    }
}

// Ramp and course both follow from the episode's stage, while the field and the rivals come from
// its series. A number out of range changes nothing.
bool GameInfo::SetEpisodeID(int episode) {
    if (!IsBelow(episode, kStoryEpisodeCount)) {
        return false;
    }
    const StoryEpisodeEntry& entry = GetStoryEpisodeEntry(episode);
    m_play.episode = episode;
    m_play.ramp = GetRampOfStoryStage(entry.stage);
    m_play.course = GetRampRoute(m_play.ramp).course;
    SelectSeries(entry.series);
    return true;
}

// An episode may have two parts, which are neighbouring series. If its entry names series 7 and
// has a second part, 7 leads to 8 within the same episode; at 8 the comparison fails and the next
// episode is chosen. After the last episode SetEpisodeID refuses, and the choice stays as it was.
void GameInfo::SetEpisodeNext() {
    const StoryEpisodeEntry& entry = GetStoryEpisodeEntry(m_play.episode);
    if (entry.hasSecondPart && m_play.series == entry.series) {
        SelectSeries(entry.series + 1);
    } else {
        SetEpisodeID(m_play.episode + 1);
    }
}

int GameInfo::GetStoryEventNo() const {
    return m_play.series;
}

rk::SConfigStory GameInfo::GetStoryConfig() const {
    const StoryPlayInfo& story = m_play.user.story;
    rk::SConfigStory config{
        .nLap = static_cast<int>(story.GetRound()),
        .nLoss = story.GetLoseCount(m_play.episode),
        .eSeries = m_play.series,
    };
    // Rivals are counted from slot 1 up to the first slot without an entry, so a gap hides those
    // behind it. The limit is tested first, which keeps the slot number in range.
    while (config.nCharacterNum < rk::kMaxRivals && IsRaceCarEntry(config.nCharacterNum + 1)) {
        config.rivalCar[config.nCharacterNum] = GetCarShape(config.nCharacterNum + 1);
        ++config.nCharacterNum;
    }
    return config;
}

// ---- Time attack ----------------------------------------------------------------------------------------------------

bool GameInfo::SetCourse(int course) {
    if (!IsBelow(course, kCourseCount)) {
        return false;
    }
    m_play.course = course;
    SelectField(StartAtRamp(GetCourseStage(course), GetCourseStartRamp(course)));
    return true;
}

bool GameInfo::SetTimeAttackRace(int course, bool withTraffic) {
    // The course is tried first, so a refused one leaves the traffic choice and the other cars
    // untouched.
    if (!SetCourse(course)) {
        return false;
    }
    m_play.withTraffic = withTraffic;
    for (int slot = 1; slot < kRaceSlotCount; ++slot) {
        SetCarID(slot, kNoCar);
    }
    return true;
}

// ---- Target and versus ----------------------------------------------------------------------------------------------

bool GameInfo::SetRamp(int ramp) {
    if (!IsBelow(ramp, kRampCount)) {
        return false;
    }
    // Only the ramp and the field change here. The course stays as it was until ApplyRampCourse is
    // called, which SetTargetStage does by itself.
    m_play.ramp = ramp;
    SelectField(StartAtRamp(rk::kFreeStage, GetLibraryRamp(ramp)));
    return true;
}

int GameInfo::GetCurrentArea() const {
    return GetTargetStageEntry(m_play.ramp).area;
}

void GameInfo::ApplyRampCourse() {
    m_play.course = GetRampRoute(m_play.ramp).course;
}

bool GameInfo::SetTargetStage(int ramp) {
    if (!SetRamp(ramp)) {
        return false;
    }
    ApplyRampCourse();
    return true;
}

// The opponent's car must already be in slot 1: its ID is read back and stored again with the new
// aero and tire option. The slots behind it are emptied.
void GameInfo::SetTargetRace(const rk::SConfigTarget& target, int aero, bool tireOption) {
    m_play.target = target;
    SetCarID(1, GetCarID(1), aero, tireOption);
    for (int slot = 2; slot < kRaceSlotCount; ++slot) {
        SetCarID(slot, kNoCar);
    }
}

void GameInfo::SetConfigBattle(const rk::SConfigBattle& battle, const std::array<int, rk::kMaxRivals>& aero,
                               const std::array<bool, rk::kMaxRivals>& tireOption) {
    m_play.battle = battle;
    // GetRaceSetting later uses this count as the bound of its loop over the rivals' cars, so it
    // must not exceed kMaxRivals or fall below 0.
    m_play.battle.nRivalNum = std::clamp(battle.nRivalNum, 0, rk::kMaxRivals);
    for (int rival = 0; rival < rk::kMaxRivals; ++rival) {
        // Rivals within the count keep the car already in their slot, and the rest are emptied.
        // With a count of 1, slot 1 keeps its car and the slots from 2 up lose theirs.
        const int carId = rival < m_play.battle.nRivalNum ? GetCarID(rival + 1) : kNoCar;
        SetCarID(rival + 1, carId, aero[rival], tireOption[rival]);
    }
}

// ---- Free runs and the developers' choices --------------------------------------------------------------------------

bool GameInfo::SetStartArea(int areaId, float offset) {
    if (!IsBelow(areaId, rk::kAreaCount)) {
        return false;
    }
    // The offset comes in metres and the field holds millimetres: 1.5 becomes 1500.
    SelectField({.eStage = rk::kFreeStage, .eStartAreaId = areaId, .fStartAZ = offset * kMillimetresPerMetre});
    m_play.freeRun = true;
    return true;
}

bool GameInfo::SetRunArea(int stage, float offset) {
    if (stage < kFirstDeveloperStage || stage > kLastDeveloperStage) {
        return false;
    }
    SelectField(FindStagePosition(stage, offset * kMillimetresPerMetre));
    m_play.freeRun = true;
    // Makes GetRaceSetting keep the field's own stage, which it otherwise replaces with kFreeStage
    // in a free run.
    m_play.followStage = true;
    return true;
}

void GameInfo::SetCourseStage(int map, int course, bool night) {
    // The map must be set first, because FindCourseOnMap searches on m_play.map. An accepted
    // course then sets the map again from the road it starts on.
    SetAreaCode(map);
    SetCourse(FindCourseOnMap(m_play.map, course));
    SetNight(night);
}

// Each call runs the script afresh in its own Lua state. A script that fails to run, an error in
// the function and a call without results all give 0, so the caller can't tell these from a 0 that
// the script returned.
int GameInfo::CheckLoadData(int map, int course) {
    Sys::Lua::State script;
    try {
        if (const Sys::Lua::Status status = script.RunFile(kSelectScript); !status) {
            throw Sys::Lua::Error(status.message);
        }
        const std::vector<Sys::Lua::Value> results = script.Global("CheckLoadData").Call(map, course);
        return results.empty() ? 0 : results.front().ToInt();
    } catch (const Sys::Lua::Error& error) {
        Sys::Printf(Sys::kLogError, "Lua Error Message [%s]\n", error.what());
        return 0;
    }
}

void GameInfo::SetAreaCode(int map) {
    // A number out of range becomes kMapMetro, which keeps the index that GetMapCode uses within
    // kMapCodes.
    m_play.map = IsBelow(map, kMapCount) ? static_cast<MapIndex>(map) : kMapMetro;
}

const char* GameInfo::GetMapCode() const {
    return kMapCodes[m_play.map];
}

// A directory that is given wins over the index. Without one, 1 to 9 choose a test set, so 3 gives
// "data/TEST/Course3/"; 0, 10 and negative numbers give the normal folder.
void GameInfo::SetCourseDataPath(int index, const char* directory) {
    if (directory != nullptr) {
        m_play.courseDataPath = directory;
    } else if (index > 0 && index < kCourseDataSets) {
        m_play.courseDataPath = "data/TEST/Course" + std::to_string(index) + "/";
    } else {
        m_play.courseDataPath = "data/Course/";
    }
}

// ---- The set-up -----------------------------------------------------------------------------------------------------

rk::SConfigCarInfo GameInfo::GetCarShape(int slot) const {
    const RaceSlot& car = m_play.slots[slot];
    rk::SConfigCarInfo shape;
    // An empty slot yields the library's default shape, and the catalogue is not asked about
    // kNoCar.
    if (car.carId != kNoCar) {
        shape.eCarType = getCarModel(car.carId);
        m_pLinks->getCarShapeInfo(shape, car.carId, car.aero, car.tireOption);
    }
    return shape;
}

rk::EGameMode GameInfo::GetRaceMode() const {
    // The free run is tested before the mode, so it gives None even while a race mode is current.
    if (m_play.freeRun) {
        return rk::EGameMode::None;
    }
    switch (m_modeIds.current) {
    case kModeStoryRace:
        return rk::EGameMode::Story;
    case kModeEndingRace:
        return rk::EGameMode::Ending;
    case kModeTargetRace:
        return rk::EGameMode::Target;
    case kModeTimeAttackRace:
        return rk::EGameMode::TimeAttack;
    case kModeVersusRace:
        return m_place.IsEventMode() ? rk::EGameMode::Event : rk::EGameMode::Battle;
    case kModeDebugCourse:
        return rk::EGameMode::MapRunner;
    default:
        return rk::EGameMode::None;
    }
}

// The story, time attack, target and battle parts are filled in whatever the mode. GameMode has to
// be set before the field, the ghost recording and the link packets, which depend on it.
rk::SConfig GameInfo::GetRaceSetting() const {
    const UserData& user = m_play.user;
    rk::SConfig config;
    config.myCar = GetCarShape(0);
    config.nTunePower = user.tuning.power;
    config.nTuneHandling = user.tuning.handling;
    config.eTransMission = user.setting.transmission ? rk::ETransmission::MT : rk::ETransmission::AT;
    config.ePlayView = user.setting.view ? rk::EView::Third : rk::EView::First;
    config.bIsCardPlay = user.cardPlay;
    config.bRetireEnable = user.setting.retire;
    config.bRev = m_play.allowReverse;
    config.nRndSeed = m_play.randomSeed;
    config.GameMode = GetRaceMode();

    config.raceField = m_play.field;
    if (m_play.freeRun && !m_play.followStage) {
        config.raceField.eStage = rk::kFreeStage;
    }
    // The ramp's field names only where a versus race starts, with no goal. An event's race takes a field that it is
    // given as it stands, so it is given none, and runs from the ramp over the agreed distance like any versus race.
    if (config.GameMode == rk::EGameMode::Event) {
        config.raceField = {};
    }
    config.story = GetStoryConfig();
    config.timeAttack = {.eStage = GetCourseStage(m_play.course), .bOtherIsExist = m_play.withTraffic};

    config.target = m_play.target;
    config.target.eRamp = GetLibraryRamp(m_play.ramp);
    config.target.car = GetCarShape(1);
    config.sampling.bRecordGhost = config.GameMode == rk::EGameMode::Target;

    config.battle = m_play.battle;
    config.battle.eRamp = GetLibraryRamp(m_play.ramp);
    for (int rival = 0; rival < config.battle.nRivalNum; ++rival) {
        config.battle.rivalCar[rival] = GetCarShape(rival + 1);
    }
    // The library gets pointers into m_pPackets, not copies, so the packets must outlive its use
    // of this set-up.
    if (rk::IsLinkedMode(config.GameMode)) {
        config.pSend = AsLinkData(m_pPackets->own);
        std::ranges::transform(m_pPackets->received, config.pRecv.begin(), AsLinkData);
    }
    return config;
}

bool GameInfo::SetGhostBuffer(std::span<const uint8_t> trail) {
    // The trail must be smaller than the library's buffer. With a buffer of 1000 bytes, 999 are
    // taken; 1000 are refused, and the ghost held before is dropped too.
    if (std::ssize(trail) >= rkGetGhostBufferSize()) {
        Sys::Printf(Sys::kLogError, "--GameInfo::SetGhostBuffer   MemoryCpy Size Err --\n");
        m_play.ghost.clear();
        return false;
    }
    m_play.ghost = std::vector<uint8_t>(trail.begin(), trail.end());
    return true;
}

}  // namespace Mode
