/*
 * Turns one stored record into the tables of the first confirmation page: its captions and its
 * label-and-value entries. SetBasicInfo only stores the record; Enter does the work, asking once
 * whether the car is special and passing the answer to BuildItem and BuildDisp, which both vary
 * their output by it. BuildDisp rewrites every entry each time, so nothing of an earlier record
 * stays. Texts come from the message ids below, while names, chips and formatted figures come from
 * the menu utilities and the car managers.
 */
#include "APP/Layout/Confirm/ConfirmBasic.h"

#include <algorithm>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"

using Confirm::kBlank;
using Confirm::Message;
using Confirm::NumberText;

namespace {

struct Caption {
    const char* label;
    int message;
};

constexpr int kSpecialTuningCaption = 16000;
constexpr int kTuningCaption = 80000;
// Zero-based row of kCaptions whose message depends on the car. It must keep pointing at
// data_name04 when rows are added or moved, since BuildItem compares positions and not labels.
constexpr int kTuningCaptionRow = 5;

constexpr Caption kCaptions[] = {
    {"data_title00", 20004}, {"data_name00", 20005},          {"data_name01", 20006}, {"data_name02", 20007},
    {"data_name03", 80344},  {"data_name04", kTuningCaption}, {"data_name05", 80345}, {"data_name06", 21027},
    {"data_name07", 21026},  {"data_name08", 20008},
};
// BuildItem uses one index for both arrays, so a new caption needs a larger array in
// ConfirmBasicItem as well.
static_assert(std::size(kCaptions) == std::tuple_size_v<decltype(ConfirmBasicItem::captions)>);

// Message ids. A Before and After pair encloses the number or text that BuildDisp puts between
// them.
enum Text : int {
    kMileageUnit = 50020,
    kDisusedHint = 20009,
    kNoTeam = 80584,
    kNoTeamHint = 20010,
    kAllColorsBefore = 80346,
    kAllColorsAfter = 80347,
    kNextColorBefore = 80348,
    kNextColorAfter = 80349,
    kTotalTuning = 50021,
    kPower = 50000,
    kHandling = 50002,
    kBalanceBefore = 50018,
    kBalanceAfter = 50019,
};

// Compared with a strict greater-than: 19 owned colours still give the next-colour text, 20 give
// the all-colours text.
constexpr int kMostOwnedColors = 19;  ///< From here on every custom colour has been earned.
constexpr int kLogoRangeMenu = 2;

// A missing line and an empty one both become kBlank. The null test has to come first, as the
// second test reads the text.
std::string TitleLine(std::uint32_t code, int line) {
    const char* text = Mode::HonorProc::GetHonorText(code, line);
    return text != nullptr && *text != '\0' ? text : kBlank;
}

// Without a display manager the page is still built, with -1 as the logo's value.
int LogoTexture(int carId, int color) {
    const CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr) {
        Sys::Printf(Sys::kLogInfo, "CarDispManager::GetInstance() : It has not been generated yet\n");
        return -1;
    }
    return display->GetCarLogoTex(carId, color, kLogoSmall, kLogoRangeMenu);
}

// A null name becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string ColorName(int carId, int defaultColor, int customColor) {
    const CarColorRequest request{0, carId, defaultColor, customColor};
    const char* name = Game::CarColorManager::GetColorName(&request);
    return name != nullptr ? name : "";
}

}  // namespace

void ConfirmBasic::Enter(ConfirmCarInfo* owner) {
    m_pOwner = owner;
    const bool special = Mode::GameInfo::GetInstance().IsSpecialCarOrCurrent(m_info.CarID);
    BuildItem(special);
    BuildDisp(special);
}

void ConfirmBasic::BuildItem(bool special) {
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
        int message = kCaptions[i].message;
        if (i == kTuningCaptionRow && special) {
            message = kSpecialTuningCaption;
        }
        m_item.captions[i] = {kCaptions[i].label, Message(message)};
    }
}

void ConfirmBasic::BuildDisp(bool special) {
    ConfirmBasicInfo& info = m_info;
    ConfirmBasicDisp& disp = m_disp;
    Mode::MenuStrUtil text;
    // Serves only as the key for the maker's and the car's name; the logo shown comes from
    // LogoTexture, a separate lookup.
    const int logoNumber = CarDispManager::GetCarLogoTexDefault(info.CarID, info.DefaultColorID);

    disp.userName = {"user_name00", info.UserName};
    const auto code = static_cast<std::uint32_t>(info.HonorID);
    disp.title[0] = {"user_shogo00", TitleLine(code, 0)};
    disp.title[1] = {"user_shogo00_00", TitleLine(code, 1)};
    disp.title[2] = {"user_shogo00_01", TitleLine(code, 2)};
    const Mode::MenuStrUtil::RankClass rank = text.ClassifyRankCode(info.ClassID);
    disp.classGroup = {"class_select00", rank.group};
    disp.classIndex = {"class_select01", rank.index};
    disp.carId = info.CarID;
    disp.logo = {"cmn_car_logo_s00.tga", LogoTexture(info.CarID, info.DefaultColorID)};
    disp.makerName = {"maker_name00", getMenuCarMakerName(logoNumber)};
    disp.carName = {"car_name00", getMenuCarName(logoNumber)};
    disp.colorName = {"color_name00", ColorName(info.CarID, info.DefaultColorID, info.CustomColorID)};

    Mode::MenuCarUtil chips;
    // Custom colours count from 1 in the record but from 0 in the chip call: CustomColorID 3 is
    // passed as 2, and 0 takes the default colour's chip. ColorName above gets the id unshifted.
    const std::string states =
        info.CustomColorID < 1 ? chips.GetColorChipText(0, info.MakerID, info.CarID, info.DefaultColorID, -1)
                               : chips.GetCustomColorChipText(0, info.MakerID, info.CarID, info.CustomColorID - 1, 0);
    disp.buttonStates = {"btn_states", states};

    if (special) {
        disp.colorHint = {"help_getcolor00", kBlank};
    } else {
        // Plays left until the next multiple of 60: 125 plays give 60 - 5 = 55. An exact multiple
        // such as 0 or 120 gives 60, so the hint does not show 0.
        const int plays = kPlaysPerColor - info.PlayCount % kPlaysPerColor;
        const bool allOwned = info.HaveCustomColorNum > kMostOwnedColors;
        disp.colorHint = {"help_getcolor00", Message(allOwned ? kAllColorsBefore : kNextColorBefore) +
                                                 NumberText(plays) +
                                                 Message(allOwned ? kAllColorsAfter : kNextColorAfter)};
    }

    // Built ahead of the branch because both kinds of car show it, a special car on the second
    // status line and the others on the third.
    const std::string tuning =
        Message(kPower) + NumberText(info.PowerTurning) + Message(kHandling) + NumberText(info.HandleTurning);
    // A special car shows the plain sum of its tuning, so power 10 and handling 6 give 16; the
    // others show horse power and balance instead.
    if (special) {
        disp.status[0] = {"user_car_status00",
                          Message(kTotalTuning) + NumberText(info.PowerTurning + info.HandleTurning)};
        disp.status[1] = {"user_car_status01", tuning};
        disp.status[2] = {"user_car_status02", kBlank};
    } else {
        disp.status[0] = {"user_car_status00",
                          text.GetHorsePowerString(info.CarID, info.PowerTurning, info.HandleTurning)};
        disp.status[1] = {"user_car_status01", Message(kBalanceBefore) +
                                                   text.GetTuneBalanceString(info.PowerTurning, info.HandleTurning) +
                                                   Message(kBalanceAfter)};
        disp.status[2] = {"user_car_status02", tuning};
    }

    // The reference makes this limit change m_info too, so GetStoredInfo returns the limited value
    // afterwards: 100000000 becomes 99999999. There is no lower limit.
    info.Odometer = std::min(info.Odometer, kMostOdometer);
    disp.mileage = {"total_mileage00", text.FormatNumberWithComma(info.Odometer) + Message(kMileageUnit)};
    disp.searchNumber = {"retrieval_num00", Sys::Utility::AsciiToFullWidth(info.SearchNumber)};
    // The two cabinets' movies spell this field differently.
    disp.region = {Confirm::IsTerminal() ? "administrative_divisions00" : "administrative divisions00",
                   Mode::GameInfo::GetRegionName(info.PrefecturalID)};
    // Any nonzero HasTeam counts, and TeamName is then shown as it stands.
    if (info.HasTeam != 0) {
        disp.teamName = {"text_sticker00_00", info.TeamName};
        disp.teamHint = {"help_team00", kBlank};
    } else {
        disp.teamName = {"text_sticker00_00", Message(kNoTeam)};
        disp.teamHint = {"help_team00", Message(kNoTeamHint)};
    }
    disp.disusedHint = {"help_disusedcar00", Message(kDisusedHint)};
    disp.disusedIcon = {"disusedcar_icon_select00", info.AssignNum};
}
