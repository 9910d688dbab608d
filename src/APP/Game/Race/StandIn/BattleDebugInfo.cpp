/*
 * Keeps five fixed opponent records and plays out a gap and a rank for those drawn into play.
 * Setup rewrites the records, draws which of them get a battle number, and leaves the instance
 * switched off. While m_niActive is set, each Update advances a two-phase timer, moves the gaps
 * and ranks the field again, so ranks follow from gaps alone. A battle number of kNotInPlay keeps
 * a record out of moving, ranking and lookup.
 */
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"

#include <cstring>

#include "APP/System/Data/Random.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

enum Phase : int { kHold, kMove };

constexpr float kFirstMoveSeconds = 2.0f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kStep = 1.0f;              ///< Of a gap, each frame.
constexpr float kOutOfPlayGap = 99999.9f;  ///< Sorts an adversary that is not in play last.
constexpr int kHighLevel = 20;

struct TestRow {
    const char* localName;
    const char* exportName;
    const char* localTitle;
    const char* exportTitle;
    int car;
    int tunePower;
    int tuneHandling;
    int level;
};

constexpr TestRow kTestRows[BattleDebugInfo::kAdversaryCount] = {
    {"はるか", "HARUKA", "パワーマニア", "ABC", 6, 22, 0, 10},
    {"けんじ", "KENJI", "大渋滞発生", "DEF", 13, 10, 10, 22},
    {"みさき", "MISAKI", "ナラシ運転", "GHI", 57, 10, 22, 20},
    {"たくみ", "TAKUMI", "Trelvo線修行中", "JKL", 41, 18, 5, 15},
    {"りょう", "RYO", "後のお楽しみ", "MNO", 51, 12, 15, 19},
};

template <std::size_t N>
void CopyText(char (&field)[N], const char* text) {
    static_assert(N > 0);
    std::strncpy(field, text, N - 1);
    // strncpy writes no terminator when the text has N - 1 bytes or more.
    field[N - 1] = '\0';
}

}  // namespace

BattleDebugInfo& BattleDebugInfo::Get() {
    static BattleDebugInfo instance;
    return instance;
}

BattleDebugInfo::~BattleDebugInfo() {
    Sys::Printf(Sys::kLogInfo, "BattleDebugInfo DELETE\n");
}

void BattleDebugInfo::Setup() {
    // Later setups skip this, and FillTestData does not write direction, so an adversary then
    // starts with the direction it last had.
    if (m_niSetupCount == 0) {
        m_adversaries.fill({});
    }
    FillTestData();
    ++m_niSetupCount;
    m_niActive = 0;
    m_phase.Set(kHold, 0.0f, 0.0f);
}

void BattleDebugInfo::FillTestData() {
    const bool local = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
    for (int index = 0; index < kAdversaryCount; ++index) {
        const TestRow& row = kTestRows[index];
        Adversary& adversary = m_adversaries[index];
        adversary.battleNo = kNotInPlay;
        CopyText(adversary.name, local ? row.localName : row.exportName);
        CopyText(adversary.title, local ? row.localTitle : row.exportTitle);
        adversary.car = row.car;
        adversary.tunePower = row.tunePower;
        adversary.tuneHandling = row.tuneHandling;
        adversary.level = row.level;
        adversary.gap = 0.0f;
        adversary.rank = 0;
        adversary.flag = 0;
    }
    AssignBattleNumbers();
}

// Needs every record out of play, as FillTestData leaves them: the redraw on a taken record ends
// only because the five free records outnumber the three battle numbers.
void BattleDebugInfo::AssignBattleNumbers() {
    for (int battleNo = 0; battleNo < kBattleCount; ++battleNo) {
        Sys::Utility::Random random = Sys::Utility::Random::Create(0, kAdversaryCount - 1);
        int index = random.Next();
        while (m_adversaries[index].battleNo != kNotInPlay) {
            index = random.Next();
        }
        m_adversaries[index].battleNo = battleNo;
        Sys::Printf(Sys::kLogInfo, "BattleNo:%d AdversaryNo:%d\n", battleNo, index);
    }
}

// The gaps move in both phases. Directions are drawn only when kMove ends, so a draw lasts through
// the next hold and move, 1 + 2 seconds.
void BattleDebugInfo::Update() {
    if (m_niActive == 0) {
        return;
    }
    m_phase.Update();
    if (m_phase.IsEnded(kHold)) {
        m_phase.Set(kMove, 0.0f, kFirstMoveSeconds);
        MoveAndRank();
        return;
    }
    if (m_phase.IsEnded(kMove)) {
        ChooseDirections();
        m_phase.Set(kHold, 0.0f, kHoldSeconds);
    }
    MoveAndRank();
}

void BattleDebugInfo::ChooseDirections() {
    Sys::Utility::Random random = Sys::Utility::Random::Create(0, 1);
    for (Adversary& adversary : m_adversaries) {
        if (adversary.battleNo != kNotInPlay) {
            adversary.direction = random.Next();
        }
    }
}

void BattleDebugInfo::MoveAndRank() {
    for (Adversary& adversary : m_adversaries) {
        if (adversary.battleNo != kNotInPlay) {
            // Directions are first drawn after the first move phase, so after the first Setup all
            // gaps in play shrink together: -1, -2, -3.
            adversary.gap += adversary.direction == 1 ? kStep : -kStep;
        }
    }
    Rank();
}

// The player has no record: its place is taken just before the first gap that is not negative.
// Gaps of -5, 0 and 3 give ranks 0, 2 and 3 and the player 1, so a tie at 0 goes to the player.
void BattleDebugInfo::Rank() {
    struct Entry {
        float gap;
        Adversary* adversary;
    };
    std::array<Entry, kAdversaryCount> entries{};
    m_niPlayerRank = kNotInPlay;
    for (int index = 0; index < kAdversaryCount; ++index) {
        Adversary& adversary = m_adversaries[index];
        adversary.rank = kNotInPlay;
        const bool inPlay = adversary.battleNo != kNotInPlay;
        entries[index] = {inPlay ? adversary.gap : kOutOfPlayGap, inPlay ? &adversary : nullptr};
    }
    // An exchange sort that swaps only a strictly greater gap forward, so that equal gaps keep their order.
    for (int pass = 0; pass < kAdversaryCount - 1; ++pass) {
        for (int index = 0; index < kAdversaryCount - 1 - pass; ++index) {
            if (entries[index].gap > entries[index + 1].gap) {
                std::swap(entries[index], entries[index + 1]);
            }
        }
    }
    int place = 0;
    for (const Entry& entry : entries) {
        // The null pointer, not the sorted position, keeps a record out of the ranking, so its
        // rank stays kNotInPlay.
        if (entry.adversary == nullptr) {
            continue;
        }
        if (entry.gap >= 0.0f && m_niPlayerRank == kNotInPlay) {
            m_niPlayerRank = place++;
        }
        entry.adversary->rank = place++;
    }
    // With every gap in play negative, the loop has not placed the player; after three adversaries
    // the place is 3, the last.
    if (m_niPlayerRank == kNotInPlay) {
        m_niPlayerRank = place;
    }
}

const BattleDebugInfo::Adversary* BattleDebugInfo::FindAdversary(int battleNo) const {
    for (const Adversary& adversary : m_adversaries) {
        // Without the second test, asking for kNotInPlay would return the first record that is out
        // of play.
        if (adversary.battleNo == battleNo && battleNo != kNotInPlay) {
            return &adversary;
        }
    }
    return nullptr;
}

bool BattleDebugInfo::IsHighLevel(int battleNo) const {
    const Adversary* const adversary = FindAdversary(battleNo);
    return adversary != nullptr && adversary->level > kHighLevel;
}

bool BattleDebugInfo::IsFlagged(int battleNo) const {
    const Adversary* const adversary = FindAdversary(battleNo);
    return adversary != nullptr && adversary->flag != 0;
}
