#include "APP/Mode/Debug/Car/DebugCarSelect.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"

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
    DrawCleared();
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
