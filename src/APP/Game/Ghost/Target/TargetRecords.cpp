/*
 * Turns cars sent by the game server into list entries, keeps them in lists that own them, and
 * finds a model's position among its maker's models. A caller fills an entry through SetCar, adds
 * its own values and moves the entry into a list by position or by friendship. The row getters
 * look their entry up through GetItem, whose null for a bad index becomes 0, false or an empty
 * text, so a menu may ask for rows that do not exist. Select passes one entry on to the play
 * state. GetHorsePowerText and GetPlayDateText share one text buffer per list.
 */
#include "APP/Game/Ghost/Target/TargetRecords.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

namespace {

/// A car's team name when the server sends none: the game's own title word.
constexpr char kDefaultTeamName[] = "ＴＲＥＬＶＯ";
constexpr char kTitlePlaceholder[] = "称号＊＊＊＊＊＊＊";
constexpr int kStrongerMargin = 5;  ///< Tuning levels above the player's that mark a stronger car.

/// The models of each maker in the search counts' order: the lowest content level that offers one, and its car number
/// (display id minus 2, or 0). Maker 5 has none.
struct MakerModel {
    int contentLevel;
    int carNumber;
};
// Row order is data here: GetCarIDFromMaker returns a position counted along these rows, so moving
// or inserting one changes the result for the models behind it.
constexpr MakerModel kMaker0[] = {{3, 15}, {0, 16}, {0, 4},  {0, 9}, {0, 12}, {0, 0},  {0, 2},
                                  {0, 3},  {0, 11}, {0, 10}, {0, 7}, {0, 6},  {0, 13}, {0, 14}};
constexpr MakerModel kMaker1[] = {{5, 24}, {0, 25}, {0, 23}, {0, 19}, {0, 21}, {0, 17}, {0, 22}, {0, 18}};
constexpr MakerModel kMaker2[] = {{0, 38}, {0, 36}, {0, 34}, {0, 27}, {0, 33}, {0, 31}, {0, 29}, {0, 35}, {0, 37}};
constexpr MakerModel kMaker3[] = {{0, 42}, {0, 47}, {0, 45}, {0, 39}, {0, 44}, {0, 41}, {0, 46}, {0, 48}};
constexpr MakerModel kMaker4[] = {{4, 62}, {5, 61}, {3, 63}, {0, 60}, {0, 49}, {0, 52},
                                  {0, 53}, {0, 54}, {0, 50}, {0, 55}, {0, 59}, {0, 57}};
constexpr MakerModel kMaker6[] = {{1, 69}, {0, 68}, {0, 67}};
constexpr MakerModel kMaker7[] = {{3, 72}, {2, 73}, {0, 70}};
// Indexed by maker number. The empty span holds the place of maker 5, so that makers 6 and 7 stay
// at their own index.
constexpr std::span<const MakerModel> kMakerModels[] = {kMaker0, kMaker1, kMaker2, kMaker3,
                                                        kMaker4, {},      kMaker6, kMaker7};

constexpr int kDisplayIdOffset = 2;  ///< Car numbers but 0 are display ids minus this.

}  // namespace

// ---- Entries --------------------------------------------------------------------------------------------------------

void TargetGhost_Car_data::SetCar(const k529::protobuf::Car& source) {
    car = source;
    // A team id of 0 counts as no team, even when the server sent the field.
    hasTeam = source.has_team_id() && source.team_id() != 0;
    // The default stands in only for a name field that is absent; a name that was sent empty stays
    // empty.
    teamName = !hasTeam ? "" : source.has_team_name() ? source.team_name() : kDefaultTeamName;
    // Friendship and crown values do not come with the car, so they are reset here. Set them after
    // SetCar, or they are lost.
    friendshipLevel = 0;
    friendRevengeLevel = 0;
    crown = 0;
    crownLocked = false;
}

// ---- Lists ----------------------------------------------------------------------------------------------------------

void TargetGhostCarData::Clear() {
    // Destroys the entries, so pointers from GetItem end here. The selected index and the extra
    // fields of derived lists, such as hitCount, keep their values.
    m_entries.clear();
    count = 0;
}

// Const covers the list, not its entries: the caller gets an entry that it may change. The list
// keeps ownership.
TargetGhostCarData::Entry* TargetGhostCarData::GetItem(int index) const {
    return index >= 0 && index < GetEntryCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

TargetGhostCarData::Entry& TargetGhostCarData::Append(std::unique_ptr<Entry> entry) {
    // Entries live on the heap, so references to them survive when the vector grows. `count` is
    // not updated, as it holds the server's number and not the list's size.
    return *m_entries.emplace_back(std::move(entry));
}

TargetGhostCarData::Entry& TargetGhostCarData::Insert(int index, std::unique_ptr<Entry> entry) {
    // In a list of 4, index -3 inserts at the front and index 99 at the end. The entry must not be
    // null, because the new element is dereferenced for the return value.
    const auto at = m_entries.begin() + std::clamp(index, 0, GetEntryCount());
    return **m_entries.insert(at, std::move(entry));
}

std::unique_ptr<TargetGhostCarData::Entry> TargetGhostCarData::Take(int index) {
    if (!GetItem(index)) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise destroy the entry with its slot.
    // Later entries move down by one index.
    std::unique_ptr<Entry> taken = std::move(m_entries[static_cast<size_t>(index)]);
    m_entries.erase(m_entries.begin() + index);
    return taken;
}

TargetGhostCarData::Entry& TargetGhostCarData::InsertByFriendship(std::unique_ptr<Entry> entry, int first) {
    // Expects the entries from `first` on to be in this order already, since it stops at the first
    // one that ranks lower. With friendship levels 3, 2, 2 and play times 900, 600, 400, a new
    // entry of level 2 played at 500 lands at index 2. A tie in both values goes behind the
    // existing entry.
    for (int i = std::max(first, 0); i < GetEntryCount(); ++i) {
        const Entry& other = *m_entries[static_cast<size_t>(i)];
        const bool isLessFriend = other.friendshipLevel < entry->friendshipLevel;
        const bool isOlder =
            other.friendshipLevel == entry->friendshipLevel && other.car.last_played_at() < entry->car.last_played_at();
        if (isLessFriend || isOlder) {
            return Insert(i, std::move(entry));
        }
    }
    return Append(std::move(entry));
}

void TargetGhostCarData::Select(int index) {
    if (const Entry* entry = GetItem(index)) {
        // An index outside the list leaves the earlier selection and the play state as they were.
        m_niSelected = index;
        entry->SendGameInfoVsDataCarData();
    }
}

const char* TargetGhostCarData::GetName(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? entry->car.name().c_str() : "";
}

const char* TargetGhostCarData::GetTeamName(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? entry->teamName.c_str() : "";
}

bool TargetGhostCarData::HasTeam(int index) const {
    const Entry* entry = GetItem(index);
    return entry && entry->car.team_id() != 0;
}

const char* TargetGhostCarData::GetHorsePowerText(int index) const {
    const Entry* entry = GetItem(index);
    if (!entry) {
        return "";
    }
    Mode::MenuStrUtil text;
    // Kept in the list because the returned pointer must outlive this call. The next horsepower or
    // play date text of the same list overwrites it.
    m_text = text.GetHorsePowerString(entry->GetVisualModel(), static_cast<int>(entry->car.tune_power()),
                                      static_cast<int>(entry->car.tune_handling()));
    return m_text.c_str();
}

const char* TargetGhostCarData::GetShopName(int index) const {
    const Entry* entry = GetItem(index);
    // Protobuf returns a default instance for an unset message field, so the chain also holds for
    // a car without a last played place.
    return entry ? entry->car.last_played_place().shop_name().c_str() : "";
}

const char* TargetGhostCarData::GetPlayDateText(int index) const {
    const Entry* entry = GetItem(index);
    if (!entry) {
        return "";
    }
    Mode::MenuStrUtil text;
    m_text = text.FormatDateTime(static_cast<std::time_t>(entry->car.last_played_at()));
    return m_text.c_str();
}

const char* TargetGhostCarData::GetRegionNameText(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? Mode::GameInfo::GetRegionName(static_cast<int>(entry->car.region_id())) : "";
}

int TargetGhostCarData::GetCrown(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? entry->crown : 0;
}

int TargetGhostCarData::GetFriendRevengeLevel(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? entry->friendRevengeLevel : 0;
}

bool TargetGhostCarData::IsOwnCar(int index) const {
    const Entry* entry = GetItem(index);
    return entry && entry->IsPlayersCar();
}

bool TargetGhostCarData::IsStrongerThanPlayer(int index) const {
    const Entry* entry = GetItem(index);
    if (!entry) {
        return false;
    }
    const Mode::SettingInfo& tuning = Mode::GameInfo::GetInstance().GetUserData().tuning;
    // The margin itself is not enough: for a player with 10 + 8 = 18, a car of 23 is not stronger,
    // a car of 24 is.
    return entry->GetTuneTotal() - (tuning.power + tuning.handling) > kStrongerMargin;
}

int TargetGhostCarData::GetClassGroup(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? Mode::MenuStrUtil().ClassifyRankCode(static_cast<int>(entry->car.level())).group : 0;
}

int TargetGhostCarData::GetClassIndex(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? Mode::MenuStrUtil().ClassifyRankCode(static_cast<int>(entry->car.level())).index : 0;
}

int TargetGhostCarData::GetArea(int index) const {
    const Entry* entry = GetItem(index);
    // 0 is also a real area, so a caller that must tell it from a missing row has to check
    // GetItem.
    return entry ? entry->area : 0;
}

std::uint32_t TargetGhostCarData::GetCarID(int index) const {
    const Entry* entry = GetItem(index);
    return entry ? entry->GetCarId() : 0;
}

bool TargetGhostCarData::IsCrownLocked(int index) const {
    const Entry* entry = GetItem(index);
    return entry && entry->crownLocked;
}

const char* TargetGhostCarData::GetTitlePlaceholder() {
    return kTitlePlaceholder;
}

bool TargetGhost_Car_data::IsPlayersCar() const {
    // An entry without a car (an area that no one holds) is nobody's, even for a player without a car.
    return GetCarId() != 0 && GetCarId() == Mode::GameInfo::GetInstance().GetUserData().netCarId;
}

// The time is taken when the object is built, and Clear does not renew it.
TargetCarSummary::TargetCarSummary() : fetchTime(Mode::GameInfo::GetInstance().GetTime()) {}

// ---- Battle info and counts -----------------------------------------------------------------------------------------

void GhostBattleInfo::Clear() {
    hasRevenges = false;
    hasHistory = false;
    stickerTeamIds.fill(0);
    stickerTeamNames.fill("");
    stickerCounts.fill(0);
    stickerCount = 0;
    friends.Clear();
}

// Writes the value to the totals of every depth and to both fields of each model. Filling with -1
// marks the counts as unavailable, which MakeSearchCountText shows as an empty text.
void TargetSearchCountTable::Fill(int value) {
    for (Region& region : regions) {
        region.total = value;
        for (Level& level : region.levels) {
            level.total = value;
            for (Maker& maker : level.makers) {
                maker.total = value;
                maker.models.fill({value, value});
            }
        }
    }
}

// Counts only the rows offered at the content level, so a model's position depends on that level.
// For maker 7 at level 2, the row {3, 72} is skipped, {2, 73} gets position 0 and {0, 70} position
// 1; at level 3 they get 0, 1 and 2.
int GetCarIDFromMaker(int maker, int model, int contentLevel) {
    if (maker < 0 || maker >= static_cast<int>(std::size(kMakerModels))) {
        return -1;
    }
    int position = 0;
    for (const MakerModel& row : kMakerModels[maker]) {
        if (row.contentLevel > contentLevel) {
            continue;
        }
        // Car number 0 is its own display id; the offset would turn it into 2. Number 70 becomes
        // display id 72.
        const int displayId = row.carNumber == 0 ? 0 : row.carNumber + kDisplayIdOffset;
        if (getCarModel(displayId) == model) {
            return position;
        }
        ++position;
    }
    return -1;
}
