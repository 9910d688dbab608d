/*
 * Keeps the ghost battles added since the page was entered and turns them into ten rows, a pair of
 * totals and a hint. The order of calls matters: Enter drops the former records and sets up empty
 * rows, AddGhostHistory stores records and requests logos, and UpdateTargetGhostDisp rebuilds the
 * rows and totals from what is stored. Until that last call added records do not show. Rows follow
 * the order of adding, and the first record also supplies the totals.
 */
#include "APP/Layout/Confirm/ConfirmTargetGhost.h"

#include <algorithm>
#include <cstdlib>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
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
    {"_sl_data_title00", 19000}, {"_sl_data_title01", 80366}, {"_sc_data_00", 20015},
    {"_sc_data_01", 20016},      {"_sc_data_02", 19005},      {"_sc_data_03", 20017},
    {"_sc_data_04", 16000},      {"_sc_data_05", 80367},      {"_sl_load_tx00", 20014},
};

// The wins unit serves each locale, whereas the battles unit is replaced by a pair of Chinese
// texts around the number.
enum Text : int {
    kBattlesUnit = 80137,
    kWinsUnit = 80139,
    kBattlesBeforeInChinese = 80350,
    kBattlesAfterInChinese = 80353,
    kWinsBeforeInChinese = 80351,
    kMoreBattlesHint = 80368,
    kFarBehind = 21007,
    kBehind = 50022,
    kAhead = 50023,
    kMarginUnit = 50025,
    kNoRecord = 50024,
};

// Results below this, from -100000 down, get a fixed text instead of a number, so a loss shows 99
// units at most.
constexpr std::int32_t kFarBehindResult = -99999;
constexpr std::int32_t kBigWinResult = 100000;
constexpr int kLogoRangeHistory = 1;

/// The course icon by area; the terminal's movie swaps two of them.
int CourseIcon(int area) {
    constexpr int kIcons[Mode::kAreaCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // An area outside the table gets the icon of an empty row instead of reading past the array.
    if (area < 0 || area >= Mode::kAreaCount) {
        return 0;
    }
    // Areas 3 and 5 would have icons 4 and 6; on the terminal they trade them.
    if (Confirm::IsTerminal() && (area == 3 || area == 5)) {
        return area == 3 ? 6 : 4;
    }
    return kIcons[area];
}

// Null while the manager does not exist, which is logged at each call. Callers have to check the
// result.
CarDispManager* CarDisplay() {
    CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr) {
        Sys::Printf(Sys::kLogInfo, "CarDispManager::GetInstance() : It has not been generated yet\n");
    }
    return display;
}

std::string Plain(std::int32_t value) {
    return std::to_string(value);
}

// Sets the movie's names for a row together with its empty values. FullEntry starts from this, so
// the names of a slot are kept in one place and a filled row can later be emptied under the same
// names.
ConfirmTargetGhostEntry EmptyEntry(int slot) {
    const std::string none = Message(kNoRecord);
    ConfirmTargetGhostEntry entry;
    entry.resultMark = {Confirm::Numbered("rcd_res_select", slot), 0};
    entry.result = {Confirm::Numbered("_sc_user_res", slot), none};
    entry.background = {Confirm::Numbered("rcd_bg_select", slot), 0};
    entry.opponentName = {Confirm::Numbered("_sl_rival_", slot), none};
    entry.region = {Confirm::Numbered("_sl_user_ken_", slot), kBlank};
    // The slot is appended here as a bare number, not through Numbered.
    entry.countryIcon = {"rcd_country_icon" + std::to_string(slot), 0};
    entry.logoShown = {Confirm::Numbered("car_logo_select", slot), 0};
    entry.logo = {Confirm::Numbered("cmn_car_logo_s", slot, ".tga"), 0};
    entry.areaName = {Confirm::Numbered("_sc_course_", slot), none};
    entry.courseIcon = {Confirm::Numbered("cource_icon_select", slot), 0};
    entry.horsePower = {Confirm::Numbered("_sc_user_car_st", slot), none};
    entry.shopName = {Confirm::Numbered("_sc_shop_name", slot), none};
    entry.playDate = {Confirm::Numbered("_sc_play_date", slot), none};
    return entry;
}

ConfirmTargetGhostEntry FullEntry(int slot, const ConfirmGhostHistory& record) {
    ConfirmTargetGhostEntry entry = EmptyEntry(slot);
    // The margin in whole units, by the same single-precision step that the server's figures were made with.
    const auto whole = static_cast<std::int32_t>(static_cast<float>(record.result) * 0.001f);
    // Truncation drops the fraction and abs drops the sign, which the wording carries: -12345
    // becomes -12 and shows as behind by 12, while 999 shows as ahead by 0.
    if (record.result < kFarBehindResult) {
        entry.result.text = Message(kFarBehind);
    } else if (record.result < 0) {
        entry.result.text = Message(kBehind) + NumberText(std::abs(whole)) + Message(kMarginUnit);
    } else {
        entry.result.text = Message(kAhead) + NumberText(whole) + Message(kMarginUnit);
    }
    entry.resultMark.value = record.result >= kBigWinResult ? 1 : 0;
    // A result of exactly 0 is no loss: it takes the ahead wording and background 1.
    entry.background.value = record.result < 0 ? 2 : 1;
    entry.opponentName.text = record.opponentName;
    // Region and country share one field of the record. In the JP region it is read as a region
    // and shown by name without an icon. Elsewhere it selects the country icon and the name stays
    // blank, except that 0, which has no icon, shows the name of region 0.
    if (Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP) {
        entry.region.text = Mode::GameInfo::GetRegionName(record.opponentRegion);
        entry.countryIcon.value = 0;
    } else {
        entry.countryIcon.value = record.opponentRegion;
        entry.region.text = record.opponentRegion != 0 ? std::string(kBlank) : Mode::GameInfo::GetRegionName(0);
    }
    entry.opponentCar = record.opponentCar;
    entry.logoShown.value = 1;
    const CarDispManager* display = CarDispManager::GetInstance();
    // Without a display manager the logo is -1, which differs from the 0 of an empty row, although
    // logoShown is 1 in both cases of a filled row.
    entry.logo.value = display != nullptr ? display->GetCarLogoTex(record.opponentCar, record.opponentColor, kLogoSmall,
                                                                   kLogoRangeHistory)
                                          : -1;
    entry.areaName.text = Mode::GameInfo::GetLocationText(Mode::GameInfo::GetAreaEntry(record.area).location);
    entry.courseIcon.value = CourseIcon(record.area);
    Mode::MenuStrUtil text;
    entry.horsePower.text = text.GetHorsePowerString(record.opponentCar, record.opponentPower, record.opponentHandling);
    entry.shopName.text = record.shopName;
    entry.playDate.text = text.FormatDateTime(static_cast<std::time_t>(record.playedAt));
    return entry;
}

}  // namespace

void ConfirmTargetGhost::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    // Has to come before BuildDisp, which would otherwise show the totals and the hint of the
    // previous visit.
    m_history.clear();
    m_entries.clear();
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
        m_item.captions[i] = {kCaptions[i].label, Message(kCaptions[i].message)};
    }
    BuildDisp();
    for (int slot = 0; slot < kEntryCount; ++slot) {
        m_entries.push_back(EmptyEntry(slot));
    }
}

void ConfirmTargetGhost::AddGhostHistory(const ConfirmGhostHistory& record) {
    // The logo is requested now, ahead of the rebuild, so that it can load while further records
    // are added. Without a manager the record is stored all the same.
    if (CarDispManager* display = CarDisplay()) {
        display->RequestReadLogoTex(record.opponentCar, true);
    }
    m_history.push_back(record);
}

// Null before the first Enter too, as the list is still empty then. Enter and
// UpdateTargetGhostDisp destroy the rows, so a pointer must be fetched again after either.
const ConfirmTargetGhostEntry* ConfirmTargetGhost::GetTargetGhostEntry(int slot) const {
    return slot >= 0 && slot < kEntryCount && slot < static_cast<int>(m_entries.size()) ? &m_entries[slot] : nullptr;
}

void ConfirmTargetGhost::UpdateTargetGhostDisp() {
    m_entries.clear();
    for (int slot = 0; slot < kEntryCount; ++slot) {
        // Records beyond the tenth stay in the history but get no row; missing ones are made up
        // with empty rows.
        m_entries.push_back(slot < static_cast<int>(m_history.size()) ? FullEntry(slot, m_history[slot])
                                                                      : EmptyEntry(slot));
    }
    BuildDisp();
}

bool ConfirmTargetGhost::IsLoading() const {
    CarDispManager* display = CarDisplay();
    // Without a manager nothing is waited for, so the page counts as ready.
    return display != nullptr && display->IsLoading();
}

void ConfirmTargetGhost::BuildDisp() {
    // The hint appears as soon as the ten rows are full; nine records leave it blank.
    m_disp.hint = {"_sr_data_help00", m_history.size() >= kEntryCount ? Message(kMoreBattlesHint) : kBlank};
    // Without a battle the counts are 0: the units alone would read as numbers that failed to show.
    int battleCount = 0;
    int winCount = 0;
    if (!m_history.empty()) {
        // A reference, so the caps change the stored record and GetHistory gives the capped totals
        // afterwards.
        ConfirmGhostHistory& first = m_history.front();
        first.battleCount = std::min(first.battleCount, kMostCount);
        first.winCount = std::min(first.winCount, kMostCount);
        battleCount = first.battleCount;
        winCount = first.winCount;
    }
    std::string battles;
    std::string wins;
    // Word order differs by locale: Chinese puts text before both numbers, the others only after.
    // English and Chinese take plain digits, the rest go through NumberText.
    switch (Sys::VersionInfo::GetInstance().GetLocale()) {
    case Sys::VersionInfo::KIND_EN:
        battles = Plain(battleCount) + Message(kBattlesUnit);
        wins = Plain(winCount);
        break;
    case Sys::VersionInfo::KIND_CN:
        battles = Message(kBattlesBeforeInChinese) + Plain(battleCount) + Message(kBattlesAfterInChinese);
        wins = Message(kWinsBeforeInChinese) + Plain(winCount);
        break;
    default:
        battles = NumberText(battleCount) + Message(kBattlesUnit);
        wins = NumberText(winCount);
        break;
    }
    m_disp.battles = {"_sc_data_res00", battles};
    m_disp.wins = {"_sc_data_res01", wins + Message(kWinsUnit)};
}
