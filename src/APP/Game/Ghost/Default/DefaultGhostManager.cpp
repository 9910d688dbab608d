/*
 * Builds computer opponents out of table rows. The choosing methods find the matching rows of a
 * loaded table, take one and pass it to setGhostCar, which copies the row's car and invents the
 * rest: course, shop and time of the last play. A table has to be loaded before a choice can
 * succeed; the shop list is optional, since a name is made up without it. The manager's own random
 * choices go through Draw, on generators that belong to the instance, so each ghost made moves
 * them on for the next.
 */
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"

#include <algorithm>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

namespace pb = k529::protobuf;
using namespace std::chrono_literals;
using Mode::GameInfo;

constexpr int kMessageShopSuffix = 80403;
constexpr size_t kSearchCodeLength = 5;
constexpr int kMostDaysBack = 7;
constexpr std::chrono::seconds kEarliestPlay = 13h;
constexpr std::chrono::seconds kLatestPlay = 18h;

struct CarColumn {
    DefaultGhostKind kind;
    void (pb::Car::*set)(std::uint32_t);
};

// The search number is missing here because the protocol takes it as text; DescribeCar writes it.
// kGhostLevel and kGhostClass are easily mixed up: the first goes to `ghost_level`, the second to
// `level`.
constexpr CarColumn kCarColumns[] = {
    {kGhostCarId, &pb::Car::set_car_id},
    {kGhostRegionId, &pb::Car::set_region_id},
    {kGhostManufacturer, &pb::Car::set_manufacturer},
    {kGhostModel, &pb::Car::set_model},
    {kGhostVisualModel, &pb::Car::set_visual_model},
    {kGhostDefaultColor, &pb::Car::set_default_color},
    {kGhostCustomColor, &pb::Car::set_custom_color},
    {kGhostWheel, &pb::Car::set_wheel},
    {kGhostWheelColor, &pb::Car::set_wheel_color},
    {kGhostAero, &pb::Car::set_aero},
    {kGhostBonnet, &pb::Car::set_bonnet},
    {kGhostWing, &pb::Car::set_wing},
    {kGhostMirror, &pb::Car::set_mirror},
    {kGhostSticker, &pb::Car::set_sticker},
    {kGhostStickerColor, &pb::Car::set_sticker_color},
    {kGhostNeon, &pb::Car::set_neon},
    {kGhostTrunk, &pb::Car::set_trunk},
    {kGhostTunePower, &pb::Car::set_tune_power},
    {kGhostTuneHandling, &pb::Car::set_tune_handling},
    {kGhostLevel, &pb::Car::set_ghost_level},
    {kGhostTitle, &pb::Car::set_title},
    {kGhostClass, &pb::Car::set_level},
};

std::optional<DefaultGhostManager> g_instance;

/// Evenly from `min` to `max`. The standard distributions differ from library to library; this one does not.
std::int64_t Draw(std::mt19937& generator, std::int64_t min, std::int64_t max) {
    // Splits the generator's 2^32 values into equal buckets, one per result. For 1 to 7 a bucket
    // holds 613566756 values; the 4 left over would give 8, so they are drawn again and no result
    // is favoured. `min` must not exceed `max`, and beyond 2^32 results the bucket would be 0.
    const std::int64_t bucket = (std::int64_t{1} << std::mt19937::word_size) / (max - min + 1);
    for (;;) {
        if (const std::int64_t value = min + static_cast<std::int64_t>(generator()) / bucket; value <= max) {
            return value;
        }
    }
}

void LoadTable(std::optional<DefaultGhostTable>& table, std::string_view path) {
    if (table) {
        return;
    }
    Sys::File::Handle file;
    Sys::File::LoadSync(path, file);
    // Must come before FreeData, as it reads the file's bytes; the rows keep copies of their
    // names.
    table = ReadDefaultGhostTable(file.GetBytes());
    Sys::File::FreeData(file);
    if (!table) {
        Sys::Printf(Sys::kLogInfo, "DefaultGhostManager::load() faild \n");
    }
}

// The pointers lead into the table and hold until it is unloaded. File order is kept, and an
// absent table gives an empty list.
std::vector<const DefaultGhostRow*> FindRows(const std::optional<DefaultGhostTable>& table, DefaultGhostKind kind,
                                             std::int32_t value) {
    std::vector<const DefaultGhostRow*> rows;
    for (size_t index = 0; table && index < table->size(); ++index) {
        if ((*table)[index].values[kind] == value) {
            rows.push_back(&(*table)[index]);
        }
    }
    return rows;
}

void DescribeCar(pb::Car& car, const DefaultGhostRow& row) {
    for (const CarColumn& column : kCarColumns) {
        (car.*column.set)(row.values[column.kind]);
    }
    car.set_name(row.name);
    // Keeps the leading digits: 1234567 becomes 12345, while 42 stays 42 without padding.
    car.set_search_code(std::to_string(row.values[kGhostSearchNumber]).substr(0, kSearchCodeLength));
    car.set_plate(0);
    car.set_plate_color(0);
    car.set_special_sticker(0);
    car.set_special_sticker_color(0);
    car.set_team_id(0);
    car.set_team_sticker(false);
    car.set_team_sticker_font(0);
    car.set_team_name("ＴＲＥＬＶＯ");
}

/// Those of the cabinet's own region or, when it has none, all. Empty while the list is being fetched.
std::vector<std::string> ListShopNames() {
    const auto service = Mode::NetService::GetInstance();
    std::vector<std::string> near;
    std::vector<std::string> all;
    if (service->GetPlaceListState() != Mode::ESystemState_Checking) {
        for (const pb::Place& place : service->GetPlaceList().places()) {
            all.push_back(place.shop_name());
            if (static_cast<int>(place.region_id()) == GameInfo::GetInstance().GetPlaceInfo().regionId) {
                near.push_back(place.shop_name());
            }
        }
    }
    return near.empty() ? all : near;
}

}  // namespace

DefaultGhostManager& DefaultGhostManager::Create() {
    return g_instance ? *g_instance : g_instance.emplace(static_cast<std::uint32_t>(GameInfo::GetInstance().GetTime()));
}

void DefaultGhostManager::Destroy() {
    g_instance.reset();
}

DefaultGhostManager* DefaultGhostManager::GetInstance() {
    return g_instance ? &*g_instance : nullptr;
}

void DefaultGhostManager::Connect(Mode::PlayLinks& links) {
    // Looks the instance up at each call, so the link may stay in place after Destroy and then
    // leaves `ghost` untouched.
    links.pickDefaultGhost = [](pb::GhostCar& ghost, int level) {
        if (g_instance) {
            g_instance->setDefaultGhostCarFromLevel(ghost, level, false);
        }
    };
}

DefaultGhostManager::DefaultGhostManager(std::uint32_t seed)
    : m_dayGenerator(seed), m_secondGenerator(seed), m_pickGenerator(seed) {}

// ---- The tables -----------------------------------------------------------------------------------------------------

void DefaultGhostManager::load(std::string_view path) {
    LoadTable(m_main, path);
}

void DefaultGhostManager::loadEx(std::string_view path) {
    LoadTable(m_ex, path);
}

void DefaultGhostManager::loadJp(std::string_view path) {
    LoadTable(m_jp, path);
}

void DefaultGhostManager::unload() {
    m_main.reset();
    m_ex.reset();
    m_jp.reset();
}

void DefaultGhostManager::updatePlaceList() {
    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] DefaultGhostManager::updatePlaceList()\n");
    Mode::NetService::GetInstance()->LoadPlaceList();
}

const DefaultGhostRow* DefaultGhostManager::FindRow(unsigned row, bool jp, const char* failure) const {
    const Table& table = jp ? m_jp : m_main;
    if (!table || row >= table->size()) {
        Sys::Printf(Sys::kLogInfo, "%s", failure);
        return nullptr;
    }
    return &(*table)[row];
}

std::int32_t DefaultGhostManager::getCarID(unsigned row, unsigned kind, bool jp) const {
    const DefaultGhostRow* found = FindRow(row, jp, "Erorr : DefaultGhostManager::getCarID() failed\n");
    // An unknown column gives 0 without a log line; only a missing row is reported.
    return found != nullptr && kind < kGhostKindCount ? found->values[kind] : 0;
}

const char* DefaultGhostManager::getName(unsigned row, bool jp) const {
    const DefaultGhostRow* found = FindRow(row, jp, "Erorr : DefaultGhostManager::getName() failed\n");
    // Points into the table's own string, so it is good until `unload` or Destroy.
    return found != nullptr ? found->name.c_str() : nullptr;
}

// ---- Choosing a row -------------------------------------------------------------------------------------------------

void DefaultGhostManager::setDefaultGhostCarFromCarID(pb::GhostCar& ghost, std::uint32_t carId) {
    if (const auto rows = FindRows(m_main, kGhostCarId, static_cast<std::int32_t>(carId)); !rows.empty()) {
        setGhostCar(ghost, *rows.front());
    }
}

void DefaultGhostManager::setDefaultGhostCarFromLevel(pb::GhostCar& ghost, int nLevel, bool ex) {
    const auto rows = FindRows(ex ? m_ex : m_main, kGhostLevel, nLevel);
    if (rows.empty()) {
        Sys::Printf(Sys::kLogError, "Erorr : setDefaultGhostCarFromLevel() failed: no car, nLevel=%d\n", nLevel);
        return;
    }
    setGhostCar(ghost, *rows[Pick(rows.size())]);
}

void DefaultGhostManager::setDefaultGhostCarFromLevel(pb::GhostCar& ghost, int nLevel, int nRegionID, unsigned seed) {
    // Regions are compared only in the table by prefecture. With it loaded, a level that the
    // prefecture lacks gives no ghost; the main table does not step in.
    auto rows = FindRows(m_jp ? m_jp : m_main, kGhostLevel, nLevel);
    if (m_jp) {
        std::erase_if(rows, [&](const DefaultGhostRow* row) { return row->values[kGhostRegionId] != nRegionID; });
    }
    if (rows.empty()) {
        Sys::Printf(Sys::kLogError, "Erorr : setDefaultGhostCarFromLevel() failed: no car, nLevel=%d, nRegionID=%d\n",
                    nLevel, nRegionID);
        return;
    }
    // The caller's seed picks the row, so m_pickGenerator is not used for it: with 3 rows, seed 10
    // takes index 1. The remainder needs the check for an empty list above.
    setGhostCar(ghost, *rows[seed % rows.size()]);
}

// ---- Making a ghost of it -------------------------------------------------------------------------------------------

void DefaultGhostManager::setGhostCar(pb::GhostCar& ghost, const DefaultGhostRow& row) {
    const int regionId = row.values[kGhostRegionId];
    pb::Car& car = *ghost.mutable_car();
    DescribeCar(car, row);
    car.set_last_played_at(makeLastPlayedTime());

    pb::Place& place = *car.mutable_last_played_place();
    place.set_region_id(regionId);
    place.set_place_id("JPN0128F");
    place.set_shop_name(getRandomShopName(regionId));
    place.set_country("JPN");

    ghost.set_area(getRandomArea());
    // Reads back the area set just before, since the ramps to draw from depend on it.
    ghost.set_ramp(getRandomRamp(static_cast<int>(ghost.area())));
    ghost.set_revenge_level(0);
    // ProcessChallenge tells computer ghosts from players' by this flag.
    ghost.set_nonhuman(true);
    ghost.set_ghost_level(row.values[kGhostLevel]);

    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] NAME = %s\n", row.name.c_str());
    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] CAR ID = %d\n", row.values[kGhostCarId]);
    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] GHOST LEVEL = %d\n", row.values[kGhostLevel]);
    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] REGION = %d\n", regionId);
    Sys::Printf(Sys::kLogContinue, "[DEF_GHOST] SHOP NAME = %s\n", place.shop_name().c_str());
}

size_t DefaultGhostManager::Pick(size_t count) {
    // The whole 32-bit range is drawn and then reduced: -1 turns into 4294967295, which for 10
    // entries gives index 5. `count` must not be 0, so callers that pick from a list test first
    // that it is not empty.
    return static_cast<std::uint32_t>(Draw(m_pickGenerator, INT32_MIN, INT32_MAX)) % count;
}

std::string DefaultGhostManager::getRandomShopName(int regionId) {
    if (const std::vector<std::string> names = ListShopNames(); !names.empty()) {
        return names[Pick(names.size())];
    }
    // With no shop list yet, or an empty one, the name is made from the region's name and a fixed
    // suffix message.
    return std::string(GameInfo::GetRegionName(regionId)) +
           Sys::MessageDBManager::GetInstance().GetMessageText(kMessageShopSuffix);
}

int DefaultGhostManager::getRandomArea() {
    const std::vector<int> areas = GameInfo::GetOfferedAreas();
    return areas.empty() ? 0 : areas[Pick(areas.size())];
}

int DefaultGhostManager::getRandomRamp(int area) {
    const Mode::AreaEntry entry = GameInfo::GetAreaEntry(area);
    // Sorts the two, so an entry that lists its ramps downwards works too. Both ends are included:
    // ramps 4 to 7 pick among 4 offsets, 0 to 3.
    const auto [first, last] = std::minmax(entry.firstRamp, entry.lastRamp);
    return first + static_cast<int>(Pick(last - first + 1));
}

std::uint32_t DefaultGhostManager::makeLastPlayedTime() {
    using std::chrono::days;
    using std::chrono::seconds;
    const seconds offset = Sys::Utility::GetLocalTimeOffset();
    // Days are cut at local midnight, so the offset is added before rounding and taken off at the
    // end. With an offset of 9 h, 20:00 UTC on the 10th is the 11th locally; one day back at 13:00
    // gives the 10th, 13:00 local, stored as 04:00 UTC.
    const days today = std::chrono::floor<days>(seconds(GameInfo::GetInstance().GetTime()) + offset);
    // At least one day back: even 18:00 yesterday lies before now, so the play time is never in
    // the future.
    const days back(Draw(m_dayGenerator, 1, kMostDaysBack));
    const seconds timeOfDay(Draw(m_secondGenerator, kEarliestPlay.count(), kLatestPlay.count()));
    return static_cast<std::uint32_t>((today - back + timeOfDay - offset).count());
}
