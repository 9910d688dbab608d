#include "APP/Terminal/Teams/StickerListBuilder.h"

#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kTodayFormat = 80653;   ///< "%d": stickers today.
constexpr int kTotalFormat = 80654;   ///< "%d": stickers in all.
constexpr int kNoTeam = 80584;        ///< The name of a sticker without one.
constexpr int kCountFormat = 80636;   ///< "%d": a plate's count above one.
constexpr int kCountUnknown = 80655;  ///< A count that cannot be shown: too large, or of no team.
constexpr std::uint32_t kLargestCount = 999;
constexpr int kMedalRowsEach = 2;  ///< A medal has two row kinds: its first five and the rest.
constexpr int kHighestMedal = 9;   ///< Kinds 1 and 2; each further pair of kinds one medal lower.
constexpr int kEmptyPlate = 2;     ///< A medal row's plate beyond its medals.
constexpr int kRestingTextPlates = 25;
constexpr std::uint32_t kPlateState = 0x7fff;  ///< A plate state's bits below the highlight.

std::string Numbered(const char* base, int plate) {
    return base + common::FormatMessageText("%02d", {plate});
}

std::string CountText(const TeamStickerSlot& slot) {
    if (!slot.hasName || slot.count > kLargestCount) {
        return teamMessage(kCountUnknown);
    }
    return slot.count <= 1 ? std::string() : common::FormatMessageText(teamMessage(kCountFormat), {slot.count});
}

}  // namespace

void TerminalTeamStickerInfo::Initialize() {
    m_fixedTexts = {{{"_sl_text_get_sticker_today00", teamMessage(kTodayFormat)},
                     {"_sl_text_get_sticker_total00", teamMessage(kTotalFormat)}}};
    m_entries.clear();
    m_rows.clear();
    m_iScrollStep = 5;
    m_iStartRow = 0;
}

const TeamStickerDispRecord* TerminalTeamStickerInfo::GetTeamStickerInfoDispRecord(unsigned row) const {
    return row < static_cast<unsigned>(kDisplayRows) && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void TerminalTeamStickerInfo::NextPage() {
    const auto rows = static_cast<unsigned>(m_entries.size());
    m_iStartRow += m_iScrollStep;
    // Unsigned, as the start row may be negative only before the first refresh.
    if (static_cast<unsigned>(m_iStartRow) >= rows) {
        m_iStartRow -= static_cast<int>(rows);
    }
    RefreshTeamStickerInfoDispRecord(-1, -1, 1);
}

void TerminalTeamStickerInfo::PrevPage(int scroll) {
    const int from = m_iStartRow;
    m_iStartRow -= m_iScrollStep;
    if (m_iStartRow < 0) {
        m_iStartRow += static_cast<int>(m_entries.size());
    }
    RefreshTeamStickerInfoDispRecord(scroll, from, 1);
}

void TerminalTeamStickerInfo::RefreshTeamStickerInfoDispRecord(int scroll, int fromRow, int scrolling) {
    const int rows = static_cast<int>(m_entries.size());
    if (m_iStartRow < 0) {
        m_iStartRow = rows - 1;
    }
    m_rows.clear();
    if (rows == 0) {
        return;
    }
    // Where the second half begins: after a step back of one, the four rows before the new start and the new start.
    int second = m_iStartRow;
    if (scroll > 0 && m_iScrollStep == 1) {
        second = m_iStartRow - 4;
        second += second < 0 ? rows : 0;
    } else if (second > rows) {
        second -= rows;
    }
    int next = scroll > 0 ? fromRow : second;
    for (int row = 0; row < kDisplayRows; ++row) {
        if (row == kStickerSlots && scroll > 0) {
            next = second;
        }
        const int entry = next >= 0 && next < rows ? next : 0;
        next = entry + 1;
        TeamStickerDispRecord shown = SetTeamStickerInfoOneDispRecord(row, m_entries[entry], scrolling);
        shown.entry = entry;
        m_rows.push_back(std::move(shown));
    }
}

TeamStickerDispRecord TerminalTeamStickerInfo::SetTeamStickerInfoOneDispRecord(int row,
                                                                               const TeamStickerRowRecord& record,
                                                                               int scrolling) const {
    TeamStickerDispRecord shown;
    if (record.kind == TeamStickerRowRecord::kNothing) {
        return shown;
    }
    std::string& states = shown.plateStates;
    if (record.kind < TeamStickerRowRecord::kFirstTeamRow) {
        const int medal = kHighestMedal - (record.kind - TeamStickerRowRecord::kFirstMedalRow) / kMedalRowsEach;
        for (int slot = 0; slot < kStickerSlots; ++slot) {
            const int plate = kStickerSlots * row + slot + 1;
            states += common::FormatMessageText(slot == 0 ? "%d:%d:0" : ",%d:%d:0",
                                                {plate, slot < record.filled ? medal : kEmptyPlate});
        }
        return shown;
    }
    for (int slot = 0; slot < kStickerSlots; ++slot) {
        const TeamStickerSlot& plate = record.slots[slot];
        const int number = kStickerSlots * row + slot;
        TeamListText& numberText = shown.texts[slot];
        TeamListText& nameText = shown.texts[kStickerSlots + slot];
        TeamListText& countText = shown.texts[2 * kStickerSlots + slot];
        numberText = {Numbered("_sl_text_list_num", number),
                      common::FormatMessageText("%03d", {record.firstNumber + slot})};
        nameText = {Numbered("_sc_text_list_team", number), plate.hasName ? plate.teamName : teamMessage(kNoTeam)};
        countText = {Numbered("_sr_text_list_over", number), CountText(plate)};
        // At rest only the first five display rows carry team texts.
        if (scrolling == 0 && number >= kRestingTextPlates) {
            numberText.text.clear();
            nameText.text.clear();
            countText.text.clear();
        }
        const bool isHighlit = (plate.state & TeamStickerRowRecord::kHighlight) != 0;
        states += common::FormatMessageText(slot == 0 ? "%d:%d:%d" : ",%d:%d:%d",
                                            {number + 1, plate.state & kPlateState, isHighlit ? 1 : 0});
    }
    return shown;
}

}  // namespace tlayout
