/*
 * Runs the car purchase menu, in which the player picks a maker, a car, a colour and a gearbox,
 * each on a screen with its own movie. A screen is a state machine: its step table maps a mode to
 * a method, Go changes the mode, and finished steps fall back to kModeWait. The choices travel
 * through the MenuBuyCarInfo singleton, where one screen writes what another reads. Stands render
 * the cars to a texture that replaces a dummy image in the movie. Creating and removing cars takes
 * several frames, so IsCreateCarEnd and RemoveCar are to be polled until they return true.
 */
#include "APP/Mode/Entry/BuyCar/BuyCarScreens.h"

#include <cmath>
#include <cstdio>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCarInfo.h"
#include "APP/Mode/Entry/ColorChips.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Sound/Sound.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;
using Sys::Device::GameInput;

namespace Mode {

namespace {

constexpr const char* kAroundMotion = "Flash/MOTION/AroundCam01.MED";
constexpr const char* kCarImage = "cmn_car_dummy00.tga";
constexpr int kSoundBank = 2;
constexpr int kToneCarChange = 57;
constexpr int kLogoLarge = 1;
constexpr int kNoGear = -1;  ///< The lever in neutral.
constexpr int kMessageSpecialHelp = 20025;
constexpr int kMessageGears = 50044;
constexpr int kMessageDriveTitle = 50045;
// Indexed by CarSpec::driveLayout, clamped to 0..3. The ids do not rise with the index: layout 1
// takes 52574 and layout 3 takes 52573.
constexpr int kDriveMessages[4] = {52572, 52574, 52575, 52573};

/// The frame of the maker list's "up_select00" that shows the makers of a content level; a level without a row shows
/// the frame of its own number.
struct LevelFrame {
    int level;
    int frame;
};
// Level 3 shows frame 4 and level 5 shows frame 7, while level 6 has no row and shows frame 6.
constexpr LevelFrame kMakerFrames[] = {{3, 4}, {4, 5}, {5, 7}};
/// An export edition up to this level shows a frame of its own.
constexpr int kLastExportLevel = 4;
constexpr int kExportMakerFrame = 50;

const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

/// An empty car of the player's region, as the purchase shows it.
pb::Car MakeCar(int carId, int color) {
    pb::Car car;
    car.set_visual_model(static_cast<uint32_t>(carId));
    car.set_default_color(static_cast<uint32_t>(color));
    // A negative region is raised to 0 before the cast, since -1 would turn into 4294967295 as an
    // unsigned value.
    car.set_region_id(static_cast<uint32_t>(std::max(GameInfo::GetInstance().GetUserData().regionId, 0)));
    return car;
}

void CreateMenuCar(int slot, const pb::Car& car) {
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        CarDispManager::MenuCarCreateParam param;
        param.setParamProCar(car, false, true);
        display->MenuCar_Create(slot, &param);
    }
}

// Without a display manager nothing counts as loading, so a step that waits for the end of loading
// still goes on.
bool IsDisplayLoading() {
    CarDispManager* display = CarDispManager::GetInstance();
    return display != nullptr && display->IsLoading();
}

// A missing manager counts as "not drawn", so the removal steps that wait for this do not hang.
bool IsMenuCarNoDraw(int slot) {
    const CarDispManager* display = CarDispManager::GetInstance();
    return display == nullptr || display->IsMenuCarNoDraw(slot);
}

void RemoveMenuCar(int slot) {
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->MenuCar_Remove(slot);
    }
}

// Returns -1 without a manager; the callers take a negative value as "no texture" and leave the
// movie's image alone. The car list passes range 0, the colour screen range 1.
int LargeLogo(int carId, int color, int range) {
    const CarDispManager* display = CarDispManager::GetInstance();
    return display != nullptr ? display->GetCarLogoTex(carId, color, kLogoLarge, range) : -1;
}

}  // namespace

// ---- What the screens share
// -------------------------------------------------------------------------------------------

const BuyCarScreen::Steps::Row BuyCarScreen::kCommonSteps[] = {
    {kModeInit, &BuyCarScreen::ModeInit},     {kModeDecide, &BuyCarScreen::ModeDecide},
    {kModeWait, &BuyCarScreen::ModeWait},     {kModeCreate, &BuyCarScreen::ModeCreate},
    {kModeRemove, &BuyCarScreen::ModeRemove}, {kModeInput, &BuyCarScreen::ModeInput},
};

// The maker screen shows no car, so it has no rows for creating or removing one.
const BuyCarScreen::Steps::Row BuyCarScreen::kMakerSteps[] = {
    {MenuLayoutCarMaker::kModeMakerInit, &BuyCarScreen::ModeInit},
    {MenuLayoutCarMaker::kModeMakerDecide, &BuyCarScreen::ModeDecide},
    {MenuLayoutCarMaker::kModeMakerWait, &BuyCarScreen::ModeWait},
    {MenuLayoutCarMaker::kModeMakerInput, &BuyCarScreen::ModeInput},
};

// The main movie is registered here for every screen; the car type screen adds its loading movie
// in its own constructor.
BuyCarScreen::BuyCarScreen(const char* name, std::span<const Steps::Row> steps, const char* movie)
    : m_pInput(GameInfo::GetInstance().GetGameInput()), m_movie(movie), m_steps(*this, name, steps, kModeInit) {
    AddMovie(m_movie);
}

void BuyCarScreen::Create() {
    ForEachMovie([](MenuLayoutStartSelFlashBase& movie) { movie.Create(); });
}

bool BuyCarScreen::IsEventAbort() const {
    return GameInfo::GetInstance().GetPlaceInfo().batchAbort;
}

// During an event abort each key reads as not pressed, as it does without an input device, so the
// screens need no abort test of their own before a key.
bool BuyCarScreen::IsKey(unsigned key) const {
    return m_pInput && !IsEventAbort() && m_pInput->IsMenuKey(key);
}

// A value set while the movie has no content is dropped, not kept for later. That is why the
// screens call Reset from ModeInit, once the movie is there.
void BuyCarScreen::SetInt(const char* variable, int value) {
    if (m_movie.GetContent() != nullptr) {
        m_movie.SetVariable(variable, ostrel::Value(value));
    }
}

void BuyCarScreen::Click() {
    ScriptLinks::Get().clickHandle();
    m_movie.PlaySEMove();
}

// Update and draw are switched apart: (true, false) keeps a movie running while it is hidden,
// which the car screens use until a car's picture is ready.
void BuyCarScreen::ShowMovie(bool update, bool draw) {
    m_movie.SetUpdateEnable(update);
    m_movie.SetDrawEnable(draw);
}

// ---- Maker
// ------------------------------------------------------------------------------------------------------------

MenuLayoutCarMaker::MenuLayoutCarMaker()
    : BuyCarScreen("MenuLayoutCarMaker", kMakerSteps, "MENU_D/B051/B051_10_01_SEL00") {}

void MenuLayoutCarMaker::Reset() {
    SetInt("sel_select00", 0);
    SetInt("up_select00", 0);
    AddMenuLayoutText("maker_name01", "");
    m_niDecided = 0;
}

// An index without a maker shows an empty name instead of keeping the old one.
void MenuLayoutCarMaker::SetMaker(int index) {
    SetInt("sel_select00", index);
    SetInt("up_select00", GetLevelFrame());
    const MenuBuyCarInfo::Maker* maker = MenuBuyCarInfo::GetMaker(index);
    AddMenuLayoutText("maker_name01", maker != nullptr ? maker->name : "");
}

// The stored selection may be outside the list, so it is clamped: -1 puts the cursor on maker 0.
void MenuLayoutCarMaker::SetCurrentMaker() {
    m_niCursor = std::clamp(MenuBuyCarInfo::GetInstance().mSelMaker, 0, MenuBuyCarInfo::kMakerCount - 1);
    SetMaker(m_niCursor);
}

// The export test comes before the table. Level 3 gives frame 50 in a region above REGION_JP and
// frame 4 otherwise; level 5 is past kLastExportLevel and gives frame 7 in both.
int MenuLayoutCarMaker::GetLevelFrame() {
    const Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    const int level = version.GetContentLevel();
    if (level <= kLastExportLevel && version.GetRegionCode() > Sys::VersionInfo::REGION_JP) {
        return kExportMakerFrame;
    }
    for (const LevelFrame& row : kMakerFrames) {
        if (row.level == level) {
            return row.frame;
        }
    }
    return level;
}

// Without a Go the mode stays the same, so this step runs again until the movie has been created.
void MenuLayoutCarMaker::ModeInit() {
    if (m_movie.IsCreated()) {
        ShowMovie(true, true);
        Reset();
        Go(kModeWait);
    }
}

void MenuLayoutCarMaker::ModeDecide() {
    m_niDecided = 1;
    // Reset comes before the maker is stored, so that it cannot undo the new choice.
    MenuBuyCarInfo::Reset();
    MenuBuyCarInfo::GetInstance().mSelMaker = m_niCursor;
    Go(kModeWait);
}

void MenuLayoutCarMaker::ModeInput() {
    if (IsKey(GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        Go(kModeDecide);
    }
    int step = 0;
    if (IsKey(GameInput::kCursorLeft)) {
        step = -1;
    } else if (IsKey(GameInput::kCursorRight)) {
        step = 1;
    }
    if (step != 0) {
        m_niPrevCursor = m_niCursor;
        // The cursor stops at both ends and does not wrap; at an end the clamp gives the old index
        // back and the click below is left out.
        m_niCursor = std::clamp(m_niCursor + step, 0, MenuBuyCarInfo::kMakerCount - 1);
        SetMaker(m_niCursor);
        if (m_niCursor != m_niPrevCursor) {
            Click();
        }
    }
}

// ---- Transmission
// -------------------------------------------------------------------------------------------------------

MenuLayoutCarTransmission::MenuLayoutCarTransmission()
    : BuyCarScreen("MenuLayoutCarTransmission", kCommonSteps, "MENU_D/B051/B051_10_04_SEL00") {}

// The stand runs before the base update, so the movie goes into its own update with this frame's
// car picture. Before kCarShown the stand is driven by IsCreateCarEnd instead.
void MenuLayoutCarTransmission::Update() {
    if (m_niCarState == kCarShown) {
        m_pStand->Update(true);
        SetCarTexture();
    }
    BuyCarScreen::Update();
}

void MenuLayoutCarTransmission::Reset() {
    SetInt("sel_select00", 0);
    m_niDecided = 0;
}

// Has to run before ModeCreate, which builds the car from the m_niCarId fetched here.
void MenuLayoutCarTransmission::SetCurrent() {
    m_niCarId = MenuBuyCarInfo::GetInstance().carId;
    SetInt("sel_select00", m_niCursor);
}

// Each call drives the stand one update further, so this is a step to be polled and not a plain
// query. kCarShown then hands the stand over to Update.
bool MenuLayoutCarTransmission::IsCreateCarEnd() {
    m_pStand->Update(false);
    if (m_pStand->IsLoading()) {
        return false;
    }
    m_niCarState = kCarShown;
    return true;
}

// Counts down before the cars go: with the 10 set by ModeRemove, eleven calls return false and the
// twelfth removes the car. The movie is already hidden by then.
bool MenuLayoutCarTransmission::RemoveCar() {
    if (m_niRemoveWait >= 0) {
        --m_niRemoveWait;
        return false;
    }
    m_pStand->RemoveCars();
    m_niCarState = kCarNone;
    return true;
}

void MenuLayoutCarTransmission::SetCarTexture() {
    // ModeCreate hid the movie; it is shown again here with the first valid texture, so the dummy
    // image does not appear in place of the car.
    if (const int texture = m_pStand->GetTexture(); texture >= 0) {
        m_movie.SetImage(kCarImage, static_cast<std::uint32_t>(texture));
        ShowMovie(true, true);
    }
}

void MenuLayoutCarTransmission::ModeInit() {
    if (m_movie.IsCreated()) {
        ShowMovie(true, true);
        Reset();
        Go(kModeWait);
    }
}

// The stand is reset first, then given its motion, car and render index. The colour comes from
// MenuBuyCarInfo, so it must have been chosen by now.
void MenuLayoutCarTransmission::ModeCreate() {
    m_pStand->Reset();
    m_pStand->SetMotion(kAroundMotion, 1);
    m_pStand->SetMotionFrame(-1);
    m_pStand->SetCar(0, 0, MakeCar(m_niCarId, MenuBuyCarInfo::GetInstance().color));
    m_pStand->SetRenderIndex(0);
    ShowMovie(false, false);
    m_niCarState = kCarSetUp;
    Go(kModeWait);
}

void MenuLayoutCarTransmission::ModeDecide() {
    m_niDecided = 1;
    // Cursor 0 is the automatic gearbox and stores 1; cursor 1 stores 0.
    MenuBuyCarInfo::GetInstance().automatic = m_niCursor == 0 ? 1 : 0;
    Go(kModeWait);
}

void MenuLayoutCarTransmission::ModeInput() {
    if (IsKey(GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        Go(kModeDecide);
        // Returning here keeps a left or right key in the same frame from moving the cursor after
        // the decision.
        return;
    }
    const int old = m_niCursor;
    if (IsKey(GameInput::kCursorLeft)) {
        m_niCursor = std::max(m_niCursor - 1, 0);
    } else if (IsKey(GameInput::kCursorRight)) {
        m_niCursor = std::min(m_niCursor + 1, 1);
    } else {
        return;
    }
    SetInt("sel_select00", m_niCursor);
    if (m_niCursor != old) {
        Click();
    }
}

void MenuLayoutCarTransmission::ModeRemove() {
    ShowMovie(false, false);
    m_niCarState = kCarRemoving;
    m_niRemoveWait = 10;
    Go(kModeWait);
}

// ---- The carousel
// ---------------------------------------------------------------------------------------------------------

MenuMoveCar::MenuMoveCar() {
    // The stands belong to the slots and are created once; Reset and Setup reuse them, so a new
    // list of cars needs no new stands.
    for (CarComp& slot : m_slots) {
        slot.stand = EntryLinks::Get().createCarStand();
    }
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        m_entries[i].index = i;
    }
}

void MenuMoveCar::FillCar(pb::Car& car, int carId) const {
    car = MakeCar(carId, 0);
}

// Empties the ring for a new list. It has to come before the Entry calls, since it sets the count
// to 0 and marks the entries unused.
void MenuMoveCar::Reset(FlashCommonInOut* movie) {
    m_niCount = 0;
    m_pMovie = movie;
    m_niRight = 0;
    m_niLeft = 0;
    m_niTextureSet = 0;
    LetGo();
    for (CarComp& slot : m_slots) {
        slot.state = kNotSetUp;
        slot.remaining = -1;
        slot.frame = 0;
        slot.direction = 1;
        slot.wait = 0;
        slot.extraSteps = 0;
        slot.stand->Reset();
    }
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        m_entries[i].index = i;
        m_entries[i].used = 0;
    }
    for (int car = 0; car < MENU_MANAGER_SET_CAR_MAX; ++car) {
        // Cars that are still being drawn are left in place; just those that are out of the
        // picture are removed.
        if (CarDispManager::GetInstance() != nullptr && IsMenuCarNoDraw(car)) {
            RemoveMenuCar(car);
        }
    }
}

// Entries take their places in the order of the calls, and the first one stands at the front after
// Start. A full list returns false and stays unchanged.
bool MenuMoveCar::Entry(int carId) {
    if (m_niCount >= kMaxEntries) {
        Sys::Printf(Sys::kLogWarning, "MenuMoveCar::Entry() not entry...\n");
        return false;
    }
    CarEntry& entry = m_entries[m_niCount];
    entry.used = 1;
    FillCar(entry.car, carId);
    ++m_niCount;
    return true;
}

// Picks the motion file and the frame counts by the number of entries, then places the cars. It
// therefore has to follow the last Entry call.
void MenuMoveCar::Start() {
    struct Motion {
        int entries;
        const char* file;
        int step;
        int ring;
    };
    // In each row the ring is the number of entries times the step, so a full turn brings each car
    // to the front once: 7 cars at 30 frames make 210.
    static constexpr Motion kMotions[] = {
        {1, "Flash/MOTION/SelectCar_C01.MED", 1, 1},    {2, "Flash/MOTION/SelectCar_C02.MED", 30, 60},
        {3, "Flash/MOTION/SelectCar_C03.MED", 30, 90},  {7, "Flash/MOTION/SelectCar_C07.MED", 30, 210},
        {8, "Flash/MOTION/SelectCar_C08.MED", 30, 240},
    };
    // Taken for a number of entries that has no row in the table.
    Motion chosen{0, "Flash/MOTION/SelectCar_C14.MED", kStepFrames, 420};
    for (const Motion& motion : kMotions) {
        if (motion.entries == m_niCount) {
            chosen = motion;
        }
    }
    m_niStepFrames = chosen.step;
    m_niRingFrames = chosen.ring;
    Setup(chosen.file);
}

// Lays the entries out around the front. With three cars, a step of 30 and a ring of 90, slot 0
// holds entry 0 at frame 0, slot 1 holds entry 2 at frame 60 and slot 2 holds entry 1 at frame 30.
// m_niLeft and m_niRight keep the entries at the two ends of the loaded stretch for ReloadSlots.
void MenuMoveCar::Setup(const char* motion) {
    LetGo();
    const int shown = GetShownCount();
    for (int k = 0; k < shown; ++k) {
        CarComp& slot = m_slots[k];
        slot.state = kNotSetUp;
        slot.remaining = -1;
        slot.direction = 1;
        slot.wait = 0;
        slot.extraSteps = 0;
        slot.stand->Reset();
        int entry = 0;
        int frame = 0;
        if (m_niCount == 1) {
            m_niRight = 1;
            m_niLeft = 1;
        } else if (k == kSlotCount - 1) {
            entry = 1;
            frame = m_niStepFrames;
            m_niRight = 1;
        } else if (k > 0) {
            entry = m_niCount - k;
            frame = m_niRingFrames - m_niStepFrames * k;
            m_niLeft = m_niCount - k;
        }
        slot.state = kShown;
        slot.entry = entry;
        slot.used = m_entries[entry].used;
        slot.car = m_entries[entry].car;
        slot.frame = frame;
        slot.stand->SetMotionFrame(frame);
        slot.stand->SetMotion(motion, k == 0 ? 1 : 0);
        slot.stand->SetCar(0, k, slot.car);
        // Slot 0's stand alone gets the render index; PlacePicture takes the picture for the whole
        // ring from that stand.
        if (k == 0) {
            slot.stand->SetRenderIndex(0);
        }
    }
}

// With more entries than slots, the slot that leaves one end of the loaded stretch is given the
// next entry for the other end. With ten entries in eight slots, left is 4 and right is 1. A turn
// to the plus side takes the slot of entry 1, moves left to 3 and right to 0, and reloads the slot
// with entry 3.
void MenuMoveCar::ReloadSlots() {
    if (m_niCount <= kSlotCount) {
        return;
    }
    // Neighbours on the closed ring: with ten entries, down(0) is 9 and up(9) is 0.
    const auto down = [&](int index) { return index == 0 ? m_niCount - 1 : index - 1; };
    const auto up = [&](int index) { return index == m_niCount - 1 ? 0 : index + 1; };
    for (int k = 0; k < GetShownCount(); ++k) {
        CarComp& slot = m_slots[k];
        // A slot that is still being reloaded, or is not moving, is passed over, so one step
        // cannot hand it a second entry.
        if (slot.state != kShown || slot.remaining <= 0) {
            continue;
        }
        // The slot must be past the right-hand place and hold the right-hand entry; a slot
        // elsewhere on the ring keeps its car.
        if (slot.direction > 0 && slot.frame > m_niStepFrames && slot.entry == m_niRight) {
            m_niLeft = down(m_niLeft);
            m_niRight = down(m_niRight);
            slot.entry = m_niLeft;
        } else if (slot.direction < 0 && slot.frame < m_niRingFrames - 6 * m_niStepFrames && slot.entry == m_niLeft) {
            m_niRight = up(m_niRight);
            m_niLeft = up(m_niLeft);
            slot.entry = m_niRight;
        } else {
            continue;
        }
        slot.used = m_entries[slot.entry].used;
        slot.car = m_entries[slot.entry].car;
        // This marks the slot; StepSlots does the exchange over the following frames.
        slot.state = kReload;
    }
}

// Takes a marked slot through its exchange, at most one state a frame: wait, remove the old car,
// create the new one, load, settle, shown. Returns false while a slot is on that way, which keeps
// PlacePicture from using an incomplete ring.
bool MenuMoveCar::StepSlots() {
    bool settled = true;
    for (int k = 0; k < GetShownCount(); ++k) {
        CarComp& slot = m_slots[k];
        slot.wait = std::max(slot.wait - 1, 0);
        switch (slot.state) {
        case kNotSetUp:
        case kShown:
            break;
        case kReload:
            slot.wait = 4;
            slot.state = kRemoveOld;
            break;
        case kRemoveOld:
            // The old car is removed after the wait and once the display no longer draws it, so it
            // is not taken away in the middle of being drawn.
            if (slot.wait == 0 && IsMenuCarNoDraw(k)) {
                RemoveMenuCar(k);
                slot.state = kCreating;
            }
            break;
        case kCreating:
            CreateMenuCar(k, slot.car);
            slot.stand->SetCar(0, k, slot.car);
            slot.state = kLoading;
            break;
        case kLoading:
            // The question goes to the display as a whole, so a slot also waits for cars that
            // other slots are loading.
            if (!IsDisplayLoading()) {
                slot.wait = 4;
                slot.state = kSettling;
            }
            break;
        case kSettling:
            if (slot.wait == 0) {
                slot.state = kShown;
            }
            break;
        default:
            Sys::Printf(Sys::kLogWarning, "MenuMoveCar::Ctrl() not mCarComp[ %d ].state =  %d...\n", k, slot.state);
            break;
        }
        // The range test relies on the states from kReload to kLoading following one another in
        // the enum; a new exchange state belongs between them.
        if ((slot.state >= kReload && slot.state <= kLoading) || (slot.state == kSettling && slot.wait > 0)) {
            settled = false;
        }
    }
    return settled;
}

// Moves a slot one frame along the ring and keeps the frame within 0..m_niRingFrames - 1. With a
// ring of 210, a step of 30 to the plus side from frame 180 ends at 210, which becomes 0, the
// front.
void MenuMoveCar::MoveSlots() {
    for (int k = 0; k < GetShownCount(); ++k) {
        CarComp& slot = m_slots[k];
        if (slot.remaining > 0) {
            --slot.remaining;
            slot.frame += slot.direction;
            if (slot.frame >= m_niRingFrames) {
                slot.frame = 0;
            } else if (slot.frame < 0) {
                slot.frame = m_niRingFrames - 1;
            }
        }
        // remaining is 0 just in the frame in which a step ends and becomes -1 or a new step
        // below, so the jump happens once for a step.
        if (m_niCount > kSlotCount && slot.remaining == 0) {
            // The positions in between are the hidden back of the ring.
            if (slot.frame == 2 * m_niStepFrames) {
                slot.frame = m_niRingFrames - 6 * m_niStepFrames;
            } else if (slot.frame == m_niRingFrames - 7 * m_niStepFrames) {
                slot.frame = m_niStepFrames;
            }
        }
        if (slot.remaining == 0) {
            // A move over several cars runs as single steps: extraSteps 2 gives three steps in
            // all, with the jump above applied between them.
            if (slot.extraSteps > 0) {
                --slot.extraSteps;
                slot.remaining = m_niStepFrames;
            } else {
                slot.remaining = -1;
            }
        }
        if (slot.state == kShown) {
            slot.stand->Update(false);
            if (!slot.stand->IsLoading()) {
                // Slot 0's stand poses the cars of all slots, with k naming the car. A slot in the
                // middle of an exchange keeps moving its frame but is not posed.
                m_slots[0].stand->PoseAt(slot.frame, k);
            }
        }
    }
}

// While a car is being exchanged no new texture is handed over, so the movie keeps the image it
// has.
void MenuMoveCar::PlacePicture(bool settled) {
    if (!settled && m_niCount > 0) {
        return;
    }
    const int texture = m_slots[0].stand->GetTexture();
    if (texture < 0) {
        return;
    }
    if (m_pMovie != nullptr) {
        m_pMovie->SetImage("cmn_car_dummy04.tga", static_cast<std::uint32_t>(texture));
    }
    m_niTextureSet = 1;
    // ChangeCarID lowers this flag. It comes up again with the first settled picture, which tells
    // the car list that the exchanged car can be seen.
    m_niSecondReady = 1;
}

// After kStillFrames frames without movement, loading or exchange, the stand is told to hold its
// picture. One restless frame starts the count again.
void MenuMoveCar::HoldWhileStill(bool settled) {
    bool still = settled && m_niTextureSet != 0 && IsMoveEnd();
    for (int k = 0; k < GetShownCount() && still; ++k) {
        still = !m_slots[k].stand->IsLoading();
    }
    if (!still) {
        LetGo();
        return;
    }
    m_niStillFrames = std::min(m_niStillFrames + 1, kStillFrames);
    if (m_niStillFrames == kStillFrames) {
        m_slots[0].stand->HoldPicture(true);
    }
}

// Has to be called before something changes the ring, as Move, Setup, Reset and Remove do;
// otherwise a held picture would not show the change.
void MenuMoveCar::LetGo() {
    m_niStillFrames = 0;
    m_slots[0].stand->HoldPicture(false);
}

// One frame of the carousel. ReloadSlots goes first so that StepSlots counts a newly marked slot
// as unsettled in the same frame, and the picture is taken after the cars have been moved.
void MenuMoveCar::Ctrl() {
    ReloadSlots();
    const bool settled = StepSlots();
    MoveSlots();
    PlacePicture(settled);
    HoldWhileStill(settled);
}

// Overwrites a move that is still running, so the caller first waits for IsMoveEnd. The direction
// is 1 or -1 and is added to the frame as it is.
void MenuMoveCar::Move(int direction, int extraSteps) {
    LetGo();
    for (int k = 0; k < GetShownCount(); ++k) {
        m_slots[k].direction = direction;
        m_slots[k].remaining = m_niStepFrames;
        m_slots[k].extraSteps = extraSteps;
    }
}

// True needs more than standing still: each shown slot must also have finished its exchange. An
// empty ring counts as ended.
bool MenuMoveCar::IsMoveEnd() const {
    for (int k = 0; k < GetShownCount(); ++k) {
        if (m_slots[k].remaining > 0 || m_slots[k].state != kShown) {
            return false;
        }
    }
    return true;
}

// Also drives the stands one update further. It stops at the first one that is loading, so the
// later stands get their turn when that one is done.
bool MenuMoveCar::IsLoading() {
    for (int k = 0; k < GetShownCount(); ++k) {
        EntryCarStand& stand = *m_slots[k].stand;
        stand.Update(false);
        if (stand.IsLoading()) {
            Sys::Printf(Sys::kLogInfo, "MenuMoveCar::IsLoading()\t[ %d ] is loading\n", k);
            return true;
        }
    }
    return false;
}

// Exchanges the first entry that holds the old car. The slot at frame 0, the front, is reloaded
// with it, so the ring should be standing still. Returns false if no entry holds the old car.
bool MenuMoveCar::ChangeCarID(int oldCarId, int newCarId) {
    for (int i = 0; i < m_niCount; ++i) {
        CarEntry& entry = m_entries[i];
        if (entry.used == 0 || static_cast<int>(entry.car.visual_model()) != oldCarId) {
            continue;
        }
        FillCar(entry.car, newCarId);
        for (int k = 0; k < GetShownCount(); ++k) {
            CarComp& slot = m_slots[k];
            if (slot.frame == 0) {
                slot.entry = entry.index;
                slot.used = entry.used;
                slot.car = entry.car;
                slot.state = kReload;
                // Lowered until the new car has been drawn; the car list holds its logo back for
                // that long.
                m_niSecondReady = 0;
            }
        }
        return true;
    }
    return false;
}

// The result points into the carousel's own table, so a later Reset and Entry or a ChangeCarID
// changes what it shows.
const MenuMoveCar::CarEntry* MenuMoveCar::FindEntry(int carId) const {
    for (int i = 0; i < m_niCount; ++i) {
        if (static_cast<int>(m_entries[i].car.visual_model()) == carId) {
            return &m_entries[i];
        }
    }
    return nullptr;
}

// Starts the removal and leaves the slots in kRemoveOld. Ctrl would go on from there and create
// the cars again, so it must not run afterwards; the car list leaves kCarShown first.
void MenuMoveCar::Remove() {
    Sys::Printf(Sys::kLogInfo, "MenuMoveCar::Remove()\n");
    LetGo();
    for (int k = 0; k < GetShownCount(); ++k) {
        CarComp& slot = m_slots[k];
        slot.stand->RemoveCars();
        slot.wait = 4;
        slot.state = kRemoveOld;
    }
}

// ---- Car type
// ---------------------------------------------------------------------------------------------------------

MenuLayoutCarType::MenuLayoutCarType()
    : BuyCarScreen("MenuLayoutCarType", kCommonSteps, "MENU_D/B051/B051_10_02_SEL00"),
      m_loading("MENU_D/B051/B051_TXLOADING_00") {
    AddMovie(m_loading);
    m_carIds.fill(-1);
    m_secondPictures.fill(-1);
    m_pictures.fill(-1);
    ResetCommand();
}

bool MenuLayoutCarType::IsLoading() {
    // One loading step of each movie, as the base takes it, and the default logo once the selection has loaded.
    const bool selection = m_movie.IsLoading();
    // The loading movie is asked first, so the || does not skip its loading step while the
    // selection is still loading.
    const bool loading = m_loading.IsLoading() || selection;
    if (!selection && m_niDefaultLogo < 0 && m_movie.IsCreated()) {
        const int index = GetMovieImageIndex(m_movie.GetDocument(), "cmn_car_logo_l_black00.tga");
        if (index >= 0) {
            // The movie's own logo texture is noted once, before another image replaces it, so
            // that SetLogoTexIdx can put it back.
            m_niDefaultLogo = static_cast<int>(m_movie.GetTextureTable()[index]);
        }
    }
    return loading;
}

// Numbers the movie's variables: 0 to 2 are single ones, 3 to 16 the icons of places 0 to 13, 17
// to 30 their new markers and 31 the help. Place 2 thus has its icon at 5 and its marker at 19.
// Other numbers are ignored.
void MenuLayoutCarType::SetValue(int number, int value) {
    static const auto kNames = [] {
        std::array<std::string, 32> names;
        names[0] = "sel_select00";
        names[1] = "car_icon_select00";
        names[2] = "car_new_select00";
        char name[40];
        for (int i = 0; i < 14; ++i) {
            std::snprintf(name, sizeof(name), "car_icon_img_select%02d", i);
            names[3 + i] = name;
            std::snprintf(name, sizeof(name), "car_icon_new_select%02d", i);
            names[17 + i] = name;
        }
        names[31] = "info_help_select00";
        return names;
    }();
    if (number >= 0 && number < static_cast<int>(kNames.size())) {
        SetInt(kNames[number].c_str(), value);
    }
}

void MenuLayoutCarType::Update() {
    if (m_niCarState == kCarShown) {
        m_carousel.Ctrl();
        // ModeCreate left the movie running but hidden; it is drawn once the carousel has
        // delivered a picture.
        if (m_carousel.IsTextureSet()) {
            ShowMovie(true, true);
        }
    }
    BuyCarScreen::Update();
}

void MenuLayoutCarType::Reset() {
    for (int number = 0; number < 32; ++number) {
        SetValue(number, 0);
    }
    for (const char* text : {"drive_speed00", "drive_type00", "drive_type01", "help_r3500"}) {
        AddMenuLayoutText(text, "");
    }
    m_niDecided = 0;
    m_niBack = 0;
}

// Fills two lists from the same rows. The carousel starts with the selected car, so that it stands
// at the front, while the arrays for the icons keep the row order, so that an index into them is
// the list index.
void MenuLayoutCarType::Build() {
    const BuyCarEdition edition = BuyCarEdition::Current();
    const int version = MenuBuyCarInfo::GetVersion(edition);
    MenuBuyCarInfo& info = MenuBuyCarInfo::GetInstance();
    m_niBack = 0;
    m_niListIndex = info.listIndex;
    mBuyCarData = MenuBuyCarInfo::GetBuyCarData(info.mSelMaker);
    const int rows = static_cast<int>(mBuyCarData.size());
    ResetCommand();
    // The early returns below leave the count at 0, and ModeInput then ignores all keys.
    m_niListCount = 0;
    m_carousel.Reset(&m_movie);
    m_carIds.fill(-1);
    if (MenuBuyCarInfo::GetMaker(info.mSelMaker) == nullptr) {
        Sys::Printf(Sys::kLogError, "Error: MenuLayoutCarType::Build()\tmBuyCarData[ 0x%x ]\n", 0u);
        return;
    }
    if (mBuyCarData.empty()) {
        Sys::Printf(Sys::kLogError, "Error: MenuLayoutCarType::Build()\tcarMax[ %d ]\n", rows);
        return;
    }
    int hidden = 0;
    // Counts the rows at the head of the list that are not offered, because the list index counts
    // offered cars. With one such row, list index 2 begins at row 3.
    while (hidden < rows && !MenuBuyCarInfo::IsOffered(mBuyCarData[hidden], version)) {
        ++hidden;
    }
    for (int i = 0; i < rows; ++i) {
        const BuyCarData& row = mBuyCarData[(m_niListIndex + hidden + i) % rows];
        if (MenuBuyCarInfo::IsOffered(row, version)) {
            m_carousel.Entry(MenuBuyCarInfo::GetColorCarID(row.carId, 0));
        }
    }
    for (const BuyCarData& row : mBuyCarData) {
        // The arrays have one place for each carousel entry, so offered cars beyond kMaxEntries
        // are left out.
        if (!MenuBuyCarInfo::IsOffered(row, version) || m_niListCount >= MenuMoveCar::kMaxEntries) {
            continue;
        }
        m_carIds[m_niListCount] = row.carId;
        m_secondPictures[m_niListCount] = row.secondPicture;
        m_pictures[m_niListCount] = row.picture;
        m_newMarkers[m_niListCount] = MenuBuyCarInfo::GetNewMarker(row, edition);
        ++m_niListCount;
    }
    // The remembered index may come from a longer list; an empty list gives 0.
    m_niListIndex = std::clamp(m_niListIndex, 0, std::max(m_niListCount - 1, 0));
    SetValue(0, m_niListCount - 1);
    SetIcons();
    SetCarInfo(m_niListIndex);
}

void MenuLayoutCarType::SetIcons() {
    for (int k = 0; k < m_niListCount; ++k) {
        SetValue(3 + k, m_pictures[k]);
        SetValue(17 + k, m_newMarkers[k] == 1 ? 1 : 0);
    }
}

// Turns the new marker and the help text off at once when the selection moves. ModeInput turns
// them on after the ring has stopped, so they do not appear beside a car that is still passing.
void MenuLayoutCarType::SetCarInfo(int index) {
    SetValue(1, index);
    if (index < 0 || index >= m_niListCount) {
        return;
    }
    const int carId = m_carIds[index];
    if (m_newMarkers[index] != 1) {
        SetValue(2, 0);
    }
    if (!GameInfo::GetInstance().IsSpecialCar(carId)) {
        SetValue(31, 0);
        AddMenuLayoutText("help_r3500", "");
    }
    // The dummy entry gets blank texts, and its specification is not looked up.
    if (carId == kDummyCarId) {
        AddMenuLayoutText("drive_speed00", " ");
        AddMenuLayoutText("drive_type01", " ");
    } else {
        const CarSpec spec = getCarSpec(carId);
        char gears[64];
        // The gearbox value counts from four gears: 2 is shown as 6.
        std::snprintf(gears, sizeof(gears), "%d%s", spec.gearbox + 4, Message(kMessageGears));
        AddMenuLayoutText("drive_speed00", gears);
        AddMenuLayoutText("drive_type01", Message(kDriveMessages[std::clamp(spec.driveLayout, 0, 3)]));
    }
    AddMenuLayoutText("drive_type00", Message(kMessageDriveTitle));
}

// An index outside the list, such as -1, brings back the movie's default logo, and so does a car
// that is not in the carousel. If the car's texture has not been read yet, the present logo stays.
void MenuLayoutCarType::SetLogoTexIdx(int index) {
    int logo = m_niDefaultLogo;
    if (index >= 0 && index < m_niListCount) {
        // The list keeps the row's car id, while the carousel holds the id that GetColorCarID gave
        // for colour 0; car 45 is looked up there as 46.
        const int carId = m_carIds[index] == 45 ? 46 : m_carIds[index];
        if (const MenuMoveCar::CarEntry* entry = m_carousel.FindEntry(carId)) {
            const int texture =
                LargeLogo(static_cast<int>(entry->car.visual_model()), static_cast<int>(entry->car.default_color()), 0);
            if (texture < 0) {
                Sys::Printf(Sys::kLogWarningD, "MenuLayoutCarColor::SetLogoTexIdx(). logo Texture not read\n");
                return;
            }
            logo = texture;
        } else {
            Sys::Printf(Sys::kLogWarningD, "MenuLayoutCarColor::SetLogoTexIdx(). pEntryInfo is NULL\n");
        }
    }
    if (logo >= 0 && m_movie.IsCreated()) {
        m_movie.SetImage("cmn_car_logo_l_black00.tga", static_cast<std::uint32_t>(logo));
    }
}

bool MenuLayoutCarType::IsCreateCarEnd() {
    if (m_carousel.IsLoading()) {
        return false;
    }
    m_niRemoveWait = 0;
    SetLogoTexIdx(m_niListIndex);
    m_niCarState = kCarShown;
    return true;
}

// With the 5 set by ModeRemove, six calls return false and the seventh starts the removal in the
// carousel.
bool MenuLayoutCarType::RemoveCar() {
    if (m_niRemoveWait >= 0) {
        --m_niRemoveWait;
        return false;
    }
    m_carousel.Remove();
    m_niCarState = kCarNone;
    return true;
}

void MenuLayoutCarType::ResetCommand() {
    // Notes where the lever is now, so that the next input has to be a change from this position.
    m_niLastShift = m_pInput ? m_pInput->GetShiftPosition() : -1;
    m_niInputCount = 0;
    m_niTargetCarId = -1;
    m_niTargetPicture = -1;
    m_niTargetSecondPicture = -1;
    m_sequence.fill(-1);
}

// Takes one lever position and compares it with the next place of the car's sequence. The sequence
// holds position + 1, and -1 ends it early: one that begins 2, 4, -1 is completed by positions 1
// and 3. True is returned at the last place; a wrong position starts over.
bool MenuLayoutCarType::CheckCommand(int shownCarId, int position) {
    if (m_niInputCount == 0) {
        const BuyCarData* found = nullptr;
        for (const BuyCarData& row : mBuyCarData) {
            // The exchange works both ways: the row is found by either of its two cars, and the
            // target is the other one.
            if (row.carId == shownCarId || (row.altCarId != BuyCarData::kNoCar && row.altCarId == shownCarId)) {
                found = &row;
                break;
            }
        }
        if (found == nullptr) {
            return false;
        }
        m_sequence = found->sequence;
        if (found->carId == shownCarId) {
            m_niTargetCarId = found->altCarId;
            m_niTargetPicture = found->altPicture;
            m_niTargetSecondPicture = found->altSecondPicture;
        } else {
            m_niTargetCarId = found->carId;
            m_niTargetPicture = found->picture;
            m_niTargetSecondPicture = found->secondPicture;
        }
    }
    const int at = m_niInputCount++;
    if (m_niInputCount > BuyCarData::kSequenceLength) {
        return false;
    }
    if (position + 1 != m_sequence[at]) {
        ResetCommand();
        return false;
    }
    if (at + 1 < BuyCarData::kSequenceLength && m_sequence[at + 1] != -1) {
        return false;
    }
    // ResetCommand also clears the targets, so they are saved and put back; ModeInput reads them
    // after the true result.
    const int target = m_niTargetCarId;
    const int picture = m_niTargetPicture;
    const int second = m_niTargetSecondPicture;
    ResetCommand();
    m_niTargetCarId = target;
    m_niTargetPicture = picture;
    m_niTargetSecondPicture = second;
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        sound->playSe(kSoundBank, kToneCarChange);
    }
    return true;
}

void MenuLayoutCarType::ModeInit() {
    if (!IsLoading()) {
        ShowMovie(true, true);
        m_loading.SetUpdateEnable(true);
        m_loading.SetDrawEnable(true);
        Reset();
        Go(kModeWait);
    }
}

void MenuLayoutCarType::ModeCreate() {
    m_carousel.Start();
    // Hidden but running until Update gets the first picture from the carousel.
    ShowMovie(true, false);
    m_niCarState = kCarStarting;
    Go(kModeWait);
}

// Runs for going back as well as for a choice; m_niBack tells the two apart. The list index is
// stored so that Build can open the list at the same car next time.
void MenuLayoutCarType::ModeDecide() {
    m_niDecided = 1;
    MenuBuyCarInfo& info = MenuBuyCarInfo::GetInstance();
    info.listIndex = m_niListIndex;
    if (m_niListIndex >= 0 && m_niListIndex < m_niListCount) {
        info.carId = m_carIds[m_niListIndex];
        info.pictureIndex = m_secondPictures[m_niListIndex];
    }
    Go(kModeWait);
}

void MenuLayoutCarType::ModeRemove() {
    ShowMovie(false, false);
    m_niCarState = kCarRemoving;
    m_niRemoveWait = 5;
    Go(kModeWait);
}

// The caller makes sure that the list has at least two cars, because the count is the divisor
// here. A half-entered lever sequence is dropped.
void MenuLayoutCarType::Steer(int step) {
    const int old = m_niListIndex;
    ResetCommand();
    Click();
    int index = old;
    do {
        // Adding the count keeps the index from going negative: with five cars, left from 0 gives
        // 4. Dummy cars are passed over, and the loop ends at the latest when it is back at the
        // start.
        index = (index + step + m_niListCount) % m_niListCount;
    } while (m_carIds[index] == kDummyCarId && index != old);
    m_niListIndex = index;
    SetCarInfo(index);
    SetLogoTexIdx(index);
    // Left turns the ring to the plus side, right to the minus side, a step for each car passed; from three cars on,
    // a wrap at either end is one step the other way round.
    const int difference = std::abs(index - old);
    const int last = m_niListCount - 1;
    const bool wraps = m_niListCount >= 3 && (old == 0 || old == last) && (index == 0 || index == last);
    int direction = step < 0 ? 1 : -1;
    // Move takes the steps beyond the first: going from 1 to 3 past a dummy car is a difference of
    // 2 and gives one extra step.
    int steps = difference == 0 ? 0 : difference - 1;
    if (wraps && old != index) {
        direction = old == 0 ? 1 : -1;
        steps = 0;
    }
    m_carousel.Move(direction, steps);
}

void MenuLayoutCarType::ModeInput() {
    const int shift = m_pInput ? m_pInput->GetShiftPosition() : -1;
    // While the ring turns or a car is being exchanged no input is taken; m_niLastShift stays, so
    // a lever change in that time is noticed afterwards.
    if (IsEventAbort() || !m_carousel.IsMoveEnd() || m_niListCount == 0) {
        return;
    }
    const int front = m_carIds[m_niListIndex];
    if (m_newMarkers[m_niListIndex] == 1) {
        SetValue(2, 1);
    }
    if (GameInfo::GetInstance().IsSpecialCar(front)) {
        SetValue(31, 1);
        AddMenuLayoutText("help_r3500", Message(kMessageSpecialHelp));
    }
    if (IsKey(GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        m_niBack = 0;
        Go(kModeDecide);
    } else if (m_niBackDisabled == 0 && IsKey(GameInput::kCursorBrake)) {
        m_movie.PlaySECancel();
        m_niBack = 1;
        Go(kModeDecide);
    } else if (m_niListCount > 1 && IsKey(GameInput::kCursorLeft)) {
        Steer(-1);
    } else if (m_niListCount > 1 && IsKey(GameInput::kCursorRight)) {
        Steer(1);
    }
    // After an exchange the logo waits until the new car has been drawn; the default logo stands
    // in for it meanwhile.
    if (m_niLogoPending != 0 && m_carousel.IsSecondReady()) {
        m_niLogoPending = 0;
        SetLogoTexIdx(m_niListIndex);
    }
    if (shift != m_niLastShift) {
        m_niLastShift = shift;
        // Neutral is remembered but not checked. A gear, neutral and the same gear again therefore
        // count as two inputs.
        if (shift != kNoGear) {
            const int shown = m_carIds[m_niListIndex];
            if (CheckCommand(shown, shift)) {
                if (m_carousel.ChangeCarID(shown, m_niTargetCarId)) {
                    // A target of -1 means that the row gives no replacement, and the present
                    // value stays.
                    if (m_niTargetCarId != -1) {
                        m_carIds[m_niListIndex] = m_niTargetCarId;
                    }
                    if (m_niTargetPicture != -1) {
                        m_pictures[m_niListIndex] = m_niTargetPicture;
                    }
                    if (m_niTargetSecondPicture != -1) {
                        m_secondPictures[m_niListIndex] = m_niTargetSecondPicture;
                    }
                    SetIcons();
                    SetCarInfo(m_niListIndex);
                    SetLogoTexIdx(-1);
                    m_niLogoPending = 1;
                } else {
                    Sys::Printf(Sys::kLogWarning, "Warning: MenuMoveCar::ChangeCarID()\tcarID[ %d ] is faild....\n",
                                shown);
                }
                // CheckCommand may have read the lever again through ResetCommand; the position
                // handled in this call is the one to keep.
                m_niLastShift = shift;
            }
        }
    }
}

// ---- Colour
// --------------------------------------------------------------------------------------------------------------

namespace {

// Has ten fields, as many as the chip text that Build prints.
constexpr const char* kEmptyChip = "0:0:0:0:0:0:0:0:0:0";

std::string JoinChips(const std::array<std::string, MenuLayoutCarColor::kMaxChips>& chips) {
    std::string text;
    for (size_t i = 0; i < chips.size(); ++i) {
        text += (i == 0 ? "" : ",") + chips[i];
    }
    return text;
}

}  // namespace

MenuLayoutCarColor::MenuLayoutCarColor()
    : BuyCarScreen("MenuLayoutCarColor", kCommonSteps, "MENU_D/B051/B051_10_03_COLOR_DEFAULT00") {
    m_chipColors.fill(-1);
    std::array<std::string, kMaxChips> chips;
    chips.fill(kEmptyChip);
    m_buttonStates = JoinChips(chips);
}

void MenuLayoutCarColor::SetText(const char* name, const std::string& text) {
    AddMenuLayoutText(name, text);
}

// A chip outside the row counts as a chip of the base car.
int MenuLayoutCarColor::GetChipCarId(int chip) const {
    return chip >= 0 && chip < kMaxChips && m_variantChips[chip] ? m_niVariantCarId : m_niBaseCarId;
}

void MenuLayoutCarColor::OnUpdate() {
    if (m_movie.GetContent() != nullptr) {
        // Written at every update, because Reset sets the same variable to 0 and the chips would
        // otherwise stay empty.
        m_movie.SetVariable("btn_states", ostrel::Value(m_buttonStates.c_str()));
    }
    if (m_niCarState == kCarShown) {
        m_pStand->SetMotionFrame(-1);
        m_pStand->Update(true);
        SetCarTexture();
    }
    BuyCarScreen::OnUpdate();
}

void MenuLayoutCarColor::Reset() {
    for (const char* variable : {"color_select00", "chip_select00", "btn_states", "info_help_select00"}) {
        SetInt(variable, 0);
    }
    for (const char* text : {"drive_speed00", "drive_type00", "drive_type01", "help_r3500"}) {
        SetText(text, "");
    }
    m_niDecided = 0;
    m_niBack = 0;
}

// Works out the colour row for the chosen car. Some colour places may belong to a second car id,
// the variant; these chips are added to the base car's own colours.
void MenuLayoutCarColor::Build() {
    const MenuBuyCarInfo& info = MenuBuyCarInfo::GetInstance();
    m_niCursor = 0;
    m_MakerID = info.GetMakerID();
    m_niBaseCarId = info.carId;
    const int baseColors = info.GetColorMax();
    m_variantChips.fill(false);
    m_niVariantCarId = m_niBaseCarId;
    int chips = baseColors;
    for (int c = 0; c < kMaxChips; ++c) {
        const int variant = MenuBuyCarInfo::GetColorCarID(m_niBaseCarId, c);
        if (variant != m_niBaseCarId) {
            m_variantChips[c] = true;
            m_niVariantCarId = variant;
            ++chips;
        }
    }
    // The chip row has six places: further colours are not offered.
    m_niChipCount = std::min(chips, kMaxChips);
    SetInt("color_select00", m_niChipCount - 1);
    if (GameInfo::GetInstance().IsSpecialCar(m_niBaseCarId)) {
        SetInt("info_help_select00", 1);
        SetText("help_r3500", Message(kMessageSpecialHelp));
    } else {
        SetInt("info_help_select00", 0);
        SetText("help_r3500", "");
    }
    const CarSpec spec = getCarSpec(m_niBaseCarId);
    char gears[64];
    std::snprintf(gears, sizeof(gears), "%d%s", spec.gearbox + 4, Message(kMessageGears));
    SetText("drive_speed00", gears);
    SetText("drive_type00", Message(kMessageDriveTitle));
    SetText("drive_type01", Message(kDriveMessages[std::clamp(spec.driveLayout, 0, 3)]));

    std::array<std::string, kMaxChips> chipTexts;
    chipTexts.fill(kEmptyChip);
    m_chipColors.fill(-1);
    int nextBase = 0;
    int nextVariant = 0;
    for (int j = 1; j <= m_niChipCount; ++j) {
        const bool variant = m_variantChips[j - 1];
        const int car = variant ? m_niVariantCarId : m_niBaseCarId;
        // Base car and variant count their colours separately. If the third of four chips is the
        // variant's, the colours are 0, 1, 0, 2.
        const int color = variant ? nextVariant++ : nextBase++;
        m_chipColors[j - 1] = color;
        // Without tones the chip keeps the empty text but still takes its place in the row.
        if (const auto tones = GetChipTones(m_MakerID, car, color, 0)) {
            char text[96];
            std::snprintf(text, sizeof(text), "%d:%d:%d:%d:%d:%d:%d:%d:%d:%d", j, tones->kind + 1, tones->kind + 1,
                          tones->red1, tones->green1, tones->blue1, tones->red2, tones->green2, tones->blue2, 0);
            chipTexts[j - 1] = text;
        }
    }
    m_buttonStates = JoinChips(chipTexts);
    if (m_movie.GetContent() != nullptr) {
        m_movie.SetVariable("btn_states", ostrel::Value(m_buttonStates.c_str()));
    }
    SetColor(0);
}

// Starts from the player's current car and replaces the model and the colour, so its other
// settings are kept. The chip's colour may be -1, which becomes 0.
void MenuLayoutCarColor::SetColor(int chip) {
    if (chip < 0 || chip >= kMaxChips) {
        return;
    }
    const int car = GetChipCarId(chip);
    const int color = std::max(m_chipColors[chip], 0);
    m_car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
    m_car.set_visual_model(static_cast<uint32_t>(car));
    m_car.set_default_color(static_cast<uint32_t>(color));
    // Asks for an exchange once a car exists; Build calls this earlier, and then the state stays
    // as it is.
    m_niCarState = m_bCarCreated ? kCarReload : m_niCarState;
    SetInt("chip_select00", chip);
    SetText("color_name00", GetPaintName(car, color, 0));
}

void MenuLayoutCarColor::ModeCreate() {
    m_niCarState = kCarCreate;
    m_niWait = 3;
    ShowMovie(true, false);
    m_bCarCreated = true;
    SetColor(m_niCursor);
    // Set a second time because SetColor, with m_bCarCreated already true, has just changed the
    // state to kCarReload.
    m_niCarState = kCarCreate;
    m_pStand->Reset();
    m_pStand->SetMotion(kAroundMotion, 1);
    m_pStand->SetMotionFrame(-1);
    m_pStand->SetRenderIndex(0);
    m_pStand->SetCar(0, 0, m_car);
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        struct Range {
            int first;
            int last;
        };
        // The first and last car id for each maker index. Maker 4 owns car 77 besides 51 to 65,
        // which is why it is requested separately below.
        static constexpr Range kMakerCars[] = {{0, 18},  {19, 27}, {28, 40}, {41, 50},
                                               {51, 65}, {66, 68}, {69, 71}, {72, 76}};
        if (m_MakerID >= 0 && m_MakerID < static_cast<int>(std::size(kMakerCars))) {
            for (int car = kMakerCars[m_MakerID].first; car <= kMakerCars[m_MakerID].last; ++car) {
                display->RequestReadLogoTex(car, true);
            }
            if (m_MakerID == 4) {
                display->RequestReadLogoTex(77, true);
            }
        } else {
            Sys::Printf(Sys::kLogWarning, "MenuLayoutCarColor::ModeCreate(). unknown m_MakerID = %d \n", m_MakerID);
            display->RequestReadLogoTex(0, true);
        }
    }
    Go(kModeWait);
}

bool MenuLayoutCarColor::IsCreateCarEnd() {
    m_niCarState = kCarLoading;
    m_pStand->Update(false);
    if (m_pStand->IsLoading()) {
        return false;
    }
    if (IsDisplayLoading()) {
        return false;
    }
    // After loading, the 3 from ModeCreate makes four more calls return false before the logo is
    // set and the car counts as shown.
    if (m_niWait >= 0) {
        --m_niWait;
        m_niCarState = kCarSettling;
        return false;
    }
    SetLogoTex();
    m_niCarState = kCarShown;
    return true;
}

bool MenuLayoutCarColor::RemoveCar() {
    if (m_niWait >= 0) {
        --m_niWait;
        m_niCarState = kCarRemoved;
        return false;
    }
    m_pStand->RemoveCars();
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        // Gives back the logos that ModeCreate requested, so the two have to stay paired.
        display->ReleaseLogoTex();
    }
    m_bCarCreated = false;
    m_niCarState = kCarNone;
    return true;
}

void MenuLayoutCarColor::SetCarTexture() {
    if (const int texture = m_pStand->GetTexture(); texture >= 0) {
        m_movie.SetImage(kCarImage, static_cast<std::uint32_t>(texture));
        ShowMovie(true, true);
    }
}

void MenuLayoutCarColor::SetLogoTex() {
    // Not each movie has this image; without it the logo is left out silently.
    if (!m_movie.IsCreated() || GetMovieImageIndex(m_movie.GetDocument(), "cmn_car_logo_l00.tga") < 0) {
        return;
    }
    const int texture = LargeLogo(static_cast<int>(m_car.visual_model()), static_cast<int>(m_car.default_color()), 1);
    if (texture < 0) {
        Sys::Printf(Sys::kLogWarningD, "MenuLayoutCarColor::Mode_B051103(). logo Texture not read\n");
        return;
    }
    m_movie.SetImage("cmn_car_logo_l00.tga", static_cast<std::uint32_t>(texture));
}

void MenuLayoutCarColor::ModeInit() {
    if (m_movie.IsCreated()) {
        ShowMovie(true, true);
        Reset();
        Go(kModeWait);
    }
}

void MenuLayoutCarColor::ModeDecide() {
    m_niDecided = 1;
    MenuBuyCarInfo& info = MenuBuyCarInfo::GetInstance();
    // The chip may belong to the variant, so the car id can change here together with the colour.
    info.carId = GetChipCarId(m_niCursor);
    info.color = std::max(m_chipColors[m_niCursor], 0);
    Go(kModeWait);
}

void MenuLayoutCarColor::ModeRemove() {
    m_niCarState = kCarReload;
    ShowMovie(true, false);
    m_niWait = 3;
    Go(kModeWait);
}

// Besides the keys this runs the exchange after a colour change: wait until the old car is not
// drawn, remove it, pause, create the new one, load, settle, show. Keys are taken in kCarShown, so
// a second change cannot interrupt the first.
void MenuLayoutCarColor::ModeInput() {
    m_niWait = std::max(m_niWait - 1, 0);
    switch (m_niCarState) {
    case kCarCreate:
        CreateMenuCar(0, m_car);
        m_pStand->SetCar(0, 0, m_car);
        m_niCarState = kCarLoading;
        break;
    case kCarLoading:
        if (!IsDisplayLoading() && !m_pStand->IsLoading()) {
            m_niWait = 3;
            m_niCarState = kCarSettling;
        }
        break;
    case kCarSettling:
        if (m_niWait == 0) {
            SetLogoTex();
            m_niCarState = kCarShown;
            Input();
        }
        break;
    case kCarReload:
        if (IsMenuCarNoDraw(0)) {
            RemoveMenuCar(0);
            m_niWait = 3;
            m_niCarState = kCarRemoved;
        }
        break;
    case kCarRemoved:
        if (m_niWait == 0) {
            // Creation waits until the pause set at the removal has run out, so the old car is
            // gone for some frames first.
            m_niCarState = kCarCreate;
        }
        break;
    case kCarShown:
        Input();
        break;
    case kCarNone:
        break;
    default:
        Sys::Printf(Sys::kLogWarning, "MenuLayoutCarColor::Mode_B051103() unkonwn m_CarState[ %d ]\n", m_niCarState);
        break;
    }
}

void MenuLayoutCarColor::Input() {
    if (IsEventAbort()) {
        return;
    }
    if (IsKey(GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        m_niBack = 0;
        Go(kModeDecide);
    } else if (m_niBackDisabled == 0 && IsKey(GameInput::kCursorBrake)) {
        m_movie.PlaySECancel();
        m_niBack = 1;
        Go(kModeDecide);
    }
    if (IsKey(GameInput::kCursorLeft)) {
        // The cursor stops at both ends; at an end neither the car is reloaded nor the click
        // played.
        if (m_niCursor > 0) {
            --m_niCursor;
            SetColor(m_niCursor);
            Click();
        }
    } else if (IsKey(GameInput::kCursorRight)) {
        if (m_niCursor + 1 < m_niChipCount) {
            ++m_niCursor;
            SetColor(m_niCursor);
            Click();
        }
    }
}

}  // namespace Mode
