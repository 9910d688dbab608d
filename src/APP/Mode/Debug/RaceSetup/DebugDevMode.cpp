/*
 * Lets a developer pick a kind of race, its own settings and the common race settings, and answers
 * with the mode that runs it. The pages share one array, m_rows, so a page's decide method copies
 * its rows into the remembered settings and into GameInfo before the next page is opened and
 * overwrites them. The remembered settings outlive the mode object and fill the pages again on the
 * next visit. For a versus race ExchangeLink also runs every frame: it reads the other cabinets'
 * messages, sends this one's, and holds the race back until enough cabinets are ready.
 */
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"

#include <algorithm>

#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Network/Core/Network.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace Mode {

// Wraps the protobuf message that this cabinet sends. The mode holds it by pointer, so the
// definition can stay in this file.
struct DebugDevMode::LinkMessage {
    k529::protobuf::Message message;
};

// One instance for the whole program, built on the first call. Callers get a reference they can
// write through, and the choices remain after the mode object is gone.
DevModeSettings& GetDevModeSettings() {
    static DevModeSettings settings;
    return settings;
}

namespace {

constexpr const char* kName = "DebugDevMode";

// The last value of each row, by page.
constexpr int kStoryLasts[] = {kStoryEpisodeCount - 1, 3, 3};
// The second entry must stay the last value of TargetKind: 7 is kTargetAppointed. The length of
// each of these tables also tells StepRows how many rows the page has.
constexpr int kTargetLasts[] = {kRampCount - 1, 7, 1};
constexpr int kTimeAttackLasts[] = {kCourseCount - 1, 1};
constexpr int kCarLasts[] = {182, 6};
constexpr int kRankLast = kAreaCount - 1;
constexpr int kVersusRows = 6;
constexpr int kAreaGroupLast = 6;
// The distance moves by this much in each frame that the key is held.
constexpr int kAreaDistanceStep = 25;  ///< Metres.
constexpr int kStageFirst = 152;
constexpr int kStageLast = 182;
constexpr int kStageDistanceStep = 20;  ///< Metres.
constexpr int kTuneLast = 22;
constexpr int kNameplateLast = 24;
constexpr int kNameplateColorLast = 5;
// Integer division by this gives whole metres, so a length of 15,500,000 becomes 15,500.
constexpr int kMetresPerLengthUnit = 1000;  ///< Road lengths are millimetres.

enum RaceRow : int {
    kRowNight,
    kRowBgm,
    kRowTunePower,
    kRowTuneHandling,
    kRowManualShift,
    kRowCardPlay,
    kRowRetire,
    kRowNameplate,
    kRowNameplateColor,
    kRaceRowCount,
};
// In the order of RaceRow. The music and the two tune rows have a 0 that is not consulted, since
// StepRacePage handles them apart and their values live outside m_rows.
constexpr int kRaceLasts[kRaceRowCount] = {1, 0, 0, 0, 1, 1, 1, kNameplateLast, kNameplateColorLast};

/// The last two go into the place record: the event mode and its double distance.
enum VersusRow : int { kRowRank, kRowStage, kRowAssist, kRowShared, kRowEvent, kRowEventDistance };
// These enums are indices into the same m_rows, so equal numbers mean different things on
// different pages.
enum AreaRow : int { kRowGroup, kRowArea, kRowAreaDistance };
enum StageRow : int { kRowStageId, kRowStageDistance };

/// What the target page's stage row chooses: the stage, and the rival that waits there.
struct TargetStage {
    // The number handed to the game, which is not always the row's own index.
    int stage;
    int rivalCar;
    int tunePower;
    int tuneHandling;
    int liveHour;
    bool crown;
};
// Row and stage number differ from row 21 to row 26: row 21 is stage 22, and row 26 is stage 21,
// the one entry with a crown. The page therefore shows the stage field and not the row.
constexpr TargetStage kTargetStages[kRampCount] = {
    {0, 0, 16, 10, 0, false},   {1, 19, 16, 10, 0, false},  {2, 8, 16, 10, 0, false},   {3, 11, 16, 10, 0, false},
    {4, 4, 16, 10, 0, false},   {5, 41, 16, 10, 0, false},  {6, 6, 16, 10, 0, false},   {7, 31, 16, 10, 0, false},
    {8, 5, 16, 10, 0, false},   {9, 13, 16, 10, 0, false},  {10, 24, 16, 10, 0, false}, {11, 21, 16, 10, 0, false},
    {12, 27, 16, 10, 0, false}, {13, 44, 16, 10, 0, false}, {14, 72, 10, 10, 0, false}, {15, 7, 10, 10, 0, false},
    {16, 25, 10, 10, 0, false}, {17, 48, 16, 10, 0, false}, {18, 55, 16, 10, 0, false}, {19, 51, 16, 10, 0, false},
    {20, 69, 16, 10, 0, false}, {22, 61, 16, 10, 0, false}, {23, 72, 16, 10, 0, false}, {24, 23, 16, 10, 0, false},
    {25, 14, 16, 10, 0, false}, {26, 43, 16, 10, 0, false}, {21, 43, 16, 10, 0, true},  {27, 43, 16, 10, 0, false},
    {28, 43, 16, 10, 0, false},
};

/// The target kinds of the target page, as they mark the opponent.
enum TargetKind : int {
    // The row's number is stored and compared as one of these values, so their order is also the
    // order on the page.
    kTargetPlain,
    kTargetRevenge,
    kTargetCrown,
    kTargetCrownRevenge,
    kTargetByMethod,
    kTargetChallenge,
    kTargetByOtherMethod,
    kTargetAppointed,
};
constexpr int kSelectMethodByKind = 1;
constexpr int kSelectMethodOther = 11;
constexpr float kChampArgFill = 0.0123456f;  ///< Marks a developer's stand-in champion in the race's log.

/// The challenge map of the challenge kind: a block of six courses, all cleared but one.
constexpr int kChallengeBlockId = 4;
struct ChallengeCourse {
    int course;
    int progress;
};
// The order gives each course its place in the block, and the table's length gives the block's
// count, so an entry added here changes both.
constexpr ChallengeCourse kChallengeCourses[] = {{11, 2}, {12, 2}, {13, 2}, {47, 2}, {48, 0}, {49, 2}};

/// The four-car run: one car in every slot, dressed alike.
constexpr int kFourCarModel = 39;
constexpr int kFourCarAero = 1;
constexpr uint32_t kFourCarSticker = 1;
constexpr uint32_t kFourCarNeon = 1;
constexpr uint32_t kFourCarPlate = 7;
// The same as 15.5 kilometres.
constexpr float kVersusDistance = 15500000.0f;  ///< Millimetres.

int Clamp(int value, int first, int last) {
    return std::clamp(value, first, last);
}

// Returns the shape by value, for a car with aero 0; the lookup itself fills an output argument.
rk::SConfigCarInfo ShapeOf(int carId) {
    rk::SConfigCarInfo shape;
    GameInfo::GetInstance().GetLinks().getCarShapeInfo(shape, carId, 0, false);
    return shape;
}

}  // namespace

// ---- Stepping -------------------------------------------------------------------------------------------------------

int DebugDevMode::StepDown(int value, int first, int last) {
    // Wraps at the low end and brings in a value from outside the range. For 152 to 182: 152 goes
    // to 182, 183 goes to 182, and 190, which is more than one past the end, goes to 152.
    if (value <= first) {
        return last;
    }
    return value > last + 1 ? first : value - 1;
}

int DebugDevMode::StepUp(int value, int first, int last) {
    // The mirror image of StepDown. For 152 to 182: 182 goes to 152, 151 goes to 152, and 100,
    // which is more than one below the start, goes to 182.
    if (value >= last) {
        return first;
    }
    return value < first - 1 ? last : value + 1;
}

int DebugDevMode::DistanceDown(int value, int step, int top) {
    // A step that would pass below 0 goes to the top: with a step of 25 and a top of 1000, 25
    // gives 0 and 10 gives 1000. A value left from a longer road goes to 0: with a top of 500, 900
    // gives 875, which is still beyond it.
    if (value - step < 0) {
        return top;
    }
    return value - step > top ? 0 : value - step;
}

int DebugDevMode::DistanceUp(int value, int step, int top) {
    // With a step of 25 and a top of 1000, 975 gives 1000 and 990 goes round to 0. The top itself
    // is reached only when a step lands on it exactly.
    if (value < -step) {
        return top;
    }
    return value + step > top ? 0 : value + step;
}

// Wraps at both ends, as the step functions do: up from row 0 goes to row rowCount - 1. It reads
// the repeat word, so a held key keeps moving.
void DebugDevMode::MoveCursor(const PadWords& words, int rowCount) {
    if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        m_niCursor = StepDown(m_niCursor, 0, rowCount - 1);
    }
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        m_niCursor = StepUp(m_niCursor, 0, rowCount - 1);
    }
}

// The common handling of a page whose rows all run from 0 to a fixed last value. The span must
// have one entry for each row, in the page's order.
void DebugDevMode::StepRows(const PadWords& words, std::span<const int> lasts) {
    MoveCursor(words, static_cast<int>(lasts.size()));
    // Bound after the cursor has moved, so left or right in the same frame changes the newly
    // marked row.
    int& value = m_rows[m_niCursor];
    if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
        value = StepDown(value, 0, lasts[m_niCursor]);
    }
    if ((words.repeat & DeveloperInput::kPadRight) != 0) {
        value = StepUp(value, 0, lasts[m_niCursor]);
    }
}

// ---- Life -----------------------------------------------------------------------------------------------------------

DebugDevMode::DebugDevMode()
    : DeveloperMode(kName), m_pLink(std::make_unique<LinkMessage>()), m_pMatch(std::make_unique<VSNetCommon>()) {
    const DevModeSettings& remembered = GetDevModeSettings();
    // The mode opens on the kind page, which uses row 0 alone.
    m_rows[0] = remembered.kind;
    const SettingInfo& tuning = GameInfo::GetInstance().GetUserData().tuning;
    // The levels come from the remembered settings, while horse power and balance come from the
    // user's record. The record is read here, before init puts it to its defaults.
    m_tuning = {.carId = remembered.carId,
                .power = remembered.tunePower,
                .handling = remembered.tuneHandling,
                .horsePower = tuning.horsePower,
                .balance = tuning.balance};
    // Called whenever the tune levels have been set, here and on the race page, so that the horse
    // power goes with them.
    m_tuning.CalcHorsePower();
    // These three switches live in members while the mode runs, and term writes them back to the
    // remembered settings.
    m_niCourseData = remembered.courseData;
    m_bEffectPoints = remembered.effectPoints;
    m_bLit = remembered.lit;
}

// Defaulted in this file, where LinkMessage is a complete type, because destroying the object it
// owns needs the full definition.
DebugDevMode::~DebugDevMode() = default;

const k529::protobuf::Message& DebugDevMode::GetLinkMessage() const {
    return m_pLink->message;
}

void DebugDevMode::init() {
    LogLifeCycle(LifeStep::Init, kName);
    GameInfo& game = GameInfo::GetInstance();
    const DevModeSettings& remembered = GetDevModeSettings();
    // Comes first, since it puts the whole record to its defaults; the remembered car, aero and
    // music are then laid over it.
    game.SetDefault();
    UserData user = game.GetUserData();
    user.carId = remembered.carId;
    user.dressUp.aero = static_cast<uint32_t>(remembered.aero);
    game.SetUserData(user);
    game.SetBgmID(remembered.bgm);
    // Both of the story's pieces follow the one music choice, as they do again when the music row
    // is stepped.
    game.SetStoryBgmIDs(game.GetBgmID(), game.GetBgmID());
    m_versus.groupId = game.GetPlaceInfo().groupId;
    // A terminal's place record says 4; a versus race knows only the drives' numbers.
    m_versus.pcbId = Clamp(game.GetPlaceInfo().pcbId, 0, kCabinetCount - 1);
    // The network layer keeps its own copy of the two numbers, so it is told whenever they change
    // here.
    Sys::Network::SetSelfGroupId(m_versus.groupId);
    Sys::Network::SetSelfPcbId(m_versus.pcbId);
    // A versus race started here comes back through the debug menu without the continue screen, which is what takes a
    // drive out of the match in play; left in it, the drive would still count as a member for the other cabinets.
    if (IsInMatch()) {
        LeaveMatch();
    }
    // A size of 0 is taken as "nothing loaded at this index", so the texture is loaded only when
    // it is not there yet.
    if (qoTextureGetSize(kRoadTextureIndex, nullptr, nullptr) == 0) {
        Sys::Util::SysTextureLoadBankFile(kRoadTexture, Sys::Util::kGlobalTextureBank, kRoadTextureIndex, 1);
    }
}

bool DebugDevMode::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    return true;
}

// Runs for every way out of the mode, so the scene flags and the course data number are settled
// here and not in the decide methods.
void DebugDevMode::term() {
    LogLifeCycle(LifeStep::Term, kName);
    GameInfo& game = GameInfo::GetInstance();
    game.SetCourseDataPath(m_niCourseData);
    unsigned flags = kSceneDemoCars;
    // The four-car run takes the demo cars' flag alone; for the other kinds the two switches
    // replace it altogether.
    if (m_niKind != kKindFourCarArea) {
        // The lit switch works in reverse: the flag is set when it is off.
        flags = (m_bLit ? 0u : kSceneDeveloperPlain) | (m_bEffectPoints ? kSceneEffectPoints : 0u);
    }
    game.SetSceneFlags(flags);
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.courseData = m_niCourseData;
    remembered.effectPoints = m_bEffectPoints;
    remembered.lit = m_bLit;
}

void DebugDevMode::draw() {
    ToolPage::DrawText(DescribePage());
}

// Reads the mode's state and GameInfo without changing either. Pages other than the kind, race and
// car pages take the name of the chosen kind as their title.
std::string DebugDevMode::DescribePage() const {
    static constexpr const char* kKindNames[kKindCount] = {"STORY",    "TARGET",    "TIME ATTACK",        "VERSUS",
                                                           "AREA RUN", "STAGE RUN", "AREA RUN, FOUR CARS"};
    const auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    const auto number = [](int value) { return std::to_string(value); };
    ToolPage page("RACE SET-UP: " + std::string(m_niPage == kPageKind   ? "KIND"
                                                : m_niPage == kPageRace ? "RACE SETTINGS"
                                                : m_niPage == kPageCar  ? "PLAYER'S CAR"
                                                                        : kKindNames[m_niKind]));
    // The index has to be the row's place in m_rows, because it is compared with the cursor to
    // decide which line is marked.
    const auto row = [&](int index, std::string_view label, const std::string& value) {
        page.AddRow(label, value, index == m_niCursor);
    };
    switch (m_niPage) {
    case kPageKind:
        // The clamp keeps an index from outside the table from reading past the names.
        row(0, "KIND", kKindNames[std::clamp(m_rows[0], 0, kKindCount - 1)]);
        page.AddLine("");
        page.AddLine("LEFT/RIGHT kind  ENTER open  Z player's car");
        break;
    case kPageStory:
        // Episodes are stored from 0 and shown from 1, so a stored 0 reads as 1.
        row(0, "EPISODE", number(m_rows[0] + 1));
        row(1, "ROUNDS CLEARED", number(m_rows[1]));
        row(2, "LOSSES", number(m_rows[2]));
        break;
    case kPageTarget:
        row(0, "STAGE", number(kTargetStages[std::clamp(m_rows[0], 0, kRampCount - 1)].stage));
        row(1, "TARGET KIND", number(m_rows[1]));
        row(2, "SHARED FLAG", number(m_rows[2]));
        break;
    case kPageTimeAttack:
        row(0, "COURSE", number(m_rows[0]) + " " + GameInfo::GetTimeAttackCourseText(m_rows[0]).courseName);
        row(1, "TRAFFIC", onOff(m_rows[1] != 0));
        break;
    case kPageVersus:
        row(kRowRank, "RANK", number(m_rows[kRowRank]));
        row(kRowStage, "STAGE", number(m_rows[kRowStage]));
        row(kRowAssist, "ASSIST", onOff(m_rows[kRowAssist] != 0));
        row(kRowShared, "SHARED FLAG", number(m_rows[kRowShared]));
        row(kRowEvent, "EVENT", onOff(m_rows[kRowEvent] != 0));
        row(kRowEventDistance, "EVENT DOUBLE DISTANCE", onOff(m_rows[kRowEventDistance] != 0));
        page.AddLine("");
        page.AddLine("GROUP " + number(m_versus.groupId) + "  CABINET " + number(m_versus.pcbId) + "  RIVALS " +
                     number(m_versus.rivalCount));
        break;
    case kPageArea:
    case kPageFourCarArea:
        row(kRowGroup, "AREA GROUP", number(m_rows[kRowGroup]));
        row(kRowArea, "AREA", number(m_rows[kRowArea]) + " " + GameInfo::GetAreaInfo(m_rows[kRowArea]).name);
        row(kRowAreaDistance, "START (m)", number(m_rows[kRowAreaDistance]));
        break;
    case kPageStage:
        row(kRowStageId, "STAGE", number(m_rows[kRowStageId]) + " " + GameInfo::GetStageInfo(m_rows[kRowStageId]).name);
        row(kRowStageDistance, "START (m)", number(m_rows[kRowStageDistance]));
        break;
    case kPageRace:
        row(kRowNight, "NIGHT", onOff(m_rows[kRowNight] != 0));
        // The music and the two tune levels are read from where they are kept, as their entries in
        // m_rows stay 0.
        row(kRowBgm, "MUSIC", number(GameInfo::GetInstance().GetBgmID()));
        row(kRowTunePower, "POWER", number(m_tuning.power));
        row(kRowTuneHandling, "HANDLING", number(m_tuning.handling));
        row(kRowManualShift, "MANUAL SHIFT", onOff(m_rows[kRowManualShift] != 0));
        row(kRowCardPlay, "CARD PLAY", onOff(m_rows[kRowCardPlay] != 0));
        row(kRowRetire, "RETIRE", onOff(m_rows[kRowRetire] != 0));
        row(kRowNameplate, "NAME PLATE", number(m_rows[kRowNameplate]));
        row(kRowNameplateColor, "PLATE COLOUR", number(m_rows[kRowNameplateColor]));
        page.AddLine("");
        page.AddLine("COURSE DATA " + number(m_niCourseData) + "  EFFECT POINTS " + onOff(m_bEffectPoints) + "  LIT " +
                     onOff(m_bLit));
        // After the decide the page stays up while the cabinets link, and this line tells which
        // stage of the wait has been reached.
        if (m_versus.decided) {
            page.AddLine(m_versus.linking ? "LINKED: THE RACE STARTS" : "WAITING FOR THE OTHER CABINETS");
        }
        break;
    case kPageCar:
        row(0, "CAR", number(m_rows[0]));
        row(1, "AERO", number(m_rows[1]));
        break;
    default:
        break;
    }
    if (m_niPage != kPageKind) {
        page.AddLine("");
        page.AddLine("UP/DOWN choose  LEFT/RIGHT change  ENTER next  SPACE back");
    }
    if (m_niPage == kPageVersus) {
        page.AddLine("N link group  V cabinet");
    } else if (m_niPage == kPageRace) {
        page.AddLine("N course data  B effect points  V lit");
        if (m_niKind == kKindVersus) {
            page.AddLine("Z held with ENTER: a test rival at cabinet 1");
        }
    }
    return page.GetText();
}

// ---- The frame ------------------------------------------------------------------------------------------------------

ModeId DebugDevMode::Step(const PadWords& words) {
    // The received messages go in as an argument, so the frame's logic sees the other cabinets'
    // data only through StepWith's parameter.
    return StepWith(words, NetMgr::GetInstance().GetMessages());
}

// One frame, in a fixed order: the exit chord, the page in view, the last writes for a race that
// is about to start, and then the link. The link comes last because it may turn the page's answer
// back into kModeNone.
ModeId DebugDevMode::StepWith(const PadWords& words, std::span<const k529::protobuf::Message> messages) {
    if (DeveloperInput::IsExitChord(words)) {
        if (m_versus.decided) {
            // Returns before the link exchange, so no message of this mode goes out in the frame
            // that leaves.
            LeaveMatch();  // Out of the match that the decide entered.
        }
        return kModeDebugMenu;
    }
    ModeId answer = kModeNone;
    switch (m_niPage) {
    case kPageKind:
        answer = StepKindPage(words);
        break;
    case kPageStory:
        answer = StepStoryPage(words);
        break;
    case kPageTarget:
        answer = StepTargetPage(words);
        break;
    case kPageTimeAttack:
        answer = StepTimeAttackPage(words);
        break;
    case kPageVersus:
        answer = StepVersusPage(words);
        break;
    case kPageArea:
    case kPageFourCarArea:
        answer = StepAreaPage(words);
        break;
    case kPageStage:
        answer = StepStagePage(words);
        break;
    case kPageRace:
        answer = StepRacePage(words);
        break;
    case kPageCar:
        answer = StepCarPage(words);
        break;
    default:
        break;
    }
    // An answer other than kModeNone means a race is wanted, and only now does the remembered aero
    // reach the player's dress-up. In a versus race the race page gives that answer on every frame
    // of the wait, so this runs each time, with the same values.
    if (answer != kModeNone) {
        GameInfo& game = GameInfo::GetInstance();
        DressUp dressUp = game.GetUserData().dressUp;
        dressUp.aero = static_cast<uint32_t>(GetDevModeSettings().aero);
        game.SetCarDressUp(dressUp);
        game.SetOpeningScene(false);
    }
    // Tied to the kind and not to the page, so the exchange goes on from the versus page to the
    // race page. OpenKindPage puts the kind back to story, which ends it.
    if (m_niKind == kKindVersus) {
        answer = ExchangeLink(answer, messages);
    }
    return answer;
}

// ---- Pages ----------------------------------------------------------------------------------------------------------

void DebugDevMode::OpenKindPage() {
    m_niPage = kPageKind;
    // Not the remembered kind, which goes into row 0: this marks that no versus race is being set
    // up, so the link exchange stops.
    m_niKind = kKindStory;
    m_niCursor = 0;
    // The array is shared by all pages, so it is cleared before the next page's values go in.
    m_rows.fill(0);
    m_rows[0] = GetDevModeSettings().kind;
}

void DebugDevMode::OpenKindsPage() {
    const DevModeSettings& remembered = GetDevModeSettings();
    // Works only while the pages stand in the same order as the kinds, one number up from them. A
    // new kind needs its page at the matching place.
    m_niPage = m_niKind + 1;
    m_niCursor = 0;
    m_rows.fill(0);
    switch (m_niKind) {
    case kKindStory:
        m_rows[0] = remembered.episode;
        m_rows[1] = remembered.storyRound;
        m_rows[2] = remembered.storyLosses;
        break;
    case kKindTarget:
        m_rows[0] = remembered.targetStage;
        m_rows[1] = remembered.targetKind;
        m_rows[2] = remembered.sharedFlag;
        break;
    case kKindTimeAttack:
        m_rows[0] = remembered.timeAttackCourse;
        m_rows[1] = remembered.timeAttackTraffic;
        break;
    case kKindVersus:
        // Fills the rows as well, and starts the link's counts afresh.
        PrepareVersus();
        break;
    case kKindArea:
    case kKindFourCarArea:
        m_rows[kRowGroup] = remembered.areaGroup;
        m_rows[kRowArea] = remembered.area;
        m_rows[kRowAreaDistance] = remembered.areaDistance;
        break;
    case kKindStage:
        m_rows[kRowStageId] = remembered.stage;
        m_rows[kRowStageDistance] = remembered.stageDistance;
        break;
    default:
        break;
    }
}

void DebugDevMode::OpenRacePage() {
    const DevModeSettings& remembered = GetDevModeSettings();
    m_niPage = kPageRace;
    m_niCursor = 0;
    // Wipes the rows of the page before, so a decide method must have copied them out before it
    // opens this page. The music and tune rows stay 0 on purpose.
    m_rows.fill(0);
    m_rows[kRowNight] = remembered.night;
    m_rows[kRowManualShift] = remembered.manualShift;
    m_rows[kRowCardPlay] = remembered.cardPlay;
    m_rows[kRowRetire] = remembered.retire;
    m_rows[kRowNameplate] = remembered.nameplate;
    m_rows[kRowNameplateColor] = remembered.nameplateColor;
}

// The decide key is tested first, so with both keys pressed the kind's page opens and not the car
// page.
ModeId DebugDevMode::StepKindPage(const PadWords& words) {
    int& kind = m_rows[0];
    if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
        kind = StepDown(kind, 0, kKindCount - 1);
    }
    if ((words.repeat & DeveloperInput::kPadRight) != 0) {
        kind = StepUp(kind, 0, kKindCount - 1);
    }
    if ((words.pressed & kKeyDecide) != 0) {
        // Must be set before OpenKindsPage, which chooses the page and its rows from m_niKind.
        m_niKind = kind;
        GetDevModeSettings().kind = kind;
        // The kind's own page names the play's mode; the free runs have none.
        GameInfo::GetInstance().SetDevModeKind(PlayMode::None);
        OpenKindsPage();
    } else if ((words.pressed & kKeyCarPage) != 0) {
        const DevModeSettings& remembered = GetDevModeSettings();
        m_niPage = kPageCar;
        m_niCursor = 0;
        m_rows.fill(0);
        m_rows[0] = remembered.carId;
        m_rows[1] = remembered.aero;
    }
    return kModeNone;
}

// The pattern of the pages to come: change the rows, then go back or decide, with back winning
// when both are pressed. Pages change through m_niPage, so the answer here is kModeNone.
ModeId DebugDevMode::StepStoryPage(const PadWords& words) {
    StepRows(words, kStoryLasts);
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideStory();
    }
    return kModeNone;
}

ModeId DebugDevMode::StepTargetPage(const PadWords& words) {
    StepRows(words, kTargetLasts);
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideTarget();
    }
    return kModeNone;
}

ModeId DebugDevMode::StepTimeAttackPage(const PadWords& words) {
    StepRows(words, kTimeAttackLasts);
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideTimeAttack();
    }
    return kModeNone;
}

ModeId DebugDevMode::StepVersusPage(const PadWords& words) {
    if ((words.repeat & kKeyGroupId) != 0) {
        m_versus.groupId = (m_versus.groupId + 1) % kGroupCount;
    }
    if ((words.repeat & kKeyPcbId) != 0) {
        m_versus.pcbId = (m_versus.pcbId + 1) % kCabinetCount;
    }
    // Runs on every frame of this page, so the place record and the network layer follow the two
    // keys at once.
    ApplyPlace();

    MoveCursor(words, kVersusRows);
    // Read before any change to the rank row, yet current where it is used: the stage branch runs
    // only when the cursor is not on the rank.
    const AreaEntry rank = GameInfo::GetAreaEntry(m_rows[kRowRank]);
    int& value = m_rows[m_niCursor];
    const bool left = (words.repeat & DeveloperInput::kPadLeft) != 0;
    const bool right = (words.repeat & DeveloperInput::kPadRight) != 0;
    if (m_niCursor == kRowRank) {
        const int before = value;
        if (left) {
            value = StepDown(value, 0, kRankLast);
        }
        if (right) {
            value = StepUp(value, 0, kRankLast);
        }
        const int first = GameInfo::GetAreaEntry(value).firstRamp;
        // A new rank makes the old stage meaningless, so the stage jumps to the first ramp of the
        // new rank. A stage of 0 counts as not chosen yet and is filled in the same way.
        if (value != before || m_rows[kRowStage] == 0) {
            m_rows[kRowStage] = first;
        }
    } else if (m_niCursor == kRowStage) {
        if (left) {
            // The stage stays inside the rank's ramps. A remembered stage from outside them is
            // pulled to one of the ends by the step.
            value = StepDown(value, rank.firstRamp, rank.lastRamp);
        }
        if (right) {
            value = StepUp(value, rank.firstRamp, rank.lastRamp);
        }
    } else {
        // These rows hold 0 or 1, so a step either way flips them.
        if (left) {
            value = StepDown(value, 0, 1);
        }
        if (right) {
            value = StepUp(value, 0, 1);
        }
    }
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideVersus();
    }
    return kModeNone;
}

// Three rows that depend on each other: the group limits the area, and the area's length limits
// the starting distance.
ModeId DebugDevMode::StepAreaPage(const PadWords& words) {
    constexpr int kAreaRows = 3;
    MoveCursor(words, kAreaRows);
    const bool left = (words.repeat & DeveloperInput::kPadLeft) != 0;
    const bool right = (words.repeat & DeveloperInput::kPadRight) != 0;
    int& value = m_rows[m_niCursor];
    if (m_niCursor == kRowGroup) {
        const int before = value;
        if (left) {
            value = StepDown(value, 0, kAreaGroupLast);
        }
        if (right) {
            value = StepUp(value, 0, kAreaGroupLast);
        }
        // Changing the group moves the area to the group's first one, and an area of 0 is filled
        // in likewise. Changing the area leaves the distance as it is, and DistanceDown and
        // DistanceUp bring it into the new length.
        if (value != before || m_rows[kRowArea] == 0) {
            m_rows[kRowArea] = kAreaGroups[Clamp(value, 0, kAreaGroupLast)].first;
        }
    } else if (m_niCursor == kRowArea) {
        // The clamp protects the table lookup if the group row holds a value from outside the
        // table.
        const AreaGroup& group = kAreaGroups[Clamp(m_rows[kRowGroup], 0, kAreaGroupLast)];
        if (left) {
            value = StepDown(value, group.first, group.last);
        }
        if (right) {
            value = StepUp(value, group.first, group.last);
        }
    } else {
        // The distance moves every frame that the key is held, not by the key's repeat.
        const int top = static_cast<int>(GameInfo::GetAreaInfo(m_rows[kRowArea]).length) / kMetresPerLengthUnit;
        if ((words.held & DeveloperInput::kPadLeft) != 0) {
            // The step is 25 metres a frame, so 40 frames of holding the key cover a kilometre.
            value = DistanceDown(value, kAreaDistanceStep, top);
        }
        if ((words.held & DeveloperInput::kPadRight) != 0) {
            value = DistanceUp(value, kAreaDistanceStep, top);
        }
    }
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideArea();
    }
    return kModeNone;
}

// As the area page does it, but with one range of stage numbers and a step of 20 metres.
ModeId DebugDevMode::StepStagePage(const PadWords& words) {
    constexpr int kStageRows = 2;
    MoveCursor(words, kStageRows);
    int& value = m_rows[m_niCursor];
    if (m_niCursor == kRowStageId) {
        if ((words.repeat & DeveloperInput::kPadLeft) != 0) {
            // The range starts at 152, so a remembered value outside it is brought to an end by
            // the first step: 0 goes to 182 in either direction.
            value = StepDown(value, kStageFirst, kStageLast);
        }
        if ((words.repeat & DeveloperInput::kPadRight) != 0) {
            value = StepUp(value, kStageFirst, kStageLast);
        }
    } else {
        // The limit is worked out from the marked stage in every frame, so it follows a change of
        // stage without being stored.
        const int top = static_cast<int>(GameInfo::GetStageInfo(m_rows[kRowStageId]).length) / kMetresPerLengthUnit;
        if ((words.held & DeveloperInput::kPadLeft) != 0) {
            value = DistanceDown(value, kStageDistanceStep, top);
        }
        if ((words.held & DeveloperInput::kPadRight) != 0) {
            value = DistanceUp(value, kStageDistanceStep, top);
        }
    }
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        DecideStage();
    }
    return kModeNone;
}

// Changes the settings common to all kinds. The music goes straight into GameInfo and the tune
// levels into m_tuning, while the other rows wait in m_rows until DecideRace.
ModeId DebugDevMode::StepRacePage(const PadWords& words) {
    // After the decide the settings are locked: no key but the exit chord is read, and the same
    // answer is given every frame. ExchangeLink holds that answer back until the link is up.
    if (m_versus.decided) {
        return kModeVersusRace;
    }
    GameInfo& game = GameInfo::GetInstance();
    MoveCursor(words, kRaceRowCount);
    const bool left = (words.repeat & DeveloperInput::kPadLeft) != 0;
    const bool right = (words.repeat & DeveloperInput::kPadRight) != 0;
    switch (m_niCursor) {
    case kRowBgm:
        // Either way steps forward: the list of pieces has no way back.
        if (left || right) {
            game.SelectNextBgm();
            if (m_niKind == kKindStory) {
                game.SetStoryBgmIDs(game.GetBgmID(), game.GetBgmID());
            }
        }
        break;
    case kRowTunePower:
    case kRowTuneHandling: {
        // Both tune rows share this code through a reference to the level that the cursor marks.
        int& tune = m_niCursor == kRowTunePower ? m_tuning.power : m_tuning.handling;
        if (left) {
            tune = StepDown(tune, 0, kTuneLast);
        }
        if (right) {
            tune = StepUp(tune, 0, kTuneLast);
        }
        m_tuning.CalcHorsePower();
        break;
    }
    default: {
        int& value = m_rows[m_niCursor];
        if (left) {
            value = StepDown(value, 0, kRaceLasts[m_niCursor]);
        }
        if (right) {
            value = StepUp(value, 0, kRaceLasts[m_niCursor]);
        }
        break;
    }
    }
    // These keys work whatever row is marked, and they repeat while held.
    if ((words.repeat & kKeyCourseData) != 0) {
        m_niCourseData = (m_niCourseData + 1) % kCourseDataSets;
    }
    if ((words.repeat & kKeyEffectPoints) != 0) {
        m_bEffectPoints = !m_bEffectPoints;
    }
    if ((words.repeat & kKeyLit) != 0) {
        m_bLit = !m_bLit;
    }
    if ((words.pressed & kKeyBack) != 0) {
        // The kind's page is filled again from what its decide stored. Changes to the night,
        // shift, card, retire and plate rows are lost, because only DecideRace stores them; music,
        // tune and the three switches stay.
        OpenKindsPage();
        return kModeNone;
    }
    if ((words.pressed & kKeyDecide) != 0) {
        return DecideRace(words);
    }
    return kModeNone;
}

ModeId DebugDevMode::StepCarPage(const PadWords& words) {
    StepRows(words, kCarLasts);
    if ((words.pressed & kKeyBack) != 0) {
        OpenKindPage();
    } else if ((words.pressed & kKeyDecide) != 0) {
        // Has to come before OpenKindPage, which clears the rows that DecideCar reads. The back
        // key skips it and leaves the car as it was.
        DecideCar();
        OpenKindPage();
    }
    return kModeNone;
}

// ---- Decides --------------------------------------------------------------------------------------------------------

void DebugDevMode::DecideStory() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.episode = m_rows[0];
    remembered.storyRound = m_rows[1];
    remembered.storyLosses = m_rows[2];
    GameInfo& game = GameInfo::GetInstance();
    StoryPlayInfo story = game.GetUserData().story;
    // The page counts rounds and the record counts divisions, so the number is multiplied on the
    // way.
    story.ClearDivCount = static_cast<uint32_t>(remembered.storyRound * kDivisionsPerRound);
    // The record takes one loss at a time, filed under the episode, so the call is made once for
    // each.
    for (int loss = 0; loss < remembered.storyLosses; ++loss) {
        story.AddLoseCount(static_cast<unsigned>(remembered.episode));
    }
    game.SetStoryPlayInfo(story);
    game.SetEpisodeID(remembered.episode);
    game.SetDevModeKind(PlayMode::Story);
    // The last step of the decide methods that lead to the race page, because it clears the rows
    // they have just read.
    OpenRacePage();
}

void DebugDevMode::DecideTarget() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.targetStage = m_rows[0];
    remembered.targetKind = m_rows[1];
    remembered.sharedFlag = m_rows[2];
    // The row number is clamped for the lookup, and the entry supplies the stage and the rival
    // that belong together.
    const TargetStage& row = kTargetStages[Clamp(remembered.targetStage, 0, kRampCount - 1)];
    const int kind = remembered.targetKind;
    GameInfo& game = GameInfo::GetInstance();

    TargetInfo info = game.GetTargetInfo();
    // Cleared first, so that a method from an earlier decide does not stay when the new kind has
    // none.
    info.mSelectMethod = 0;
    if (kind == kTargetByMethod || kind == kTargetChallenge) {
        info.mSelectMethod = kSelectMethodByKind;
    } else if (kind == kTargetByOtherMethod) {
        info.mSelectMethod = kSelectMethodOther;
    }
    // The kinds overlap: kTargetCrownRevenge, which is 3, sets both this flag and the next one.
    info.mOpponent_Crown = kind == kTargetCrown || kind == kTargetCrownRevenge;
    info.revenge = kind == kTargetRevenge || kind == kTargetCrownRevenge;
    if (kind == kTargetAppointed) {
        info.appointment = true;
    }
    if (kind == kTargetChallenge) {
        ChallengeInfo challenge = game.GetUserData().challenge;
        // The places are emptied before the six courses go in, so none is left over from another
        // block.
        challenge.PrefIdInBlock = {};
        for (size_t place = 0; place < std::size(kChallengeCourses); ++place) {
            // The progress is filed under the course number and the place list under its position.
            // The third entry sets RgProgress[13] to 2 and puts 13 at place 2.
            challenge.RgProgress[kChallengeCourses[place].course] = kChallengeCourses[place].progress;
            challenge.PrefIdInBlock[place] = kChallengeCourses[place].course;
        }
        challenge.SelectedBlockID = kChallengeBlockId;
        // The position counts from 0 and the block ids from 1, so block 4 is at position 3.
        challenge.SelectedBlockPos = kChallengeBlockId - 1;
        challenge.NumOfPrefInBlock = static_cast<int>(std::size(kChallengeCourses));
        game.SetChallengeInfo(challenge);
    }
    game.SetTargetGhostInfo(info);

    game.SetTargetStage(0);
    game.SetTargetStage(row.stage);

    rk::SConfigTarget target;
    target.champArg.fArg.fill(kChampArgFill);
    target.car = ShapeOf(row.rivalCar);
    target.nTunePower = row.tunePower;
    target.nTuneHandling = row.tuneHandling;
    target.nLiveHour = row.liveHour;
    target.bCrown = row.crown;
    // Slot 0 is the player's, so the rival goes into slot 1.
    game.SetCarID(1, row.rivalCar, 0, false);
    game.SetTargetRace(target, 0, false);
    // Fetched again after SetTargetRace, so that storing it changes the rival's car id and does
    // not bring back the older copy from above.
    info = game.GetTargetInfo();
    info.mOpponent_car_id = row.rivalCar;
    game.SetTargetGhostInfo(info);
    // Replaces whatever ghost data was held with an empty buffer.
    game.SetGhostBuffer({});
    game.SetDevModeKind(PlayMode::Target);
    OpenRacePage();
}

void DebugDevMode::DecideTimeAttack() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.timeAttackCourse = m_rows[0];
    remembered.timeAttackTraffic = m_rows[1];
    GameInfo& game = GameInfo::GetInstance();
    // The course is named twice: as the course of the game, and together with the traffic choice
    // for the time attack itself.
    game.SetCourse(remembered.timeAttackCourse);
    game.SetTimeAttackRace(remembered.timeAttackCourse, remembered.timeAttackTraffic != 0);
    game.SetDevModeKind(PlayMode::TimeAttack);
    OpenRacePage();
}

void DebugDevMode::PrepareVersus() {
    const DevModeSettings& remembered = GetDevModeSettings();
    m_rows[kRowRank] = remembered.versusRank;
    m_rows[kRowStage] = remembered.versusStage;
    m_rows[kRowAssist] = remembered.versusAssist;
    m_rows[kRowShared] = remembered.sharedFlag;
    // The two event rows are not remembered and start switched off on each visit.
    m_rows[kRowEvent] = 0;
    m_rows[kRowEventDistance] = 0;
    const PlaceInfo& place = GameInfo::GetInstance().GetPlaceInfo();
    // Both numbers are cut to the ranges that the versus page steps through, so a place record
    // from a terminal starts as the last cabinet.
    m_versus.groupId = Clamp(place.groupId, 0, kGroupCount - 1);
    m_versus.pcbId = Clamp(place.pcbId, 0, kCabinetCount - 1);
    Sys::Network::SetSelfGroupId(m_versus.groupId);
    Sys::Network::SetSelfPcbId(m_versus.pcbId);
    m_versus.allAssist = false;
    // The count and the cabinets are only a start; ExchangeLink fills them from the messages in
    // every frame.
    m_versus.rivalCount = 0;
    m_versus.cabinets.fill({});
    // Copies for the link message, which needs these three after the page has changed and m_rows
    // holds other values.
    m_versus.rank = m_rows[kRowRank];
    m_versus.stage = m_rows[kRowStage];
    m_versus.assist = m_rows[kRowAssist];
}

void DebugDevMode::ApplyPlace() {
    GameInfo& game = GameInfo::GetInstance();
    // Only the two numbers change; the rest of the place record is kept by editing a copy and
    // storing it. The network layer gets the same pair, so the two do not drift apart.
    PlaceInfo place = game.GetPlaceInfo();
    place.groupId = m_versus.groupId;
    place.pcbId = m_versus.pcbId;
    game.SetPlaceInfo(place);
    Sys::Network::SetSelfGroupId(m_versus.groupId);
    Sys::Network::SetSelfPcbId(m_versus.pcbId);
}

void DebugDevMode::DecideVersus() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.versusRank = m_rows[kRowRank];
    remembered.versusStage = m_rows[kRowStage];
    remembered.versusAssist = m_rows[kRowAssist];
    remembered.sharedFlag = m_rows[kRowShared];
    // From here on ExchangeLink sends these copies, because the race page is about to take over
    // m_rows.
    m_versus.rank = m_rows[kRowRank];
    m_versus.stage = m_rows[kRowStage];
    m_versus.assist = m_rows[kRowAssist];
    GameInfo& game = GameInfo::GetInstance();
    game.SetTargetStage(m_rows[kRowStage]);
    game.SetDevModeKind(PlayMode::Versus);
    // The event settings belong to the place and not to the user, so they go in here after
    // ApplyPlace has already stored the group and cabinet.
    PlaceInfo place = game.GetPlaceInfo();
    place.eventMode = m_rows[kRowEvent];
    place.eventDoubleDistance = m_rows[kRowEventDistance] != 0;
    game.SetPlaceInfo(place);
    OpenRacePage();
}

void DebugDevMode::DecideArea() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.areaGroup = m_rows[kRowGroup];
    remembered.area = m_rows[kRowArea];
    remembered.areaDistance = m_rows[kRowAreaDistance];
    GameInfo& game = GameInfo::GetInstance();
    // The distance is passed on in metres, as the page shows it. No play mode is named here:
    // StepKindPage has already set it to none, and the free runs leave it so.
    game.SetStartArea(remembered.area, static_cast<float>(remembered.areaDistance));
    game.SetDemoRace(false);
    OpenRacePage();
}

void DebugDevMode::DecideStage() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.stage = m_rows[kRowStageId];
    remembered.stageDistance = m_rows[kRowStageDistance];
    GameInfo& game = GameInfo::GetInstance();
    game.SetRunArea(remembered.stage, static_cast<float>(remembered.stageDistance));
    // The stage run is marked as a demo race, while the area runs clear the same mark.
    game.SetDemoRace(true);
    OpenRacePage();
}

void DebugDevMode::DecideCar() {
    DevModeSettings& remembered = GetDevModeSettings();
    remembered.carId = m_rows[0];
    // The aero goes only into the remembered settings; StepWith puts it into the dress-up when a
    // race starts.
    remembered.aero = m_rows[1];
    GameInfo& game = GameInfo::GetInstance();
    UserData user = game.GetUserData();
    user.carId = remembered.carId;
    game.SetUserData(user);
    // The tuning was filled with the car known at construction, so it has to follow the new one.
    m_tuning.carId = remembered.carId;
}

// Stores the common settings for the race and for the next visit, then picks the mode by kind. The
// kind's own settings are already in GameInfo from the page before.
ModeId DebugDevMode::DecideRace(const PadWords& words) {
    GameInfo& game = GameInfo::GetInstance();
    DevModeSettings& remembered = GetDevModeSettings();
    game.SetNight(m_rows[kRowNight] != 0);
    remembered.night = m_rows[kRowNight];
    remembered.bgm = game.GetBgmID();
    remembered.tunePower = m_tuning.power;
    remembered.tuneHandling = m_tuning.handling;
    game.SetClassInfo(m_tuning);

    // Read after SetClassInfo, since the whole record is written back below and an earlier copy
    // could undo that call.
    UserData user = game.GetUserData();
    user.cardPlay = m_rows[kRowCardPlay] != 0;
    user.setting.transmission = m_rows[kRowManualShift] != 0;
    user.setting.retire = m_rows[kRowRetire] != 0;
    user.setting.nameplate = m_rows[kRowNameplate];
    user.setting.nameplateColor = m_rows[kRowNameplateColor];
    user.name = kGuestName;
    game.SetUserData(user);
    remembered.manualShift = m_rows[kRowManualShift];
    remembered.cardPlay = m_rows[kRowCardPlay];
    remembered.retire = m_rows[kRowRetire];
    remembered.nameplate = m_rows[kRowNameplate];
    remembered.nameplateColor = m_rows[kRowNameplateColor];

    switch (m_niKind) {
    case kKindStory:
        return kModeStoryRace;
    case kKindTarget:
        return kModeTargetRace;
    case kKindTimeAttack:
        return kModeTimeAttackRace;
    case kKindFourCarArea:
        SetUpFourCars();
        return kModeDebugCourse;
    case kKindVersus:
        // The battle is built once, from the cabinets known in this frame, before the flag below
        // locks the page.
        SetUpBattle(words);
        // Changes three things from the next call on: StepRacePage stops reading keys,
        // ExchangeLink keeps the match entry alive, and the exit chord leaves the match. The
        // message sent in this frame already reports it.
        m_versus.decided = true;
        m_pMatch->SetVSStart(true);
        return kModeVersusRace;
    default:
        // The area and stage runs end here; their start was set by DecideArea or DecideStage.
        return kModeDebugCourse;
    }
}

void DebugDevMode::SetUpFourCars() {
    GameInfo& game = GameInfo::GetInstance();
    // Slot 0 is dressed from the player's record again as the race is named, so the parts go there too.
    DressUp dressUp = game.GetUserData().dressUp;
    dressUp.sticker = kFourCarSticker;
    dressUp.stickerColor = 0;
    dressUp.neon = kFourCarNeon;
    dressUp.plate = kFourCarPlate;
    dressUp.plateColor = 0;
    game.SetCarDressUp(dressUp);
    for (int slot = 0; slot < kRaceSlotCount; ++slot) {
        // The car is set before its record is fetched, so the parts below are added to the record
        // of the new car.
        game.SetCarID(slot, kFourCarModel, kFourCarAero, false);
        RaceCarInfo info = game.GetRaceCarInfo(slot);
        info.car.set_sticker(kFourCarSticker);
        info.car.set_sticker_color(0);
        info.car.set_neon(kFourCarNeon);
        info.car.set_plate(kFourCarPlate);
        info.car.set_plate_color(0);
        game.SetRaceCarInfo(slot, info);
    }
    game.SetDemoRace(false);
}

void DebugDevMode::SetUpBattle(const PadWords& words) {
    constexpr int kTestRivalCabinet = 1;
    constexpr int kTestRivalTune = 10;
    // Held together with the decide key, it fakes a rival: a car model of 0 or more is what the
    // loop below takes as a cabinet with a car.
    if ((words.held & kKeyForcedRival) != 0) {
        m_versus.rivalCount = 1;
        m_versus.cabinets[kTestRivalCabinet] = {
            .carModel = 0, .tunePower = kTestRivalTune, .tuneHandling = kTestRivalTune};
    }
    rk::SConfigBattle battle;
    for (int rival = 0; rival < kMaxRivals; ++rival) {
        // Gives the entries without a rival plain values first; the loop below overwrites those
        // that are in use.
        battle.nRivalPcbId[rival] = rival;
        battle.nRivalPlayerNo[rival] = rival + 1;
        battle.rivalCar[rival] = rk::SConfigCarInfo();
    }
    // Car 0 is used for everyone: the shape here, the player's record below, and the model number
    // that ExchangeLink sends.
    const rk::SConfigCarInfo shape = ShapeOf(0);
    GameInfo& game = GameInfo::GetInstance();
    // A fixed seed, so cabinets that run this code start from the same one.
    game.SetRandomSeed(0);
    battle.eRamp = 0;
    battle.fDistance = kVersusDistance;
    battle.bNoBoost = m_versus.allAssist;
    // The record has room for kMaxRivals, so a larger count is cut.
    battle.nRivalNum = std::min(m_versus.rivalCount, kMaxRivals);

    int playerNo = 0;
    int rival = 0;
    // Player numbers go out in the order of the cabinets, so cabinets that see the same cars agree
    // on them. If this is cabinet 1 and 0 and 2 have cars, cabinet 0 is player 0, this one is
    // player 1 and cabinet 2 is player 2.
    for (int cabinet = 0; cabinet < kCabinetCount; ++cabinet) {
        if (cabinet == m_versus.pcbId) {
            UserData user = game.GetUserData();
            user.carId = 0;
            game.SetUserData(user);
            battle.nSelfPlayerNo = playerNo++;
            battle.nSelfPcbId = m_versus.pcbId;
        } else if (m_versus.cabinets[cabinet].carModel >= 0 && rival < kMaxRivals) {
            // Race slots are one up from the rival index, since slot 0 is the player's.
            game.SetCarID(rival + 1, 0, 0, false);
            battle.nRivalPcbId[rival] = cabinet;
            battle.nRivalPlayerNo[rival] = playerNo++;
            battle.rivalCar[rival] = shape;
            battle.nRivalTunePower[rival] = m_versus.cabinets[cabinet].tunePower;
            battle.nRivalTuneHandling[rival] = m_versus.cabinets[cabinet].tuneHandling;
            ++rival;
        }
    }
    game.SetConfigBattle(battle, {}, {});
}

// ---- The cabinet link -----------------------------------------------------------------------------------------------

namespace {

/// Another cabinet's tune level, which the race takes as it is: one beyond a side's levels is cut to them.
int PeerTune(std::uint32_t level, int cabinet) {
    // Compared while still unsigned, because a huge level would turn negative as an int and pass
    // the test. Level 22 is kept and 30 becomes 22.
    if (level <= static_cast<std::uint32_t>(kTuneLast)) {
        return static_cast<int>(level);
    }
    Sys::Printf(Sys::kLogWarning, "DebugDevMode: cabinet %d sends tune level %u; %d is raced\n", cabinet, level,
                kTuneLast);
    return kTuneLast;
}

}  // namespace

// Called in every frame after the decide, because a challenger can come in at any moment of the
// wait.
void DebugDevMode::HoldMatchEntry() {
    // A cabinet that enters after this one sends it to the new-challenger state; it goes back to the entry, where the
    // match takes in both.
    if (m_pMatch->IsNewChallenger()) {
        m_pMatch->SetVSStart(true);
    }
}

// A range test, so it relies on the match states being numbered in one run from the battle
// selection to the accepted continue.
bool DebugDevMode::IsInMatch() const {
    const int state = NetManager::GetInstance()->GetModeState();
    return state >= k529::protobuf::ModeState_Vs_SelectBattle && state <= k529::protobuf::ModeState_Vs_ContinueYes;
}

// Used by init for a match left over from an earlier race, and by the exit chord for one that this
// mode entered.
void DebugDevMode::LeaveMatch() {
    // While a challenger is shown, at its start or its end, the match takes no step but the entry, so the drive goes
    // back to the entry first.
    const int state = NetManager::GetInstance()->GetModeState();
    if (state == k529::protobuf::ModeState_Vs_NewChallenger || state == k529::protobuf::ModeState_Vs_NewChallengerEnd) {
        m_pMatch->SetVSStart(true);
    }
    // These two follow the return to the entry, since the match would not take them while a
    // challenger is shown.
    m_pMatch->setSelInnerMode(kVSInnerNone);
    m_pMatch->setContinueFlag(false);
}

// Reads the cabinets' messages, decides whether a wanted versus race may start, and sends this
// cabinet's state. It gives the answer back unchanged unless that is the versus race, which it
// holds until the link has run long enough.
ModeId DebugDevMode::ExchangeLink(ModeId answer, std::span<const k529::protobuf::Message> messages) {
    // A message's index is its cabinet's number, so any beyond the known cabinets are left out.
    const int count = std::min(static_cast<int>(messages.size()), kCabinetCount);
    if (!m_versus.linking) {
        for (Versus::Cabinet& cabinet : m_versus.cabinets) {
            // Marks every cabinet as absent before the messages are read, so one that drops out
            // disappears in the next frame. Once linking has begun the list is frozen.
            cabinet.carModel = -1;
        }
    }
    int cars = 0;
    int ready = 0;
    // One cabinet without assist is enough to clear this. Messages without a course have no say,
    // so with none at all it stays true.
    bool allAssist = true;
    for (int index = 0; index < count; ++index) {
        const k529::protobuf::Message& message = messages[index];
        if (message.has_car()) {
            ++cars;
            if (!m_versus.linking) {
                const k529::protobuf::Car& car = message.car();
                Versus::Cabinet& cabinet = m_versus.cabinets[index];
                // A field that was not sent leaves the cabinet's earlier value, except the model,
                // which was set to -1 above.
                if (car.has_model()) {
                    cabinet.carModel = static_cast<int>(car.model());
                }
                if (car.has_tune_power()) {
                    cabinet.tunePower = PeerTune(car.tune_power(), index);
                }
                if (car.has_tune_handling()) {
                    cabinet.tuneHandling = PeerTune(car.tune_handling(), index);
                }
            }
        }
        if (message.has_course()) {
            if (message.course().assist() == 0) {
                allAssist = false;
            }
            // The mark that each cabinet sets in its own message, at the end of this method, once
            // its user has decided.
            if (message.course().innner_mode() != 0) {
                ++ready;
            }
        }
    }
    // Counted up to the race page and then held, so the wait below has a steady number to reach,
    // and the test rival's count from SetUpBattle is not overwritten.
    if (m_niPage != kPageRace) {
        // One car is this cabinet's own: 3 cars mean 2 rivals, and with no messages the -1 is
        // raised to 0.
        m_versus.rivalCount = std::clamp(cars - 1, 0, kMaxRivals);
        m_versus.allAssist = allAssist;
    }
    if (m_versus.decided) {
        HoldMatchEntry();
    }
    if (answer == kModeVersusRace) {
        if (m_versus.linking) {
            // The race starts on the frame in which the count reaches kLinkFrames. Until then this
            // cabinet's message still goes out each frame, so the others can see that it is ready.
            ++m_versus.linkFrames;
            answer = m_versus.linkFrames >= kLinkFrames ? kModeVersusRace : kModeNone;
        } else {
            // More ready cabinets than rivals means all of them, this one included: with 2 rivals
            // it takes 3. The answer is still dropped in this frame, and the counting starts with
            // the next.
            m_versus.linking = ready > m_versus.rivalCount;
            answer = kModeNone;
        }
    }

    k529::protobuf::Message& own = m_pLink->message;
    // Rebuilt from nothing each frame, so a field set on one page, such as the time zone, does not
    // linger on another.
    own.Clear();
    k529::protobuf::Car& car = *own.mutable_car();
    ResetCar(car);
    car.set_car_id(0);
    car.set_region_id(0);
    car.set_name(kLinkCarName);
    car.set_manufacturer(0);
    car.set_model(0);
    car.set_aero(GameInfo::GetInstance().GetUserData().dressUp.aero);
    car.set_tune_power(static_cast<uint32_t>(m_tuning.power));
    car.set_tune_handling(static_cast<uint32_t>(m_tuning.handling));
    k529::protobuf::Course& course = *own.mutable_course();
    // On the versus page the rows are live and the others see each change. Otherwise the race page
    // is up, its rows mean other things, and the copies in m_versus are sent.
    if (m_niPage == kPageVersus) {
        course.set_run_area_id(m_rows[kRowRank]);
        course.set_start_ramp_id(m_rows[kRowStage]);
        course.set_assist(m_rows[kRowAssist]);
    } else {
        course.set_run_area_id(m_versus.rank);
        course.set_start_ramp_id(m_versus.stage);
        course.set_assist(m_versus.assist);
        // Only the race page has a night row at this index.
        course.set_timezone(m_rows[kRowNight]);
    }
    course.set_innner_mode(m_versus.decided ? 1 : 0);
    // Sent in every frame that gets here, including the one that finally answers with the race.
    NetMgr::GetInstance().MergeSendMessage(own);
    return answer;
}

}  // namespace Mode
