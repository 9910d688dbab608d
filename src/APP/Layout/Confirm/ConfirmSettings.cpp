/*
 * Builds the two settings pages, each in two parts: captions and a list of owned choices, made
 * only in Enter, and a value record, made in Enter and again on every Set call. The value record
 * gives the chosen item as a position in the list, so the list has to be built first. Both pages
 * share the helpers for counting, listing and finding owned items.
 */
#include "APP/Layout/Confirm/ConfirmSettings.h"

#include <bit>

using Confirm::kBlank;
using Confirm::Message;

namespace {

/// Only the five lowest bits of an ownership mask count.
constexpr std::uint32_t kOwnershipBits = 0x1F;

// The cast is needed because std::popcount takes unsigned types only. A mask of 0x2B is cut to
// 0x0B and counts 3.
int CountOwned(std::int32_t mask) {
    return std::popcount(static_cast<std::uint32_t>(mask) & kOwnershipBits);
}

// Puts the owned items behind entry 0 without gaps, in table order: meter mask 10 (2 + 8) gives
// the values 0, 2, 4, 0, 0. Resetting all values first removes items of an earlier mask. The
// tables hold four items, which fill entries 1 to 4; a fifth would land in the last entry, which
// has no label.
template <class Page, size_t Count>
void BuildChoices(OwnedChoices& choices, const char* countLabel, const char* entryLabel, int owned, const Page& page,
                  const OwnableItem (&items)[Count], bool (Page::*isOwned)(std::int32_t) const) {
    choices.count = {countLabel, owned};
    for (int i = 0; i < OwnedChoices::kEntries - 1; ++i) {
        choices.entries[i] = {Confirm::Numbered(entryLabel, i), 0};
    }
    choices.entries[OwnedChoices::kEntries - 1] = {};
    int fill = 1;
    for (const OwnableItem& item : items) {
        if ((page.*isOwned)(item.bits)) {
            choices.entries[fill].value = item.item;
            ++fill;
        }
    }
}

/// The last of the positions 0 to `owned` that holds `item`, or 0.
int FindPosition(const OwnedChoices& choices, int owned, std::int32_t item) {
    int position = 0;
    for (int i = 0; i <= owned && i < OwnedChoices::kEntries; ++i) {
        if (choices.entries[i].value == item) {
            position = i;
        }
    }
    return position;
}

}  // namespace

// ---- Race settings ----------------------------------------------------------------------------------------------

void ConfirmRaceSetting::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    const int owned = GetHaveMeterNum();
    m_item.captions = {{
        {"data_title00", Message(21008)},
        {"data_name00", Message(21009)},
        {"data_name01", Message(21010)},
        {"data_name02", owned > 0 ? Message(21013) : std::string(kBlank)},
        {"help_retire00", Message(21011)},
        {"help_retire01", Message(21012)},
    }};
    // Has to come before BuildDisp, which looks up the meter's position in this list.
    BuildChoices(m_item.meters, "meter_select01", "meter_meter_select", owned, *this, kOwnableMeters,
                 &ConfirmRaceSetting::IsHaveMeter);
    BuildDisp();
}

void ConfirmRaceSetting::SetRaceSettingInfo(std::int32_t selectedRow, std::int32_t transmission, std::int32_t retire,
                                            std::int32_t meter, std::int32_t ownedMeters) {
    // The values go in by the order of the struct's fields. All are of one type, so a swapped pair
    // would still compile.
    m_info = {selectedRow, transmission, retire, meter, ownedMeters};
    // The position is looked up in the list of the last Enter, though the count already follows
    // the new mask. Before the first Enter all entries are 0, and so is the position.
    BuildDisp();
}

int ConfirmRaceSetting::GetHaveMeterNum() const {
    return CountOwned(m_info.ownedMeters);
}

void ConfirmRaceSetting::BuildDisp() {
    m_disp.selectedRow = {"sel_select00", m_info.selectedRow};
    m_disp.transmission = {"transmission_select00", m_info.transmission};
    m_disp.retire = {"retire_select00", m_info.retire};
    m_disp.meterPosition = {"meter_select00", FindPosition(m_item.meters, GetHaveMeterNum(), m_info.meter)};
}

// ---- Game settings ----------------------------------------------------------------------------------------------

void ConfirmGameSetting::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    m_item.captions = {{
        {"data_title00", Message(21015)},
        {"data_name00", Message(80355)},
        {"data_name01", Message(80356)},
        {"data_name02", Message(21018)},
    }};
    BuildChoices(m_item.sources, "source_select01", "source_source_select", GetHaveSourceNum(), *this, kOwnableSources,
                 &ConfirmGameSetting::IsHaveSource);
    BuildDisp();
}

void ConfirmGameSetting::SetGameSettingInfo(const ConfirmGameSettingInfo& info) {
    m_info = info;
    BuildDisp();
}

int ConfirmGameSetting::GetHaveSourceNum() const {
    return CountOwned(m_info.ownedMusic);
}

void ConfirmGameSetting::BuildDisp() {
    m_disp.selectedRow = {"sel_select00", m_info.selectedRow};
    m_disp.volume = {"volume_select00", m_info.volume};
    m_disp.sourcePosition = {"source_select00", FindPosition(m_item.sources, GetHaveSourceNum(), m_info.source)};
    m_disp.sticker = {"sticker_select00", m_info.sticker};
    // The flag alone decides, not whether stickerText is empty; the sticker number above is passed
    // on in both cases.
    m_disp.stickerText = {"text_sticker00_00", m_info.stickerTextShown != 0 ? m_info.stickerText : kStandardSticker};
}
