/*
 * Makes up a player's user data by hand and passes it on to the next mode. Step drives the state
 * in m_eState: the start choice leads to the car page or the user data page, both lead to the
 * hand-over, and on a drive cabinet the back key returns to the page before. Edits gather in
 * m_user and reach GameInfo through SetUserData at the final decide, while the link group, cabinet
 * number, credits and entry flag go into GameInfo as their keys are pressed. DescribePage turns
 * the same members into the text that draw shows.
 */
#include "APP/Mode/Debug/RaceSetup/DebugEntry.h"

#include <algorithm>
#include <array>
#include <string>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugEntry";
constexpr int kTuneFloor = 10;  ///< Neither side stays below it while the other is above.
constexpr int kTuneTotal = 32;

/// The last value of the parts that the page steps; each stops at both ends.
struct PartRange {
    DebugEntry::Item item;
    std::uint32_t DressUp::*field;
    std::uint32_t last;
};
// StepItem finds its row by the item, so the order here is free. A last of 0 gives 0 for any step
// up.
constexpr PartRange kParts[] = {
    {DebugEntry::kItemWheel, &DressUp::wheel, 0},   {DebugEntry::kItemAero, &DressUp::aero, 6},
    {DebugEntry::kItemBonnet, &DressUp::bonnet, 5}, {DebugEntry::kItemWing, &DressUp::wing, 6},
    {DebugEntry::kItemMirror, &DressUp::mirror, 1}, {DebugEntry::kItemSticker, &DressUp::sticker, 0},
    {DebugEntry::kItemNeon, &DressUp::neon, 0},     {DebugEntry::kItemTrunk, &DressUp::trunk, 1},
    {DebugEntry::kItemPlate, &DressUp::plate, 0},   {DebugEntry::kItemSpecialSticker, &DressUp::specialSticker, 0},
};

bool Pressed(const PadWords& words, std::uint32_t key) {
    return (words.pressed & key) != 0;
}

// Takes an id one step outside 0 to kLastCar: -1 becomes 182 and 183 becomes 0.
int WrapCar(int carId) {
    return carId < 0 ? DebugEntry::kLastCar : carId > DebugEntry::kLastCar ? 0 : carId;
}

}  // namespace

// Both records start from their defaults here because a terminal skips the start page, whose
// decide is the other place that resets them.
DebugEntry::DebugEntry() : DeveloperMode(kName) {
    GameInfo::GetInstance().SetDefault();
    m_user.SetDefault();
}

DebugEntry::~DebugEntry() = default;

void DebugEntry::init() {
    LogLifeCycle(LifeStep::Init, kName);
    // A terminal has no start, car or user data page. The hand-over reads the back key for a drive
    // cabinet only, so a terminal stays there until it leaves the mode.
    if (GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Terminal) {
        m_eState = kStateHandOver;
    }
}

bool DebugEntry::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    return true;
}

void DebugEntry::term() {
    LogLifeCycle(LifeStep::Term, kName);
}

void DebugEntry::draw() {
    ToolPage::DrawText(DescribePage());
}

// Raises the low side first and then cuts the larger one, so that the cut counts the raised value:
// 5 power and 30 handling become 10 and 30, then 10 and 22. With both sides at 10 or less nothing
// changes, so 0 and 0 stay as they are.
void DebugEntry::BalanceTuning(SettingInfo& tuning) {
    int& power = tuning.power;
    int& handling = tuning.handling;
    if (power <= kTuneFloor && handling > kTuneFloor) {
        power = kTuneFloor;
    } else if (power > kTuneFloor && handling < kTuneFloor) {
        handling = kTuneFloor;
    }
    if (power + handling > kTuneTotal) {
        int& larger = power >= handling ? power : handling;
        // Equal sides count power as the larger, so 17 and 17 end as 15 and 17. The address tells
        // which side the reference stands for.
        larger = kTuneTotal - (&larger == &power ? handling : power);
    }
}

// Expects a direction of -1 or 1. The car wraps round, while the colour and the parts stop at
// their ends. The tuning rows do not check the limits here, since Step calls BalanceTuning
// straight afterwards.
void DebugEntry::StepItem(int direction) {
    SettingInfo& tuning = m_user.tuning;
    switch (m_niItem) {
    case kItemCar:
        m_user.carId = WrapCar(m_user.carId + direction);
        return;
    case kItemTuneToHandling:
    case kItemTuneToPower: {
        // Right on the first moves a point to power; the second row is its mirror.
        const bool toPower = (direction > 0) == (m_niItem == kItemTuneToHandling);
        toPower ? tuning.PowerUp(false) : tuning.HandlingUp(false);
        return;
    }
    case kItemDefaultColor: {
        // The count is the current car's at each press; a colour beyond it stays until it is stepped.
        const CarColorRequest request{.carId = m_user.carId};
        // A count of 0 would give -1 as the last colour, and std::clamp does not allow an upper
        // bound below the lower one, so the last is held at 0 or more. With colour 9 kept from
        // another car and 5 colours here, a step either way gives 4.
        const int last = std::max(Game::CarColorManager::GetColorMax(&request) - 1, 0);
        m_user.dressUp.defaultColor =
            static_cast<std::uint32_t>(std::clamp(static_cast<int>(m_user.dressUp.defaultColor) + direction, 0, last));
        return;
    }
    default:
        break;
    }
    for (const PartRange& part : kParts) {
        if (part.item == m_niItem) {
            std::uint32_t& value = m_user.dressUp.*part.field;
            // The value is unsigned, so the test for 0 keeps a step down from wrapping to the
            // largest number.
            value = direction < 0 ? (value > 0 ? value - 1 : 0) : std::min(value + 1, part.last);
        }
    }
}

void DebugEntry::StepCabinet(const PadWords& words) {
    GameInfo& game = GameInfo::GetInstance();
    const CabinetKind kind = game.GetPlaceInfo().kind;
    if (kind == CabinetKind::Drive) {
        // The entry key wins when both keys arrive in one frame, and a credit is refused while the
        // entry flag is set.
        if (Pressed(words, kKeyEntry)) {
            game.SetEntryFlag(!game.GetEntryFlag());
        } else if (Pressed(words, kKeyCredit) && !game.GetEntryFlag()) {
            game.AddCredit();
        }
    } else if (kind == CabinetKind::Terminal) {
        game.SetEntryFlag(true);
    }
}

// The exit chord is read before the state, so it leaves from any page without handing over m_user.
ModeId DebugEntry::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    GameInfo& game = GameInfo::GetInstance();
    const int direction = Pressed(words, DeveloperInput::kPadLeft) ? -1 : Pressed(words, DeveloperInput::kPadRight);
    switch (m_eState) {
    case kStateStart:
        if (Pressed(words, DeveloperInput::kPadUp | DeveloperInput::kPadDown)) {
            m_niStart = m_niStart == kStartCardPlay ? kStartNoCard : kStartCardPlay;
        }
        if (!Pressed(words, kKeyDecide)) {
            return kModeNone;
        }
        // The reset comes before cardPlay is stored, or the choice would be lost again. It also
        // means that going back to the start page and deciding once more drops the edits made so
        // far.
        game.SetDefault();
        m_user.SetDefault();
        m_user.cardPlay = m_niStart == kStartCardPlay;
        m_eState = m_user.cardPlay ? kStateUserData : kStateCarOnly;
        break;
    case kStateCarOnly:
    case kStateUserData:
        if (m_eState == kStateCarOnly) {
            if (direction != 0) {
                m_user.carId = WrapCar(m_user.carId + direction);
            }
        } else {
            if (Pressed(words, DeveloperInput::kPadUp)) {
                m_niItem = (m_niItem + kItemCount - 1) % kItemCount;
            }
            if (Pressed(words, DeveloperInput::kPadDown)) {
                m_niItem = (m_niItem + 1) % kItemCount;
            }
            if (direction != 0) {
                StepItem(direction);
            }
            BalanceTuning(m_user.tuning);
        }
        if (Pressed(words, kKeyColorDue)) {
            m_user.earnedCustomColor = !m_user.earnedCustomColor;
        }
        if (Pressed(words, kKeyDecide)) {
            m_eState = kStateHandOver;
        }
        if (Pressed(words, kKeyBack)) {
            m_eState = kStateStart;
            return kModeNone;
        }
        break;
    case kStateHandOver: {
        // A local copy: the group and cabinet keys can both change it in one frame, and each
        // writes the whole record back, so the second write carries the first change too.
        PlaceInfo place = game.GetPlaceInfo();
        if (place.kind == CabinetKind::Drive) {
            if (Pressed(words, kKeyVersusContinue)) {
                game.SetVersusContinue(!game.IsVersusContinue());
            }
            if (Pressed(words, kKeyGroup)) {
                place.groupId = place.groupId >= kLastGroup ? 0 : place.groupId + 1;
                game.SetPlaceInfo(place);
            }
            if (Pressed(words, kKeyPcb)) {
                // A negative number also goes to 0, so -1 and 3 both lead to 0.
                place.pcbId = place.pcbId >= kLastPcb || place.pcbId < 0 ? 0 : place.pcbId + 1;
                game.SetPlaceInfo(place);
            }
            if (Pressed(words, kKeyDecide)) {
                // The edited user data enter the play state here, as the mode ends; leaving by the
                // exit chord instead never stores them.
                game.SetUserData(m_user);
                return kModeDriveMenu;
            }
            if (Pressed(words, kKeyBack)) {
                m_eState = m_niStart == kStartCardPlay ? kStateUserData : kStateCarOnly;
            }
        } else if (place.kind == CabinetKind::Terminal) {
            if (Pressed(words, kKeyDecide)) {
                game.SetUserData(m_user);
                return kModeDebugCardTools;
            }
            // This branch returns before StepCabinet, so it sets the terminal's entry flag itself.
            game.SetEntryFlag(true);
            return kModeNone;
        } else {
            return kModeNone;
        }
        break;
    }
    default:
        return kModeNone;
    }
    StepCabinet(words);
    return kModeNone;
}

std::string DebugEntry::DescribePage() const {
    // Indexed by Item, as the values below are: a row added to the enum needs its text at the same
    // place in both, or the later rows shift and the last name stays a null pointer.
    static constexpr const char* kItemNames[kItemCount] = {"CAR",
                                                           "POWER TO HANDLING",
                                                           "HANDLING TO POWER",
                                                           "COLOUR",
                                                           "WHEEL",
                                                           "AERO",
                                                           "BONNET",
                                                           "WING",
                                                           "MIRROR",
                                                           "STICKER",
                                                           "NEON",
                                                           "TRUNK",
                                                           "NUMBER PLATE",
                                                           "SPECIAL STICKER"};
    const GameInfo& game = GameInfo::GetInstance();
    const auto number = [](auto value) { return std::to_string(value); };
    const auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    ToolPage page("ENTRY TEST");
    switch (m_eState) {
    case kStateStart:
        page.AddRow("CARD PLAY", "", m_niStart == kStartCardPlay);
        page.AddRow("NO CARD", "", m_niStart == kStartNoCard);
        break;
    case kStateCarOnly:
        page.AddRow("CAR", number(m_user.carId), true);
        break;
    case kStateUserData: {
        const DressUp& dressUp = m_user.dressUp;
        const std::array<std::string, kItemCount> values = {
            number(m_user.carId),
            number(m_user.tuning.power) + " / " + number(m_user.tuning.handling),
            number(m_user.tuning.power) + " / " + number(m_user.tuning.handling),
            number(dressUp.defaultColor),
            number(dressUp.wheel),
            number(dressUp.aero),
            number(dressUp.bonnet),
            number(dressUp.wing),
            number(dressUp.mirror),
            number(dressUp.sticker),
            number(dressUp.neon),
            number(dressUp.trunk),
            number(dressUp.plate),
            number(dressUp.specialSticker)};
        for (int item = 0; item < kItemCount; ++item) {
            page.AddRow(kItemNames[item], values[item], item == m_niItem);
        }
        break;
    }
    case kStateHandOver:
        page.AddRow("LINK GROUP", number(game.GetPlaceInfo().groupId), false);
        page.AddRow("CABINET", number(game.GetPlaceInfo().pcbId), false);
        page.AddRow("VERSUS CONTINUE", onOff(game.IsVersusContinue()), false);
        page.AddLine("");
        page.AddLine(game.GetPlaceInfo().kind == CabinetKind::Terminal ? "ENTER: TO THE CARD TOOLS"
                                                                       : "ENTER: TO THE DRIVE MENU");
        break;
    default:
        break;
    }
    page.AddLine("");
    page.AddLine("CREDITS " + number(game.GetCredit()) + "  ENTRY " + onOff(game.GetEntryFlag()) + "  COLOUR DUE " +
                 onOff(m_user.earnedCustomColor));
    // The credits, the entry flag and the hand-over's values are a drive's.
    const bool drive = game.GetPlaceInfo().kind == CabinetKind::Drive;
    switch (m_eState) {
    case kStateStart:
        page.AddLine("UP/DOWN choose  ENTER next");
        break;
    case kStateCarOnly:
        page.AddLine("LEFT/RIGHT car  N colour due  ENTER next  SPACE back");
        break;
    case kStateUserData:
        page.AddLine("UP/DOWN choose  LEFT/RIGHT change  ENTER next");
        page.AddLine("N colour due  SPACE back");
        break;
    default:
        if (drive) {
            page.AddLine("C link group  N cabinet  B versus continue  SPACE back");
        }
        break;
    }
    if (drive) {
        page.AddLine("Q a credit  E the entry flag");
    }
    return page.GetText();
}

}  // namespace Mode
