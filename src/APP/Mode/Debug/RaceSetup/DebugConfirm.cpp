/*
 * Drives a five-page set-up form and turns the result into a race. Step reads the pad words once a
 * frame, edits m_values (one integer for each row of the car page) and the course, time and scene
 * members, and moves between pages by setting m_niPage. Conform runs after a car-page change so
 * that dependent colours and the tune level fit the new part or car. On the confirm page StartRace
 * copies the choices into the GameInfo singleton and answers with the course view's mode id.
 * DescribePage only reads the same state and builds the text that draw shows.
 */
#include "APP/Mode/Debug/RaceSetup/DebugConfirm.h"

#include <algorithm>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Mode/Debug/Course/CourseSelections.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/Binding.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugConfirm";
// GetTop's answer for a row without a fixed last value. It is negative, so Wrap turns it into 0,
// just as it does for a part with no colours.
constexpr int kNoValue = -1;

// The fixed tops of the car page's items; the colours' tops come from the parts' tables.
constexpr int kLastCustomColor = 20;
// Each top is the last value allowed, not a count: 6 here gives the seven choices 0 to 6.
constexpr int kLastAero = 6;
constexpr int kLastWing = 6;
constexpr int kLastNeon = 12;
constexpr int kLastSticker = 36;
constexpr int kLastWheel = 42;
constexpr int kLastPlate = 15;
constexpr int kLastStickerFont = 4;
// The tune row has two free settings, 0 and this one; the levels between them appear only through
// kFixedTunes.
constexpr int kTunedLevel = 10;

/// Cars whose tuning is fixed: the tune level follows the car whatever the item says.
struct FixedTune {
    int carId;
    int level;
};
// Looked up by the car in the first slot. Car 80 gives level 8, and a car that is not listed
// leaves the tune row as the user set it.
constexpr FixedTune kFixedTunes[] = {{57, 0}, {58, 0}, {78, 2}, {82, 2},  {79, 5},
                                     {83, 5}, {80, 8}, {84, 8}, {81, 10}, {85, 10}};

/// The four-car preset: one car, dressed alike.
constexpr int kFourCarModel = 60;
constexpr int kFourCarAero = 1;
constexpr int kFourCarNeon = 1;
constexpr int kFourCarSticker = 1;
constexpr int kFourCarWheel = 1;
constexpr int kFourCarPlate = 7;
constexpr int kCourseDataSets = 10;

// True if at least one bit of the key is newly down in this frame; a held key does not count
// again.
bool Pressed(const PadWords& words, std::uint32_t key) {
    return (words.pressed & key) != 0;
}

// Steps past either end come round to the other: with a top of 6, -1 becomes 6 and 7 becomes 0. A
// value far above the top also becomes 0, not the top. The negative top of an empty list is tested
// first, since the next branch would otherwise hand it back as a value.
int Wrap(int value, int top) {
    if (top < 0) {
        return 0;
    }
    if (value < 0) {
        return top;
    }
    return value > top ? 0 : value;
}

/// A cursor moved by up and down over `count` rows, wrapping at both ends.
int MoveWrapping(int cursor, bool up, bool down, int count) {
    if (up) {
        // The count is added before the remainder is taken, because C++ keeps the sign of a
        // negative dividend. With 3 rows, cursor 0 gives (0 + 3 - 1) % 3 = 2.
        cursor = (cursor + count - 1) % count;
    }
    if (down) {
        cursor = (cursor + 1) % count;
    }
    return cursor;
}

/// A colour that depends on its part, brought into the part's count; with no colours at all, the first.
int WithinCount(int value, int count) {
    // The test also keeps a count of 0 away from the remainder, which would be a division by zero.
    return count > 0 ? value % count : 0;
}

}  // namespace

// m_niStart already holds its one-car initial value here, so Reset takes the one-car branch. The
// game record is put to its defaults once, at construction, and not again in init.
DebugConfirm::DebugConfirm() : DeveloperMode(kName) {
    Reset();
    GameInfo::GetInstance().SetDefault();
}

DebugConfirm::~DebugConfirm() = default;

// Depends on m_niStart, so the start choice must be settled before the call. It leaves the page,
// the cursor, the course and the time of day alone.
void DebugConfirm::Reset() {
    m_values.fill(0);
    if (m_niStart == kStartFourCars) {
        for (int slot = 0; slot < kCarSlots; ++slot) {
            m_values[kItemCar0 + slot] = kFourCarModel;
        }
        m_values[kItemAero] = kFourCarAero;
        m_values[kItemNeon] = kFourCarNeon;
        m_values[kItemSticker] = kFourCarSticker;
        m_values[kItemWheel] = kFourCarWheel;
        m_values[kItemPlate] = kFourCarPlate;
    } else {
        m_values[kItemCar0] = 0;
        for (int slot = 1; slot < kCarSlots; ++slot) {
            // The other slots need the explicit "no car" value, because the 0 from the fill is a
            // car id.
            m_values[kItemCar0 + slot] = kNoCar;
        }
    }
    m_teamName.clear();
    m_bCarEffects = false;
    m_bReduced = false;
    m_bLit = true;
    m_niCourseData = 0;
}

// Pairs with the Finalize in term. The answer of IsLoading is not used, and wait does not hold the
// pages back, so colour counts may still change while the user is choosing.
void DebugConfirm::init() {
    LogLifeCycle(LifeStep::Init, kName);
    Game::CarColorManager::Initialize();
    Game::CarColorManager::IsLoading();
}

bool DebugConfirm::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    return true;
}

void DebugConfirm::term() {
    LogLifeCycle(LifeStep::Term, kName);
    Game::CarColorManager::Finalize();
}

void DebugConfirm::draw() {
    ToolPage::DrawText(DescribePage());
}

// Has no effect on the mode's state, so it may be called at any time. The name tables are indexed
// by the enums in the header, and a new enumerator needs its text at the same place in the table.
std::string DebugConfirm::DescribePage() const {
    static constexpr const char* kPageNames[kPageCount] = {"START", "CARS", "COURSE", "TIME", "CONFIRM"};
    static constexpr const char* kStartNames[kStartChoiceCount] = {"ONE CAR", "FOUR CARS", "BACK TO ATTRACT"};
    static constexpr const char* kItemNames[kItemCount] = {
        "CAR 1", "CAR 2",        "CAR 3",        "CAR 4",        "COLOUR",       "CUSTOM COLOUR",
        "AERO",  "WING",         "TUNE",         "NEON",         "STICKER",      "STICKER COLOUR",
        "WHEEL", "WHEEL COLOUR", "NUMBER PLATE", "PLATE COLOUR", "TEAM STICKER", "STICKER FONT"};
    ToolPage page("RACE SET-UP TEST: " + std::string(kPageNames[m_niPage]));
    const auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    switch (m_niPage) {
    case kPageStart:
        for (int choice = 0; choice < kStartChoiceCount; ++choice) {
            page.AddRow(kStartNames[choice], "", choice == m_niStart);
        }
        break;
    case kPageCar:
        for (int item = 0; item < kItemCount; ++item) {
            const int value = m_values[item];
            // The four car rows come first in Item, so one comparison finds them. Only there does
            // kNoCar mean an empty slot.
            const bool car = item <= kItemCar3;
            page.AddRow(kItemNames[item], car && value == kNoCar ? std::string("NONE") : std::to_string(value),
                        item == m_niItem);
        }
        break;
    case kPageCourse:
        page.AddRow("COURSE", DebugDemoSelect::GetRowName(DebugDemoSelect::kCourses[m_niCourse]), true);
        break;
    case kPageTime:
        page.AddRow("TIME", m_niNight != 0 ? "NIGHT" : "DAY", true);
        break;
    case kPageConfirm:
        page.AddRow(m_niStart == kStartAttract ? "ENTER: BACK TO ATTRACT" : "ENTER: START THE RACE", "", true);
        // The same condition on which StartRace refuses, shown before the user presses the key.
        if (m_niStart != kStartAttract && CountCars() == 0) {
            page.AddLine("");
            page.AddLine("EVERY CAR SLOT IS EMPTY: THE RACE CANNOT START");
        }
        page.AddLine("");
        page.AddLine("B effects " + onOff(m_bCarEffects) + "  C reduced " + onOff(m_bReduced) + "  V lit " +
                     onOff(m_bLit) + "  N course data " + std::to_string(m_niCourseData));
        break;
    default:
        break;
    }
    page.AddLine("");
    static constexpr const char* kKeyLines[kPageCount] = {
        "UP/DOWN choose  ENTER next", "UP/DOWN choose  LEFT/RIGHT change  ENTER next  X back",
        "UP/DOWN choose  ENTER next  X back", "UP/DOWN choose  ENTER next  X back", "ENTER start  X back"};
    page.AddLine(kKeyLines[m_niPage]);
    return page.GetText();
}

// The slots need not be filled from the first: cars in the first and third count as 2. The result
// decides whether the race may start and whether the scene is told of two or more cars.
int DebugConfirm::CountCars() const {
    int placed = 0;
    for (int slot = 0; slot < kCarSlots; ++slot) {
        placed += m_values[kItemCar0 + slot] != kNoCar ? 1 : 0;
    }
    return placed;
}

// Counts become last values by taking one off, so a count of 0 gives -1. The colour rows ask about
// the part chosen now, so a new part has to be stored in m_values before its colour's top is read.
int DebugConfirm::GetTop(int item) const {
    switch (item) {
    case kItemDefaultColor: {
        const CarColorRequest request{.carId = m_values[kItemCar0]};
        return Game::CarColorManager::GetColorMax(&request) - 1;
    }
    case kItemCustomColor:
        return kLastCustomColor;
    case kItemAero:
        return kLastAero;
    case kItemWing:
        return kLastWing;
    case kItemNeon:
        return kLastNeon;
    case kItemSticker:
        return kLastSticker;
    case kItemStickerColor:
        return getVinylColorNum(m_values[kItemSticker]) - 1;
    case kItemWheel:
        return kLastWheel;
    case kItemWheelColor:
        return getWheelColorNum(m_values[kItemWheel]) - 1;
    case kItemPlate:
        return kLastPlate;
    case kItemPlateColor:
        return getPlateFrameColorNum(m_values[kItemPlate]) - 1;
    case kItemTeamSticker: {
        std::string unused;
        // Index 0 asks for the count alone, so the string stays untouched. Each call runs the
        // script again, and a script that fails gives 0 entries and so a top of -1.
        return ReadTeamSticker(0, unused) - 1;
    }
    case kItemStickerFont:
        return kLastStickerFont;
    default:
        // The car rows and the tune level end here, but StepItem deals with them before it asks
        // for a top.
        return kNoValue;
    }
}

// Takes the row that has just changed, with its new value already stored, and mends the rows that
// depend on it. Rows without dependants pass through unchanged.
void DebugConfirm::Conform(int changed) {
    if (changed == kItemCar0) {
        m_values[kItemDefaultColor] = Wrap(m_values[kItemDefaultColor], GetTop(kItemDefaultColor));
    }
    // The tune row is included so that a step on it is undone for a fixed car. With car 80,
    // StepItem turns 8 into 0 and this loop puts 8 back.
    if (changed == kItemCar0 || changed == kItemTuneLevel) {
        for (const FixedTune& fixed : kFixedTunes) {
            if (fixed.carId == m_values[kItemCar0]) {
                m_values[kItemTuneLevel] = fixed.level;
            }
        }
    }
    constexpr std::pair<int, int> kColorOfPart[] = {
        {kItemSticker, kItemStickerColor}, {kItemWheel, kItemWheelColor}, {kItemPlate, kItemPlateColor}};
    for (const auto& [part, color] : kColorOfPart) {
        if (changed == part) {
            // A colour that the new part lacks falls back to the first. If the new wheel has 3
            // colours, the top is 2 and colour 4 becomes 0.
            m_values[color] = Wrap(m_values[color], GetTop(color));
        }
    }
}

// The direction is -1 or 1. The new value is written through a reference into m_values, which is
// where Conform and GetTop then read it.
void DebugConfirm::StepItem(int direction) {
    int& value = m_values[m_niItem];
    // For a car row, 85 + 1 = 86 is clamped back to 85, and a step below kNoCar stays at kNoCar,
    // so the empty slot lies at the low end.
    if (m_niItem <= kItemCar3) {
        // Car ids stop at both ends.
        value = std::clamp(std::min(value, kLastCar + 1) + direction, kNoCar, kLastCar);
    } else if (m_niItem == kItemTuneLevel) {
        // A switch, whatever the direction: any level other than 0 goes to 0, and 0 goes to 10.
        value = value == 0 ? kTunedLevel : 0;
    } else {
        value = Wrap(value + direction, GetTop(m_niItem));
    }
    Conform(m_niItem);
}

// Answers kModeNone to stay in this mode, or the id of the mode to run next. The exit chord is
// tested first and so works on every page.
ModeId DebugConfirm::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const bool forward = Pressed(words, kKeyDecide) || Pressed(words, kKeyDecideToo);
    const bool back = Pressed(words, kKeyBack);
    // Up and down act once for each press, while left and right on the car page read the repeat
    // word and run on while held.
    const bool up = Pressed(words, DeveloperInput::kPadUp);
    const bool down = Pressed(words, DeveloperInput::kPadDown);
    switch (m_niPage) {
    case kPageStart:
        m_niStart = MoveWrapping(m_niStart, up, down, kStartChoiceCount);
        if (forward) {
            // The cursor has moved by now, so the preset matches the row that is marked. Going
            // forward from this page discards the earlier car choices and scene switches.
            Reset();
            m_bFourCars = m_niStart == kStartFourCars;
            // Going back to attract needs no car, course or time, so those pages are skipped.
            m_niPage = m_niStart == kStartAttract ? kPageConfirm : kPageCar;
        }
        break;
    case kPageCar:
        m_niItem = MoveWrapping(m_niItem, up, down, kItemCount);
        if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
            StepItem(-1);
        }
        if ((words.repeat & DeveloperInput::kPadRight) != 0) {
            StepItem(1);
        }
        if (forward) {
            m_niPage = kPageCourse;
        }
        // Read after the forward key, so with both pressed in one frame back wins on this page.
        if (back) {
            m_niPage = kPageStart;
        }
        break;
    case kPageCourse:
        m_niCourse = MoveWrapping(m_niCourse, up, down, kCourseCount);
        if (forward) {
            m_niPage = kPageTime;
        }
        if (back) {
            m_niPage = kPageStart;
        }
        break;
    case kPageTime:
        // There are two settings, so either direction flips them, and both keys together flip them
        // once.
        if (up || down) {
            m_niNight = m_niNight == 0 ? 1 : 0;
        }
        if (forward) {
            m_niPage = kPageConfirm;
        }
        if (back) {
            m_niPage = kPageCourse;
        }
        break;
    case kPageConfirm:
        if (m_niStart == kStartAttract) {
            if (forward) {
                // The cabinet's kind picks the attract mode: a drive has its own, and other kinds
                // go to the terminal's.
                return GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive ? kModeAttract
                                                                                         : kModeTerminalAttract;
            }
            if (back) {
                m_niPage = kPageStart;
            }
            break;
        }
        if (Pressed(words, kKeyCarEffects)) {
            m_bCarEffects = !m_bCarEffects;
        }
        if (Pressed(words, kKeyReduced)) {
            m_bReduced = !m_bReduced;
        }
        if (Pressed(words, kKeyCourseData)) {
            m_niCourseData = (m_niCourseData + 1) % kCourseDataSets;
        }
        if (Pressed(words, kKeyLit)) {
            m_bLit = !m_bLit;
        }
        // Comes after the switches, so one pressed in the same frame still counts. With every slot
        // empty StartRace answers kModeNone and the page stays up.
        if (forward) {
            return StartRace();
        }
        if (back) {
            m_niPage = kPageTime;
        }
        break;
    default:
        break;
    }
    return kModeNone;
}

// Runs the script in a fresh Lua state and answers its entry count, or 0 when the script or a call
// fails. The name is written only for an index of 1 or more in a list that has entries; otherwise
// the caller's string keeps its content.
int DebugConfirm::ReadTeamSticker(int index, std::string& name) const {
    Sys::Lua::State script;
    if (const Sys::Lua::Status status = script.RunFile(kStickerScript); !status) {
        Sys::Printf(Sys::kLogInfo, "Lua Error Message [%s]\n", status.message.c_str());
        return 0;
    }
    try {
        const std::vector<Sys::Lua::Value> count = script.Global("GetTeamStickerListMax").Call();
        const int entries = count.empty() ? 0 : count.front().ToInt();
        if (entries >= 1 && index >= 1) {
            const std::vector<Sys::Lua::Value> text = script.Global("GetTeamSticker").Call(index);
            name = text.empty() ? std::string() : text.front().ToString();
        }
        // A negative count becomes 0, so GetTop gets no top lower than -1.
        return std::max(entries, 0);
    } catch (const Sys::Lua::Error& error) {
        Sys::Printf(Sys::kLogError, "Lua Error Message [%s]\n", error.what());
        return 0;
    }
}

// Writes the whole set-up into GameInfo. The test for an empty grid comes before the first write,
// so a refusal leaves the game record and the fade as they were.
ModeId DebugConfirm::StartRace() {
    GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    const int placed = CountCars();
    if (placed == 0) {
        Sys::Printf(Sys::kLogWarning, "DebugConfirm: every slot is empty; the race does not start\n");
        return kModeNone;
    }
    // Race slots are filled without gaps: cars in the page's second and fourth slots go to race
    // slots 0 and 1.
    int next = 0;
    for (int slot = 0; slot < kCarSlots; ++slot) {
        // All slots are emptied first, because the packed cars may fill fewer than four and the
        // rest must not keep earlier cars.
        game.SetCarID(slot, kNoCar);
    }
    for (int slot = 0; slot < kCarSlots; ++slot) {
        const int carId = m_values[kItemCar0 + slot];
        if (carId == kNoCar) {
            continue;
        }
        // Only the car from the page's first slot takes the chosen aero; the others start with 0.
        if (slot == 0) {
            game.SetCarID(next++, carId, m_values[kItemAero], user.dressUp.wheel > 0);
        } else {
            game.SetCarID(next++, carId, 0, false);
        }
    }

    // The colours are brought into their counts again: the colour data may have come in after they were chosen.
    DressUp dressUp = user.dressUp;
    dressUp.defaultColor = static_cast<uint32_t>(Wrap(m_values[kItemDefaultColor], GetTop(kItemDefaultColor)));
    dressUp.customColor = static_cast<uint32_t>(m_values[kItemCustomColor]);
    dressUp.wheel = static_cast<uint32_t>(m_values[kItemWheel]);
    dressUp.wheelColor = static_cast<uint32_t>(m_values[kItemWheelColor]);
    dressUp.aero = static_cast<uint32_t>(m_values[kItemAero]);
    dressUp.wing = static_cast<uint32_t>(m_values[kItemWing]);
    dressUp.neon = static_cast<uint32_t>(m_values[kItemNeon]);
    dressUp.plate = static_cast<uint32_t>(m_values[kItemPlate]);
    dressUp.plateColor = static_cast<uint32_t>(m_values[kItemPlateColor]);
    const auto sticker = static_cast<uint32_t>(m_values[kItemSticker]);
    const auto stickerColor = static_cast<uint32_t>(m_values[kItemStickerColor]);
    // Stickers 0 to 31 go into the ordinary pair and 32 to 36 into the special pair. The pair that
    // is not chosen keeps the values of the user's record.
    if (m_values[kItemSticker] < kFirstSpecialSticker) {
        dressUp.sticker = sticker;
        dressUp.stickerColor = stickerColor;
    } else {
        dressUp.specialSticker = sticker;
        dressUp.specialStickerColor = stickerColor;
    }
    game.SetCarDressUp(dressUp);

    SettingInfo tuning = game.GetUserData().tuning;
    tuning.handling = m_values[kItemTuneLevel];
    game.SetClassInfo(tuning);

    std::string teamName;
    const int entries = ReadTeamSticker(m_values[kItemTeamSticker], teamName);
    // Row value 0 means no team sticker, even when the script has entries; in that case only the
    // count is read, for the log.
    const bool haveSticker = entries >= 1 && m_values[kItemTeamSticker] >= 1;
    if (haveSticker) {
        m_teamName = teamName;
        // The whole record is written back, so it is fetched again here: an older copy could undo
        // what the calls above have stored.
        UserData stickered = game.GetUserData();
        stickered.teamSticker = true;
        stickered.carId = game.GetCarID(0);
        game.SetUserData(stickered);
    }
    Sys::Printf(Sys::kLogInfo, "mTeamStickerParam -> mojiCntMax[%d], haveSticker[%d], teamName[%s],  font[%d]\n",
                entries, haveSticker ? 1 : 0, m_teamName.c_str(), m_values[kItemStickerFont]);
    // The record is changed in a copy and then stored, so the setters have no effect on the race
    // until SetRaceCarInfo.
    RaceCarInfo player = game.GetRaceCarInfo(0);
    player.car.set_team_sticker(haveSticker);
    player.car.set_team_id(haveSticker ? 1 : 0);
    player.car.set_team_name(m_teamName);
    player.car.set_team_sticker_font(static_cast<uint32_t>(m_values[kItemStickerFont]));
    game.SetRaceCarInfo(0, player);

    if (m_bFourCars) {
        // Each further car takes the next colours of the player's sticker and plate, within their counts.
        const int stickerColors = getVinylColorNum(m_values[kItemSticker]);
        const int plateColors = getPlateFrameColorNum(m_values[kItemPlate]);
        for (int slot = 1; slot < kCarSlots; ++slot) {
            RaceCarInfo info = game.GetRaceCarInfo(slot);
            info.car.set_neon(static_cast<uint32_t>(m_values[kItemNeon]));
            info.car.set_sticker(sticker);
            // The slot number is the offset. With sticker colour 2 out of 4, slots 1, 2 and 3 get
            // (2 + slot) % 4, which is 3, 0 and 1.
            info.car.set_sticker_color(
                static_cast<uint32_t>(WithinCount(m_values[kItemStickerColor] + slot, stickerColors)));
            info.car.set_plate(static_cast<uint32_t>(m_values[kItemPlate]));
            info.car.set_plate_color(static_cast<uint32_t>(WithinCount(m_values[kItemPlateColor] + slot, plateColors)));
            game.SetRaceCarInfo(slot, info);
        }
    }

    game.SetPlayOption(false);
    DebugDemoSelect::StartRow(game, DebugDemoSelect::kCourses[m_niCourse], m_niNight != 0);
    game.SetCourseDataPath(m_niCourseData);
    game.SetSceneFlags(DebugDemoSelect::SceneFlags(m_bCarEffects, m_bReduced, m_bLit, placed >= 2));
    game.SetDemoRace(false);
    game.SetOpeningScene(false);
    // The fade starts just before the mode change, so the switch to the course view happens under
    // it.
    Sys::Fade::StartFade(Sys::Fade::kBlackOut);
    return kModeDebugCourse;
}

}  // namespace Mode
