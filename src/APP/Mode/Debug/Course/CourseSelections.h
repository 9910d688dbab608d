// The two ways into a course without the game's menus, walked level by level with the pad and drawn as a cleared
// screen: the course selection starts the map viewer on a map, a course and a time of day; the demo selection starts
// a demonstration race of up to four cars, or the event scene editor, on a course of its own table. Both leave for
// the debug menu on the exit chord. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "APP/Mode/Debug/Course/SelectScript.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class GameInfo;

class DebugCourseSelect final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(27);

    enum Level : int { kLevelLine, kLevelCourse, kLevelStage, kLevelTime, kLevelConfirm, kLevelCount };

    static constexpr std::uint32_t kKeyDecide = 0x0002;
    static constexpr std::uint32_t kKeyBack = 0x0004;
    static constexpr std::uint32_t kKeySceneOption = 0x0080;
    static constexpr std::array<const char*, 2> kTimeNames = {"DayBreak", "MidNight"};

    DebugCourseSelect();
    ~DebugCourseSelect() override;

    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetLevel() const { return m_niLevel; }
    int GetIndex(int level) const { return m_indices[level]; }
    bool IsSceneOption() const { return m_bSceneOption; }
    const PlayLines& GetPlayLines() const { return m_lines; }
    const MenuList& GetCourses() const { return m_courses; }
    const MenuList& GetStages() const { return m_stages; }
    std::string DescribePage() const;

private:
    /// Moves the level's index within its list.
    void MoveIndex(const PadWords& words, int count);
    ModeId Start();

    SelectScript m_script;
    PlayLines m_lines;
    MenuList m_courses;
    MenuList m_stages;
    int m_niLevel = kLevelLine;
    std::array<int, kLevelConfirm> m_indices{};
    bool m_bSceneOption = true;  ///< Off gives the reduced scene.
};

class DebugDemoSelect final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(19);
    static constexpr ModeId kEditorId = static_cast<ModeId>(20);

    enum Level : int { kLevelCars, kLevelOption, kLevelCourse, kLevelTime, kLevelLine, kLevelStart };

    static constexpr std::uint32_t kKeyDecide = 0x0002;
    static constexpr std::uint32_t kKeyBack = 0x0004;
    // The switches, which the scene flags of the race follow.
    static constexpr std::uint32_t kKeyCarEffects = 0x0040;
    static constexpr std::uint32_t kKeyDemoCars = 0x0080;
    static constexpr std::uint32_t kKeyReduced = 0x0010;
    static constexpr std::uint32_t kKeyLit = 0x0020;

    static constexpr int kCarSlots = 4;
    static constexpr int kCarValueLast = 183;  ///< A value v stands for car v - 1, and 0 for none.

    /// A row of the course table: the map, and the race library's time-attack stage on it, counted from its first
    /// (TA_C1In). Stages 11 and 12, the two whole-region runs, are left out, as always.
    struct CourseRow {
        int map;
        int stage;
    };
    static constexpr std::array<CourseRow, 17> kCourses = {{
        {0, 0},
        {0, 1},
        {0, 2},
        {0, 3},
        {0, 4},
        {0, 5},
        {0, 6},
        {0, 7},
        {3, 8},
        {1, 9},
        {1, 10},
        {2, 13},
        {4, 14},
        {0, 15},
        {0, 16},
        {0, 17},
        {0, 18},
    }};

    /// The game's time-attack course that runs the row's stage, or -1.
    static int GetCourseOfRow(const CourseRow& row);
    /// The name of the row's course, as the pages show it.
    static std::string GetRowName(const CourseRow& row);
    /// Puts the row's course, its map and the time of day into the play state.
    static void StartRow(GameInfo& game, const CourseRow& row, bool night);
    /// The race scene's flags of a developer start: the cars' effects, the reduced scene, the plain light (when not
    /// `lit`), and the demonstration cars.
    static unsigned SceneFlags(bool carEffects, bool reduced, bool lit, bool demoCars);

    DebugDemoSelect();
    ~DebugDemoSelect() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetLevel() const { return m_niLevel; }
    int GetCarValue(int slot) const { return m_carValues[slot]; }
    int GetCourseRow() const { return m_niCourse; }
    int GetStartKind() const { return m_niStartKind; }
    const PlayLines& GetPlayLines() const { return m_lines; }
    std::string DescribePage() const;

private:
    void StepCars(const PadWords& words);
    void StepSwitches(const PadWords& words);
    /// Back to the level before or on to the next, the levels being in order; false when neither was pressed.
    bool LeaveLevel(bool back, bool decide);
    /// Up the first of two choices, down the second.
    static void ChooseOfTwo(int& choice, bool up, bool down);
    ModeId Start();

    PlayLines m_lines;
    int m_niLevel = kLevelCars;
    int m_niCarCursor = 0;
    std::array<int, kCarSlots> m_carValues{1, 0, 0, 0};
    int m_niOption = 0;
    int m_niCourse = 0;
    int m_niTime = 0;
    int m_niLine = 0;
    int m_niStartKind = 0;  ///< 0 the course view; anything else the event scene editor.
    bool m_bCarEffects = false;
    bool m_bDemoCars = false;
    bool m_bReduced = true;
    bool m_bLit = true;
};

}  // namespace Mode
