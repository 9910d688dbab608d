/*
 * Runs a two-level selection on pad words: Step moves between the maker level and the confirm
 * level, and draw shows the same level, kind and row. The row is a place in the list of the chosen
 * kind, so it names a maker directly for the player's cars and through kCharMakers for the
 * rivals'. A decide key on the confirm level writes the car into GameInfo and answers with the
 * viewer's id.
 */
#include "APP/Mode/Debug/Car/DebugCarSelect.h"

#include <string>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"

namespace Mode {
namespace {

enum Key : std::uint32_t {
    kDecide = 0x0002,
    kDecide2 = 0x0004,
    kBack = 0x0008,
    kPlayerKind = 0x0040,
    kCharKind = 0x0080,
};

}  // namespace

DebugCarSelect::DebugCarSelect() : DeveloperMode("DebugCarSelect") {
    GameInfo& game = GameInfo::GetInstance();
    game.SetDefault();
    game.SetCourseStage(0, 0, false);
}

void DebugCarSelect::draw() {
    const bool onMakers = m_niLevel == kLevelMaker;
    ToolPage page(onMakers ? "CAR SELECTION: THE MAKER" : "CAR SELECTION: CONFIRM");
    page.AddRow("KIND", kKindNames[m_niKind], false);
    const bool isRival = m_niKind == kCharCar;
    // A rival row is not a maker number, since maker 5 is left out: row 5 gives maker 6, whose
    // first rival car is 154, while row 5 of the player's cars gives maker 5 and car 66.
    const int maker = isRival ? kCharMakers[m_niRow] : m_niRow;
    page.AddRow("MAKER", kMakerNames[maker], onMakers);
    const int car = isRival ? kCharFirstCars[maker] : kPlayerFirstCars[maker];
    page.AddRow("FIRST CAR", std::to_string(car) + " " + getCarIdName(car), !onMakers);
    page.AddLine("");
    page.AddLine(onMakers ? "UP/DOWN the maker  B the player's cars  N the rivals'  ENTER next  X back"
                          : "ENTER the car viewer  X back to the makers");
    ToolPage::DrawText(page.GetText());
}

ModeId DebugCarSelect::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const std::uint32_t pressed = words.pressed;
    if (m_niLevel == kLevelMaker) {
        if ((pressed & kBack) != 0) {
            return kModeDebugMenu;
        }
        if ((pressed & (kDecide | kDecide2)) != 0) {
            m_niLevel = kLevelConfirm;
        }
        if ((pressed & DeveloperInput::kPadUp) != 0) {
            --m_niRow;
        }
        if ((pressed & DeveloperInput::kPadDown) != 0) {
            ++m_niRow;
        }
        if ((pressed & kPlayerKind) != 0) {
            m_niKind = kPlayerCar;
        }
        if ((pressed & kCharKind) != 0) {
            m_niKind = kCharCar;
        }
        // The wrap comes after the kind keys because the lists differ in length, nine rows against
        // eight: on row 8, a change to the rivals' cars brings the row back to 0 before draw or
        // the confirm level indexes with it.
        const int rows = m_niKind == kCharCar ? std::ssize(kCharMakers) : std::ssize(kMakerNames);
        m_niRow = m_niRow < 0 ? rows - 1 : (m_niRow >= rows ? 0 : m_niRow);
        return kModeNone;
    }
    if ((pressed & (kDecide | kDecide2)) != 0) {
        GameInfo& game = GameInfo::GetInstance();
        game.SetDemoRace(false);
        if (m_niKind == kPlayerCar) {
            game.SetCarID(0, kPlayerFirstCars[m_niRow], 0, false);
        } else if (m_niKind == kCharCar) {
            game.SetCarID(0, kCharFirstCars[kCharMakers[m_niRow]], 0, false);
        }
        return DebugCarDisp::kId;
    }
    if ((pressed & kBack) != 0) {
        m_niLevel = kLevelMaker;
    }
    return kModeNone;
}

}  // namespace Mode
