/*
 * Builds what the sticker collection shows at one stage of an update: counters, medal rows, team
 * plates and the window of earned stickers. The total shown decides the medal rows, the earned
 * stickers are merged into the entries held, and the result is cut into rows of plates for the
 * builder. Texts and plate states go back to the caller, while scroll positions and the reached
 * medal go into the marks. The marks are not reset here, so a value set at an earlier stage stays
 * if the caller passes the same object again.
 */
#include "APP/Terminal/Teams/StickerCollection.h"

#include <algorithm>
#include <array>

#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kPrizeCount = 80635;   ///< "%d": the stickers of a prize.
constexpr int kCountFormat = 80636;  ///< "%d": an earned sticker's count above one.
constexpr int kNoTeam = 80584;
constexpr int kOk = 18026;
constexpr std::uint32_t kLargestCount = 999;
constexpr int kMedalPlaces = 5;  ///< Millions to hundreds.
constexpr int kMedalsARow = 5;
constexpr int kEntriesToAMedal = 100;
// Medals are numbered down from the millions: place 0 is 9, and the hundreds, place 4, are 5.
constexpr int kHighestMedal = 9;
constexpr int kChanged = 4;  ///< A held sticker's count grew.
constexpr int kNew = 3;      ///< A sticker new in this update.
constexpr int kEmpty = 1;
constexpr int kShownPlate = 0;  ///< An earned-stickers window plate that shows one.
constexpr int kHiddenPlate = 2;
constexpr int kMedalWindowPlate = 100;
constexpr int kLastTeamRowTop = 15;  ///< The row shown when the last plate of the list is a new entry.

/// One plate of the list while it is built.
struct WorkingSlot {
    std::uint32_t teamId = 0;
    const pb::TeamSticker* sticker = nullptr;  ///< For its name.
    std::uint32_t count = 0;
    int changed = 0;
};

/// The digits of total / 100, the millions first.
std::array<int, kMedalPlaces> MedalDigits(std::uint32_t total) {
    std::array<int, kMedalPlaces> digits{};
    std::uint32_t rest = total / kEntriesToAMedal;
    for (int place = kMedalPlaces - 1; place >= 0; --place) {
        digits[place] = static_cast<int>(rest % 10);
        rest /= 10;
    }
    return digits;
}

// Up to five medals fit in a row, so 6 to 9 need a second one and a zero takes no row at all.
int MedalRows(int digit) {
    return digit == 0 ? 0 : digit <= kMedalsARow ? 1 : 2;
}

// Copies the name out of the answer, so the finished plate no longer depends on the sticker
// pointer.
TeamStickerSlot ShownSlot(const WorkingSlot& slot, std::uint32_t state) {
    TeamStickerSlot shown;
    shown.teamId = slot.teamId;
    shown.hasName = slot.sticker != nullptr && slot.sticker->has_team_name();
    shown.teamName = shown.hasName ? slot.sticker->team_name() : std::string();
    shown.count = slot.count;
    shown.state = state;
    return shown;
}

std::string Numbered(const char* base, int index) {
    return base + common::FormatMessageText("%02d", {index});
}

// A single sticker shows no number, and counts above 999 show as 999.
std::string EarnedCountText(std::uint32_t count) {
    if (count <= 1) {
        return {};
    }
    return common::FormatMessageText(teamMessage(kCountFormat), {std::min(count, kLargestCount)});
}

}  // namespace

StickerCollectionTexts getStickerInfo(const pb::UpdateTeamStickersResponse& response, StickerStage stage,
                                      TerminalTeamStickerInfo& builder, StickerCollectionMarks& marks) {
    StickerCollectionTexts out;
    const bool isFirst = stage == StickerStage::First;
    const bool isFinal = stage == StickerStage::Final;
    // Rows are appended below, so those of the previous stage have to go first.
    builder.ClearRecords();
    int earned = response.earned_stickers_size();
    if (earned > kMostEarnedStickers) {
        Sys::Printf(Sys::kLogInfoT, "sticker collection: %d earned stickers, the first %d shown\n", earned,
                    kMostEarnedStickers);
        earned = kMostEarnedStickers;
    }

    // The counters.
    const std::uint32_t before = std::min(response.num_of_earned_stickers_before(), kLargestStickerCounter);
    const std::uint32_t after = std::min(response.num_of_earned_stickers_after(), kLargestStickerCounter);
    const TeamListText* captions = builder.GetFixedTextTable();
    // Before the final stage the old total is shown with 0 for today: going from 95 to 103 shows
    // 95 first and 103 at the end. If the total did not change, the new figures are right at every
    // stage.
    const bool showsAfter = isFinal || before == after;
    const std::uint32_t today =
        showsAfter ? std::min(response.num_of_earned_stickers_today(), kLargestStickerCounter) : 0;
    const std::uint32_t shownTotal = showsAfter ? after : before;
    out.texts.push_back({captions[0].key, common::FormatMessageText(captions[0].text, {today})});
    out.texts.push_back({captions[1].key, common::FormatMessageText(captions[1].text, {shownTotal})});

    // The medal rows of the total shown.
    const std::array<int, kMedalPlaces> shown = MedalDigits(shownTotal);
    int medalRows = 0;
    for (int place = 0; place < kMedalPlaces; ++place) {
        const int digit = shown[place];
        for (int part = 0; part < MedalRows(digit); ++part) {
            TeamStickerRowRecord row;
            // Each place reserves two row kinds, used or not. A digit of 7 gives one row with 5
            // filled and a second with 2.
            row.kind = TeamStickerRowRecord::kFirstMedalRow + 2 * place + part;
            row.filled = part == 0 ? std::min(digit, kMedalsARow) : digit - kMedalsARow;
            builder.AddRecord(row);
            ++medalRows;
        }
    }

    // The medal that the update reaches, found from the largest place down.
    int rowsAbove = 0;
    if (!isFinal) {
        const std::array<int, kMedalPlaces> reached = MedalDigits(after);
        for (int place = 0; place < kMedalPlaces; ++place) {
            // The largest differing place decides, because smaller digits may fall on a carry.
            // From 995 to 1003 the digits go from 0,0,0,0,9 to 0,0,0,1,0, so place 3 is found and
            // the medal is 6.
            if (shown[place] < reached[place]) {
                marks.m_iMedalKeta = kHighestMedal - place;
                marks.m_ScrollPos_5_4_5 = rowsAbove;
                break;
            }
            rowsAbove += MedalRows(reached[place]);
        }
    }

    // The team's entries, then the earned stickers merged in.
    std::vector<WorkingSlot> slots;
    for (const pb::TeamSticker& sticker : response.team_stickers()) {
        // The slots point into the answer, which must stay unchanged until the plates are made.
        slots.push_back({sticker.team_id(), &sticker, sticker.count(), 0});
    }
    const int held = static_cast<int>(slots.size());
    int added = 0;
    for (int index = 0; index < earned; ++index) {
        const pb::TeamSticker& sticker = response.earned_stickers(index);
        // Matches are sought only while the list is short of a hundred entries; after that, a
        // sticker of a listed team opens a new entry. The search ends at `held`, so stickers
        // appended in this loop are not matched.
        if (added + held < kEntriesToAMedal) {
            const auto match = std::find_if(slots.begin(), slots.begin() + held,
                                            [&](const WorkingSlot& slot) { return slot.teamId == sticker.team_id(); });
            if (match != slots.begin() + held) {
                // The first stage shows the state before the update, so neither counts nor entries
                // change.
                if (!isFirst) {
                    match->count += sticker.count();
                    match->changed = kChanged;
                }
                continue;
            }
        }
        if (!isFirst) {
            slots.push_back({sticker.team_id(), &sticker, sticker.count(), 0});
        }
        // Counted at the first stage too, although nothing is appended there; the check for the
        // counters' end below needs the number.
        ++added;
    }
    // Beyond the counters' end the million medal stands for what cannot be counted.
    if (before + static_cast<std::uint32_t>(added) > kLargestStickerCounter && held + added >= kEntriesToAMedal) {
        marks.m_iMedalKeta = kHighestMedal;
        marks.m_ScrollPos_5_4_5 = 0;
    }

    // Twenty rows of five plates: the entries held, the new ones, then empty plates.
    const int working = static_cast<int>(slots.size());
    // At the final stage a full hundred has been turned into a medal and the plates start over.
    // With 97 held and 5 new entries, 102 in all, plates 1 and 2 show the entries with index 100
    // and 101 and the rest are empty.
    const bool restarts = isFinal && working >= kEntriesToAMedal;
    const int first = restarts ? kEntriesToAMedal : 0;
    const int newFrom = restarts ? kEntriesToAMedal : held;
    const int newCount = restarts ? working - kEntriesToAMedal : added;
    bool emptySeen = false;
    for (int teamRow = 0; teamRow < kStickerTeamRows; ++teamRow) {
        TeamStickerRowRecord row;
        row.kind = TeamStickerRowRecord::kFirstTeamRow + teamRow;
        row.firstNumber = 1 + kStickerSlots * teamRow;
        for (int slot = 0; slot < kStickerSlots; ++slot) {
            const int index = first + kStickerSlots * teamRow + slot;
            if (index < held) {
                const std::uint32_t state =
                    stage == StickerStage::Conversion ? TeamStickerRowRecord::kHighlight : slots[index].changed;
                row.slots[slot] = ShownSlot(slots[index], state);
                ++row.filled;
            } else if (!isFirst && index - newFrom < newCount) {
                const std::uint32_t state = stage == StickerStage::Conversion ? TeamStickerRowRecord::kHighlight : kNew;
                row.slots[slot] = ShownSlot(slots[index], state);
                ++row.filled;
                // The last plate is filled by a new entry, so there is no empty plate to take the
                // scroll position from.
                if (teamRow == kStickerTeamRows - 1 && slot == kStickerSlots - 1) {
                    marks.m_ScrollPos_5_4_4 = kLastTeamRowTop + medalRows;
                    builder.m_iStartRow = marks.m_ScrollPos_5_4_4;
                }
            } else {
                row.slots[slot] = {.state = kEmpty};
                // Only the first empty plate sets the position: with 12 entries it lies in team
                // row 2, to which the medal rows counted above are added.
                if (!isFinal && !emptySeen) {
                    marks.m_ScrollPos_5_4_4 = teamRow + rowsAbove;
                }
                emptySeen = true;
            }
        }
        builder.AddRecord(row);
    }
    // Equals the number of records added above, medal rows and team rows together.
    builder.SetOwner(medalRows + kStickerTeamRows);
    builder.RefreshTeamStickerInfoDispRecord(-1, -1, 0);

    if (response.has_notice()) {
        out.texts.push_back({"text_name00", response.notice().name()});
        out.texts.push_back(
            {"text_num_sticker00", common::FormatMessageText(teamMessage(kPrizeCount), {response.notice().number()})});
    }
    out.texts.push_back({"but_text00", teamMessage(kOk)});
    // With nothing earned, the plate states stay empty. Otherwise every plate gets a state, so
    // unused ones are hidden: two earned stickers give "1:0,2:0,3:2" and so on.
    if (earned > 0) {
        for (int index = 0; index < kMostEarnedStickers; ++index) {
            const bool isShown = index < earned;
            if (isShown) {
                const pb::TeamSticker& sticker = response.earned_stickers(index);
                out.texts.push_back({Numbered("text_win_over", index), EarnedCountText(sticker.count())});
                out.texts.push_back({Numbered("text_win_team", index),
                                     sticker.has_team_name() ? sticker.team_name() : teamMessage(kNoTeam)});
            }
            out.earnedPlateStates += common::FormatMessageText(index == 0 ? "%d:%d" : ",%d:%d",
                                                               {index + 1, isShown ? kShownPlate : kHiddenPlate});
        }
    }
    out.medalButtonStates = "1:2";
    // Uses the mark as it stands now; the final stage does not look for a medal itself, so it
    // normally shows the value that the caller passed in.
    out.medalPlateStates = common::FormatMessageText("%d:%d", {kMedalWindowPlate, marks.m_iMedalKeta});
    return out;
}

}  // namespace tlayout
