/*
 * Keeps one table of named texts and answers a movie's text keys from it in two ways. Menus append
 * entries and find them by name among those in use, while a race writes fixed slots by number and
 * reaches them through an index from key to slot. Both write the same storage, so filling the
 * race's slots overwrites what a menu left there, the defaults included. Cut-in dialogues lie
 * outside the table as bare pointers, which the race lookup tries after the slots. A key that
 * finds nothing comes back unchanged.
 */
#include "APP/Layout/Base/MenuLayoutText.h"

#include <array>
#include <span>
#include <unordered_map>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace {

struct Entry {
    Mode::FixedText<256> name;
    Mode::FixedText<256> text;
};

std::array<Entry, kMaxLayoutTexts> g_entries;
// Menu lookups see the entries below this count. Those from it upwards keep their old contents,
// and the race's slots are read without regard to it.
int g_niCount = 0;
int g_niDefaultCount = 0;

struct Dialogue {
    std::string_view key;
    const char* text = nullptr;
};

Dialogue g_eventDialogues[] = {{"event_cutin_selif_00"}, {"event_cutin_selif_01"}, {"event_cutin_selif_02"},
                               {"event_cutin_selif_03"}, {"event_cutin_selif_04"}, {"event_cutin_selif_05"}};
Dialogue g_raceDialogues[] = {{"race_cutin_selif_00"}, {"race_cutin_selif_01"}};

// After InitMenuLayoutText a row's position is also its index for SetStrMenuLayoutText:
// "bgm_name00" is 3, for example. A row put in between would shift the indices of those behind it.
constexpr std::pair<const char*, const char*> kDefaultTexts[] = {
    {"sub_txt00", "sub_txt00"},       {"credit_txt00", "credit_txt00"}, {"help_txt00", "help_txt00"},
    {"bgm_name00", "bgm_name00"},     {"text_song_name", "song_name"},  {"course_name00", "course_name00"},
    {"ramp_name00", "ramp_name00"},   {"user_name00", "user_name00"},   {"user_class00", "user_class00"},
    {"user_shogo00", "user_shogo00"}, {"user_spec00", "user_spec00"},
};

/// The keys of each RaceText slot, in the slots' order.
// clang-format off
constexpr std::array<std::string_view, 4> kRaceKeys[] = {
    {"text_song_name"},
    {"user_name00", "_sc_user_00"},
    {"user_shogo00", "_sc_shogo00"}, {"user_shogo00_00", "_sc_shogo00_00"}, {"user_shogo00_01", "_sc_shogo00_01"},
    {"user_car_status00", "user_car_status00_00", "_sc_car_status_00"},
    {"team_name00"},
    {"_sc_team_name00"},
    {"user1_name", "user_name01", "_sc_1_name"},
    {"user2_name", "user_name02", "_sc_2_name"},
    {"user3_name", "user_name03", "_sc_3_name"},
    {"user1_shogo", "user_shogo01", "_sc_1_shogo"},
    {"user_shogo01_00", "_sc_1_shogo00"}, {"user_shogo01_01", "_sc_1_shogo01"},
    {"user2_shogo", "user_shogo02", "_sc_2_shogo"},
    {"user_shogo02_00", "_sc_2_shogo00"}, {"user_shogo02_01", "_sc_2_shogo01"},
    {"user3_shogo", "user_shogo03", "_sc_3_shogo"},
    {"user_shogo03_00", "_sc_3_shogo00"}, {"user_shogo03_01", "_sc_3_shogo01"},
    {"user1_carspec", "user_car_status00_01", "user_car_status01", "_sc_1_carspec"},
    {"user2_carspec", "user_car_status02", "_sc_2_carspec"},
    {"user3_carspec", "user_car_status03", "_sc_3_carspec"},
    {"team_name01"}, {"team_name02"}, {"team_name03"},
    {"mk1_username"}, {"mk2_username"}, {"mk3_username"}, {"mk4_username"}, {"mk5_username"},
    {"intro_name00"}, {"intro_name01"}, {"intro_name02"}, {"intro_name03"},
    {"intro_shogo00"}, {"intro_shogo01"}, {"intro_shogo02"}, {"intro_shogo03"},
    {"intro_shogo00_00"}, {"intro_shogo01_00"}, {"intro_shogo02_00"}, {"intro_shogo03_00"},
    {"intro_shogo00_01"}, {"intro_shogo01_01"}, {"intro_shogo02_01"}, {"intro_shogo03_01"},
    {"introcar_status00"}, {"introcar_status01"}, {"introcar_status02"}, {"introcar_status03"},
    {"tl_dstn"}, {"tl_pnum"}, {"t_xnin"}, {"tl_bonus"}, {"tl_total"},
    {"txt_km_01"}, {"txt_km_02"}, {"txt_km_03"}, {"txt_km_04"}, {"txt_km_04_x2"},
    {"_sc_bunki_l"}, {"_sc_bunki_r"},
    {"administrative_divisions00"}, {"administrative_divisions01"},
    {"administrative_divisions02"}, {"administrative_divisions03"},
    {"play_date00"}, {"play_date01"}, {"play_date02"}, {"play_date03"},
    {"shop_name00"}, {"shop_name01"}, {"shop_name02"}, {"shop_name03"},
    {"text_whole_1st_num"},
    {"_sc_rv1_chara"}, {"_sc_rv2_chara"}, {"_sc_rv3_chara"},
    {"stx_epsd00"}, {"stx_epsd_name00"},
    {"tips1_tx_00"}, {"tips1_tx_01"}, {"tips1_tx_02"}, {"tips1_tx_03"}, {"tips1_tx_04"}, {"tips1_tx_05"},
    {"tips1_tx_06"}, {"tips1_tx_07"}, {"tips1_tx_08"}, {"tips1_tx_09"}, {"tips1_tx_10"}, {"tips1_tx_11"},
    {"tips1_tx_12"},
};
// clang-format on
static_assert(std::size(kRaceKeys) == kRaceTextCount);

/// Every text of a race display is looked up in every frame.
std::unordered_map<std::string_view, int> IndexRaceKeys() {
    // The views point at string literals, so the map can keep them without copying the keys.
    std::unordered_map<std::string_view, int> slots;
    for (int slot = 0; slot < kRaceTextCount; ++slot) {
        for (const std::string_view key : kRaceKeys[slot]) {
            // A row has room for four keys, and the unused ones are empty. If they were indexed,
            // the empty key would get the text of slot 0, because emplace keeps the first slot
            // given for a key.
            if (!key.empty()) {
                slots.emplace(key, slot);
            }
        }
    }
    return slots;
}

Entry* FindEntry(std::string_view name) {
    for (Entry& entry : std::span(g_entries).first(g_niCount)) {
        if (entry.name.View() == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Never null, because the callers turn the result into a string_view, which must not be built from
// a null pointer. A missing line becomes a single blank.
const char* GetTitleLine(std::uint32_t titleCode, int line) {
    const char* text = Mode::HonorProc::GetHonorText(titleCode, line);
    return text != nullptr ? text : " ";
}

void SetDialogue(std::span<Dialogue> dialogues, int number, const char* text) {
    // The cast turns a negative number into a huge one, so this one comparison refuses both ends
    // of the range. Such a call is dropped without a log.
    if (static_cast<size_t>(number) < dialogues.size()) {
        dialogues[number].text = text;
    }
}

// Null stands both for an unknown key and for a known one whose dialogue is not set, so in either
// case the caller falls back to the key.
const char* FindDialogue(std::span<const Dialogue> dialogues, std::string_view key) {
    for (const Dialogue& dialogue : dialogues) {
        if (dialogue.key == key) {
            return dialogue.text;
        }
    }
    return nullptr;
}

}  // namespace

void ResetMenuLayoutText() {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LayoutText ResetMenuLayoutText @-@-@-@-@-@-@-@-@-@-@\n");
    // The entries themselves are not erased: a race key still yields its slot's old text, and the
    // count of the defaults stays as it was.
    g_niCount = 0;
}

void InitMenuLayoutText() {
    ResetMenuLayoutText();
    for (const auto& [name, text] : kDefaultTexts) {
        AddMenuLayoutText(name, text);
    }
    KeepMenuLayoutText();
}

void KeepMenuLayoutText() {
    g_niDefaultCount = g_niCount;
}

void RestoreMenuLayoutText() {
    // Only the count goes back. A default whose text was replaced in the meantime keeps the new
    // text, and InitMenuLayoutText is what writes the original ones again.
    g_niCount = g_niDefaultCount;
}

void AddMenuLayoutText(std::string_view name, std::string_view text) {
    if (g_niCount == kMaxLayoutTexts) {
        Sys::Printf(Sys::kLogInfo, "error:no regist AddMenuLayoutText regist max:%d\n", kMaxLayoutTexts);
        return;
    }
    // Built before the search so that the name is compared in its cut form; a longer name would
    // otherwise never match its own entry and would take a new one each time. The copy also allows
    // a text that points into the table.
    const Entry entry = {name, text};
    Entry* const present = FindEntry(entry.name.View());
    *(present != nullptr ? present : &g_entries[g_niCount++]) = entry;
    // Reached once per filling, with the entry that takes the last place, since a full table has
    // already returned above.
    if (g_niCount == kMaxLayoutTexts) {
        Sys::Printf(Sys::kLogInfo, "warning:AddMenuLayoutText regist max:%d\n", kMaxLayoutTexts);
    }
}

void SetStrMenuLayoutText(int index, std::string_view text) {
    if (index < 0 || index >= g_niCount) {
        Sys::Printf(Sys::kLogInfo, "error:[%d] range out SetStrMenuLayoutText regist num:%d max:%d\n", index, g_niCount,
                    kMaxLayoutTexts);
        return;
    }
    g_entries[index].text = text;
}

void SetMenuLayoutTextList(std::uint32_t titleCode, const char* name0, const char* name1, const char* name2) {
    const std::array names = {name0, name1, name2};
    for (int line = 0; line < std::ssize(names); ++line) {
        if (names[line] != nullptr) {
            AddMenuLayoutText(names[line], GetTitleLine(titleCode, line));
        }
    }
}

const char* GetMenuLayoutText(const char* key) {
    // A null key skips the search and is handed back as null.
    const Entry* entry = key != nullptr ? FindEntry(key) : nullptr;
    return entry != nullptr ? entry->text.c_str() : key;
}

bool IsMenuLayoutTextKey(const char* text) {
    return text != nullptr && std::string_view(text).starts_with("_s");
}

void SetLayoutText(int index, std::string_view name, std::string_view text) {
    // The bound is the whole table, not the count in use, because a race addresses its slots
    // directly. The stored name plays no part in the race lookup; a menu lookup can match it if
    // the entry lies below the count.
    if (index < 0 || index >= kMaxLayoutTexts) {
        Sys::Printf(Sys::kLogInfo, "error_no:[%d] range out SetLayoutText regist max:%d\n", index, kMaxLayoutTexts);
        return;
    }
    Entry& entry = g_entries[index];
    entry = {name, text};
    Sys::Printf(Sys::kLogInfo, "SetLayoutText[%d]%s:%s\n", index, entry.name.c_str(), entry.text.c_str());
}

void SetLayoutTextList(int index0, int index1, int index2, std::uint32_t titleCode, const char* name0,
                       const char* name1, const char* name2) {
    const std::array indices = {index0, index1, index2};
    const std::array names = {name0, name1, name2};
    for (int line = 0; line < std::ssize(names); ++line) {
        if (names[line] != nullptr) {
            SetLayoutText(indices[line], names[line], GetTitleLine(titleCode, line));
        }
    }
}

const char* GetRaceLayoutText(const char* key) {
    // Built on the first call and kept, as the keys are constant.
    static const std::unordered_map<std::string_view, int> slots = IndexRaceKeys();
    if (key == nullptr) {
        return nullptr;
    }
    // Different keys may share a slot: "user1_name", "user_name01" and "_sc_1_name" all lead to
    // slot 8. A key with a slot gets that slot's text even if nobody has written it, and does not
    // fall back to the key.
    if (const auto slot = slots.find(key); slot != slots.end()) {
        return g_entries[slot->second].text.c_str();
    }
    for (const char* dialogue : {FindDialogue(g_eventDialogues, key), FindDialogue(g_raceDialogues, key)}) {
        if (dialogue != nullptr) {
            return dialogue;
        }
    }
    return key;
}

bool IsRaceLayoutTextKey(const char* text) {
    return IsMenuLayoutTextKey(text);
}

void SetEventCutinSelif(int number, const char* text) {
    SetDialogue(g_eventDialogues, number, text);
}

void SetRaceCutinSelif(int number, const char* text) {
    SetDialogue(g_raceDialogues, number, text);
}

std::string ExpandPlayerCar(std::string_view text) {
    constexpr std::string_view kMarker = "##PLAYER_CAR##";
    constexpr size_t kLongResult = 511;
    constexpr size_t kMaxResult = 1023;

    std::string result;
    // With "A##PLAYER_CAR##B" the marker is found at 1: "A" and the car's name are appended, 1 +
    // 14 characters are dropped, and "B" remains for the line after the loop. The inserted name is
    // not searched, so the loop ends whatever it contains.
    for (size_t at = text.find(kMarker); at != text.npos; at = text.find(kMarker)) {
        result += text.substr(0, at);
        result += getCarNameText(Mode::GameInfo::GetInstance().GetUserData().carId);
        text.remove_prefix(at + kMarker.size());
    }
    result += text;
    // This limit only logs: a result of 600 bytes is returned whole. It would still be cut to 255
    // when stored in the table.
    if (result.size() > kLongResult) {
        Sys::Printf(Sys::kLogInfo, " c_Add %d \n", static_cast<int>(result.size()));
    }
    return std::string(common::CutUtf8(result, kMaxResult));
}
