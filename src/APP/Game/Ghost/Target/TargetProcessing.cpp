// How the server's answers become the accessor's lists, and the lists that it builds from the network service's.
#include <algorithm>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;

namespace {

constexpr unsigned kLogInfo = 1;
constexpr unsigned kLogError = 3;
// Counts under this region number go to slot 0 of the search table.
constexpr int kAllRegionsAbroad = 99;
// When the last ghost of a summary has this level, ProcessGhostSummary puts in a computer ghost of
// the same level.
constexpr int kExGhostLevel = 10;
constexpr int kExGhostPosition = 9;    ///< The entry that a top-level computer ghost replaces.
constexpr int kComputerPositions = 9;  ///< A computer ghost goes to one of the first ten places.
constexpr int kMinutesPerFiller = 6;   ///< Filler entries look played some minutes apart.
constexpr int kSecondsPerMinute = 60;
constexpr char kRule[] = "=======================================================================\n";

void LogEntry(const TargetGhost_Car_data& entry) {
    Sys::Printf(kLogInfo, "=============a->visual_model      %d \n", entry.GetVisualModel());
    Sys::Printf(kLogInfo, "=============a->car_id            %d \n", static_cast<int>(entry.GetCarId()));
    Sys::Printf(kLogInfo, "=============a->nh\t\t\t\t  %d \n", entry.nonhuman ? 1 : 0);
    Sys::Printf(kLogInfo, "=============a->name\t \t      %s \n", entry.car.name().c_str());
}

// The lists own their entries, so an entry that is to appear in a second list needs a copy of its
// own.
std::unique_ptr<TargetGhost_Car_data> Copy(const TargetGhost_Car_data& entry) {
    return std::make_unique<TargetGhost_Car_data>(entry);
}

Mode::NetService& Net() {
    // The instance is used without a test, so the network service must exist before any method
    // here that asks it for crowns or counts.
    return *Mode::NetService::GetInstance();
}

}  // namespace

int TargetDataAccessor::GetRandomSeed(int index) const {
    // An index outside the table gives seed 0 instead of failing. Callers rely on this when they
    // add an offset to an area.
    return index >= 0 && index < kSeedCount ? m_RandomSeed[index] : 0;
}

int TargetDataAccessor::GetRampRandom(int area, int seedIndex) const {
    const Mode::AreaEntry entry = Mode::GameInfo::GetAreaEntry(area);
    Sys::Printf(kLogInfo, "==GetRampRandom %d\n", area);
    Sys::Printf(kLogInfo, "==mRampStart %d mRampEnd %d \n", entry.firstRamp, entry.lastRamp);
    // An index of -1 asks for a draw without a seed. Any other index uses the stored seed, so that
    // the ramp does not depend on when it is drawn.
    if (seedIndex == -1) {
        return DrawUnseeded(entry.firstRamp, entry.lastRamp);
    }
    return DrawSeeded(entry.firstRamp, entry.lastRamp, static_cast<std::uint32_t>(GetRandomSeed(seedIndex)));
}

// Turns a server ghost into a list entry owned by the caller. Friend levels and crown flags are
// not set here. ApplyFriendInfo and UpdateCrownFlags add them afterwards.
std::unique_ptr<TargetGhost_Car_data> TargetDataAccessor::MakeEntry(const pb::GhostCar& ghost, bool keepRamp) const {
    auto entry = std::make_unique<TargetGhost_Car_data>();
    entry->SetCar(ghost.car());
    entry->area = static_cast<int>(ghost.area());
    entry->ramp = static_cast<int>(ghost.ramp());
    entry->revengeLevel = static_cast<int>(ghost.revenge_level());
    entry->nonhuman = ghost.nonhuman();
    entry->ghostLevel = static_cast<int>(ghost.car().ghost_level());
    // A computer ghost has its ramp drawn anew from its area, unless the caller wants the one in
    // the message.
    if (entry->nonhuman && !keepRamp) {
        entry->ramp = GetRampRandom(entry->area, -1);
    }
    return entry;
}

// Looks the car up among the friends that ProcessBattleInfo stored, so that answer has to be
// processed first for friends to be recognized. An entry that matches no friend keeps its values.
void TargetDataAccessor::ApplyFriendInfo(TargetGhost_Car_data& entry) const {
    const TargetGhostCarData& friends = m_GhostBattleInfo.friends;
    for (int i = 0; i < friends.GetEntryCount(); ++i) {
        const TargetGhost_Car_data& friendCar = *friends.GetItem(i);
        if (friendCar.GetCarId() == entry.GetCarId()) {
            entry.friendRevengeLevel = friendCar.friendRevengeLevel;
            // The friend record's revenge level replaces the one that came with the entry. The
            // search does not stop at a match, so with a repeated car ID the last friend wins.
            entry.revengeLevel = friendCar.friendRevengeLevel;
            entry.friendshipLevel = friendCar.friendshipLevel;
        }
    }
}

void TargetDataAccessor::ApplyFriendInfo(TargetGhostCarData& list) const {
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        ApplyFriendInfo(*list.GetItem(i));
    }
}

void TargetDataAccessor::UpdateCrownFlags(TargetGhost_Car_data& entry) {
    // Crowns are held per area, so an entry without one cannot be checked.
    if (entry.area == TargetGhost_Car_data::kNone) {
        return;
    }
    Mode::NetService& net = Net();
    // Flags are only written for a crown holder. For other cars nothing is cleared, so the entry
    // must come in with its crown at 0 if it is not to show an old one.
    if (net.IsCrownCar(entry.GetCarId(), entry.area)) {
        entry.crownLocked = false;
        entry.crown = entry.area + 1;
        // The lock is asked about only once the car is known to hold the crown.
        if (net.IsCrownLocked(entry.GetCarId(), entry.area)) {
            entry.crownLocked = true;
        }
    }
}

void TargetDataAccessor::UpdateCrownFlags(TargetGhostCarData& list) {
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        UpdateCrownFlags(*list.GetItem(i));
    }
}

// ---- Lists from the network service ---------------------------------------------------------------------------------

void TargetDataAccessor::SetCrownCarInfo() {
    // Rebuilt from scratch, with one entry for each area available at the current content level.
    m_CrownList.Clear();
    m_CrownList.count = kListLength;
    Sys::Printf(kLogInfo, "========SetCrownCarInfo \n");
    for (int n = 0; n < GetAvailableAreaCount(); ++n) {
        // n is a place in the list of available areas, and the ID found there is what the crown
        // and ramp lookups need.
        const int area = GetAvailableAreaID(n);
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->SetCar(Net().GetCrownCar(area));
        Sys::Printf(kLogInfo, "========CarDataCrown %d  \n", area);
        Sys::Printf(kLogInfo, "====== CarDataCrown name  %s \n", entry->car.name().c_str());
        Sys::Printf(kLogInfo, "====== CarDataCrown last_played_at  %d \n",
                    static_cast<int>(entry->car.last_played_at()));
        entry->area = area;
        // No check with IsCrownCar is needed, because the car was fetched as this area's crown
        // car.
        entry->crown = area + 1;
        // Each area uses seed 0 but draws from its own range of ramps, so rebuilding the list with
        // the same seeds does not call for new ramps.
        entry->ramp = GetRampRandom(area, 0);
        entry->crownLocked = false;
        entry->ghostLevel = static_cast<int>(entry->car.ghost_level());
        m_CrownList.Append(std::move(entry));
    }
}

void TargetDataAccessor::SetTargetCarSummaryCount() {
    Sys::Printf(kLogInfo, "=============TargetDataAccessor::SetTargetCarSummaryCount \n");
    const pb::CarSummaryCount& counts = Net().GetCarSummaryCount();
    // With no summary at all the table is filled with -1, which keeps "no counts" apart from
    // "counted, no hits". Otherwise it must start at 0, because the hits are added to it.
    FillCountTable(counts, counts.summary_size() == 0 ? -1 : 0);
}

void TargetDataAccessor::ProcessCarSummaryCount(const pb::CarSummaryCount& response) {
    Sys::Printf(kLogInfo, "=============CarSummaryCount_SearchCounteMax====== %d \n", response.summary_size());
    // A search answer starts at 0 even when it is empty, so here an empty answer reads as no hits.
    FillCountTable(response, 0);
}

void TargetDataAccessor::FillCountTable(const pb::CarSummaryCount& counts, int initial) {
    using Table = TargetSearchCountTable;
    // The table is a tree of region, level, maker and model. Each record adds its hits to the
    // totals on the way down and stops at the first number out of range. With 5 hits, a valid
    // region and level but an unknown maker, region and level gain 5 and nothing below them
    // changes.
    m_CountTable.Fill(initial);
    Sys::Printf(kLogInfo, "=============TargetDataAccessor::SetTargetCarSummaryCount  g_size[%d] \n",
                counts.summary_size());
    const int contentLevel = Sys::VersionInfo::GetInstance().GetContentLevel();
    for (const auto& count : counts.summary()) {
        // Mapped before the range check, so that region 99 is counted in slot 0 and not judged by
        // its own number.
        const std::uint32_t region = count.region_id() == kAllRegionsAbroad ? 0 : count.region_id();
        Sys::Printf(kLogInfo, "=============TargetDataAccessor::SetTargetCarSummaryCount region_id[%d] \n",
                    static_cast<int>(region));
        const auto hits = static_cast<int>(count.hit_count());
        if (region >= Table::kRegions) {
            continue;
        }
        Table::Region& regionSlot = m_CountTable.regions[region];
        regionSlot.total += hits;
        if (count.ghost_level() >= Table::kLevels) {
            continue;
        }
        Table::Level& levelSlot = regionSlot.levels[count.ghost_level()];
        levelSlot.total += hits;
        if (count.manufacturer() >= Table::kMakers) {
            continue;
        }
        Table::Maker& makerSlot = levelSlot.makers[count.manufacturer()];
        makerSlot.total += hits;
        // Models are stored by their place in the maker's menu, which depends on the content
        // level, and not by the server's model number.
        const int position =
            GetCarIDFromMaker(static_cast<int>(count.manufacturer()), static_cast<int>(count.model()), contentLevel);
        // A model without a place in the menu is left out of the model counts, though its hits are
        // already in the maker's total.
        if (position < 0 || position >= Table::kModels) {
            Sys::Printf(kLogInfo, "=============MenuBuyCarInfo::GetCarIDFromMaker -1  f%d->m_di%d, m%d  \n",
                        static_cast<int>(count.manufacturer()), position, static_cast<int>(count.model()));
            continue;
        }
        makerSlot.models[static_cast<size_t>(position)].count += hits;
    }
}

// ---- Answers --------------------------------------------------------------------------------------------------------

void TargetDataAccessor::ProcessGhostList(const pb::GhostList& response, TargetGhostCarData& list) {
    // Entries are added behind those already in the list. A caller that wants this answer alone
    // must pass an empty list.
    for (int i = 0; i < response.ghosts_size(); ++i) {
        Sys::Printf(kLogInfo, "=============DATA GET [%d]====== \n", i);
        TargetGhost_Car_data& entry = list.Append(MakeEntry(response.ghosts(i)));
        Sys::Printf(kLogInfo, "========a->ghost_level %d =================== \n", entry.ghostLevel);
        Sys::Printf(kLogInfo, "========a->rev %d =================== \n", entry.revengeLevel);
    }
    list.count = response.ghosts_size();
    // Friend levels and crowns are filled in once all entries are present, each by car ID.
    ApplyFriendInfo(list);
    UpdateCrownFlags(list);
}

void TargetDataAccessor::ProcessBattleHistory(const pb::LoadGhostBattleHistoryResponse& response) {
    for (const pb::Car& car : response.cars()) {
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->SetCar(car);
        // A history record holds a car but no place. Without an area, UpdateCrownFlags passes the
        // entry over.
        entry->area = TargetGhost_Car_data::kNone;
        entry->ramp = TargetGhost_Car_data::kNone;
        // Stays -1 unless the car is a friend's, in which case ApplyFriendInfo puts the friend's
        // level here.
        entry->revengeLevel = -1;
        entry->nonhuman = true;
        entry->ghostLevel = static_cast<int>(car.ghost_level());
        m_BattleHistory.Append(std::move(entry));
    }
    m_BattleHistory.count = response.cars_size();
    ApplyFriendInfo(m_BattleHistory);
    UpdateCrownFlags(m_BattleHistory);
}

void TargetDataAccessor::ProcessGhostSummary(const pb::GhostSummary& response) {
    // These follow the order of the server's answer, not that of the list, which is arranged by
    // friendship. After an empty answer both are 0, so no top-level ghost is added.
    int lastArea = 0;
    int lastLevel = 0;
    for (int i = 0; i < response.ghosts_size(); ++i) {
        Sys::Printf(kLogInfo, "=============DATA GET [%d]====== \n", i);
        auto entry = MakeEntry(response.ghosts(i));
        if (entry->nonhuman) {
            Sys::Printf(kLogInfo, "========a->ramp %d =================== \n", entry->ramp);
        }
        // Must come before the insertion, which uses the friendship level to find the entry's
        // place.
        ApplyFriendInfo(*entry);
        lastArea = entry->area;
        lastLevel = entry->ghostLevel;
        m_GhostSummary.InsertByFriendship(std::move(entry));
    }
    // Mark -1 asks for a place drawn from the seeds.
    PlaceRandomNonhumanGhost(-1, lastArea);
    if (lastLevel == kExGhostLevel) {
        pb::GhostCar ghost;
        // If there is no manager, the message keeps its default values and the entry is built from
        // those.
        if (DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
            ghosts->setDefaultGhostCarFromLevel(ghost, kExGhostLevel, true);
        }
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->SetCar(ghost.car());
        // The ghost joins the area of the summary's last entry, not the one in its own message,
        // and its ramp is drawn from that area to match.
        entry->area = lastArea;
        entry->revengeLevel = static_cast<int>(ghost.revenge_level());
        entry->nonhuman = ghost.nonhuman();
        entry->ghostLevel = static_cast<int>(ghost.car().ghost_level());
        entry->ramp = GetRampRandom(lastArea, -1);
        // The ghost replaces an entry and never lengthens the list. If the list is not full, it is
        // dropped at the end of this block.
        if (m_GhostSummary.GetEntryCount() >= kListLength) {
            Sys::Printf(kLogInfo, "%s", kRule);
            Sys::Printf(kLogInfo, "========erase Ex TargetGhost================================================= \n");
            LogEntry(*m_GhostSummary.GetItem(kExGhostPosition));
            // The returned owner is not kept, so the entry is destroyed here. That is why it is
            // logged first.
            m_GhostSummary.Take(kExGhostPosition);
            Sys::Printf(kLogInfo, "========insert EX TargetGhost======================================== \n");
            LogEntry(*entry);
            Sys::Printf(kLogInfo, "%s", kRule);
            // Going in at the index just vacated leaves the other entries in their places.
            m_GhostSummary.Insert(kExGhostPosition, std::move(entry));
        }
    }
    // Run after the replacements, so that the computer ghost put in above is checked too.
    UpdateCrownFlags(m_GhostSummary);
    m_GhostSummary.count = response.ghosts_size();
}

void TargetDataAccessor::PlaceRandomNonhumanGhost(int mark, int area) {
    // Any mark other than -1 fixes the place at 9 and changes the seed for the pick. With -1 the
    // place is drawn from 0 to 9 with the area's seed.
    const bool isMarked = mark != -1;
    const int seed = GetRandomSeed(area);
    const int position =
        isMarked ? kComputerPositions : DrawSeeded(0, kComputerPositions, static_cast<std::uint32_t>(seed));
    Sys::Printf(kLogInfo, "%s", kRule);
    Sys::Printf(kLogInfo, "=============set_ Point [ %d ] ====== \n", position);
    Sys::Printf(kLogInfo, "=============set_ seed  [ %d ] ====== \n", seed);
    // Holds list indexes of the computer ghosts, not the entries themselves, so it is of use only
    // until the list changes.
    std::vector<int> computers;
    for (int i = 0; i < m_GhostSummary.GetEntryCount(); ++i) {
        if (m_GhostSummary.GetItem(i)->nonhuman) {
            computers.push_back(i);
        }
    }
    // The pick uses a different seed index from the place, area + 1 or area + 3 against area, so
    // that one draw does not settle the other.
    const int pickSeed = GetRandomSeed(isMarked ? area + 3 : area + 1);
    // Three computer ghosts give a draw from 0 to 2. With none, the upper bound would be -1, so it
    // is raised to 0 to keep the range valid, and the result goes unused.
    const int pick =
        DrawSeeded(0, std::max(static_cast<int>(computers.size()) - 1, 0), static_cast<std::uint32_t>(pickSeed));
    // Checked before the list is touched, since there is no index to take.
    if (computers.empty()) {
        Sys::Printf(kLogInfo, "%s", kRule);
        return;
    }
    // The entry now belongs to this function. The indexes gathered above no longer fit the list
    // after this.
    std::unique_ptr<TargetGhost_Car_data> taken = m_GhostSummary.Take(computers[static_cast<size_t>(pick)]);
    Sys::Printf(kLogInfo, "=============insert TargetGhost======================================== \n");
    LogEntry(*taken);
    // The pointer is only good until the Take below, which destroys the entry, so the logging has
    // to come first.
    if (const TargetGhost_Car_data* replaced = m_GhostSummary.GetItem(position)) {
        Sys::Printf(kLogInfo, "========erase TargetGhost====================================================== \n");
        LogEntry(*replaced);
        m_GhostSummary.Take(position);
        m_GhostSummary.Insert(position, std::move(taken));
    }
    Sys::Printf(kLogInfo, "%s", kRule);
}

void TargetDataAccessor::ProcessBattleInfo(const pb::LoadGhostBattleInfoResponse& response) {
    // Stores stickers, record flags and friends for the other methods: ApplyFriendInfo and the car
    // search read the friends, the hand-over the stickers. In battle info mode 1 it also prepares
    // the default opponent.
    GhostBattleInfo& info = m_GhostBattleInfo;
    Sys::Printf(kLogInfo, "========has_stickers() ===== \n");
    // Cut to the fixed number of slots, as the server may send more stickers than fit.
    info.stickerCount = std::min(response.stickers_size(), GhostBattleInfo::kMaxStickers);
    for (int i = 0; i < info.stickerCount; ++i) {
        const auto& sticker = response.stickers(i);
        const auto slot = static_cast<size_t>(i);
        // Absent fields are written as 0 or empty text, so that a slot does not keep the team of
        // an earlier answer.
        info.stickerTeamIds[slot] = sticker.has_team_id() ? sticker.team_id() : 0;
        info.stickerTeamNames[slot] = sticker.has_team_name() ? sticker.team_name() : "";
        info.stickerCounts[slot] = sticker.count();
        Sys::Printf(kLogInfo, "========stickers id[ %d ] name[%s] num [ %d]===== \n",
                    static_cast<int>(info.stickerTeamIds[slot]), info.stickerTeamNames[slot].c_str(),
                    static_cast<int>(info.stickerCounts[slot]));
    }
    Sys::Printf(kLogInfo, "========sticker end ===== \n");
    info.hasRevenges = response.has_revenges();
    info.hasHistory = response.has_history();
    // The default opponent counts as not ready until mode 1 builds one below. In other modes this
    // stays 0.
    m_def_Car_ok = 0;

    // One friend with a nonzero friendship level is enough to set this, and only then is the
    // server's default opponent used.
    bool hasFriendship = false;
    for (const pb::FriendCar& friendCar : response.friend_cars()) {
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->SetCar(friendCar.car());
        entry->friendshipLevel = static_cast<int>(friendCar.friendship_level());
        entry->revengeLevel = static_cast<int>(friendCar.revenge_level());
        // Kept a second time because ApplyFriendInfo reads the level from this field when it
        // copies it to other entries.
        entry->friendRevengeLevel = entry->revengeLevel;
        entry->ghostLevel = static_cast<int>(friendCar.car().ghost_level());
        entry->nonhuman = friendCar.nonhuman();
        Sys::Printf(kLogInfo, "========friend Info=  a->revenge_level    %d ===== \n", entry->revengeLevel);
        Sys::Printf(kLogInfo, "========friend Info=  a->friendship_level %d ===== \n", entry->friendshipLevel);
        hasFriendship = hasFriendship || entry->friendshipLevel != 0;
        info.friends.Append(std::move(entry));
    }
    Sys::Printf(kLogInfo, "%s%s========friend Info=  =================== \n%s%s", kRule, kRule, kRule, kRule);

    if (m_niBattleInfoMode == 1) {
        if (hasFriendship && response.has_default_opponent()) {
            // The ramp is not kept here, so a computer opponent gets one drawn at random from its
            // area.
            m_def_Car = *MakeEntry(response.default_opponent());
            Sys::Printf(kLogInfo, "========a->ghost_level %d =================== \n", m_def_Car.ghostLevel);
            Sys::Printf(kLogInfo, "========a->rev %d =================== \n", m_def_Car.revengeLevel);
            Sys::Printf(kLogInfo, "========a->ramp %d =================== \n", m_def_Car.ramp);
            Sys::Printf(kLogInfo, "========a->ramp %d =================== \n", m_def_Car.area);
            m_bDefaultGhostReady = true;
            UpdateCrownFlags(m_def_Car);
            m_def_Car_ok = 1;
        } else {
            // Reached both without friends and when the server named no default opponent. Only the
            // second case is logged.
            if (hasFriendship) {
                Sys::Printf(kLogInfo, "========test->has_default_opponent() > false===================== \n");
            }
            // The replacement is a computer ghost made for the player's own ghost level.
            const int level = Mode::GameInfo::GetInstance().GetGhostLevel();
            pb::GhostCar ghost;
            if (DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
                ghosts->setDefaultGhostCarFromLevel(ghost, level, false);
            }
            // Starts from an empty entry so that crown, friendship and other fields of the
            // previous opponent do not carry over to those not set below.
            m_def_Car = TargetGhost_Car_data();
            m_def_Car.SetCar(ghost.car());
            m_def_Car.area = static_cast<int>(ghost.area());
            // The manager's ramp is taken as it is, unlike the server's opponent above, which goes
            // through MakeEntry and may have its ramp drawn.
            m_def_Car.ramp = static_cast<int>(ghost.ramp());
            m_def_Car.revengeLevel = static_cast<int>(ghost.revenge_level());
            m_def_Car.nonhuman = ghost.nonhuman();
            m_def_Car.ghostLevel = static_cast<int>(ghost.car().ghost_level());
            m_bDefaultGhostReady = true;
            m_def_Car_ok = 1;
            Sys::Printf(kLogInfo, "===================================================\n");
            Sys::Printf(kLogInfo, "======setDefaultGhostCarFromLevel　%d ===== \n", level);
            Sys::Printf(kLogInfo, "===================================================\n");
        }
    }
    // Set in every mode, once the data above is in place.
    m_ResultState = kResultOk;
    Sys::Printf(kLogInfo, " m_GhostBattleInfo.m_Revenges %d \n", info.hasRevenges ? 1 : 0);
    Sys::Printf(kLogInfo, " m_GhostBattleInfo.m_History  %d \n", info.hasHistory ? 1 : 0);
}

namespace {

// The search terms are not at hand here, so the answer's first car stands in for them: each car
// found shares the fields that were searched for. A friend matches if it agrees with that car in
// those fields.
bool IsFriendMatch(CarSearchKind kind, const TargetGhost_Car_data& friendCar, const pb::Car& first) {
    const pb::Car& car = friendCar.car;
    // Decided before the computer ghosts are ruled out, so a search by code can also find one of
    // them among the friends.
    if (kind == CarSearchKind::Code) {
        return car.car_id() == first.car_id();
    }
    if (friendCar.nonhuman) {
        return false;
    }
    const bool name = car.name() == first.name();
    const bool region = car.region_id() == first.region_id();
    const bool maker = car.manufacturer() == first.manufacturer();
    const bool model = car.model() == first.model();
    const bool level = car.ghost_level() == first.ghost_level();
    // Only the fields that belong to the kind count. A friend with the same name and region but
    // another maker matches NameRegion and not NameRegionMaker.
    switch (kind) {
    case CarSearchKind::Name:
        return name;
    case CarSearchKind::NameRegion:
        return name && region;
    case CarSearchKind::NameRegionMaker:
        return name && region && maker;
    case CarSearchKind::NameRegionMakerModel:
        return name && region && maker && model;
    case CarSearchKind::Region:
        return region;
    case CarSearchKind::RegionLevel:
        return region && level;
    case CarSearchKind::RegionLevelMaker:
        return region && level && maker;
    case CarSearchKind::RegionLevelMakerModel:
        return region && level && maker && model;
    default:
        return false;
    }
}

}  // namespace

void TargetDataAccessor::ProcessCarSummary(const pb::CarSummary& response) {
    // The record was chosen when the search was started. Without one there is nowhere to put the
    // answer, and it is dropped.
    TargetCarSummary* record = m_pCurrentCarSummary;
    if (!record) {
        return;
    }
    // The kind is the record's index in m_CarSummaries. This needs the pointer to lie in that
    // array and the enum to keep the array's order.
    const auto kind = static_cast<CarSearchKind>(record - m_CarSummaries.data());
    Sys::Printf(kLogInfo, "======m_TargetCarSummary [ %d ] &m_TargetCarSummary4 [ %d ] ====== \n", AddressWord(record),
                AddressWord(&m_CarSummaries[static_cast<size_t>(CarSearchKind::Region)]));
    Sys::Printf(kLogInfo, "======query_id [ %d ] ====== \n", static_cast<int>(kind));
    // An answer without cars leaves the record and the dummy flag as they were. The code below
    // also needs a first car to exist.
    if (response.hit_count() == 0 || response.cars_size() == 0) {
        return;
    }
    // The hit count is limited while still unsigned, so a very large one cannot turn negative in
    // the conversion. With 40 hits but 3 cars sent, at most 3 are shown.
    const int shown =
        std::min({static_cast<int>(std::min<std::uint32_t>(response.hit_count(), TargetCarSummary::kMaxShown)),
                  response.cars_size()});
    record->shownCount = shown;
    record->hitCount = static_cast<int>(response.hit_count());
    record->fetchTime = Mode::GameInfo::GetInstance().GetTime();
    const pb::Car& first = response.cars(0);
    // When the flag is set, one extra entry goes in front: a copy of the first car without area or
    // ramp.
    const bool withDummy = m_niCarSummaryDummy != 0;
    if (withDummy) {
        auto dummy = std::make_unique<TargetGhost_Car_data>();
        dummy->SetCar(first);
        dummy->area = TargetGhost_Car_data::kNone;
        dummy->ramp = TargetGhost_Car_data::kNone;
        record->Append(std::move(dummy));
    }
    // Tells InsertByFriendship how many entries at the head to leave alone, so that friends are
    // placed behind the dummy.
    const int leading = withDummy ? 1 : 0;
    // Counts friends and other cars together, but not the dummy. Friends are added first and so
    // are the last to lose their place when the limit is reached.
    int added = 0;
    const TargetGhostCarData& friends = m_GhostBattleInfo.friends;
    for (int i = 0; i < friends.GetEntryCount() && added < TargetCarSummary::kMaxShown; ++i) {
        const TargetGhost_Car_data& friendCar = *friends.GetItem(i);
        if (IsFriendMatch(kind, friendCar, first)) {
            // A copy goes in, because the friends list keeps its own entry for later searches.
            record->InsertByFriendship(Copy(friendCar), leading);
            // The counter that ends these loops is raised inside this log call. Taking the line
            // out would also take out the limit.
            Sys::Printf(kLogInfo, "======SetFriendCarData[ %d ] ====== \n", ++added);
        }
    }
    for (int i = 0; i < shown && added < TargetCarSummary::kMaxShown; ++i) {
        auto entry = std::make_unique<TargetGhost_Car_data>();
        entry->SetCar(response.cars(i));
        entry->ghostLevel = static_cast<int>(response.cars(i).ghost_level());
        entry->area = TargetGhost_Car_data::kNone;
        entry->ramp = TargetGhost_Car_data::kNone;
        // Needed before the test below, since the friendship level is known only from the friends
        // list.
        ApplyFriendInfo(*entry);
        if (entry->friendshipLevel != 0) {
            continue;  // Friends come from the friends' pass alone.
        }
        record->Append(std::move(entry));
        // As in the friends' pass, the counter is raised here, inside the logging.
        Sys::Printf(kLogInfo, "======CarSummary[ %d ] ====== \n", ++added);
    }
    for (int i = 0; i < record->GetEntryCount(); ++i) {
        Sys::Printf(kLogInfo, "======n->name [%s]====== \n", record->GetItem(i)->car.name().c_str());
        Sys::Printf(kLogInfo, "======n->friendship_level [%d]====== \n", record->GetItem(i)->friendshipLevel);
    }
    if (withDummy) {
        Sys::Printf(kLogInfo, "=============DATA GET Dummy====== \n");
        // Counts the dummy as well. The flag is then cleared, so it applies to one answer and has
        // to be set again for the next.
        record->count = shown + 1;
        m_niCarSummaryDummy = 0;
    } else {
        record->count = shown;
    }
    UpdateCrownFlags(*record);
}

void TargetDataAccessor::SetGhostListDummy(const TargetGhost_Car_data& templateEntry) {
    TargetGhostList& list = m_GhostList;
    // Works in two passes: the list is first filled up to its full length with copies of the
    // template, then entries without an area are given a free one, with a ramp and an earlier play
    // time.
    const int entries = list.GetEntryCount();
    if (entries > kListLength) {
        Sys::Printf(kLogInfo, "======GhostList size? ovar[%d] \n", entries);
    }
    Sys::Printf(kLogInfo, "===========================num [%d] \n", entries);
    // Starts at the present size, so real entries stay in front. A list that is already full or
    // longer gets no copies.
    for (int i = entries; i < kListLength; ++i) {
        auto copy = Copy(templateEntry);
        // No area marks the copy for the second pass below.
        copy->area = TargetGhost_Car_data::kNone;
        copy->ramp = TargetGhost_Car_data::kNone;
        copy->nonhuman = true;
        // Crown and friendship of the template belong to that one car's entry. They are cleared
        // here because UpdateCrownFlags would not reset a crown.
        copy->crown = 0;
        copy->crownLocked = false;
        copy->friendshipLevel = 0;
        copy->friendRevengeLevel = 0;
        if (copy->ghostLevel == TargetGhost_Car_data::kNone) {
            Sys::Printf(kLogError, "====SetGhostListDummy( a->ghost_level -1  \n");
        }
        list.Append(std::move(copy));
    }
    list.count = kListLength;

    // Marks the areas that are already in use, so that the fillers are spread over the others.
    std::array<bool, kFreeAreas> taken{};
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        const int area = list.GetItem(i)->area;
        if (area >= 0 && area < kFreeAreas) {  // The server's areas are not trusted to be in range.
            taken[static_cast<size_t>(area)] = true;
        }
    }
    int filler = 1;
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        TargetGhost_Car_data& entry = *list.GetItem(i);
        // Goes by the area alone, so an entry that came without one is completed just like a copy.
        if (entry.area != TargetGhost_Car_data::kNone) {
            continue;
        }
        // The lowest free area comes first: with 0, 1 and 3 in use, the next two entries get 2 and
        // 4.
        const auto free = std::ranges::find(taken, false);
        // With all areas given out, the entry keeps no area and no ramp.
        if (free == taken.end()) {
            continue;
        }
        *free = true;
        const int area = static_cast<int>(free - taken.begin());
        entry.area = area;
        // The area is also the seed index, so each area draws its ramp with its own seed.
        entry.ramp = GetRampRandom(area, area);
        // The first filler is set back 6 to 12 minutes, the second 12 to 18, and so on, so copies
        // of one car do not all show the same time. A draw of 8 minutes takes off 480 seconds.
        const int minutes = DrawSeeded(kMinutesPerFiller * filler, kMinutesPerFiller * filler + kMinutesPerFiller,
                                       static_cast<std::uint32_t>(area));
        entry.car.set_last_played_at(entry.car.last_played_at() -
                                     static_cast<std::uint32_t>(minutes * kSecondsPerMinute));
        // Raised only for entries that were given an area, so the time steps have no gaps.
        ++filler;
    }
    // Has to follow the handing out of areas, as entries without one are skipped.
    UpdateCrownFlags(list);
}
