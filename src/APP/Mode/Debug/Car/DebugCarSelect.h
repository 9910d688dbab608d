// The car selection in front of the car viewer: a kind and a maker are chosen, and the maker's first car goes into the
// play state's first race slot before the viewer starts. It shows the kind, the maker and that car. Main thread only.
#pragma once

#include <array>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugCarSelect final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(31);

    enum Level : int { kLevelMaker = 1, kLevelConfirm = 3 };
    enum Kind : int { kPlayerCar, kOtherCar, kCharCar };

    static constexpr std::array<const char*, 3> kKindNames = {"PLAYER CAR", "OTHER CAR", "CHAR CAR"};
    static constexpr std::array<const char*, 9> kMakerNames = {"日産",     "マツダ", "三菱", "スバル", "トヨタ",
                                                               "ゲンバラ", "ルーフ", "GM",   "全て"};
    static constexpr std::array<int, 9> kPlayerFirstCars = {0, 19, 28, 41, 51, 66, 69, 72, 162};
    /// The rivals' cars: one maker has none of them, and is not offered.
    static constexpr std::array<int, 8> kCharMakers = {0, 1, 2, 3, 4, 6, 7, 8};
    static constexpr std::array<int, 9> kCharFirstCars = {86, 117, 133, 138, 142, 86, 154, 160, 162};

    /// Starts the play state afresh on the first course.
    DebugCarSelect();

    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetLevel() const { return m_niLevel; }
    int GetKind() const { return m_niKind; }
    int GetRow() const { return m_niRow; }

private:
    int m_niLevel = kLevelMaker;
    int m_niKind = kPlayerCar;
    int m_niRow = 0;
};

}  // namespace Mode
