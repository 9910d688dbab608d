/*
 * Two developer pages that walk through levels of choices and hand the result to the shared play
 * state. In both, Step() reads the pressed keys, changes the level and the choice held in members,
 * and DescribePage() builds the text from those same members for draw(). Only Start() writes the
 * choices into GameInfo, and it returns the id of the mode to run next; kModeNone keeps the page
 * open. The play lines come from the select script, and a page without them refuses to start.
 */
#include "APP/Mode/Debug/Course/CourseSelections.h"

#include <algorithm>
#include <string>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Tables/Routes.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Log/Log.h"
#include "Vorna/Interface/rkNames.h"

namespace Mode {
namespace {

constexpr const char* kDemoName = "DebugDemoSelect";

bool Pressed(const PadWords& words, std::uint32_t key) {
    return (words.pressed & key) != 0;
}

/// An index moved by up and down within a list of `count`, or left alone when the list is empty.
int MoveWithin(int index, const PadWords& words, int count) {
    // An empty list gives 0 whatever the index was. It also has to be caught here because
    // std::clamp needs an upper bound not below the lower one, and count - 1 would be -1.
    if (count <= 0) {
        return 0;
    }
    if (Pressed(words, DeveloperInput::kPadUp)) {
        --index;
    }
    if (Pressed(words, DeveloperInput::kPadDown)) {
        ++index;
    }
    // The ends hold instead of wrapping: in a list of 3, down on index 2 gives 3 and is clamped
    // back to 2. Up and down together cancel out.
    return std::clamp(index, 0, count - 1);
}

/// The play line's course data directory, or the game's own when the script gave none.
const char* DirectoryOf(const PlayLines& lines, int line) {
    // The directories may be fewer than the menu's entries, and null stands for a line without
    // one. The pointer belongs to the string in lines, so it is good only while that list is
    // unchanged.
    return line < static_cast<int>(lines.directories.size()) ? lines.directories[line].c_str() : nullptr;
}

}  // namespace

// ---- The course selection -------------------------------------------------------------------------------------------

DebugCourseSelect::DebugCourseSelect()
    : m_lines(m_script.ReadPlayLines()), m_courses(m_script.ReadMenu("COURSE")), m_stages(m_script.ReadMenu("STAGE")) {}

DebugCourseSelect::~DebugCourseSelect() = default;

void DebugCourseSelect::draw() {
    ToolPage::DrawText(DescribePage());
}

std::string DebugCourseSelect::DescribePage() const {
    static constexpr const char* kLevelNames[kLevelCount] = {"PLAY LINE", "MAP", "COURSE", "TIME", "START"};
    ToolPage page("MAP VIEWER: " + std::string(kLevelNames[m_niLevel]));
    // An index past the end shows as "-", which is how an empty list appears on the page, since
    // its index is 0.
    const auto nameOf = [](const MenuList& list, int index) {
        return index < list.GetCount() ? list.entries[index].name : std::string("-");
    };
    page.AddRow("PLAY LINE", nameOf(m_lines.menu, m_indices[kLevelLine]), m_niLevel == kLevelLine);
    // The captions differ from the level names: the script's COURSE list is shown as MAP, and its
    // STAGE list as COURSE.
    page.AddRow("MAP", nameOf(m_courses, m_indices[kLevelCourse]), m_niLevel == kLevelCourse);
    page.AddRow("COURSE", nameOf(m_stages, m_indices[kLevelStage]), m_niLevel == kLevelStage);
    page.AddRow("TIME", kTimeNames[m_indices[kLevelTime] != 0 ? 1 : 0], m_niLevel == kLevelTime);
    page.AddRow("SCENE", m_bSceneOption ? "FULL" : "REDUCED", m_niLevel == kLevelConfirm);
    page.AddLine("");
    page.AddLine(m_niLevel == kLevelConfirm ? "N full or reduced scene  ENTER start  SPACE back"
                                            : "UP/DOWN choose  ENTER next  SPACE back");
    return page.GetText();
}

void DebugCourseSelect::MoveIndex(const PadWords& words, int count) {
    // Every level keeps an index of its own, so going back and forth preserves earlier choices.
    // The level must not have changed yet in this frame, or the wrong index would move.
    m_indices[m_niLevel] = MoveWithin(m_indices[m_niLevel], words, count);
}

ModeId DebugCourseSelect::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const bool decide = Pressed(words, kKeyDecide);
    const bool back = Pressed(words, kKeyBack);
    switch (m_niLevel) {
    case kLevelLine:
        // The move comes before decide is looked at, so down and decide in one frame confirm the
        // entry moved to.
        MoveIndex(words, m_lines.menu.GetCount());
        if (decide) {
            m_niLevel = kLevelCourse;
        } else if (back) {
            return kModeDebugMenu;
        }
        break;
    case kLevelCourse:
        MoveIndex(words, m_courses.GetCount());
        // Decide skips the stage, which only both keys together open.
        if (decide && back) {
            m_niLevel = kLevelStage;
        } else if (decide) {
            m_niLevel = kLevelTime;
        } else if (back) {
            m_niLevel = kLevelLine;
        }
        break;
    case kLevelStage:
        MoveIndex(words, m_stages.GetCount());
        if (decide) {
            m_niLevel = kLevelTime;
        } else if (back) {
            m_niLevel = kLevelCourse;
        }
        break;
    case kLevelTime:
        if (back) {
            // Back leads to the map even when the stage level was visited on the way here. The
            // stage index keeps its value, and Start() uses it whether or not that level was
            // opened this time.
            m_niLevel = kLevelCourse;
        } else if (decide) {
            m_niLevel = kLevelConfirm;
        }
        if (Pressed(words, DeveloperInput::kPadUp)) {
            m_indices[kLevelTime] = 0;
        }
        if (Pressed(words, DeveloperInput::kPadDown)) {
            m_indices[kLevelTime] = 1;
        }
        break;
    case kLevelConfirm:
        // The option is switched before decide is handled, so both keys in the same frame start
        // with the new setting.
        if (Pressed(words, kKeySceneOption)) {
            m_bSceneOption = !m_bSceneOption;
        }
        if (decide) {
            return Start();
        }
        if (back) {
            m_niLevel = kLevelTime;
        }
        break;
    default:
        break;
    }
    return kModeNone;
}

ModeId DebugCourseSelect::Start() {
    // Only the play line and the map are required. An empty stage list does not stop the start;
    // the stage index is passed on as it is.
    if (m_lines.menu.GetCount() == 0 || m_courses.GetCount() == 0) {
        Sys::Printf(Sys::kLogWarning, "DebugCourseSelect: the select script offers no play line or no map\n");
        return kModeNone;
    }
    GameInfo& game = GameInfo::GetInstance();
    const int course = m_indices[kLevelCourse];
    const int stage = m_indices[kLevelStage];
    const int line = m_indices[kLevelLine];
    GameInfo::CheckLoadData(course, stage);
    game.SetCourseStage(course, stage, m_indices[kLevelTime] != 0);
    game.SetAreaCode(course);
    game.SetCourseDataPath(line, DirectoryOf(m_lines, line));
    // The option is stored the other way round from the flag: a full scene passes 0, a reduced one
    // passes kSceneReduced.
    game.SetSceneFlags(m_bSceneOption ? 0u : kSceneReduced);
    return kModeDebugMapViewer;
}

// ---- The demo selection ---------------------------------------------------------------------------------------------

DebugDemoSelect::DebugDemoSelect() : DeveloperMode(kDemoName) {
    // The script's state is closed again at once: the play lines are all that the demo selection reads of it.
    m_lines = SelectScript().ReadPlayLines();
    // Resets the shared play state as soon as the page is made, before any choice; the choices
    // stay in members until Start().
    GameInfo::GetInstance().SetDefault();
}

DebugDemoSelect::~DebugDemoSelect() = default;

void DebugDemoSelect::init() {
    LogLifeCycle(LifeStep::Init, kDemoName);
}

bool DebugDemoSelect::wait() {
    LogLifeCycle(LifeStep::Wait, kDemoName);
    // Ready at the first call, since the constructor has already read the script.
    return true;
}

void DebugDemoSelect::term() {
    LogLifeCycle(LifeStep::Term, kDemoName);
}

void DebugDemoSelect::draw() {
    ToolPage::DrawText(DescribePage());
}

int DebugDemoSelect::GetCourseOfRow(const CourseRow& row) {
    // A row's stage is an offset from the stage named "TA_C1In", not an absolute number. Were that
    // stage 10, a row with stage 3 would look for the course whose stage is 13; -1 means that no
    // course has it.
    const int stage = rkFindStage("TA_C1In") + row.stage;
    for (int course = 0; course < kCourseCount; ++course) {
        if (GetCourseStage(course) == stage) {
            return course;
        }
    }
    return -1;
}

std::string DebugDemoSelect::GetRowName(const CourseRow& row) {
    return GameInfo::GetTimeAttackCourseText(GetCourseOfRow(row)).courseName;
}

unsigned DebugDemoSelect::SceneFlags(bool carEffects, bool reduced, bool lit, bool demoCars) {
    unsigned flags = 0;
    if (carEffects) {
        flags |= kSceneDemoCarEffects;
    }
    if (reduced) {
        flags |= kSceneReduced;
    }
    // The one inverted switch: the flag is set when the scene is not lit, so effects and lit alone
    // give just kSceneDemoCarEffects.
    if (!lit) {
        flags |= kSceneDeveloperPlain;
    }
    if (demoCars) {
        flags |= kSceneDemoCars;
    }
    return flags;
}

void DebugDemoSelect::StartRow(GameInfo& game, const CourseRow& row, bool night) {
    // The play state counts a map's courses among its own; the table names them by the race library's stage.
    const int course = GetCourseOfRow(row);
    const MapIndex map = static_cast<MapIndex>(row.map);
    int index = 0;
    // Searches backwards through FindCourseOnMap(): it tries each index on the map until one
    // yields the row's course. Ending at kCourseCount means that none did.
    while (index < kCourseCount && FindCourseOnMap(map, index) != course) {
        ++index;
    }
    if (index == kCourseCount) {
        Sys::Printf(Sys::kLogWarning, "%s: stage %d does not lie on map %d\n", kDemoName, row.stage, row.map);
        // The start is not given up; it goes on with index 0 of the row's map, and the log line is
        // the only sign of it.
        index = 0;
    }
    game.SetCourseStage(row.map, index, night);
}

std::string DebugDemoSelect::DescribePage() const {
    static constexpr const char* kLevelNames[] = {"CARS", "OPTION", "COURSE", "TIME", "PLAY LINE", "START"};
    // The level indexes this table directly, as it does kLevelKeys below, so both need one entry
    // per level in the order of the level values.
    ToolPage page("DEMONSTRATION: " + std::string(kLevelNames[m_niLevel]));
    for (int slot = 0; slot < kCarSlots; ++slot) {
        const int value = m_carValues[slot];
        // A car value is the car number plus one, with 0 for an empty slot: value 1 shows car 0
        // and value 20 shows car 19.
        page.AddRow("CAR " + std::to_string(slot + 1), value > 0 ? std::to_string(value - 1) : std::string("NONE"),
                    m_niLevel == kLevelCars && m_niCarCursor == slot);
    }
    page.AddRow("REVERSE ALLOWED", m_niOption != 0 ? "ON" : "OFF", m_niLevel == kLevelOption);
    const CourseRow& course = kCourses[m_niCourse];
    page.AddRow("COURSE", GetRowName(course) + " (map " + std::to_string(course.map) + ")", m_niLevel == kLevelCourse);
    page.AddRow("TIME", m_niTime != 0 ? "MIDNIGHT" : "DAYBREAK", m_niLevel == kLevelTime);
    page.AddRow("PLAY LINE",
                m_niLine < m_lines.menu.GetCount() ? m_lines.menu.entries[m_niLine].name : std::string("-"),
                m_niLevel == kLevelLine);
    page.AddRow("START", m_niStartKind == 0 ? "COURSE VIEW" : "EVENT SCENE EDITOR", m_niLevel == kLevelStart);
    page.AddLine("");
    // What the keys do on this level.
    static constexpr const char* kLevelKeys[] = {
        "UP/DOWN the car  LEFT/RIGHT its value  ENTER next", "UP off  DOWN on  ENTER next  SPACE back",
        "UP/DOWN the course  ENTER next  SPACE back",        "UP daybreak  DOWN midnight  ENTER next  SPACE back",
        "UP/DOWN the play line  ENTER next  SPACE back",     "UP/DOWN what starts  ENTER start  SPACE back",
    };
    page.AddLine(kLevelKeys[m_niLevel]);
    page.AddLine(std::string("C reduced ") + (m_bReduced ? "ON" : "OFF") + "  V lit " + (m_bLit ? "ON" : "OFF") +
                 "  B effects " + (m_bCarEffects ? "ON" : "OFF") + "  N four cars " + (m_bDemoCars ? "ON" : "OFF"));
    return page.GetText();
}

// The cursor moves before the value does, so up or down together with left or right changes the
// slot just reached.
void DebugDemoSelect::StepCars(const PadWords& words) {
    if (Pressed(words, DeveloperInput::kPadUp)) {
        m_niCarCursor = std::max(m_niCarCursor - 1, 0);
    }
    if (Pressed(words, DeveloperInput::kPadDown)) {
        m_niCarCursor = std::min(m_niCarCursor + 1, kCarSlots - 1);
    }
    // The player's slot always holds a car.
    const int first = m_niCarCursor == 0 ? 1 : 0;
    int& value = m_carValues[m_niCarCursor];
    if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
        // Values wrap within first to kCarValueLast. In slot 0 left goes from 1 straight to the
        // last value; in the other slots it passes through 0, the empty slot, first. Left and
        // right read the repeat word, while the cursor needs a new press.
        value = value <= first ? kCarValueLast : value - 1;
    }
    if ((words.repeat & DeveloperInput::kPadRight) != 0) {
        value = value >= kCarValueLast ? first : value + 1;
    }
}

void DebugDemoSelect::StepSwitches(const PadWords& words) {
    if (Pressed(words, kKeyCarEffects)) {
        m_bCarEffects = !m_bCarEffects;
    }
    if (Pressed(words, kKeyDemoCars)) {
        m_bDemoCars = !m_bDemoCars;
    }
    if (Pressed(words, kKeyReduced)) {
        m_bReduced = !m_bReduced;
    }
    if (Pressed(words, kKeyLit)) {
        m_bLit = !m_bLit;
    }
}

// Steps to the neighbouring level by arithmetic, so it relies on the level values being
// consecutive and suits only levels with a neighbour on both sides. Back wins over decide. The
// result tells the caller to leave the choice alone in that frame.
bool DebugDemoSelect::LeaveLevel(bool back, bool decide) {
    if (back) {
        --m_niLevel;
    } else if (decide) {
        ++m_niLevel;
    }
    return back || decide;
}

void DebugDemoSelect::ChooseOfTwo(int& choice, bool up, bool down) {
    if (up) {
        choice = 0;
    } else if (down) {
        choice = 1;
    }
}

ModeId DebugDemoSelect::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const bool decide = Pressed(words, kKeyDecide);
    const bool back = Pressed(words, kKeyBack);
    const bool up = Pressed(words, DeveloperInput::kPadUp);
    const bool down = Pressed(words, DeveloperInput::kPadDown);
    switch (m_niLevel) {
    case kLevelCars:
        if (decide) {
            m_niLevel = kLevelOption;
        } else {
            StepCars(words);
        }
        break;
    case kLevelOption:
        if (!LeaveLevel(back, decide)) {
            ChooseOfTwo(m_niOption, up, down);
        }
        break;
    case kLevelCourse:
        if (!LeaveLevel(back, decide)) {
            m_niCourse = MoveWithin(m_niCourse, words, static_cast<int>(kCourses.size()));
        }
        break;
    case kLevelTime:
        if (!LeaveLevel(back, decide)) {
            ChooseOfTwo(m_niTime, up, down);
        }
        break;
    case kLevelLine:
        // Here decide wins over back, and the line still moves in the frame that leaves the level,
        // unlike on the levels that use LeaveLevel().
        if (decide) {
            m_niLevel = kLevelStart;
        } else if (back) {
            m_niLevel = kLevelTime;
        }
        m_niLine = MoveWithin(m_niLine, words, m_lines.menu.GetCount());
        break;
    case kLevelStart:
        // The kind is compared only with 0, here and on the page: 0 is the course view and every
        // other value, negative ones included, the event scene editor. Up and down from 0
        // therefore both choose the editor.
        if (up) {
            --m_niStartKind;
        }
        if (down) {
            ++m_niStartKind;
        }
        if (decide) {
            // A refused start returns kModeNone, and the page then stays on this level.
            if (const ModeId started = Start(); started != kModeNone) {
                return started;
            }
        } else if (back) {
            m_niLevel = kLevelLine;
        }
        break;
    default:
        break;
    }
    // The switches work on every level, but they come after the level's own keys: one pressed in
    // the frame of a successful start no longer counts.
    StepSwitches(words);
    return kModeNone;
}

ModeId DebugDemoSelect::Start() {
    if (m_lines.menu.GetCount() == 0) {
        Sys::Printf(Sys::kLogWarning, "DebugDemoSelect: the select script offers no play line\n");
        return kModeNone;
    }
    GameInfo& game = GameInfo::GetInstance();
    int placed = 0;
    for (int slot = 0; slot < kCarSlots; ++slot) {
        // Every slot is emptied first, because the packing below fills only as many as were chosen
        // and would leave earlier cars in the rest.
        game.SetCarID(slot, kNoCar, 0, false);
    }
    // The chosen cars are packed to the front.
    for (const int value : m_carValues) {
        // Values 1, 0, 20 put car 0 into slot 0 and car 19 into slot 1; the gap disappears and
        // placed ends at 2.
        if (value > 0) {
            game.SetCarID(placed++, value - 1, 0, false);
        }
    }
    game.SetPlayOption(m_niOption != 0);
    StartRow(game, kCourses[m_niCourse], m_niTime != 0);
    game.SetCourseDataPath(m_niLine, DirectoryOf(m_lines, m_niLine));
    // More than one placed car sets the demo car flag by itself; the switch matters only for a
    // single car or none.
    game.SetSceneFlags(DebugDemoSelect::SceneFlags(m_bCarEffects, m_bReduced, m_bLit, placed > 1 || m_bDemoCars));
    game.SetDemoRace(false);
    game.SetOpeningScene(false);
    return m_niStartKind == 0 ? kModeDebugCourse : kEditorId;
}

}  // namespace Mode
