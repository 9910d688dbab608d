/*
 * Fills the story page in one go when it is entered: the captions, then the winning streaks and
 * the pass number, then the twenty stages of the episode that the car is in. The figures come from
 * the player's story record in the play state, and the count of cleared episodes decides both the
 * pass and the stages listed. The getters point into members that the next Enter overwrites, so a
 * change of the record shows only after the page is entered again.
 */
#include "APP/Layout/Confirm/ConfirmStory.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

using Confirm::kBlank;
using Confirm::Message;
using Confirm::NumberText;

namespace {

struct Caption {
    const char* label;
    int message;
};

constexpr Caption kCaptions[] = {
    {"data_title00", 21005}, {"counter_name00", 80357}, {"counter_name01", 80358}, {"counter_name02", 80359}};

enum Text : int { kWinsUnit = 80139, kPassBeforeInChinese = 80360, kPassAfter = 80361 };

/// Before the third episode the page shows no pass number.
constexpr std::uint32_t kLastDivisionWithoutPass = 2;
constexpr int kMostStageNumber = 99999;

}  // namespace

void ConfirmStory::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
        // The table's order is the order of the captions array, so a further caption needs room in
        // ConfirmStoryItem as well.
        m_item.captions[i] = {kCaptions[i].label, Message(kCaptions[i].message)};
    }

    const Mode::StoryPlayInfo& story = Mode::GameInfo::GetInstance().GetUserData().story;
    // Capped while still unsigned: a count beyond the range of int could turn negative if it were
    // cast first.
    const auto limit = [](std::uint32_t count) { return static_cast<int>(std::min<std::uint32_t>(count, kMostCount)); };
    m_disp.wins = {"counter_num00", NumberText(limit(story.ConsecutiveWins)) + Message(kWinsUnit)};
    m_disp.mostWins = {"counter_num01", NumberText(limit(story.ConsecutiveWinsMax)) + Message(kWinsUnit)};
    const std::uint32_t divisions = story.ClearDivCount;
    // With three episodes to a pass, 3 cleared ones give 3 / 3 + 1 = 2, and 7 give 3. Up to 2 the
    // number stays 0 and passShown is 0.
    int pass = 0;
    if (divisions > kLastDivisionWithoutPass) {
        pass = limit(divisions / Mode::kDivisionsPerRound + 1);
    }
    std::string passText;
    if (Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_CN) {
        passText = Message(kPassBeforeInChinese);
    }
    passText += NumberText(pass) + Message(kPassAfter);
    m_disp.pass = {"counter_num02", passText};
    m_disp.passShown = {"counter_select00", divisions > kLastDivisionWithoutPass ? 1 : 0};

    for (int i = 0; i < kStageCount; ++i) {
        // The stage starts over with each pass, the absolute number runs on. After 4 cleared
        // episodes the first entry has stage 20 * (4 % 3) = 20 and icon 21, but stage number 81.
        const auto stage = static_cast<int>(Mode::kEpisodesPerDivision * (divisions % Mode::kDivisionsPerRound)) + i;
        const std::uint64_t absolute = std::uint64_t{Mode::kEpisodesPerDivision} * divisions + i;
        ConfirmStoryEntry& entry = m_entries[i];
        entry.rivalIcon = {Confirm::Numbered("icon_chara_select", i), stage + 1};
        entry.stageNumber = {Confirm::Numbered("story_num", i),
                             absolute > kMostStageNumber - 1
                                 ? std::to_string(kMostStageNumber)
                                 : common::FormatMessageText("%2d", {static_cast<int>(absolute + 1)})};
        // A cleared stage counts as cleared even if its lock bit is set. The loss flag belongs to
        // the whole record, so it changes the background of each cleared stage alike.
        const bool cleared = story.IsClearBit(stage);
        int state = ConfirmStoryEntry::kOpen;
        if (cleared) {
            state = story.Lose ? ConfirmStoryEntry::kClearedWithLoss : ConfirmStoryEntry::kCleared;
        } else if (story.IsLockBit(stage)) {
            state = ConfirmStoryEntry::kLocked;
        }
        std::string area = kBlank;
        std::string goal = kBlank;
        if (state != ConfirmStoryEntry::kLocked) {
            const Mode::StageEntry place =
                Mode::GameInfo::GetStoryStageEntry(Mode::GameInfo::GetStoryEpisodeEntry(stage).stage);
            area = Mode::GameInfo::GetLocationText(place.areaLocation);
            goal = Mode::GameInfo::GetLocationText(place.rampLocation);
        }
        entry.areaName = {Confirm::Numbered("course_name", i), area};
        entry.goalName = {Confirm::Numbered("ramp_name", i), goal};
        entry.state = {Confirm::Numbered("icon_bg_select", i), state};
        entry.clearMark = {Confirm::Numbered("icon_clear_select", i), cleared ? 1 : 0};
    }
}

const ConfirmStoryEntry* ConfirmStory::GetStoryEntry(int index) const {
    return index >= 0 && index < kStageCount ? &m_entries[index] : nullptr;
}
