// The race set-up test: one car or four, their parts and colours, a course, day or night and a few scene switches,
// chosen on five text-less pages, and then a demonstration race in the course view. A team sticker can be tried
// from a test script. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugConfirm final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(46);

    enum Page : int { kPageStart, kPageCar, kPageCourse, kPageTime, kPageConfirm, kPageCount };
    enum StartChoice : int { kStartOneCar, kStartFourCars, kStartAttract, kStartChoiceCount };

    /// The rows of the car page.
    enum Item : int {
        kItemCar0,
        kItemCar1,
        kItemCar2,
        kItemCar3,
        kItemDefaultColor,
        kItemCustomColor,
        kItemAero,
        kItemWing,
        kItemTuneLevel,
        kItemNeon,
        kItemSticker,
        kItemStickerColor,
        kItemWheel,
        kItemWheelColor,
        kItemPlate,
        kItemPlateColor,
        kItemTeamSticker,
        kItemStickerFont,
        kItemCount,
    };

    static constexpr std::uint32_t kKeyDecide = 0x0002;
    static constexpr std::uint32_t kKeyDecideToo = 0x0004;
    static constexpr std::uint32_t kKeyBack = 0x0008;
    static constexpr std::uint32_t kKeyCarEffects = 0x0040;
    static constexpr std::uint32_t kKeyReduced = 0x0010;
    static constexpr std::uint32_t kKeyCourseData = 0x0080;
    static constexpr std::uint32_t kKeyLit = 0x0020;

    static constexpr int kCarSlots = 4;
    static constexpr int kLastCar = 85;
    static constexpr int kFirstSpecialSticker = 32;
    static constexpr int kCourseCount = 17;
    static constexpr const char* kStickerScript = "data/TEST/vell-y4/lua/TeamSticker_Test.lua";

    DebugConfirm();
    ~DebugConfirm() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetPage() const { return m_niPage; }
    int GetItem() const { return m_niItem; }
    int GetValue(int item) const { return m_values[item]; }
    bool IsFourCars() const { return m_bFourCars; }
    const std::string& GetTeamName() const { return m_teamName; }
    std::string DescribePage() const;

private:
    void Reset();
    void StepItem(int direction);
    /// Brings the colour items into the counts of their parts, and the tune level into the car's own.
    void Conform(int changed);
    int GetTop(int item) const;  ///< The item's last value; -1 for none.
    int CountCars() const;       ///< Of the four slots, those with a car.
    ModeId StartRace();
    /// The number of entries of the sticker script and, for an index of 1 or more, that entry's team name.
    int ReadTeamSticker(int index, std::string& name) const;

    int m_niPage = kPageStart;
    int m_niStart = kStartOneCar;
    int m_niItem = kItemCar0;
    int m_niCourse = 0;
    int m_niNight = 0;
    bool m_bFourCars = false;
    std::array<int, kItemCount> m_values{};
    std::string m_teamName;
    bool m_bCarEffects = false;
    bool m_bReduced = false;
    bool m_bLit = true;
    int m_niCourseData = 0;
};

}  // namespace Mode
