/*
 * Lets the user pick an event scene and change its course and cars before the race starts.
 * Deciding in the scene list puts the scene number into the shared EventSceneInfo and loads the
 * scene's set there; the course and car menu then edits that same info through one step function
 * at a time. Saving writes the info out, while the edit entry hands it to SetupRace, which fills
 * the play state and starts the race manager last. Slots that have a parameter block also get a
 * full car record from SetprotobufCar.
 */
#include "APP/Mode/Debug/Editor/SceneSelect.h"

#include <cstdio>
#include <string>

#include "APP/Game/Event/Data/SceneNames.h"
#include "APP/Game/Event/Scene/EditorSceneSet.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace {

using namespace EditorKeys;

constexpr int kListWidth = 30;
constexpr int kWarningWidth = 50;
// Goes to SetCarID for slots 1 and up, so that they hold no car until the scene's own ids are set.
constexpr int kNoCar = -1;
constexpr int kEditorSceneType = 2;  ///< The race manager's scene for event scenes.
// Indexed by Item, so the order must follow that enum. An enum entry without a text here would
// leave a null pointer, which Draw would append to a std::string.
constexpr const char* kMenuItems[ES2E_CourseCarSelect::kItemCount] = {
    "イベントエディット", "コース選択", "車両１選択", "車両２選択", "車両３選択", "車両４選択", "セーブ", "戻る"};
constexpr const char* kWarningLines[] = {"＝＝＝＝＝＝＝警告＝＝＝＝＝＝＝＝＝", "１度イベントエディットしてる場合",
                                         "START+SLECTで抜けてください", "変更の場合一度破棄しないと落ちます。",
                                         "これは再読み込み対応待ちです"};

/// The start area of each stage, in the order of the stage names; any other stage starts from the second.
constexpr int kStageStartAreas[] = {8, 84, 88, 90, 94, 134};
constexpr int kFallbackStartArea = 84;

/// A row of a list: the number from 1, then the text; the list's tabs become blanks so that they read on screen.
std::string ListRow(const CommonScrList2& list, int item, const std::string& text) {
    // Item 0 becomes " 1 " and item 221 becomes "222 ". Even the longest int with its blank and
    // terminator needs 13 bytes, so 16 are enough.
    char number[16];
    std::snprintf(number, sizeof number, "%2d ", item + 1);
    std::string row = std::string(list.Mark(item)) + number + text;
    // Works byte by byte. In UTF-8 a tab byte never occurs inside a longer character, so the
    // Japanese names stay whole.
    for (char& c : row) {
        if (c == '\t') {
            c = ' ';
        }
    }
    return row;
}

/// The title line, then rows + 1 rows from the top of the window.
std::string ListPanel(const char* titleFormat, const CommonScrList2& list, bool emptyLine,
                      std::string (*name)(int item)) {
    // The format must hold exactly two int conversions, the cursor counted from 1 and the row
    // count. With the cursor on item 4 of 222, the scene list's title reads "SCENE_LIST [
    // 5/222]".
    char title[64];
    std::snprintf(title, sizeof title, titleFormat, list.GetCursor() + 1, list.GetCount());
    std::string text;
    AppendDebugLine(text, title, kListWidth, 0);
    if (emptyLine) {
        AppendDebugLine(text, "", kListWidth, 0);
    }
    // The <= gives the extra row: with the top at 0 and 7 rows, items 0 to 7 are written. The
    // second test stops at the end of a short list, and an empty list shows its title alone.
    for (int item = list.GetTop(); item <= list.GetTop() + list.GetRows() && item < list.GetCount(); ++item) {
        AppendDebugLine(text, ListRow(list, item, name(item)), kListWidth, 0);
    }
    return text;
}

// Without a scene manager the rows still appear, with their numbers and no names.
std::string SceneName(int item) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    return manager != nullptr ? manager->GetSceneDirName(item) : "";
}

// A missing name becomes empty text, because a std::string must not be built from a null pointer.
// CarName does the same.
std::string CourseName(int item) {
    const char* name = SceneNames::GetName(SceneNames::Table::StageTime, item);
    return name != nullptr ? name : "";
}

std::string CarName(int item) {
    const char* name = SceneNames::GetName(SceneNames::Table::Car, item);
    return name != nullptr ? name : "";
}

/// Up and down by one, left and right by a page; false when nothing moved.
void MoveList(CommonScrList2& list, const Mode::PadWords& pad, int page) {
    // One chain, so a frame makes at most one move; up wins over down, down over left, left over
    // right.
    if (Repeated(pad, kUp)) {
        list.Move(-1);
    } else if (Repeated(pad, kDown)) {
        list.Move(1);
    } else if (Repeated(pad, kLeft)) {
        list.Move(-page);
    } else if (Repeated(pad, kRight)) {
        list.Move(page);
    }
}

}  // namespace

ES2E_SceneList::ES2E_SceneList() {
    m_list.Init(kVisibleRows);
    m_list.SetCount(EventSceneManager::kSceneCount);
}

// Decide is tested before back, and back before info. Pressing info changes nothing here but keeps
// the cursor still for that frame.
void ES2E_SceneList::Step(const Mode::PadWords& pad, EventSceneData& scene) {
    if (Idle() || m_bDone) {
        return;
    }
    if (Pressed(pad, kDecide)) {
        EventSceneInfo& info = scene.Info();
        // Must be set before the load: loadEditorSceneSet receives nothing but this info, so the
        // number in it tells which scene is wanted.
        info.sceneNumber = m_list.GetCursor();
        loadEditorSceneSet(info);
        // Reads the channel after the load, so that the camera timeline follows the loaded scene
        // and not the one before it.
        scene.CameraTimeline().SelectChannel(info.channel);
        FinishAccepted();
    } else if (Pressed(pad, kBack)) {
        FinishBack();
    } else if (!Pressed(pad, kInfo)) {
        MoveList(m_list, pad, kVisibleRows);
    }
}

void ES2E_SceneList::Draw() const {
    if (m_bDone) {
        return;
    }
    DrawDebugPanel(ListPanel("SCENE_LIST [%3d/%3d]", m_list, true, &SceneName), 45, 16);
}

// The edit entry runs the free function SetupRace unless SetRaceSetup replaces it.
ES2E_CourseCarSelect::ES2E_CourseCarSelect() : m_setupRace(&SetupRace) {
    m_menu.Init(kItemCount);
    m_courses.Init(kCourseRows);
    m_courses.SetCount(SceneNames::kStageTimeCount);
    m_cars.Init(kCarRows);
    m_cars.SetCount(SceneNames::kCarCount);
}

// Runs the current step function, which is never null: it starts as StepMenu and is set only to
// one of the three steps. A step chosen in this call runs from the next one, so the press that
// opens a list is not also read by that list.
void ES2E_CourseCarSelect::Step(const Mode::PadWords& pad, EventSceneData& scene) {
    if (Idle() || m_bDone) {
        return;
    }
    (this->*m_step)(pad, scene);
}

void ES2E_CourseCarSelect::StepMenu(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(0);
    if (Pressed(pad, kDecide)) {
        // Both lists are reset on each decide, whatever the item. A list therefore opens from its
        // reset state, not at the scene's present course or car.
        m_courses.Reset();
        m_cars.Reset();
        const int item = m_menu.GetCursor();
        switch (item) {
        case kEdit:
            // The race is set up before the part finishes, so whoever sees the part accepted finds
            // the race manager already started.
            m_setupRace(scene.Info());
            FinishAccepted();
            break;
        case kCourse:
            m_bCourseList = true;
            m_step = &ES2E_CourseCarSelect::StepCourse;
            break;
        case kCar1:
        case kCar2:
        case kCar3:
        case kCar4:
            // The car items must stay consecutive in Item, since the slot is their distance from
            // the first: kCar3 is 4 and kCar1 is 2, which gives slot 2.
            m_niSlot = item - kCar1;
            m_bCarList = true;
            m_step = &ES2E_CourseCarSelect::StepCar;
            break;
        case kSave:
            // The menu stays open after a save, good or bad. The result is kept for IsLastSaveGood
            // until the next save replaces it.
            m_bSaved = saveEditorSceneSet(scene.Info());
            if (!m_bSaved) {
                Sys::Printf(Sys::kLogError, "EventSceneEditor: the scene script of scene %d was not written\n",
                            scene.Info().sceneNumber);
            }
            break;
        // Reached by the last item, kReturn, which acts like the back key.
        default:
            FinishBack();
            break;
        }
        // Decide uses up the frame, so a back press in the same frame cannot finish the part a
        // second time.
        return;
    }
    if (Pressed(pad, kBack)) {
        FinishBack();
    } else if (Pressed(pad, kInfo)) {
        // Blocks the cursor in this frame.
    } else if (Repeated(pad, kUp)) {
        m_menu.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_menu.Move(1);
    }
}

void ES2E_CourseCarSelect::StepCourse(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(1);
    if (Pressed(pad, kDecide)) {
        EventSceneInfo& info = scene.Info();
        // Stage and day go straight into the info, while the remaining value passes through this
        // local, so stageRoot is 0 unless the call writes something else.
        int zero = 0;
        SceneNames::GetStageTime(m_courses.GetCursor(), info.stage, zero, info.stageDay);
        info.stageRoot = zero;
    }
    // Both keys close the list, but only decide has changed the scene by now; back leaves the old
    // course in place.
    if (Pressed(pad, kDecide | kBack)) {
        m_bCourseList = false;
        m_step = &ES2E_CourseCarSelect::StepMenu;
        return;
    }
    MoveList(m_courses, pad, kCourseRows);
}

void ES2E_CourseCarSelect::StepCar(const Mode::PadWords& pad, EventSceneData& scene) {
    SetStepTitle(2);
    if (Pressed(pad, kDecide)) {
        // The row index itself is the car id: the row shown as 13 stores id 12. StepMenu has set
        // the slot to 0 to 3 before this step can run.
        scene.Info().carIds[static_cast<std::size_t>(m_niSlot)] = m_cars.GetCursor();
    }
    if (Pressed(pad, kDecide | kBack)) {
        m_bCarList = false;
        m_step = &ES2E_CourseCarSelect::StepMenu;
        return;
    }
    MoveList(m_cars, pad, kCarRows);
}

// The scene's settings, the menu and the warning stay on screen while a list is open. At most one
// list flag is set, since both lists open from the menu alone and each clears its flag when it
// closes.
void ES2E_CourseCarSelect::Draw(const EventSceneInfo* info) const {
    if (m_bDone) {
        return;
    }
    DrawSceneInfo(info);
    std::string menu;
    for (int item = 0; item < kItemCount; ++item) {
        AppendDebugLine(menu, std::string(m_menu.Mark(item)) + kMenuItems[item], kListWidth, 0);
    }
    DrawDebugPanel(menu, 35, 14);
    std::string warning;
    for (const char* line : kWarningLines) {
        AppendDebugLine(warning, line, kWarningWidth, 0);
    }
    DrawDebugPanel(warning, 70, 20);
    if (m_bCourseList) {
        DrawDebugPanel(ListPanel("コースリスト [%3d/%3d]", m_courses, false, &CourseName), 45, 16);
    } else if (m_bCarList) {
        DrawDebugPanel(ListPanel("車両リスト [%3d/%3d]", m_cars, false, &CarName), 45, 16);
    }
}

int StartAreaOfStage(int stage) {
    constexpr int kStages = static_cast<int>(std::size(kStageStartAreas));
    // Stage 2 starts at area 88; stage 6 or -1 lies outside the table and gets 84.
    return stage >= 0 && stage < kStages ? kStageStartAreas[stage] : kFallbackStartArea;
}

void SetupRace(const EventSceneInfo& info) {
    Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    // Puts the slots into a known state first, with car 0 in slot 0 and no car in the others,
    // before the scene's cars are set further down.
    play.SetCarID(0, 0, 0, false);
    for (int slot = 1; slot < Mode::kRaceSlotCount; ++slot) {
        play.SetCarID(slot, kNoCar, 0, false);
    }
    // Day value 1 means night; every other value gives a day race.
    play.SetNight(info.stageDay == 1);
    play.SetStartArea(StartAreaOfStage(info.stage), 0.0f);
    play.SetDemoRace(false);
    play.SetSceneFlags(0);
    for (int slot = 0; slot < Mode::kRaceSlotCount; ++slot) {
        // A copy, because SetCarID changes the slot below while the old aero and wheel are still
        // needed for the second SetCarID.
        const k529::protobuf::Car current = play.GetRaceCarInfo(slot).car;
        // In this first call only slot 0 keeps its aero and its wheel, reduced to a yes or no; the
        // other slots get 0 and false.
        const int aero = slot == 0 ? static_cast<int>(current.aero()) : 0;
        const bool tireOption = slot == 0 && current.wheel() != 0;
        play.SetCarID(slot, info.carIds[static_cast<std::size_t>(slot)], aero, tireOption);
        // Without a parameter block the slot is finished with the id from carIds. With one, the
        // block's visual model replaces that id.
        if (!info.carParamPresent[static_cast<std::size_t>(slot)]) {
            continue;
        }
        // Must equal kVisualModel in SetprotobufCar's Field enum, as both index the same block.
        constexpr int kVisualModel = 4;
        play.SetCarID(slot, info.carParams[static_cast<std::size_t>(slot)][kVisualModel],
                      static_cast<int>(current.aero()), current.wheel() != 0);
        Mode::RaceCarInfo car;
        SetprotobufCar(car.car, info, slot);
        // Written after SetCarID, so that the block's values are the last to reach the slot.
        play.SetRaceCarInfo(slot, car);
        Sys::Printf(Sys::kLogInfo, "ode::G_INFO.SetRaceCarInfo %d \n", slot);
    }
    play.SetCourseDataPath(0, nullptr);
    // Comes last, when the course, the day and all cars are in the play state.
    Game::RaceManager::Initialize(kEditorSceneType, true);
}

void SetprotobufCar(k529::protobuf::Car& car, const EventSceneInfo& info, int slot) {
    // The block holds the movie parameter file's values in its own order: car id, region, maker, then the record.
    enum Field : int {
        // The position in this enum is the index into the block, from 0 here to 28 for kAura, so a
        // block needs at least 29 values. An entry added or removed in the middle would shift
        // every field after it.
        kCarId,
        kRegionId,
        kManufacturer,
        kModel,
        kVisualModel,
        kDefaultColor,
        kCustomColor,
        kWheel,
        kWheelColor,
        kAero,
        kBonnet,
        kWing,
        kMirror,
        kSticker,
        kStickerColor,
        kNeon,
        kTrunk,
        kPlate,
        kPlateColor,
        kSpecialSticker,
        kSpecialStickerColor,
        kTunePower,
        kTuneHandling,
        kTitle,
        kLevel,
        kTeamId,
        kTeamStickerFont,
        kLastPlayedAt,
        kAura,
    };
    const auto& v = info.carParams[static_cast<std::size_t>(slot)];
    Sys::Printf(Sys::kLogInfo, " SetprotobufCar i_id %d   m_RegionId %d \n", slot, v[kRegionId]);
    // The casts keep the bit pattern, so a -1 in the block arrives in the record as 4294967295.
    car.set_car_id(static_cast<std::uint32_t>(v[kCarId]));
    car.set_region_id(static_cast<std::uint32_t>(v[kRegionId]));
    // The maker at index 2 is not copied, but its enum entry has to stay so that the model is read
    // from index 3.
    car.set_model(static_cast<std::uint32_t>(v[kModel]));
    car.set_visual_model(static_cast<std::uint32_t>(v[kVisualModel]));
    car.set_default_color(static_cast<std::uint32_t>(v[kDefaultColor]));
    car.set_custom_color(static_cast<std::uint32_t>(v[kCustomColor]));
    car.set_wheel(static_cast<std::uint32_t>(v[kWheel]));
    car.set_wheel_color(static_cast<std::uint32_t>(v[kWheelColor]));
    car.set_aero(static_cast<std::uint32_t>(v[kAero]));
    car.set_bonnet(static_cast<std::uint32_t>(v[kBonnet]));
    car.set_wing(static_cast<std::uint32_t>(v[kWing]));
    car.set_mirror(static_cast<std::uint32_t>(v[kMirror]));
    car.set_sticker(static_cast<std::uint32_t>(v[kSticker]));
    car.set_sticker_color(static_cast<std::uint32_t>(v[kStickerColor]));
    car.set_neon(static_cast<std::uint32_t>(v[kNeon]));
    car.set_trunk(static_cast<std::uint32_t>(v[kTrunk]));
    car.set_plate(static_cast<std::uint32_t>(v[kPlate]));
    car.set_plate_color(static_cast<std::uint32_t>(v[kPlateColor]));
    car.set_special_sticker(static_cast<std::uint32_t>(v[kSpecialSticker]));
    car.set_special_sticker_color(static_cast<std::uint32_t>(v[kSpecialStickerColor]));
    car.set_tune_power(static_cast<std::uint32_t>(v[kTunePower]));
    car.set_tune_handling(static_cast<std::uint32_t>(v[kTuneHandling]));
    car.set_title(static_cast<std::uint32_t>(v[kTitle]));
    car.set_level(static_cast<std::uint32_t>(v[kLevel]));
    car.set_team_id(static_cast<std::uint32_t>(v[kTeamId]));
    car.set_team_sticker_font(static_cast<std::uint32_t>(v[kTeamStickerFont]));
    car.set_last_played_at(static_cast<std::uint32_t>(v[kLastPlayedAt]));
    car.set_aura(static_cast<std::uint32_t>(v[kAura]));
}
