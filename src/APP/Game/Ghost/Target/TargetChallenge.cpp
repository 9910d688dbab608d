// A ghost challenge: one ghost for each ghost level of a prefecture, some of them computer-made on purpose.
#include <algorithm>
#include <limits>

#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/Data/Random.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;

namespace {

constexpr unsigned kLogInfo = 1;
constexpr unsigned kLogError = 3;
constexpr int kLevels = ChallengeGhostSelected::kLevels;
constexpr int kShuffleRange = 2520;  ///< Divisible by every count of levels left to shuffle.
constexpr int kSeedRange = 65535;
constexpr char kForeignCountry[] = "JPN";  ///< Abroad, the challenge's ghosts all come from Japan.
constexpr int kAreaOrder[] = {0, 1, 2, 3, 5, 7, 8, 6, 9, 4};

/// The computer levels that the player's consecutive challenge losses call for; above the last, every level.
constexpr int kComputerLevelsByLosses[] = {1, 1, 2, 6};

/// The prefecture of the default-ghost table: one more than the index, but for the extra Tokyo and Kanagawa rows.
int GetTableRegion(int prefecture) {
    constexpr int kTokyo = 13;
    constexpr int kKanagawa = 14;
    constexpr int kFirstTokyoRow = 47;
    constexpr int kKanagawaRow = 49;
    // Rows 47 and 48 are further Tokyo rows and 49 is a further Kanagawa row, so indices 12, 47
    // and 48 all give 13, while 13 and 49 give 14.
    if (prefecture >= kFirstTokyoRow && prefecture < kKanagawaRow) {
        return kTokyo;
    }
    return prefecture == kKanagawaRow ? kKanagawa : prefecture + 1;
}

bool IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

// What the passes over the server's answer gather for one level. `selected` and `candidates` are
// indices into the answer's ghosts, with -1 for no selection; `seen` counts from 1, as `rank`
// does, so that the two can be compared.
struct LevelState {
    int selected = -1;
    bool selectedIsComputer = false;
    int seen = 0;
    int humans = 0;
    int rank = 1;
    std::uint32_t latestTime = 0;
    bool marked = false;
    bool forcedDefault = false;
    std::vector<int> candidates;
};

/// Marks `count` of the levels, at random, to take a computer ghost.
void ShuffleDefaultLevels(std::array<LevelState, kLevels>& levels, int count) {
    // Marks the first `count` levels; the swaps below only move marks about, so their number stays
    // right.
    for (int l = 0; l < kLevels; ++l) {
        levels[static_cast<size_t>(l)].marked = l < count;
    }
    auto shuffle = Sys::Utility::Random::CreateSeeded(
        0, kShuffleRange, static_cast<std::uint32_t>(TargetDataAccessor::DrawUnseeded(0, kSeedRange)));
    for (int l = 0; l < kLevels; ++l) {
        // Swaps with itself or a later level, so no finished position is touched again; at the
        // last level the modulus is 1.
        const int other = l + shuffle.Next() % (kLevels - l);
        std::swap(levels[static_cast<size_t>(l)].marked, levels[static_cast<size_t>(other)].marked);
    }
}

/// Draws, for each level with human ghosts, the rank of the one that it offers.
void PickChallengeRanks(std::array<LevelState, kLevels>& levels, bool isDefaultChallenge) {
    constexpr int kOverflowedProduct = 32767;
    int product = 1;
    for (const LevelState& level : levels) {
        if (level.humans > 0) {
            // A product of all the counts is a multiple of each, so one range suits every level's
            // remainder: 3, 2 and 4 ghosts give 24. The step is computed in 64 bits; past the int
            // range it restarts from 32767, which keeps the range valid but no longer an exact
            // multiple.
            const std::int64_t next = static_cast<std::int64_t>(product) * level.humans;
            product = next > std::numeric_limits<int>::max() ? kOverflowedProduct : static_cast<int>(next);
        }
    }
    // With no players' ghosts there is nothing to draw for and the ranks stay at 1, which
    // ProcessChallenge relies on in a default challenge to take the first computer ghost.
    if (std::ranges::all_of(levels, [](const LevelState& level) { return level.humans == 0; })) {
        product = 0;
        if (!isDefaultChallenge) {
            Sys::Printf(kLogError, "TargetDataAccessor::GhostSummaryDoneForChallenge :A level without data exists. \n");
        }
    }
    auto ranks = Sys::Utility::Random::CreateSeeded(
        0, product, static_cast<std::uint32_t>(TargetDataAccessor::DrawUnseeded(0, kSeedRange)));
    for (LevelState& level : levels) {
        if (level.humans > 0) {
            // The remainder starts at 0 and ranks at 1: of 3 ghosts, a draw of 7 gives rank 2.
            level.rank = ranks.Next() % level.humans + 1;
        }
    }
}

}  // namespace

ChallengeGhostSelected& ChallengeGhostSelected::GetInstance() {
    static ChallengeGhostSelected instance;
    return instance;
}

int GetChallengeGhostArea(int /*prefecture*/, int level) {
    const int contentLevel = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
    int offered = 0;
    for (int area = 0; area < static_cast<int>(std::size(kAreaOrder)); ++area) {
        // Only the number of areas within the stored content level matters; it sets how far into
        // kAreaOrder the draw may reach. With 8, the choice is among areas 0, 1, 2, 3, 5, 7, 8 and
        // 6.
        offered += Mode::GameInfo::GetAreaEntry(area).contentLevel <= contentLevel ? 1 : 0;
    }
    auto random = Sys::Utility::Random::CreateSeeded(
        0, std::max(offered - 1, 0),
        static_cast<std::uint32_t>(TargetDataAccessor::DrawUnseeded(0, std::numeric_limits<int>::max())));
    int drawn = 0;
    // Takes the `level`-th number of the sequence; level 0 draws none and gets the first area.
    for (int i = 0; i < level; ++i) {
        drawn = random.Next();
    }
    return kAreaOrder[std::clamp(drawn, 0, static_cast<int>(std::size(kAreaOrder)) - 1)];
}

// Goes over the answer twice: the first pass counts players' ghosts per level, from which the
// ranks are drawn, and the second selects by rank. The last loop then appends one entry for each
// level, filling gaps from the default-ghost table.
void TargetDataAccessor::ProcessChallenge(const pb::GhostSummary& response) {
    const bool japanese = IsJapanese();
    m_GhostSummary.count = response.ghosts_size();

    // How many levels take a computer ghost.
    const int losses = Mode::GameInfo::GetInstance().GetUserData().challenge.RgConsecutiveLosses;
    const int lastRow = static_cast<int>(std::size(kComputerLevelsByLosses)) - 1;
    // 2 losses in a row mark 2 levels and 3 mark 6; the clamp keeps 4 or more, and negative
    // values, inside the table.
    int computerLevels = kComputerLevelsByLosses[std::clamp(losses, 0, lastRow)];
    if (losses > lastRow) {
        computerLevels = kComputerLevelsByLosses[0];  // Unused: every level takes the first computer ghost.
        m_bDefaultChallenge = true;
    }

    std::array<LevelState, kLevels> levels{};
    ShuffleDefaultLevels(levels, computerLevels);

    // Levels count from 1 in the protocol and from 0 here; a level of 0 becomes -1 and is dropped
    // in both passes.
    const auto levelOf = [](const pb::GhostCar& ghost) { return static_cast<int>(ghost.car().ghost_level()) - 1; };
    for (const pb::GhostCar& ghost : response.ghosts()) {
        const int l = levelOf(ghost);
        if (l < 0 || l >= kLevels) {
            Sys::Printf(kLogError, "TargetDataAccessor::GhostSummaryDoneForChallenge : GHOAST LEVEL = 0\n");
        } else if (!m_bDefaultChallenge && !ghost.nonhuman()) {
            ++levels[static_cast<size_t>(l)].humans;
        }
    }

    PickChallengeRanks(levels, m_bDefaultChallenge);

    const std::string ownCode = Mode::GameInfo::GetInstance().GetRaceCarInfo(0).car.search_code();
    for (int g = 0; g < response.ghosts_size(); ++g) {
        const pb::GhostCar& ghost = response.ghosts(g);
        const int l = levelOf(ghost);
        if (l < 0 || l >= kLevels) {
            continue;
        }
        LevelState& level = levels[static_cast<size_t>(l)];
        if (m_bDefaultChallenge && !ghost.nonhuman()) {
            continue;  // Players' ghosts are neither offered nor counted.
        }
        const int seen = ++level.seen;
        if (m_bDefaultChallenge) {
            // `rank` is 1 in this mode, as no players' ghosts were counted, so just the first
            // computer ghost of the level passes.
            if (seen <= level.rank && (level.latestTime < ghost.car().last_played_at() || seen == level.rank)) {
                level.latestTime = ghost.car().last_played_at();
                level.selected = g;
            }
            continue;
        }
        bool take = false;
        // The first ghost fills the slot, a player's is replaced at the drawn rank, and a
        // computer's gives way to a player's until the rank is passed. For a computer ghost and
        // then two players' with rank 2, the second ghost replaces the first and the third changes
        // nothing.
        if (level.rank < seen && level.selectedIsComputer) {
            take = false;
        } else if (level.selected == -1) {
            take = true;
        } else if (!level.selectedIsComputer) {
            take = !ghost.nonhuman() && seen == level.rank;
        } else {
            take = !ghost.nonhuman();
        }
        // Under the Japanese locale the player's own ghost is passed over, which leaves the
        // earlier selection, or none, in place.
        if (take && !(japanese && ghost.car().search_code() == ownCode)) {
            level.selected = g;
            level.selectedIsComputer = ghost.nonhuman();
        }
        if (level.marked && ghost.nonhuman()) {
            level.candidates.push_back(g);
        }
    }

    const int region = GetTableRegion(m_ChallengePrefecture);
    ChallengeGhostSelected& chosen = ChallengeGhostSelected::GetInstance();
    for (int l = 0; l < kLevels; ++l) {
        LevelState& level = levels[static_cast<size_t>(l)];
        const int number = l + 1;
        int choice = level.selected;
        if (!m_bDefaultChallenge) {
            if (choice == -1) {
                Sys::Printf(
                    kLogError,
                    "TargetDataAccessor::GhostSummaryDoneForChallenge :A level without data exists. Level:%d \n",
                    number);
            }
            // A mark overrules the selection, even of a player's ghost: abroad the table supplies
            // the level, in Japan one of the computer ghosts received, at random.
            if (level.marked) {
                if (!japanese) {
                    choice = -1;
                } else if (level.candidates.empty()) {
                    // Nothing computer-made came for this level: the table gives one.
                    Sys::Printf(kLogError, "TargetDataAccessor::GhostSummaryDoneForChallenge :No Default Ghost.\n");
                    choice = -1;
                } else {
                    const int pick = DrawUnseeded(0, static_cast<int>(level.candidates.size()) - 1);
                    choice = level.candidates[static_cast<size_t>(pick)];
                }
                level.forcedDefault = true;
            }
        }
        pb::GhostCar drawn;
        if (choice == -1) {
            // Without a manager or a matching row `drawn` stays empty, and the level still gets
            // its entry.
            if (DefaultGhostManager* ghosts = DefaultGhostManager::GetInstance()) {
                ghosts->setDefaultGhostCarFromLevel(drawn, number, region,
                                                    static_cast<unsigned>(DrawUnseeded(0, kSeedRange)));
            }
        }
        const pb::GhostCar& ghost = choice == -1 ? drawn : response.ghosts(choice);
        auto entry = MakeEntry(ghost, true);
        // Computer ghosts get a new course here, replacing the one they came with; the area is set
        // first because the ramp is drawn for it.
        if (entry->nonhuman) {
            entry->area = GetChallengeGhostArea(m_ChallengePrefecture, number);
            entry->ramp = GetRampRandom(entry->area, -1);
        }
        if (!japanese) {
            entry->car.mutable_last_played_place()->set_country(kForeignCountry);
            entry->car.set_country(kForeignCountry);
        }
        ChallengeGhostSelected::Level& slot = chosen.levels[static_cast<size_t>(l)];
        slot = {.seen = level.seen,
                .name = entry->car.name(),
                .nonhuman = entry->nonhuman,
                .forcedDefault = level.forcedDefault};
        Sys::Printf(kLogInfo, "**GHOAST LEVEL %d\n", entry->ghostLevel);
        Sys::Printf(kLogInfo, "**GHOAST DEFAULT %d\n", entry->nonhuman ? 1 : 0);
        Sys::Printf(kLogInfo, "**GHOAST TIME %d\n", static_cast<int>(entry->car.last_played_at()));
        Sys::Printf(kLogInfo, "**GHOAST CAR ID %d\n", static_cast<int>(entry->GetCarId()));
        // Moved last, because the slot and the log lines above still read the entry.
        m_GhostSummary.Append(std::move(entry));
    }
}
