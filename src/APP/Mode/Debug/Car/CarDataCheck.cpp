/*
 * Steps a menu car through combinations of colours, body parts, vinyls, neons and plate frames,
 * and logs each one that is still loading when its wait is over. Step handles the pad and the
 * pending car, then CheckStep drives a run: it waits, calls StepPoint to advance a counter and
 * choose the next point, calls EndPass at the last point of a pass to pick the next outer loop,
 * and applies the new value. The counters in m_steps run beside the values in m_dressUp and the
 * flat indexes, and must stay in step with them. Results go to the log and to a CSV file that is
 * open during a run.
 */
#include "APP/Mode/Debug/Car/CarDataCheck.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Car/CarPartTable.h"
#include "APP/Mode/Debug/Car/MenuCarScene.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/Texture.h"
#include "engine/Thread/Time.h"

namespace Mode {
namespace {

constexpr const char* kName = "CarDataCheck";
constexpr float kRenderFov = 36.0f;
constexpr std::uint32_t kLoadNumbered = 1;
constexpr int kSceneFlags = 8;
// Frames to minutes by whole division; the seconds printed beside them are the same time over
// again, not the remainder.
constexpr int kFramesPerMinute = 60 * CarDataCheck::kFramesPerSecond;
constexpr unsigned kLogLevel = Sys::kLogErrorD;  // The level that the log prints of a debug build's lines.
constexpr const char* kRule = "CHECKLog]: /========================================================================/\n";

// The muffler follows the aero kit, one set further with a custom colour; the roll bar follows the default colour.
constexpr int kMufflerFirstId = CarPartTable::kCategories[CarPartTable::kMuffler].first;
// The custom-colour mufflers follow the plain ones directly, so the aero kit is the offset into
// either set.
constexpr int kCustomMufflerFirstId = kMufflerFirstId + CarPartTable::kAeroKits;
constexpr int kRollBarFirstId = CarPartTable::kCategories[CarPartTable::kRollBar].first;
constexpr int kRollBarModels = CarPartTable::kCategories[CarPartTable::kRollBar].count;

struct PointRow {
    const char* label;
    bool staysUnfinished;  ///< Stepped again, while its counter has not reached its max, before the next point.
    int waitFactor;        ///< Of the wait option.
    int fixedMax;          ///< -1 where the car or another point gives it.
};
// Indexed by point number: GetLabel, MaxOf, Wait and the CSV columns all rely on this order, and
// Values() must list its numbers in the same one. The three rows with -1 are those that MaxOf
// works out.
constexpr std::array<PointRow, CarDataCheck::kPointCount> kPoints = {{
    {"defCol", false, 8, -1},
    {"cusCol", false, 8, 20},
    {"aero  ", false, 7, 6},
    {"vinyl ", false, 7, 36},
    {"viCol ", false, 7, -1},
    {"bonnet", true, 7, 5},
    {"wing  ", true, 1, 6},
    {"mirror", true, 1, 2},
    {"trunk ", true, 1, 1},
    {"neon  ", true, 1, 12},
    {"flame ", false, 1, 15},
    {"fl_Col", true, 1, -1},
}};
// Indexed by row minus kCounterMax, the same order as m_options.
constexpr std::array<const char*, CarDataCheck::kRowCount - CarDataCheck::kCounterMax> kOptionLabels = {
    "CounterMax ", "Render Wait", "UpdateVer  ", "PROCESSING ", "ViColSkip  ", "CarColSkip ",
    "Win MIR TRU", "Check Neon ", "CheckFlame ", "Debug Test ", "CarDisplay ", "AllCarCheck",
};
/// The points whose value is one field of the dress-up record, stepped round within its count.
struct PlainField {
    int point;
    int DressUpRecord::*field;
};
// Vinyl, neon and frame are absent because each is kept as a flat index and also as a group and
// item pair, which ChangeValue must update together.
constexpr PlainField kPlainFields[] = {
    {CarDataCheck::kDefColor, &DressUpRecord::defColor},
    {CarDataCheck::kCusColor, &DressUpRecord::cusColor},
    {CarDataCheck::kAero, &DressUpRecord::aero},
    {CarDataCheck::kVinylColor, &DressUpRecord::stickerColor},
    {CarDataCheck::kBonnet, &DressUpRecord::bonnet},
    {CarDataCheck::kWing, &DressUpRecord::wing},
    {CarDataCheck::kMirror, &DressUpRecord::mirror},
    {CarDataCheck::kTrunk, &DressUpRecord::trunk},
    {CarDataCheck::kFrameColor, &DressUpRecord::plateColor},
};
constexpr int kLeastCounterMax = 4;
constexpr int kMostCounterMax = 30;
constexpr int kMostRenderWait = 400;
constexpr int kLeastUpdateVer = 2;
constexpr int kMostUpdateVer = 5;

/// The vinyl steps whose colours are checked while the colours of the others are skipped.
constexpr bool HasCheckedVinylColors(int step) {
    return step == 7 || step == 12 || step == 13 || step == 17;
}
constexpr int kColorPassVinyl = 7;  ///< The vinyl that the colour passes wear.
// These three must equal the fixedMax of their points and the end of their range tables. StepPoint
// puts an index on them so that the next step wraps it to 0.
constexpr int kLastVinyl = 36;
constexpr int kLastNeon = 12;
constexpr int kLastFrame = 15;
// Compared with <=, so a counter of 19 still allows a step and the custom colours run up to 20,
// the point's max.
constexpr int kLastCusColorPass = 19;

/// A flat number as a category and an item: each range starts a category at its first item.
struct FlatRange {
    int first;
    int last;
    int category;
    int itemOffset;
};
// The offset is one less than the range's first index except in the first range, so items count
// from 1 there: vinyl 9 is item 9 - 8 = 1 of the second group, and vinyl 32 is item 1 of the
// special group.
constexpr FlatRange kVinylRanges[] = {
    {0, 8, kDressUpSticker1, 0},    {9, 16, kDressUpSticker2, 8},         {17, 24, kDressUpSticker3, 16},
    {25, 31, kDressUpSticker4, 24}, {32, 36, kDressUpSpecialSticker, 31},
};
constexpr FlatRange kNeonRanges[] = {{0, 6, kDressUpNeon1, 0}, {7, 12, kDressUpNeon2, 6}};
constexpr FlatRange kFrameRanges[] = {
    {0, 6, kDressUpPlate1, 0}, {7, 12, kDressUpPlate2, 6}, {13, 15, kDressUpPlate3, 12}};

// An index outside all ranges leaves category and item as they were. The tables have no gaps
// between 0 and the max of their points.
template <std::size_t N>
void SetFlat(int index, const FlatRange (&ranges)[N], int& category, int& item) {
    for (const FlatRange& range : ranges) {
        if (index >= range.first && index <= range.last) {
            category = range.category;
            item = index - range.itemOffset;
            return;
        }
    }
}

// Not a modulo: any overshoot lands on the opposite end. With 0 to 36, 37 gives 0 and -1 gives 36;
// with least and most both 0 the value stays 0.
int Wrap(int value, int least, int most) {
    if (value > most) {
        return least;
    }
    return value < least ? most : value;
}

struct ViewRow {
    int motionFrame;
    MenuCarLight light;
};
constexpr std::array<ViewRow, CarDataCheck::kViewCount> kViews = {{
    {0, {{-0.4f, 1.7f, 0.1f, 0.0f}, 0.45f}},
    {30, {{0.4f, 1.6f, -0.4f, 0.0f}, 0.55f}},
    {60, {{0.4f, 1.6f, -0.4f, 0.0f}, 0.55f}},
    {90, {{0.4f, 1.6f, -0.4f, 0.0f}, 0.55f}},
    {120, {{0.0f, 1.6f, -0.5f, 0.0f}, 0.55f}},
}};
/// The file of each view's motion slot: slots 0, 1 and 3 the first, 2 and 4 the second.
constexpr std::array<int, CarDataCheck::kViewCount> kSlotFiles = {0, 0, 1, 0, 1};
constexpr int kProcessingView = 4;
constexpr int kProcessingNeon = 1;

// One path for each view, with files repeated, so that a view number can serve as the motion slot
// number in ShowView.
std::vector<std::string> MotionPaths() {
    std::vector<std::string> paths;
    for (const int file : kSlotFiles) {
        paths.emplace_back(CarDataCheck::kMotionFiles[file]);
    }
    return paths;
}

// Formats with a single %d ignore b, which printf allows; such callers pass 0. The text is cut at
// 63 characters.
std::string Format(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

CarDataCheck::CarDataCheck() : CarDataCheck(MakeMenuCarStage()) {}

CarDataCheck::CarDataCheck(std::unique_ptr<MenuCarStage> stage)
    : DeveloperMode(kName), m_stage(std::move(stage)), m_movies(MotionPaths(), 1) {
    // In row order from kCounterMax: counter max 5, render wait 350, the update version from the
    // installed content, then the switches. Vinyl colour skip, car colour skip and car display
    // start on.
    m_options = {5, 350, Sys::VersionInfo::GetInstance().GetContentLevel(), 0, 1, 1, 0, 0, 0, 0, 1, 0};
}

CarDataCheck::~CarDataCheck() {
    CloseCsv();
}

const char* CarDataCheck::GetLabel(int row) {
    if (row >= 0 && row < kPointCount) {
        return kPoints[row].label;
    }
    return row >= kCounterMax && row < kRowCount ? kOptionLabels[row - kCounterMax] : "";
}

// Starts the loads without waiting for them; wait() is polled until the menus and the motions are
// both done.
void CarDataCheck::init() {
    LogLifeCycle(LifeStep::Init, kName);
    GameInfo& game = GameInfo::GetInstance();
    game.SetCourse(0);
    game.SetSceneFlags(kSceneFlags);
    Sys::Util::SysTextureLoadBankFile(kWallFile, kWallBank, kWallBase, kLoadNumbered);
    Game::MenuManager::Initialize();
    // The second render is made as the menus make theirs, and shows nothing here.
    m_renders = CreateMenuCarRenders(kRenderFov);
    m_movies.StartLoads();
}

bool CarDataCheck::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    if (Game::MenuManager::IsLoading() != 0 || m_movies.IsLoading()) {
        return false;
    }
    // A motion that did not load is logged and gives its view no camera: the check runs and the chord leaves.
    m_movies.TakeLoaded();
    return true;
}

void CarDataCheck::term() {
    LogLifeCycle(LifeStep::Term, kName);
    // Leaving by the chord in the middle of a run still ends the CSV file here. The destructor's
    // later call then finds nothing open.
    CloseCsv();
    Game::MenuManager::Finalize();
    Sys::Util::SysTextureReleaseBank(kWallBank);
}

int CarDataCheck::GetValue(int point) const {
    return Values()[point];
}

// In the order of the points. Vinyl, neon and frame are given as flat indexes and not as the group
// and item of the record.
std::array<int, CarDataCheck::kPointCount> CarDataCheck::Values() const {
    return {m_dressUp.defColor,     m_dressUp.cusColor, m_dressUp.aero, m_niVinylIndex,
            m_dressUp.stickerColor, m_dressUp.bonnet,   m_dressUp.wing, m_dressUp.mirror,
            m_dressUp.trunk,        m_niNeonIndex,      m_niFrameIndex, m_dressUp.plateColor};
}

// The greatest value and not the count: a car with 8 colours gives 7, and one with none gives 0.
// The vinyl and frame colour limits depend on the vinyl and frame now worn, so they change during
// a run.
int CarDataCheck::MaxOf(int point) const {
    switch (point) {
    case kDefColor:
        return std::max(0, m_stage->GetColorMax(m_niCarId) - 1);
    case kVinylColor:
        return std::max(0, getVinylColorNum(m_niVinylIndex) - 1);
    case kFrameColor:
        return std::max(0, getPlateFrameColorNum(m_niFrameIndex) - 1);
    default:
        return kPoints[point].fixedMax;
    }
}

// In frames. With the counter max at 5, a default colour gets 8 * 5 = 40, a bonnet 35 and a wing
// 5.
int CarDataCheck::Wait(int point) const {
    return kPoints[point].waitFactor * GetOption(kCounterMax);
}

ModeId CarDataCheck::Step(const PadWords& words) {
    ++m_nuFrames;
    // Tested before anything else, so the chord leaves during a run or while a car is pending.
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (!m_bRunning && (words.pressed & kKeyViewMode) != 0) {
        m_bViewMode = !m_bViewMode;
    }
    if (m_bViewMode) {
        if ((words.pressed & kKeyNextView) != 0 && GetOption(kProcessing) == 0) {
            m_niView = (m_niView + 1) % kViewCount;
        }
        ShowView();
    }
    if (Game::MenuManager::Exists()) {
        Game::MenuManager::Update();
    }
    // One branch a frame, in order of priority: a car that waits to be made holds up the check,
    // the check shuts out the menu, and the car can be changed only outside the view mode. While a
    // car is pending the wait counter stands still.
    if (m_bPending) {
        if (ChangeCarType()) {
            m_bViewMode = true;
            m_bPending = false;
        }
    } else if (m_bRunning) {
        CheckStep();
    } else if (m_bViewMode) {
        ReadMenu(words);
    } else if (!m_stage->IsLoading()) {
        SelectCar(words);
    }
    return kModeNone;
}

void CarDataCheck::ShowView() {
    const ViewRow& view = kViews[m_niView];
    PoseMenuCarFromMovie(m_movies, m_niView, view.motionFrame, m_renders[0], view.light);
}

// Answers false and changes nothing until the stage reports that nothing is drawn, so callers that
// must have the new car ask again in a later frame.
bool CarDataCheck::ChangeCarType() {
    if (!m_stage->IsNoDraw()) {
        return false;
    }
    CarDispManager::MenuCarCreateParam param;
    param.carType = m_niCarId;
    param.setParamDressUp(m_dressUp, false);
    // Set again after setParamDressUp, so the type holds whatever that call wrote. The part ids
    // below also have to follow it.
    param.carType = m_niCarId;
    const int mufflers = m_dressUp.cusColor > 0 ? kCustomMufflerFirstId : kMufflerFirstId;
    param.useID.id[kGroupMuffler] = m_dressUp.aero + mufflers;
    param.useID.id[kGroupRollbar] = m_dressUp.defColor + kRollBarFirstId;
    // A car may have more default colours than there are roll bars. An id past the category's last
    // model is replaced by -1 and a warning is logged.
    if (m_dressUp.defColor >= kRollBarModels) {
        param.useID.id[kGroupRollbar] = -1;
        Sys::Printf(Sys::kLogWarning, "CarDataCheck::changeCarType() :[%s] out ROLLBAR [defcol,modelMax] = [%d,%d]\n",
                    CarName(m_niCarId).c_str(), m_dressUp.defColor, kRollBarModels);
    }
    m_stage->Recreate(param);
    return true;
}

void CarDataCheck::RecreateCar() {
    // Marked as pending before the first try: if the stage is still drawing, Step repeats
    // ChangeCarType each frame and turns the view mode back on when it succeeds.
    m_bPending = true;
    m_bViewMode = false;
    if (ChangeCarType()) {
        m_bPending = false;
        m_bViewMode = true;
    }
}

void CarDataCheck::SelectCar(const PadWords& words) {
    const int count = static_cast<int>(kCars.size());
    if ((words.pressed & kKeyNextCar) != 0) {
        m_niCarIndex = (m_niCarIndex + 1) % count;
    } else if ((words.pressed & kKeyPreviousCar) != 0) {
        // Adding count before the subtraction keeps the remainder from going negative: from index
        // 0 it gives count - 1.
        m_niCarIndex = (m_niCarIndex + count - 1) % count;
    } else {
        return;
    }
    m_niCarId = kCars[m_niCarIndex];
    ChangeCarType();
}

void CarDataCheck::ChangeValue(int point, int delta) {
    // Taken before the value changes, as the limit of a colour depends on the vinyl or frame worn
    // at the moment.
    const int max = MaxOf(point);
    const auto plain = std::ranges::find(kPlainFields, point, &PlainField::point);
    if (plain != std::end(kPlainFields)) {
        int& value = m_dressUp.*plain->field;
        value = Wrap(value + delta, 0, max);
        return;
    }
    switch (point) {
    case kVinyl:
        m_niVinylIndex = Wrap(m_niVinylIndex + delta, 0, max);
        SetFlat(m_niVinylIndex, kVinylRanges, m_dressUp.stickerGroup, m_dressUp.stickerItem);
        // The new vinyl may have fewer colours than the old one, so its colour starts at 0 again.
        // The frame case does the same.
        m_dressUp.stickerColor = 0;
        break;
    case kNeon:
        m_niNeonIndex = Wrap(m_niNeonIndex + delta, 0, max);
        SetFlat(m_niNeonIndex, kNeonRanges, m_dressUp.neonGroup, m_dressUp.neonItem);
        break;
    case kFrame:
        m_niFrameIndex = Wrap(m_niFrameIndex + delta, 0, max);
        SetFlat(m_niFrameIndex, kFrameRanges, m_dressUp.plateGroup, m_dressUp.plateItem);
        m_dressUp.plateColor = 0;
        break;
    default:
        break;
    }
}

// A colour change goes through RecreateCar, where the muffler and roll bar ids are worked out
// anew. Other values are handed to the car that stands on the stage.
void CarDataCheck::ApplyValue(int point) {
    if (point == kDefColor || point == kCusColor) {
        RecreateCar();
    } else {
        m_stage->SetDressUp(m_dressUp);
    }
}

void CarDataCheck::ReadMenu(const PadWords& words) {
    // The cursor moves on repeats while a button is held; values change once for each press.
    // Points and options form one list that wraps at both ends.
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        m_niPoint = Wrap(m_niPoint + 1, 0, kRowCount - 1);
    } else if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        m_niPoint = Wrap(m_niPoint - 1, 0, kRowCount - 1);
    }
    int delta = 0;
    if ((words.pressed & DeveloperInput::kPadRight) != 0) {
        delta = 1;
    } else if ((words.pressed & DeveloperInput::kPadLeft) != 0) {
        delta = -1;
    }
    if (delta != 0 && m_niPoint < kPointCount) {
        const bool isColor = m_niPoint == kDefColor || m_niPoint == kCusColor;
        // A colour press is dropped while the stage loads, since it would ask for another new car;
        // the other points are let through.
        if (!isColor || !m_stage->IsLoading()) {
            ChangeValue(m_niPoint, delta);
            ApplyValue(m_niPoint);
        }
    } else if (delta != 0) {
        int& option = m_options[m_niPoint - kCounterMax];
        switch (m_niPoint) {
        case kCounterMax:
            option = Wrap(option + delta, kLeastCounterMax, kMostCounterMax);
            break;
        case kRenderWait:
            // The lower end is the counter max in force: at 5, a step down from 5 goes to 400 and
            // a step up from 400 goes to 5.
            option = Wrap(option + delta, GetOption(kCounterMax), kMostRenderWait);
            break;
        case kUpdateVer:
            option = Wrap(option + delta, kLeastUpdateVer, kMostUpdateVer);
            break;
        case kProcessing:
            option = option == 0 ? 1 : 0;
            // Switching this row sets these two to the same value. Each can still be switched
            // alone afterwards through its own row.
            m_options[kWinMirTru - kCounterMax] = option;
            m_options[kCarDisplay - kCounterMax] = option;
            break;
        default:
            option = option == 0 ? 1 : 0;
            break;
        }
    }
    if ((words.pressed & kKeyStart) != 0) {
        StartCheck();
    }
}

// Puts the car on its first combination. The sweep starts at the bonnet, the innermost loop; the
// outer points stand at 0 and move only when EndPass chooses them.
void CarDataCheck::ResetCar() {
    m_niVinylIndex = 0;
    m_niNeonIndex = 0;
    m_niFrameIndex = 0;
    m_dressUp = {};
    if (GetOption(kProcessing) != 0) {
        m_niNeonIndex = kProcessingNeon;
        SetFlat(m_niNeonIndex, kNeonRanges, m_dressUp.neonGroup, m_dressUp.neonItem);
        m_niView = kProcessingView;
    }
    m_niPoint = kBonnet;
    m_niNextPoint = kBonnet;
    // The last point is where a pass ends and EndPass is called. The option furthest along the
    // chain decides: with both neon and flame on, the pass ends at the frame colour.
    if (GetOption(kCheckFlame) != 0) {
        m_niLastPoint = kFrameColor;
    } else if (GetOption(kCheckNeon) != 0) {
        m_niLastPoint = kNeon;
    } else if (GetOption(kWinMirTru) != 0) {
        m_niLastPoint = kTrunk;
    } else {
        m_niLastPoint = kBonnet;
    }
    m_niReadyCount = 0;
    m_nuStartFrame = 0;
    m_nuEndFrame = 0;
    // An extra wait before the first step of a car.
    m_niWaitCounter = -8 * GetOption(kCounterMax);
    m_steps.fill(0);
    m_bColorPass = false;
}

void CarDataCheck::StartCheck() {
    m_worst = {};
    m_worst.carId = m_niCarId;
    m_bReady = false;
    if (GetOption(kAllCarCheck) != 0) {
        m_niCarIndex = 0;
        m_niCarId = kCars[0];
    }
    // Before RecreateCar, which builds the car from the dress-up record that is cleared here.
    ResetCar();
    m_bRunning = true;
    // The run's time is counted from here across all its cars; FinishCar does not reset it.
    m_nuFrames = 0;
    m_nuStartFrame = 0;
    RecreateCar();
    m_niErrors = 0;
    // After the car is chosen, because the file name carries its name.
    OpenCsv();

    // Five leading columns and one for each of the 12 points; the data lines follow this layout.
    // The options come after them, each with its value written into the heading itself, as in
    // "[5,350]".
    std::vector<std::string> header = {"Log Type", "CAR_ID", "ErrorCount", "Processing Load", "Observation Count"};
    for (int point = 0; point < kPointCount; ++point) {
        header.emplace_back(kPoints[point].label);
    }
    header.push_back("[ Check Option ]->" + Format("[%d,%d]", GetOption(kCounterMax), GetOption(kRenderWait)));
    for (int row = kUpdateVer; row < kRowCount; ++row) {
        header.push_back(std::string(GetLabel(row)) + Format("[%d]", GetOption(row), 0));
    }
    WriteCsv(header);

    Sys::Printf(kLogLevel, "%s", kRule);
    Sys::Printf(kLogLevel, "CHECKLog]: =====[ Check Option ]=====[%d,%d]\n", GetOption(kCounterMax),
                GetOption(kRenderWait));
    Sys::Printf(kLogLevel,
                "CHECKLog]: =====[ UpdateVer[%d], ProcessingFlag[%d], VinylColSkip[%d], CarColSkip[%d] ]=====\n",
                GetOption(kUpdateVer), GetOption(kProcessing), GetOption(kViColSkip), GetOption(kCarColSkip));
    Sys::Printf(kLogLevel, "CHECKLog]: =====[ WMTCheck[%d], Neon[%d], Flame[%d], AllCarCheck[%d] ]=====\n",
                GetOption(kWinMirTru), GetOption(kCheckNeon), GetOption(kCheckFlame), GetOption(kAllCarCheck));
    Sys::Printf(kLogLevel, "%s", kRule);
    WriteTimeLine("Check Start[All time]", m_niCarId, static_cast<int>(m_nuStartFrame));
}

void CarDataCheck::CheckStep() {
    // The first car must finish loading before any wait is counted, so a long first load is not
    // taken for an error.
    if (!m_bReady) {
        if (!m_stage->IsLoading()) {
            if (m_stage->IsReady()) {
                ++m_niReadyCount;
            }
            // While the car is held in its first combination the check never takes its first step.
            if (GetOption(kProcessing) == 0) {
                m_bReady = true;
                m_niWaitCounter = 0;
                m_niReadyCount = 0;
            }
        }
        return;
    }
    ++m_niWaitCounter;
    if (m_stage->IsReady()) {
        ++m_niReadyCount;
    }
    // The car has this many frames to load the last change. Being ready sooner does not shorten
    // the wait.
    if (m_niWaitCounter < Wait(m_niPoint)) {
        return;
    }
    // Still loading when the wait is over counts as an error. It is logged with the values that
    // were being loaded, before anything is stepped, and the sweep then carries on.
    if (m_stage->IsLoading()) {
        ++m_niErrors;
        const std::string name = CarName(m_niCarId);
        Sys::Printf(kLogLevel, "%s", kRule);
        Sys::Printf(kLogLevel, "CHECKLog]: !!!!!!!!![ loading loop error <%s> ]!!!!!!!!!ErrorCount[%d]\n", name.c_str(),
                    m_niErrors);
        Sys::Printf(kLogLevel, "CHECKLog]: error m_SelectPoint[%s] = %d\n", kPoints[m_niPoint].label,
                    m_steps[m_niPoint]);
        LogValues(Values());
        Sys::Printf(kLogLevel, "%s", kRule);
        std::vector<std::string> line = {"loop error", name, std::to_string(m_niErrors), "0.0000", "0"};
        for (const int value : Values()) {
            line.push_back(std::to_string(value));
        }
        WriteCsv(line);
    } else if (GetOption(kProcessing) != 0) {
        return;
    }
    m_niWaitCounter = 0;
    m_niReadyCount = 0;
    // A point that stays is stepped until its counter reaches its max. The bonnet goes from 0 to 5
    // in five steps, and only then is m_niNextPoint taken; the others are left after one step.
    if (!kPoints[m_niPoint].staysUnfinished || m_steps[m_niPoint] >= MaxOf(m_niPoint)) {
        m_niPoint = m_niNextPoint;
    }
    const int point = m_niPoint;
    StepPoint(point);
    const int carBefore = m_niCarIndex;
    const bool wasRunning = m_bRunning;
    if (point == m_niLastPoint) {
        EndPass();
    }
    // When EndPass has moved on to the next car, ResetCar has already put it on its first
    // combination. Stepping the value now would pass over bonnet 0.
    const bool isNextCar = wasRunning && m_bRunning && m_niCarIndex != carBefore;
    if (!isNextCar) {
        ChangeValue(m_niPoint, 1);
        ApplyValue(m_niPoint);
    }
}

void CarDataCheck::StepPoint(int point) {
    // The counter wraps together with the value: a bonnet counter at 5 becomes 6, exceeds the max
    // and returns to 0, while ChangeValue wraps the bonnet from 5 to 0. The custom colour is left
    // out because EndPass reads its counter to tell that the colours are used up.
    if (++m_steps[point] > MaxOf(point) && point != kCusColor) {
        m_steps[point] = 0;
        // So that the value's own step wraps to the first.
        if (point == kVinyl) {
            m_niVinylIndex = kLastVinyl;
        } else if (point == kNeon) {
            m_niNeonIndex = kLastNeon;
        } else if (point == kFrame) {
            m_niFrameIndex = kLastFrame;
        }
    }
    // The parts after the bonnet are gone through one after another and not in combination: while
    // the wings are stepped the bonnet stays at its last value. Groups whose option is off are
    // passed over, so with only neon on the bonnet leads straight to it.
    const auto afterBonnet = [this] {
        if (GetOption(kWinMirTru) != 0) {
            return static_cast<int>(kWing);
        }
        if (GetOption(kCheckNeon) != 0) {
            return static_cast<int>(kNeon);
        }
        return GetOption(kCheckFlame) != 0 ? static_cast<int>(kFrame) : m_niLastPoint;
    };
    switch (point) {
    case kDefColor:
    case kCusColor:
        m_niNextPoint = kAero;
        break;
    case kAero:
        if (GetOption(kProcessing) != 0 || GetOption(kDebugTest) != 0) {
            m_niNextPoint = kBonnet;
        } else if (GetOption(kCarColSkip) != 0 && m_bColorPass) {
            // In the colour passes the car wears one vinyl only. The index, the record and both
            // counters are set together here, and the ApplyValue that CheckStep makes for the aero
            // kit sends the vinyl along.
            if (m_niVinylIndex != kColorPassVinyl) {
                m_niVinylIndex = kColorPassVinyl;
                SetFlat(m_niVinylIndex, kVinylRanges, m_dressUp.stickerGroup, m_dressUp.stickerItem);
                m_dressUp.stickerColor = 0;
                m_steps[kVinyl] = kColorPassVinyl;
                m_steps[kVinylColor] = 0;
            }
            m_niNextPoint = kBonnet;
        } else {
            m_niNextPoint = kVinyl;
        }
        break;
    case kVinyl:
        // Goes with ChangeValue, which puts the colour of a new vinyl back to 0.
        m_steps[kVinylColor] = 0;
        m_niNextPoint = kBonnet;
        break;
    case kVinylColor:
        m_niNextPoint = kBonnet;
        break;
    case kBonnet:
        m_niNextPoint = afterBonnet();
        break;
    case kWing:
        m_niNextPoint = kMirror;
        break;
    case kMirror:
        m_niNextPoint = kTrunk;
        break;
    case kTrunk:
        m_niNextPoint = GetOption(kCheckNeon) != 0 ? kNeon : (GetOption(kCheckFlame) != 0 ? kFrame : m_niLastPoint);
        break;
    case kNeon:
        m_niNextPoint = GetOption(kCheckFlame) != 0 ? kFrame : m_niLastPoint;
        break;
    case kFrame:
        m_steps[kFrameColor] = 0;
        m_niNextPoint = kFrameColor;
        break;
    case kFrameColor:
        m_niNextPoint = m_steps[kFrame] < MaxOf(kFrame) ? kFrame : m_niLastPoint;
        break;
    default:
        break;
    }
}

// Picks the innermost outer loop that has steps left: vinyl colour, then vinyl, aero kit, default
// colour and custom colour. Each chosen point leads back to the bonnet through StepPoint, so the
// inner loops start over beneath it.
void CarDataCheck::EndPass() {
    if (GetOption(kDebugTest) != 0) {
        if (m_steps[kAero] < MaxOf(kAero)) {
            m_niNextPoint = kAero;
            m_bColorPass = true;
            CloseCsv();
        } else {
            FinishCar();
        }
        return;
    }
    const bool isProcessing = GetOption(kProcessing) != 0;
    // Holds once a colour pass has put on vinyl 7. It shuts off both vinyl branches below, so a
    // pass goes from the bonnets straight on to the next aero kit.
    const bool fixedVinyl = GetOption(kCarColSkip) != 0 && m_bColorPass && m_niVinylIndex == kColorPassVinyl;
    // With the vinyl colour skip on, only vinyls 7, 12, 13 and 17 are shown in all their colours;
    // vinyl 8, for example, is worn in colour 0 and the sweep goes on to vinyl 9.
    const bool skipVinylColors =
        fixedVinyl ||
        (GetOption(kViColSkip) != 0 && (m_steps[kVinyl] >= kLastVinyl || !HasCheckedVinylColors(m_steps[kVinyl])));
    if (!isProcessing && !skipVinylColors && m_steps[kVinylColor] < MaxOf(kVinylColor)) {
        m_niNextPoint = kVinylColor;
    } else if (!isProcessing && !fixedVinyl && m_steps[kVinyl] < kLastVinyl) {
        m_niNextPoint = kVinyl;
    } else if (m_steps[kAero] < MaxOf(kAero)) {
        m_niNextPoint = kAero;
    } else if (!isProcessing && m_steps[kDefColor] < MaxOf(kDefColor)) {
        m_niNextPoint = kDefColor;
        m_bColorPass = true;
    } else if (!isProcessing && m_steps[kCusColor] <= kLastCusColorPass) {
        m_niNextPoint = kCusColor;
        m_bColorPass = true;
    } else {
        FinishCar();
    }
}

void CarDataCheck::FinishCar() {
    m_nuEndFrame = m_nuFrames;
    // This car's share of the run. A time of 90 seconds is printed as 1(min) = 90(sec).
    const int own = static_cast<int>(m_nuEndFrame - m_nuStartFrame);
    Sys::Printf(kLogLevel, "%s", kRule);
    Sys::Printf(kLogLevel,
                "CHECKLog]: =========[ Check End <%s> Only Time %d(min) = %d(sec) = %d ]=========ErrorCount[%d]\n",
                CarName(m_niCarId).c_str(), own / kFramesPerMinute, own / kFramesPerSecond, own, m_niErrors);
    Sys::Printf(kLogLevel, "%s", kRule);
    std::vector<std::string> end = {"Check End[Only time]", CarName(m_niCarId), std::to_string(m_niErrors),
                                    Format("%dmin", own / kFramesPerMinute, 0),
                                    Format("%dsec", own / kFramesPerSecond, 0)};
    // Filled up with empty fields to 1 + 4 + 12 = 17, so that the line has a field under each
    // point's column.
    end.resize(1 + 4 + kPointCount);
    WriteCsv(end);

    // The last car of the list falls through to the summary of the whole run. The error count is
    // not reset between cars, so it is a total for the run.
    if (GetOption(kAllCarCheck) != 0 && m_niCarIndex < static_cast<int>(kCars.size()) - 1) {
        ++m_niCarIndex;
        m_niCarId = kCars[m_niCarIndex];
        ResetCar();
        RecreateCar();
        // Has to come after ResetCar, which sets the start frame to 0.
        m_nuStartFrame = m_nuFrames;
        WriteTimeLine("Check Start[All time]", m_niCarId, static_cast<int>(m_nuStartFrame));
        return;
    }
    const int total = static_cast<int>(m_nuFrames);
    const int minutes = total / kFramesPerMinute;
    const float rate = qoTimeGetFrameRate();
    // A frame rate of 0 would divide by zero; the share is then given as 0.
    const float share = rate > 0.0f ? m_worst.load * 100.0f / rate : 0.0f;
    Sys::Printf(kLogLevel, "%s", kRule);
    Sys::Printf(kLogLevel, "CHECKLog]: /\n");
    Sys::Printf(kLogLevel, "CHECKLog]: =========[ Check Finish!! All Time %.2f(h) = %d(min) = %d(sec) = %d ]\n",
                static_cast<double>(minutes) / 60.0, minutes, total / kFramesPerSecond, static_cast<int>(m_nuEndFrame));
    Sys::Printf(kLogLevel, "CHECKLog]: /\n");
    Sys::Printf(kLogLevel, "CHECKLog]:          [ Processing Load [%3.5f->%3.5f:%d] <%s> ]\n",
                static_cast<double>(m_worst.load), static_cast<double>(share), m_worst.observations,
                CarName(m_worst.carId).c_str());
    LogValues(m_worst.values);
    Sys::Printf(kLogLevel, "%s", kRule);
    char load[32];
    std::snprintf(load, sizeof load, "%.4f", static_cast<double>(m_worst.load));
    std::vector<std::string> worst = {"Processing Load", CarName(m_worst.carId), std::to_string(m_niErrors), load,
                                      std::to_string(m_worst.observations)};
    for (const int value : m_worst.values) {
        worst.push_back(std::to_string(value));
    }
    WriteCsv(worst);
    std::vector<std::string> finish = {"Check Finish!![All time]", CarName(m_worst.carId), std::to_string(m_niErrors),
                                       Format("%dmin", minutes, 0), Format("%dsec", total / kFramesPerSecond, 0)};
    finish.resize(1 + 4 + kPointCount);
    WriteCsv(finish);
    m_bRunning = false;
    m_bColorPass = false;
    CloseCsv();
}

std::string CarDataCheck::CarName(int carId) const {
    const char* name = getCarIdName(carId);
    // A std::string must not be built from a null pointer, so a car without a name gets an empty
    // one.
    return name != nullptr ? name : "";
}

void CarDataCheck::OpenCsv() {
    // A file left open by an earlier run is ended before the stream is replaced.
    CloseCsv();
    const Sys::Utility::DateTime now = GameInfo::GetInstance().GetLocalTime();
    const std::string car = GetOption(kAllCarCheck) != 0 ? "AllCarCheck" : CarName(m_niCarId);
    char name[256];
    // The two-digit fields are padded with zeros, so minute 7 appears as 07 and the names for one
    // car sort by time. The path is relative to the working directory.
    std::snprintf(name, sizeof name, "CADI_%s_%4d%02d%02d_%02d%02d%02d.csv", car.c_str(), now.GetYear(), now.GetMonth(),
                  now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    m_csvName = name;
    // A file that cannot be opened leaves the stream failed: its lines are lost, and the log still has them.
    m_csv = std::make_unique<std::ofstream>(m_csvName, std::ios::out | std::ios::trunc);
    if (!*m_csv) {
        Sys::Printf(Sys::kLogError, "CarDataCheck : the log file %s cannot be written\n", m_csvName.c_str());
    }
}

void CarDataCheck::CloseCsv() {
    // Without an open file this does nothing, so it may be called again from FinishCar, term and
    // the destructor.
    if (m_csv) {
        *m_csv << '\n';
        m_csv.reset();
    }
}

// Puts each field in quotes with commas between them. Fields are written as they are, so they must
// not contain a quote mark themselves.
void CarDataCheck::WriteCsv(const std::vector<std::string>& fields) {
    if (!m_csv) {
        return;
    }
    for (std::size_t field = 0; field < fields.size(); ++field) {
        *m_csv << (field == 0 ? "\"" : ",\"") << fields[field] << '"';
    }
    *m_csv << '\n';
    // Flushed line by line, so the results so far are on disk if a later combination hangs the
    // program.
    m_csv->flush();
}

void CarDataCheck::WriteTimeLine(const char* first, int carId, int frames) {
    const std::string name = CarName(carId);
    Sys::Printf(kLogLevel, "%s", kRule);
    Sys::Printf(kLogLevel, "CHECKLog]: =========[ Check Start <%s> All Time %d(min) = %d(sec) = %d ]=========\n",
                name.c_str(), frames / kFramesPerMinute, frames / kFramesPerSecond, frames);
    Sys::Printf(kLogLevel, "%s", kRule);
    std::vector<std::string> line = {first, name, std::to_string(m_niErrors),
                                     Format("%dmin", frames / kFramesPerMinute, 0),
                                     Format("%dsec", frames / kFramesPerSecond, 0)};
    line.resize(1 + 4 + kPointCount);
    WriteCsv(line);
}

void CarDataCheck::LogValues(const std::array<int, kPointCount>& values) const {
    // Each field carries its own comma in front. The first point is therefore formatted apart on
    // the first line, while the second line begins with a comma.
    const auto row = [&](int first, int last) {
        std::string text;
        for (int point = first; point <= last; ++point) {
            char field[32];
            std::snprintf(field, sizeof field, ",%s[%d]", kPoints[point].label, values[point]);
            text += field;
        }
        return text;
    };
    const std::string first = Format("defCol[%d]", values[kDefColor], 0) + row(kCusColor, kWing);
    Sys::Printf(kLogLevel, "CHECKLog]: %s\n", first.c_str());
    Sys::Printf(kLogLevel, "CHECKLog]: %s\n", row(kMirror, kFrameColor).c_str());
}

void CarDataCheck::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    const ScreenSize screen = GetScreenSize();
    const int walls = qoTextureGetCount(kWallBank);
    // Until the wall bank holds a texture this is kNone, and then neither the backdrop nor the
    // fallback picture is drawn.
    const std::uint32_t wall = walls > 0 ? qoTextureGetIndex(kWallBank, 0) : TextureRender::kNone;
    // During a run the car is shown only with the car display option on and after the first car
    // has loaded; outside a run it is shown regardless.
    const bool showsCar = !m_bRunning || (GetOption(kCarDisplay) != 0 && m_bReady);
    int width = 0;
    int height = 0;
    if (showsCar) {
        const TextureRender* render = Game::MenuManager::GetTextureRender(m_renders[0]);
        std::uint32_t texture = render != nullptr ? render->GetTextureIfDrawn() : TextureRender::kNone;
        // A render that has not been drawn yet is replaced by the wall texture for this frame.
        if (texture == TextureRender::kNone) {
            texture = wall;
        }
        // No texture, no sprite.
        if (texture != TextureRender::kNone && qoTextureGetSize(texture, &width, &height) != 0) {
            Sys::Util::SpriteParam picture;
            // The negative scale turns the picture upwards from its position, so the position is
            // moved down by the height: a picture 720 high is placed at 850 and reaches from 130
            // to 850.
            picture.position = {100.0f, static_cast<float>(height) + 130.0f, 10.0f};
            picture.width = static_cast<float>(width);
            picture.height = static_cast<float>(height);
            picture.scaleY = -1.0f;  // A render is upside down.
            picture.texture = texture;
            Sys::Util::SysSpriteDraw(picture, Game::kSceneScreen);
        }
    }
    // The size is checked for zero because the scales below divide by it.
    if (wall != TextureRender::kNone && qoTextureGetSize(wall, &width, &height) != 0 && width > 0 && height > 0) {
        Sys::Util::SpriteParam backdrop;
        backdrop.position = {0.0f, screen.height, 11.0f};
        backdrop.width = static_cast<float>(width);
        backdrop.height = static_cast<float>(height);
        backdrop.scaleX = screen.width / static_cast<float>(width);
        backdrop.scaleY = -screen.height / static_cast<float>(height);
        backdrop.texture = wall;
        Sys::Util::SysSpriteDraw(backdrop, Game::kSceneScreen);
    }
    qoDrawEnd();
}

}  // namespace Mode
