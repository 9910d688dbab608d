/*
 * Turns the figures handed over by SetTargetInfo into the texts and marks of the target battle
 * page. SetTargetInfo only stores them; Enter decides once whether the car is a special one and
 * passes that to both builders, so that captions and values agree. Content level and locale then
 * choose which fields are filled and how they are worded. The caps are written back into the
 * stored figures, so GetStoredInfo can answer smaller numbers after Enter than were set.
 */
#include "APP/Layout/Confirm/ConfirmTarget.h"

#include <algorithm>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Version/VersionInfo.h"

using Confirm::kBlank;
using Confirm::Message;
using Confirm::NumberText;

namespace {

enum Text : int {
    kTitle = 19000,
    kBattlesCaption = 80362,
    kCoinsCaption = 80363,
    kDressUpCaption = 20011,
    kProgressCaption = 20012,
    kProgressCaptionSecondLine = 20013,
    kCrownsCaption = 19001,
    kDressUpBefore = 50026,
    kNoDressUp = 21014,
    kBattlesBeforeInChinese = 80350,
    kBattlesMiddle = 80138,
    kBattlesAfter = 80139,
    kCoinsUnit = 80140,
    kProgressBefore = 80364,
    kCycleBefore = 50018,
    kCycleAfter = 80365,
};

constexpr std::int32_t kMostDressUpLevel = 99999;
constexpr std::int32_t kMostCount = 999999;
constexpr std::int32_t kMostCycle = 9999;
/// From this content level on, the page tells the crowns and the progress.
constexpr int kProgressContentLevel = 2;

bool IsLocale(Sys::VersionInfo::LocaleKind locale) {
    return Sys::VersionInfo::GetInstance().GetLocale() == locale;
}

}  // namespace

// The service is looked up at each question, not here, so the page can be constructed before the
// service is needed. SetCrownQuery replaces this source.
ConfirmTarget::ConfirmTarget()
    : m_crownQuery(
          [](std::uint32_t carId, int area) { return Mode::NetService::GetInstance()->IsCrownCar(carId, area); }) {}

void ConfirmTarget::SetTargetInfo(std::int32_t carId, std::int32_t carModel, std::int32_t played, std::int32_t won,
                                  std::int32_t coins, std::int32_t dressUpLevel, std::int32_t block,
                                  std::int32_t progress, std::int32_t cycle) {
    // Filled by position: the nine values share one type, so a swapped pair would compile
    // unnoticed. Keep the order of ConfirmTargetInfo.
    m_info = {carId, carModel, played, won, coins, dressUpLevel, block, progress, cycle};
}

void ConfirmTarget::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    const bool special = Mode::GameInfo::GetInstance().IsSpecialCarOrCurrent(m_info.carModel);
    BuildItem(special);
    BuildDisp(special);
}

void ConfirmTarget::BuildItem(bool special) {
    const bool english = IsLocale(Sys::VersionInfo::KIND_EN);
    auto& captions = m_item.captions;
    captions[0] = {"data_title00", Message(kTitle)};
    captions[1] = {"data_name00", special ? std::string(kBlank) : Message(kBattlesCaption)};
    captions[2] = {"data_name01", Message(kCoinsCaption)};
    captions[3] = {"data_name02", Message(kDressUpCaption)};
    captions[4] = {english ? "data_name03_00" : "data_name03", Message(kProgressCaption)};
    // English splits this caption over two fields. Elsewhere the sixth entry is reset, so no
    // second line is left from an earlier build.
    captions[5] = english ? LabelText{"data_name03_01", Message(kProgressCaptionSecondLine)} : LabelText{};
    const bool crownsShown = Sys::VersionInfo::GetInstance().GetStoredContentLevel() >= kProgressContentLevel;
    captions[6] = {"data_name04", crownsShown ? Message(kCrownsCaption) : std::string(kBlank)};
}

void ConfirmTarget::BuildDisp(bool special) {
    const Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    const int level = version.GetContentLevelCapped();
    ConfirmTargetInfo& info = m_info;
    m_disp.version = {"version_select00", level};

    std::string dressUp = kBlank;
    // A special car keeps the blank text. For the others level 0 gets a message of its own instead
    // of a number.
    if (!special) {
        info.dressUpLevel = std::min(info.dressUpLevel, kMostDressUpLevel);
        dressUp =
            info.dressUpLevel != 0 ? Message(kDressUpBefore) + NumberText(info.dressUpLevel) : Message(kNoDressUp);
    }
    m_disp.dressUpLevel = {"data_res00", dressUp};

    info.played = std::min(info.played, kMostCount);
    info.won = std::min(info.won, kMostCount);
    std::string battles = IsLocale(Sys::VersionInfo::KIND_CN) ? Message(kBattlesBeforeInChinese) : "";
    battles += NumberText(info.played) + Message(kBattlesMiddle) + NumberText(info.won) + Message(kBattlesAfter);
    m_disp.battles = {"data_res01", battles};

    info.coins = std::min(info.coins, kMostCount);
    m_disp.coins = {"data_res02", NumberText(info.coins) + Message(kCoinsUnit)};

    // Slots are handed out only to areas that the content level offers, so slot and area drift
    // apart. At level 1, areas with levels 1, 2, 1 put area 0 in slot 0 and area 2 in slot 1.
    int slot = 0;
    std::array<int, ConfirmTargetDisp::kCrownSlots> marks{};
    if (level >= 1) {
        for (int area = 0; area < Mode::kAreaCount && slot < ConfirmTargetDisp::kCrownSlots; ++area) {
            if (Mode::GameInfo::GetAreaEntry(area).contentLevel > level) {
                continue;
            }
            // An empty query counts as no crown; calling an empty std::function would throw.
            marks[slot] = m_crownQuery && m_crownQuery(static_cast<std::uint32_t>(info.carId), area) ? 1 : 0;
            ++slot;
        }
    }
    // Slots left without an area are written too, as 0, so that no crown stays from an earlier
    // build.
    for (int i = 0; i < ConfirmTargetDisp::kCrownSlots; ++i) {
        m_disp.crowns[i] = {Confirm::Numbered("icon_select", i), marks[i]};
    }

    std::string progress = kBlank;
    if (version.GetContentLevel() >= kProgressContentLevel) {
        info.progress = std::min(info.progress, kMostCount);
        progress = Message(kProgressBefore) + NumberText(info.progress);
        // The first cycle goes unmentioned: progress 45 in cycle 1 gives the progress part alone,
        // in cycle 3 the cycle part with 3 follows it.
        if (info.cycle > 1) {
            info.cycle = std::min(info.cycle, kMostCycle);
            progress += Message(kCycleBefore) + NumberText(info.cycle) + Message(kCycleAfter);
        }
    }
    m_disp.progress = {"data_res03", progress};
}
