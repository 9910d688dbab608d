/*
 * Keeps the choices made in the story menus in one working record and turns them into settings of
 * the play state. Progress, tuning and awards are not kept here: they are read from the user's
 * data on each call, and changes to the story data are made on a copy that is then stored back
 * whole. The screens first choose episode, time and music, then ApplyStoryConfig fills what was
 * left open and hands it all to the game. Car texts go from the current car's kind to a table row
 * and from there to a message.
 */
#include "APP/Layout/Menu/MenuStoryInfo.h"

#include <algorithm>
#include <memory>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Sound/Manager/SoundIds.h"

namespace {

using Mode::GameInfo;
using Mode::StoryPlayInfo;

// Made by the first Get and dropped by Finalize, so a reference from Get must not be kept across
// Finalize.
std::unique_ptr<MenuStoryInfo::Record> g_pRecord;

constexpr int kUserBgmPairs = 6;

// Tuning milestones.
constexpr int kBasicTotal = 20;
constexpr int kPracticeTotal = 30;

// The cars whose first power step has a row of its own: car 50, and these between 8 and 77.
constexpr int kCar50 = 50;
// These bounds are the lowest and highest entries of the list below; a car added outside them is
// not found until they are widened.
constexpr int kFirstFlaggedRange = 8;
constexpr int kLastFlaggedRange = 77;
constexpr int kFlaggedCars[] = {8,  11, 13, 14, 17, 18, 23, 25, 26, 39, 48, 57, 58, 59,
                                60, 61, 62, 63, 64, 65, 70, 71, 72, 73, 74, 75, 76, 77};

// The award bits, in the order in which they are earned.
constexpr unsigned kFinalClearBits[] = {1, 2, 4, 8};
// The index is the award number and the value its bit: award 1 here is bit 4, while award 1 of the
// list above is bit 2.
constexpr unsigned kNoLossBits[] = {2, 4};
constexpr int kLastPosition = Mode::kEpisodesPerDivision - 1;

const StoryPlayInfo& Story() {
    return GameInfo::GetInstance().GetUserData().story;
}

int Position(int episode) {
    // The remainder of a negative number is negative in C++, so one division's length is added
    // before the second remainder: -1 becomes the last position. Episode numbers that count across
    // divisions fold to their place within one.
    return ((episode % Mode::kEpisodesPerDivision) + Mode::kEpisodesPerDivision) % Mode::kEpisodesPerDivision;
}

int CurrentCar() {
    return GameInfo::GetInstance().GetUserData().carId;
}

int TableKindOf(int carId) {
    // Asked first, so a car that is both changing and special uses the table of the changing cars.
    if (MenuStoryInfo::IsChangingCar(carId)) {
        return MenuStoryInfo::kChangingCars;
    }
    return MenuStoryInfo::IsSpecialCar(carId) ? MenuStoryInfo::kSpecialCars : MenuStoryInfo::kOtherCars;
}

std::string MessageOf(int id) {
    // A negative id stands for a line without text.
    return id >= 0 ? menu::Message(id) : "";
}

}  // namespace

void MenuStoryInfo::Initialize() {
    Get();
    // Works on a copy, since Story() gives a const reference; the refreshed locks take effect only
    // when the copy is stored.
    StoryPlayInfo story = Story();
    story.LockUpdate();
    GameInfo::GetInstance().SetStoryPlayInfo(story);
}

void MenuStoryInfo::Finalize() {
    g_pRecord.reset();
}

MenuStoryInfo::Record& MenuStoryInfo::Get() {
    if (!g_pRecord) {
        g_pRecord = std::make_unique<Record>();
    }
    return *g_pRecord;
}

// ---- Progress -------------------------------------------------------------------------------------------------------

bool MenuStoryInfo::IsEpisodeLocked(int episode) {
    Get();
    return Story().IsLockBit(static_cast<unsigned>(Position(episode)));
}

bool MenuStoryInfo::IsStoryLocked(int story) {
    // A story counts as locked when its first episode is.
    return IsEpisodeLocked(story * kEpisodesPerStory);
}

bool MenuStoryInfo::IsEpisodeCleared(int episode) {
    Get();
    return Story().IsClearBit(static_cast<unsigned>(Position(episode)));
}

int MenuStoryInfo::GetFirstPlayableEpisode(int story) {
    for (int episode = 0; episode < kEpisodesPerStory; ++episode) {
        const int position = story * kEpisodesPerStory + episode;
        if (!IsEpisodeCleared(position) && !IsEpisodeLocked(position)) {
            return episode;
        }
    }
    // Nothing playable gives the same answer as the first episode being playable.
    return 0;
}

int MenuStoryInfo::GetClearedEpisodeNum(int story) {
    int cleared = 0;
    // Counts the unbroken run from the start: with episodes 0, 1 and 3 cleared the answer is 2.
    while (cleared < kEpisodesPerStory && IsEpisodeCleared(story * kEpisodesPerStory + cleared)) {
        ++cleared;
    }
    return cleared;
}

int MenuStoryInfo::GetCurrentStory() {
    for (int position = 0; position < Mode::kEpisodesPerDivision; ++position) {
        if (!IsEpisodeCleared(position)) {
            return position / kEpisodesPerStory;
        }
    }
    // With the whole division cleared the answer is the number of stories, which is not a story's
    // index.
    return kStoriesPerDivision;
}

int MenuStoryInfo::GetDivision() {
    Get();
    return static_cast<int>(Story().ClearDivCount % Mode::kDivisionsPerRound);
}

bool MenuStoryInfo::HasTuneUp() {
    Get();
    return Story().mAddTuneUpLV != 0;
}

bool MenuStoryInfo::IsFullTune() {
    return GameInfo::GetInstance().GetUserData().tuning.GetTotal() >= kMaxTuning;
}

int MenuStoryInfo::GetTuneComplete() {
    const int total = GameInfo::GetInstance().GetUserData().tuning.GetTotal();
    // Only an exact hit counts: a total of 20 answers 20, but 21 answers -1.
    return total == kBasicTotal || total == kPracticeTotal || total == kMaxTuning ? total : -1;
}

int MenuStoryInfo::GetNextTuneComplete() {
    const int total = GameInfo::GetInstance().GetUserData().tuning.GetTotal();
    if (total >= kPracticeTotal) {
        return kMaxTuning;
    }
    // The milestone still ahead: 19 gives 20, 20 gives 30, and from 30 on it is the maximum.
    return total < kBasicTotal ? kBasicTotal : kPracticeTotal;
}

// ---- The episode table ------------------------------------------------------------------------------------------

unsigned MenuStoryInfo::GetEpisodeFinishFlags(int episode) {
    return GameInfo::GetStoryEpisodeEntry(episode).finishFlags;
}

int MenuStoryInfo::GetEpisodeRampID(int episode) {
    return GameInfo::GetStoryEpisodeEntry(episode).stage;
}

Mode::StageEntry MenuStoryInfo::GetEpisodeStageEntry(int episode) {
    return GameInfo::GetStoryStageEntry(GetEpisodeRampID(episode));
}

// ---- Choices ----------------------------------------------------------------------------------------------------

int MenuStoryInfo::SetEpisode(int story, int episode) {
    Record& record = Get();
    // The stored number counts across divisions, so it depends on the division at the time of the
    // call; story and episode are places within it.
    record.m_nEpisode = GetDivision() * Mode::kEpisodesPerDivision + story * kEpisodesPerStory + episode;
    return record.m_nEpisode;
}

void MenuStoryInfo::NextBgm() {
    Record& record = Get();
    GameInfo& game = GameInfo::GetInstance();
    // The game does the stepping, so the record's choice goes in first and the result is read
    // back.
    game.SetBgmID(record.m_nBgm);
    game.SelectNextBgm();
    record.m_nBgm = game.GetBgmID();
}

int MenuStoryInfo::GetUserBgmNumber() {
    // The mask keeps the number between 0 and 255, so it can't index below the table: -1 becomes
    // 255.
    return GameInfo::GetInstance().GetUserBgmNumber() & 0xFF;
}

Mode::BgmPair MenuStoryInfo::GetEpisodeBgm(int episode) {
    const int number = GetUserBgmNumber();
    const auto& pairs = GameInfo::GetStoryEpisodeEntry(episode).bgm;
    // Numbers 0 to 5 have their own pair; anything higher takes pair 0.
    return pairs[number < kUserBgmPairs ? number : 0];
}

// The episode must be settled first, because the default time and the music are both looked up by
// it. Defaults are written into the record, so a later call finds them as if they had been chosen.
void MenuStoryInfo::ApplyStoryConfig() {
    Record& record = Get();
    GameInfo& game = GameInfo::GetInstance();
    if (record.m_nEpisode == kNoChoice) {
        // The flows always choose first; failing that the first uncleared episode of the current division.
        int position = 0;
        // Stops at the last position even if that is cleared too, so a finished division yields
        // its last episode.
        while (position < kLastPosition && IsEpisodeCleared(position)) {
            ++position;
        }
        record.m_nEpisode = GetDivision() * Mode::kEpisodesPerDivision + position;
    }
    game.SetEpisodeID(record.m_nEpisode);
    if (record.m_nTime == kNoChoice) {
        record.m_nTime = GameInfo::GetStoryEpisodeEntry(record.m_nEpisode).night ? 1 : 0;
    }
    game.SetNight(record.m_nTime != 0);
    ApplyBgm();
}

void MenuStoryInfo::ApplyBgm() {
    Record& record = Get();
    GameInfo& game = GameInfo::GetInstance();
    // Take an episode whose pair is A and B. No choice plays A and B, and so does choosing A.
    // Choosing another piece C sets C for both, and choosing B sets B for both.
    const Mode::BgmPair pair = GetEpisodeBgm(record.m_nEpisode);
    if (record.m_nBgm == kNoChoice) {
        game.SetStoryBgmIDs(pair.first, pair.second);
    } else if (record.m_nBgm == kBgmRandom) {
        game.SetRandomBgm();
        // The drawn piece is read back and used for both halves.
        game.SetStoryBgmIDs(game.GetBgmID(), game.GetBgmID());
    } else if (record.m_nBgm == pair.first) {
        game.SetStoryBgmIDs(record.m_nBgm, pair.second);
    } else {
        game.SetStoryBgmIDs(record.m_nBgm, record.m_nBgm);
    }
}

// ---- Tuning -----------------------------------------------------------------------------------------------------

bool MenuStoryInfo::TunePowerUp(bool newLevel) {
    Record& record = Get();
    GameInfo& game = GameInfo::GetInstance();
    record.m_bPowerUp = 1;
    // Must be read before PowerUp, which changes the level. The handling level recorded earlier is
    // left as it was, so m_bPowerUp tells which of the two belongs to the latest step.
    record.m_nPowerBefore = game.GetUserData().tuning.power;
    return game.PowerUp(newLevel);
}

bool MenuStoryInfo::TuneHandleUp(bool newLevel) {
    Record& record = Get();
    GameInfo& game = GameInfo::GetInstance();
    record.m_bPowerUp = 0;
    record.m_nHandleBefore = game.GetUserData().tuning.handling;
    return game.HandlingUp(newLevel);
}

void MenuStoryInfo::RecalcHorsePower() {
    GameInfo& game = GameInfo::GetInstance();
    // Sets the class again from the tuning as it stands, so call it after a step has been applied.
    game.SetClassInfo(game.GetUserData().tuning);
}

void MenuStoryInfo::SetCarID(int carId, int aero, bool tire) {
    GameInfo::GetInstance().SetCarID(0, carId, aero, tire);
}

// ---- The car --------------------------------------------------------------------------------------------------------

int MenuStoryInfo::GetCarDriveType() {
    return getCarSpec(CurrentCar()).driveLayout;
}

bool MenuStoryInfo::IsFirstStepSpecial(int carId) {
    return carId >= kFirstFlaggedRange && carId <= kLastFlaggedRange && std::ranges::count(kFlaggedCars, carId) != 0;
}

bool MenuStoryInfo::IsSpecialCar(int carId) {
    return GameInfo::GetInstance().IsSpecialCar(carId);
}

bool MenuStoryInfo::IsChangingCar(int carId) {
    // Cars 57 and 58 are also in the first-step list, so both questions can be true of one car.
    return carId == 57 || carId == 58 || (carId >= 78 && carId <= 85);
}

bool MenuStoryInfo::IsFirstStepSpecial() {
    return IsFirstStepSpecial(CurrentCar());
}

bool MenuStoryInfo::IsSpecialCar() {
    return IsSpecialCar(CurrentCar());
}

bool MenuStoryInfo::IsChangingCar() {
    return IsChangingCar(CurrentCar());
}

const MenuStoryInfo::TuneRow& MenuStoryInfo::GetTuneRow(int row) {
    // A row's words mean something only together with the car kind whose table they came from; the
    // text lookups below therefore pass the same kind again.
    return GetTableRow(TableKindOf(CurrentCar()), row);
}

std::string MenuStoryInfo::GetTuneStepName(int row) {
    return MessageOf(GetStepNameMessage(GetTuneRow(row)[kWordStepName]));
}

std::string MenuStoryInfo::GetTuneItemText(int row, int line) {
    // The line is added to a word index, so one out of range would read a word with another
    // meaning or run past the row.
    if (line < 0 || line >= kItemLines) {
        return "";
    }
    return MessageOf(GetItemMessage(TableKindOf(CurrentCar()), GetTuneRow(row)[kWordFirstItem + line]));
}

std::string MenuStoryInfo::GetTunePartText(int row, int line) {
    if (line < 0 || line >= kPartLines) {
        return "";
    }
    return MessageOf(GetPartMessage(TableKindOf(CurrentCar()), GetTuneRow(row)[kWordFirstPart + line]));
}

// ---- Awards ---------------------------------------------------------------------------------------------------------

int MenuStoryInfo::GetFinalClearAward() {
    const StoryPlayInfo& story = Story();
    if (GameInfo::GetInstance().GetEpisodeID() != kLastEpisode || !story.IsClearBit(kLastPosition)) {
        return -1;
    }
    for (int award = 0; award < static_cast<int>(std::size(kFinalClearBits)); ++award) {
        // Awards go in order and the first one not yet owned is next: with ownedBgm at 3, bits 1
        // and 2 are held, bit 4 is free and the answer is 2. At 15 nothing is left and it is -1.
        if ((story.ownedBgm & kFinalClearBits[award]) == 0) {
            return award;
        }
    }
    return -1;
}

int MenuStoryInfo::GetNoLossClearAward() {
    const StoryPlayInfo& story = Story();
    // Same conditions as the final clear, and a single recorded loss rules it out.
    if (GameInfo::GetInstance().GetEpisodeID() != kLastEpisode || story.Lose || !story.IsClearBit(kLastPosition)) {
        return -1;
    }
    for (int award = 0; award < static_cast<int>(std::size(kNoLossBits)); ++award) {
        if ((story.ownedMeters & kNoLossBits[award]) == 0) {
            return award;
        }
    }
    return -1;
}

void MenuStoryInfo::CommitAwards() {
    // Both awards are worked out before anything is stored. Once the bits are in, the getters move
    // on to the next award, so a screen that shows the one just earned has to ask before this
    // call.
    const int finalClear = GetFinalClearAward();
    const int noLoss = GetNoLossClearAward();
    StoryPlayInfo story = Story();
    if (finalClear >= 0) {
        story.ownedBgm |= kFinalClearBits[finalClear];
    }
    if (noLoss >= 0) {
        story.ownedMeters |= kNoLossBits[noLoss];
    }
    GameInfo::GetInstance().SetStoryPlayInfo(story);
}

void MenuStoryInfo::AdvanceDivision() {
    GameInfo& game = GameInfo::GetInstance();
    StoryPlayInfo story = Story();
    // An unset, negative episode is raised to 0, as the cast to unsigned would turn it into a huge
    // number.
    story.AdvanceDivision(static_cast<unsigned>(std::max(game.GetEpisodeID(), 0)));
    game.SetStoryPlayInfo(story);
}
