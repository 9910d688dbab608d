// What the game server returns for ghost battles, kept as lists of entries that the target menus show row by row and
// that can be handed to the play state as the race's opponent. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "APP/System/Protobuf/k529.pb.h"

namespace k529::protobuf {
class GhostCar;
}

/// One ghost or car of a list.
class TargetGhost_Car_data {
public:
    static constexpr int kNone = -1;  ///< For an area, a ramp or a template's ghost level.

    virtual ~TargetGhost_Car_data() = default;

    /// Takes the car's own values; ghost level, area, ramp, revenge level and nonhuman are the caller's.
    void SetCar(const k529::protobuf::Car& car);

    /// Hands the entry to the play state as the race's opponent: race slot 1, target info, stage and ghost record.
    void SendGameInfoVsDataCarData() const;

    std::uint32_t GetCarId() const { return car.car_id(); }
    int GetVisualModel() const { return static_cast<int>(car.visual_model()); }
    int GetTuneTotal() const { return static_cast<int>(car.tune_power() + car.tune_handling()); }
    bool IsPlayersCar() const;  ///< The car that the player is playing.

    int ghostLevel = 0;  ///< 1 to 10, or kNone.
    int area = 0;        ///< 0 to 9, or kNone.
    int ramp = 0;        ///< Or kNone.
    int revengeLevel = 0;
    bool nonhuman = false;  ///< A computer-made ghost.
    std::string teamName;   ///< Empty without a team.
    bool hasTeam = false;
    k529::protobuf::Car car;  ///< Whole, with its last played place.
    int friendshipLevel = 0;  ///< 0 unless the car is one of the player's friends.
    int friendRevengeLevel = 0;
    int crown = 0;             ///< Area + 1 of the crown that the car holds, 0 for none.
    bool crownLocked = false;  ///< Another player is racing for that crown.
};

/// A list of entries. The count is what the server reported, which may differ from the entries kept.
class TargetGhostCarData {
public:
    using Entry = TargetGhost_Car_data;

    virtual ~TargetGhostCarData() = default;

    void Clear();
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    Entry* GetItem(int index) const;  ///< Null outside the list.
    Entry& Append(std::unique_ptr<Entry> entry);
    Entry& Insert(int index, std::unique_ptr<Entry> entry);  ///< Clamped to the list.
    std::unique_ptr<Entry> Take(int index);                  ///< Null outside the list.
    /// Before the first entry that is less of a friend, or as much of one and played earlier; `first` is the first
    /// position that it may take.
    Entry& InsertByFriendship(std::unique_ptr<Entry> entry, int first = 0);

    /// Hands the entry to the play state and remembers it; nothing outside the list.
    void Select(int index);
    int GetSelectedIndex() const { return m_niSelected; }

    // Per entry; 0, false or "" outside the list. The texts stay valid until the next text of this list.
    const char* GetName(int index) const;
    const char* GetTeamName(int index) const;
    bool HasTeam(int index) const;
    const char* GetHorsePowerText(int index) const;
    const char* GetShopName(int index) const;
    const char* GetPlayDateText(int index) const;
    const char* GetRegionNameText(int index) const;
    int GetCrown(int index) const;
    int GetFriendRevengeLevel(int index) const;
    bool IsOwnCar(int index) const;
    bool IsStrongerThanPlayer(int index) const;
    int GetClassGroup(int index) const;
    int GetClassIndex(int index) const;
    int GetArea(int index) const;
    std::uint32_t GetCarID(int index) const;
    bool IsCrownLocked(int index) const;
    static const char* GetTitlePlaceholder();

    int count = 0;

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
    mutable std::string m_text;
    int m_niSelected = 0;
};

class TargetGhostSummary final : public TargetGhostCarData {};
class GhostRevengesInfo final : public TargetGhostCarData {};
class BattleHistoryInfo final : public TargetGhostCarData {};
class TargetGhostList final : public TargetGhostCarData {};

/// The answer to a car search.
class TargetCarSummary final : public TargetGhostCarData {
public:
    static constexpr int kMaxShown = 10;

    TargetCarSummary();

    int hitCount = 0;            ///< All the cars that the server found.
    int shownCount = 0;          ///< At most kMaxShown.
    std::int64_t fetchTime = 0;  ///< Seconds since 1970.
};

/// Only tell that their request has completed.
class TargetGhostTrail final {};
class TargetCarSummaryCount final {};

/// The player's friends and the team stickers that the player has won.
class GhostBattleInfo final {
public:
    static constexpr int kMaxStickers = 10;

    void Clear();

    bool hasRevenges = false;
    bool hasHistory = false;
    TargetGhostCarData friends;
    std::array<std::uint32_t, kMaxStickers> stickerTeamIds{};
    std::array<std::string, kMaxStickers> stickerTeamNames{};
    std::array<std::uint32_t, kMaxStickers> stickerCounts{};
    int stickerCount = 0;
};

/// Hit counts of car searches by region, ghost level, maker and model. -1 everywhere when the server had no counts.
struct TargetSearchCountTable {
    static constexpr int kRegions = 48;  ///< 0 for all regions, then the prefectures.
    static constexpr int kLevels = 11;
    static constexpr int kMakers = 8;
    static constexpr int kModels = 20;

    struct Model {
        int count = 0;
        int reserved = 0;  ///< Only ever reset.
    };
    struct Maker {
        int total = 0;
        std::array<Model, kModels> models{};
    };
    struct Level {
        int total = 0;
        std::array<Maker, kMakers> makers{};
    };
    struct Region {
        int total = 0;
        std::array<Level, kLevels> levels{};
    };

    void Fill(int value);

    std::array<Region, kRegions> regions{};
};

/// Position of a model among its maker's models at the content level; -1 when it is none of them.
int GetCarIDFromMaker(int maker, int model, int contentLevel);
