/*
 * Shows menu cars in texture renders, with the camera and the car poses taken from recorded
 * flights. A slot ties together a render, a car and a place in a flight. CreateRenderTexture
 * starts reading the flight, SetCar queues a car, and Load, called repeatedly, moves everything
 * on: it reads the flights, then creates queued cars, then steps each slot by one frame. Stop
 * halts this until Reset. The remaining functions fill in the player's data from a server car and
 * answer colour and car list queries.
 */
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"

#include <algorithm>
#include <cmath>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr const char* kDataRoot = "sim:/data/";
/// The one flight that comes with a second one, which slots may follow instead.
constexpr std::string_view kTwoFlightMotion = "Flash/MOTION/DressUpRotationHeight04.MED";
// Read after the first flight and selected as motion 1 through SetIDRepCut.
constexpr const char* kSecondFlight = "Flash/MOTION/AroundCam02.MED";
constexpr qoColor kClearColor = {0.4f, 0.4f, 0.4f, 0.0f};
constexpr int kPlainDrawType = 1;
constexpr int kLightPreset = 0;
constexpr int kNameChars = 15;
constexpr int kSearchCodeChars = 63;
constexpr int kLastRegion = 47;

/// The makers' groups of display car ids.
constexpr int kGroupCount = 8;
constexpr int kGroupCapacity = 32;
// The counts cut kGroupCars into consecutive runs and must add up to its 40 entries. Group 0 takes
// the first 8, so group 1 starts at car 27.
constexpr std::array<int, kGroupCount> kGroupCounts = {8, 6, 8, 5, 4, 3, 3, 3};
constexpr int kGroupCars[] = {18, 12, 9,  8,  11, 5,  4,  0,  27, 23, 19, 24, 20, 21, 40, 38, 36, 29, 35, 33,
                              31, 37, 44, 41, 45, 48, 43, 51, 55, 52, 62, 66, 67, 68, 69, 70, 71, 72, 74, 75};

std::array<std::array<int, kGroupCapacity>, kGroupCount> MakeGroupTable() {
    std::array<std::array<int, kGroupCapacity>, kGroupCount> table{};
    int next = 0;
    for (int group = 0; group < kGroupCount; ++group) {
        // Unused places hold -1, because 0 is a real car id, the last of group 0.
        table[group].fill(-1);
        for (int i = 0; i < kGroupCounts[group]; ++i) {
            table[group][i] = kGroupCars[next++];
        }
    }
    return table;
}

const std::array<std::array<int, kGroupCapacity>, kGroupCount> kGroupTable = MakeGroupTable();

TextureRender::Param MakeRenderParam(std::uint32_t texture, int width, int height) {
    TextureRender::Param param;
    TextureRender::InitParam(param);
    param.texture = texture;
    param.width = width;
    param.height = height;
    param.referenceWidth = width;
    param.referenceHeight = height;
    param.fov = MenuCarUtil::kDefaultFov;
    param.clearColor = kClearColor;
    return param;
}

/// The colour code as the car display takes it.
void ApplyColorCode(CarDispManager::MenuCarCreateParam& param, int code) {
    // One number covers both kinds of colour. The first custom code becomes custom colour 1, which
    // leaves 0 to mean that the default colour counts.
    if (code >= MenuCarUtil::kFirstCustomColorCode) {
        param.cusColor = code - (MenuCarUtil::kFirstCustomColorCode - 1);
    } else {
        param.defColor = code;
        param.cusColor = 0;
    }
}

// The inverse of ApplyColorCode: custom colour 3 gives the first custom code plus 2. A custom
// colour wins over the default one.
int ColorCodeOf(const CarDispManager::MenuCarCreateParam& param) {
    return param.cusColor > 0 ? param.cusColor + MenuCarUtil::kFirstCustomColorCode - 1 : param.defColor;
}

CarColorRequest MakeColorRequest(int manufacturer, int visualModel, int code) {
    CarColorRequest request{.maker = manufacturer, .carId = visualModel};
    if (code >= MenuCarUtil::kFirstCustomColorCode) {
        request.cusColor = code - (MenuCarUtil::kFirstCustomColorCode - 1);
    } else {
        request.defColor = code;
    }
    return request;
}

// Truncates and does not round: 0.5 gives 127, and 1.0 gives 255.
int ToByte(float value) {
    return static_cast<int>(value * 255.0f);
}

}  // namespace

// A focal length of 0 in a record stands for none, so the set's default is used; if no angle can
// be worked out from that either, kDefaultFov is. The record must be a valid index, which
// UpdateSlot sees to.
float GetFlightFov(const SceneMovieCameraSet& cameras, int record) {
    float focal = cameras.frames[record].focalLength;
    if (focal == 0.0f) {
        focal = cameras.GetDefaultFocalLength();
    }
    return GetMovieFieldOfView(focal, cameras.GetFilmAperture()).value_or(MenuCarUtil::kDefaultFov);
}

MenuCarUtil::MenuCarUtil() {
    // The handle and the render ids need valid values first, since Reset frees the file and
    // removes each render whose id is not kNoRender.
    Sys::File::InitHandle(m_file);
    m_renderIds.fill(kNoRender);
    Reset();
}

MenuCarUtil::~MenuCarUtil() {
    Reset();
    Sys::File::FreeData(m_file);
}

// The start values mean: play once (loop 0), no held frame (-1), first flight, first frame, and
// one record per frame (divisor 1).
void MenuCarUtil::ResetSlotMotion() {
    m_loops.fill(0);
    m_fixedFrames.fill(-1);
    m_motionSelect.fill(0);
    m_frames.fill(0);
    m_divisors.fill(1);
}

void MenuCarUtil::ReleaseMotions() {
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    for (int motion = 0; motion < kMotionCount; ++motion) {
        releaseMovieCameraMatrices(m_cameras[motion]);
        releaseMovieData(m_motions[motion]);
    }
    Sys::File::FreeData(m_file);
    // With no motion counted as loaded, SetIDRepCut refuses each selection until a flight has been
    // read again.
    m_niMotionCount = 0;
    m_niMotionsLoaded = 0;
    m_paths = {};
    m_bLoadFailureLogged = false;
}

// Gives back the renders and the flights and returns to idle, the one state in which
// CreateRenderTexture starts a new flight. It also lifts the halt that Stop sets.
void MenuCarUtil::Reset() {
    m_bHalted = false;
    ResetSlotMotion();
    m_niState = kIdle;
    k529::protobuf::Car empty;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_params[slot] = {};
        m_params[slot].setParamProCar(empty, true, true);
        m_carIds[slot] = 0;
        m_colorCodes[slot] = 0;
        m_createPending[slot] = false;
        m_defaultDraw[slot] = true;
        if (m_renderIds[slot] != kNoRender) {
            Game::MenuManager::RemoveTextureRender(m_renderIds[slot]);
            m_renderIds[slot] = kNoRender;
        }
    }
    ReleaseMotions();
    m_auras = {};
    m_niVsStar = 0;
}

int MenuCarUtil::SetRenderTexture(int width, int height, int slot) {
    if (!IsSlot(slot)) {
        return kNoRender;
    }
    // The old render goes first because the new one takes the same texture, numbered from the
    // slot: slot 2 uses kFirstTexture + 2.
    if (m_renderIds[slot] != kNoRender) {
        Game::MenuManager::RemoveTextureRender(m_renderIds[slot]);
    }
    m_renderIds[slot] = Game::MenuManager::CreateTextureRender(
        MakeRenderParam(kFirstTexture + static_cast<std::uint32_t>(slot), width, height));
    return m_renderIds[slot];
}

void MenuCarUtil::StartLoad(int motion) {
    Sys::File::FreeData(m_file);
    Sys::File::Load(m_paths[motion], m_file);
}

// The first call from idle picks the flight, loop and held frame for all slots. Later calls only
// make their render and ignore those arguments, so several slots can share one flight.
int MenuCarUtil::CreateRenderTexture(const std::string& motion, int width, int height, int slot, int fixedFrame,
                                     int loop) {
    const int id = SetRenderTexture(width, height, slot);
    if (m_niState != kIdle) {
        return id;
    }
    m_niMotionsLoaded = 0;
    m_paths[0] = kDataRoot + motion;
    m_niMotionCount = 1;
    if (motion == kTwoFlightMotion) {
        m_paths[1] = std::string(kDataRoot) + kSecondFlight;
        m_niMotionCount = 2;
    }
    StartLoad(0);
    m_loops.fill(loop);
    m_fixedFrames.fill(fixedFrame);
    m_motionSelect.fill(0);
    m_niState = kLoadingMotion;
    return id;
}

// Unlike Reset, this drops the render ids without removing the renders, and a later Reset no
// longer knows them. Load does nothing while m_bHalted is set.
void MenuCarUtil::Stop() {
    m_niState = kIdle;
    m_bHalted = true;
    ResetSlotMotion();
    ReleaseMotions();
    m_renderIds.fill(kNoRender);
}

// Covers the file read alone. It is already false when the data has arrived but Load has not yet
// taken it, so it does not tell that a car can be seen.
bool MenuCarUtil::IsMotionLoading() const {
    return Sys::File::IsLoading(m_file);
}

void MenuCarUtil::SetRepCutAll(int loop, int fixedFrame) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        m_loops[slot] = loop;
        // Playing resumes from the frame held until now, so it must be copied before the new value
        // overwrites it. A slot held at 120 and then given -1 plays on from 120. One that was not
        // held gets -1, which UpdateSlot shows as record 0 before counting up.
        m_frames[slot] = m_fixedFrames[slot];
        m_fixedFrames[slot] = fixedFrame;
        m_motionSelect[slot] = 0;
    }
}

int MenuCarUtil::SetIDRepCut(int slot, int loop, int fixedFrame, int motion) {
    // Only flights already read can be selected; motion 1 is refused until the second flight is
    // in. A refusal returns 0 and leaves the slot as it was.
    if (!IsSlot(slot) || motion < 0 || motion >= m_niMotionsLoaded) {
        Sys::Printf(Sys::kLogWarningD,
                    " MenuCarUtil::SetIDRepCut() [id, rep, cut, sel] = [%d, %d, %d, %d] load_movie_count = %d\n", slot,
                    loop, fixedFrame, motion, m_niMotionsLoaded);
        return 0;
    }
    m_loops[slot] = loop;
    m_motionSelect[slot] = motion;
    m_frames[slot] = m_fixedFrames[slot];
    m_fixedFrames[slot] = fixedFrame;
    return 1;
}

// Reads the finished file into the next free motion. The caller raises m_niMotionsLoaded, so on
// failure the motion does not count as loaded.
bool MenuCarUtil::TakeLoadedMotion() {
    if (m_file.result != Sys::File::Handle::kSucceeded || m_file.data == nullptr) {
        return false;
    }
    const int motion = m_niMotionsLoaded;
    const bool read = loadMovieData(m_motions[motion], m_file.GetBytes());
    // Freed only after the parse, which reads these bytes, and on a failed parse too.
    Sys::File::FreeData(m_file);
    if (!read) {
        return false;
    }
    buildMovieCameraMatrices(m_cameras[motion], m_motions[motion]);
    // Car tracks come from the first flight alone; a slot on the second flight changes its camera
    // but keeps these poses.
    if (motion == 0) {
        for (int car = 0; car < kWorkCount; ++car) {
            setEventCarDataFromMovie(m_cars[car], m_motions[0], car);
        }
    }
    return true;
}

// Meant to be called once a frame, as each call in the running states advances the slots by one
// frame. Reaching kAllDrawn does not stop it: cars and cameras go on being updated.
void MenuCarUtil::Load() {
    if (!Game::MenuManager::Exists() || m_bHalted || m_niState == kIdle) {
        return;
    }
    if (m_niState == kLoadingMotion) {
        if (Sys::File::IsLoading(m_file)) {
            return;
        }
        if (!TakeLoadedMotion()) {
            // Without the flight the cars are not shown; the screen goes on with an empty picture.
            if (!m_bLoadFailureLogged) {
                Sys::Printf(Sys::kLogError, " MenuCarUtil::Load FAILED %s\n", m_paths[m_niMotionsLoaded].c_str());
                m_bLoadFailureLogged = true;
            }
            Sys::File::FreeData(m_file);
            m_niState = kRunning;
            return;
        }
        // The flights share one file handle, so the second starts only after the first is taken.
        // No car is created until the last is in.
        ++m_niMotionsLoaded;
        if (m_niMotionsLoaded < m_niMotionCount) {
            StartLoad(m_niMotionsLoaded);
        } else {
            m_niState = kRunning;
        }
        return;
    }

    CarDispManager* const display = CarDispManager::GetInstance();
    for (int slot = 0; slot < kSlotCount && display != nullptr; ++slot) {
        // A car still being drawn is not replaced yet. The slot stays pending and is tried again
        // on the next call; meanwhile UpdateSlot gives it no pose.
        if (!m_createPending[slot] || !display->IsMenuCarNoDraw(slot)) {
            continue;
        }
        display->MenuCar_Remove(slot);
        CreateParam param = m_params[slot];
        // The slot's own car id and colour code are written over the stored parameters, in a copy,
        // so GetCreateParam still answers what SetCar was given.
        param.carType = m_carIds[slot];
        ApplyColorCode(param, m_colorCodes[slot]);
        display->MenuCar_Create(slot, &param);
        if (!m_defaultDraw[slot]) {
            display->SetMenuCarDrawMode(slot, kPlainDrawType);
        }
        m_createPending[slot] = false;
    }
    // Flights stand still while car data loads, so that their opening frames are not spent on cars
    // that cannot be seen.
    if (display != nullptr && display->IsLoading()) {
        return;
    }
    bool allDrawn = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        UpdateSlot(slot);
        // Slots that loop or have no render do not hold the state back. If there are no others,
        // kAllDrawn is reached at once.
        if (m_loops[slot] == 0 && m_renderIds[slot] != kNoRender) {
            const TextureRender* render = Game::MenuManager::GetTextureRender(m_renderIds[slot]);
            allDrawn = allDrawn && render != nullptr && render->GetState() != TextureRender::State::Created;
        }
    }
    if (allDrawn) {
        m_niState = kAllDrawn;
    }
}

// Steps the slot's frame counter, then points its render at the matching camera record and car
// pose.
void MenuCarUtil::UpdateSlot(int slot) {
    const SceneMovieCameraSet& cameras = m_cameras[m_motionSelect[slot]];
    const int count = static_cast<int>(cameras.frames.size());
    const int current = m_frames[slot];
    int shown = current;
    // A held frame also sets the counter. Otherwise the counter moves on while this call still
    // shows the old value: with 100 records, frame 99 is shown and then followed by 0 if the loop
    // value is 1, or by 99 again if it is 0.
    if (m_fixedFrames[slot] != -1) {
        shown = m_fixedFrames[slot];
        m_frames[slot] = shown;
    } else if (current < count - 1) {
        m_frames[slot] = current + 1;
    } else if (m_loops[slot] == 1) {
        m_frames[slot] = 0;
    }
    // Tested after the counter has moved, so a slot without a render still keeps pace with the
    // others.
    if (count == 0 || m_renderIds[slot] == kNoRender) {
        return;  // A flight that failed or has no frames shows nothing.
    }
    // With a divisor of 2, frame 9 shows record 4. The lower limit of 1 keeps a divisor of 0 from
    // dividing by zero, and an index outside the flight falls back to record 0.
    const int index = shown / std::max(m_divisors[slot], 1);
    const int record = index >= 0 && index < count ? index : 0;
    Game::MenuManager::MenuManager* const scene = Game::MenuManager::GetInstance();
    if (scene == nullptr) {
        return;
    }
    const int render = m_renderIds[slot];
    Game::MenuManager::SetLightPreset(*scene, render, kLightPreset);
    Game::MenuManager::SetCamera(*scene, render, cameras.frames[record].matrix);
    Game::MenuManager::SetFov(*scene, render, GetFlightFov(cameras, record));
    const EventSceneCarData& track = m_cars[0];
    // The camera is already set by now, but a car waiting to be replaced must not be posed.
    if (m_createPending[slot] || track.frameCount == 0) {
        return;
    }
    // Limited by the track's own length, which can differ from the camera's. Index 150 with 100
    // track frames uses pose 0, even if the camera has a record 150.
    const int pose = index >= 0 && index < track.frameCount ? index : 0;
    Game::MenuManager::SetCarPose(*scene, render, 0, slot, &track.disp[pose], &track.effect[pose]);
}

// Only queues the car; Load creates it. Returns false while an earlier car is still waiting, so
// the caller must try again to have the new one shown.
bool MenuCarUtil::SetCar(int slot, const CreateParam* param) {
    if (param == nullptr || !IsSlot(slot) || m_createPending[slot]) {
        return false;
    }
    m_createPending[slot] = true;
    m_defaultDraw[slot] = true;
    m_carIds[slot] = param->carType;
    m_colorCodes[slot] = ColorCodeOf(*param);
    // A new car has to be drawn before the slots count as finished again.
    if (m_niState == kAllDrawn) {
        m_niState = kRunning;
    }
    m_params[slot] = *param;
    return true;
}

// False has Load switch the new car to kPlainDrawType. Call it after SetCar, which sets the value
// back to true, and before Load creates the car.
void MenuCarUtil::SetDefaultDraw(int slot, bool plain) {
    if (IsSlot(slot)) {
        m_defaultDraw[slot] = plain;
    }
}

const MenuCarUtil::CreateParam* MenuCarUtil::GetCreateParam(int slot) const {
    return IsSlot(slot) ? &m_params[slot] : nullptr;
}

int MenuCarUtil::GetRenderId(int slot) const {
    return IsSlot(slot) ? m_renderIds[slot] : kNoRender;
}

// Needs the slot's car and render to be set first. When a condition fails, even for one work, the
// shared draw switch goes off and the auras of the other works stop being drawn as well.
void MenuCarUtil::SetupAura(int work, const k529::protobuf::Car* car) {
    const bool isWork = work >= 0 && work < kWorkCount;
    TextureRender* const render =
        isWork && m_renderIds[work] != kNoRender ? Game::MenuManager::GetTextureRender(m_renderIds[work]) : nullptr;
    if (isWork && m_params[work].carType != CAR_ID_NON && car != nullptr && render != nullptr &&
        render->GetTexture() != TextureRender::kNone) {
        m_auras[work] = MenuAuraEffect::Setup(work, render, *car, 0);
        return;
    }
    if (isWork) {
        m_auras[work] = {};
    }
    MenuAuraEffect::SetMenuDraw(0);
}

qoColor MenuCarUtil::GetAura(int work) const {
    return work >= 0 && work < kWorkCount ? m_auras[work] : qoColor{};
}

void MenuCarUtil::SetUserCar(const k529::protobuf::Car& car) {
    GameInfo& game = GameInfo::GetInstance();
    game.SetRaceCarInfo(0, RaceCarInfo(car));
    // This is a copy: nothing below takes effect until SetUserData writes it back.
    UserData user = game.GetUserData();
    user.netCarId = car.car_id();  // What the play's saves are filed under.
    user.name = common::CutUtf8(car.name(), kNameChars);
    user.searchCode = common::CutUtf8(car.search_code(), kSearchCodeChars);
    user.carId = static_cast<int>(car.visual_model());
    user.makerId = static_cast<int>(car.manufacturer());
    // The server's values index the menus' tables: a region or class beyond them is none.
    const int region = static_cast<int>(car.region_id());
    user.regionId = region >= 0 && region <= kLastRegion ? region : 0;
    // A class out of range moves to the nearest end, whereas a region out of range becomes 0. The
    // old class is set to the same value, so the two do not differ after this.
    user.classInfo.mClassID = std::clamp(static_cast<int>(car.level()), ClassInfo::kBest, ClassInfo::kNovice);
    user.classInfo.mOldClassID = user.classInfo.mClassID;
    user.tuning.carId = user.carId;
    user.tuning.power = static_cast<int>(car.tune_power());
    user.tuning.handling = static_cast<int>(car.tune_handling());
    // Takes no arguments, so the tuning's car id, power and handling must be in place before it.
    user.tuning.CalcHorsePower();
    user.dressUp = GetDressUp(car);
    game.SetUserData(user);
    HonorProc::SetHonor(car.title());
}

void MenuCarUtil::MakeColorParam(int colorCode, CreateParam& param) {
    const GameInfo& game = GameInfo::GetInstance();
    // The colour is tried on a copy, which leaves the player's own car record unchanged.
    k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    car.set_visual_model(game.GetCarID(0));
    if (colorCode >= kFirstCustomColorCode) {
        car.set_custom_color(colorCode - (kFirstCustomColorCode - 1));
    } else {
        car.set_default_color(colorCode);
        // Without this, a custom colour already on the car would win over the chosen default one.
        car.set_custom_color(0);
    }
    param.setParamProCarIfAny(&car, false);
}

std::string MenuCarUtil::GetColorName(int manufacturer, int visualModel, int colorCode) {
    const CarColorRequest request = MakeColorRequest(manufacturer, visualModel, colorCode);
    const char* name = Game::CarColorManager::GetColorName(&request);
    m_text = name != nullptr ? name : "";
    return m_text;
}

// Builds one line of numbers for a colour chip, or an empty text if the car has no such colour.
// Chip 0 with shader 4, colours (1, 0.5, 0) and (0, 0, 0) and flag -1 gives
// "1:5:5:255:127:0:0:0:0," and a line break; flag 1 adds ":1" before the comma.
std::string MenuCarUtil::ChipText(int chip, const CarColorRequest& request, int flag) {
    CarShaderParam colors;
    m_text.clear();
    if (!Game::CarColorManager::GetCarBodyColor2D(&colors, &request)) {
        return m_text;
    }
    const int shader = Game::CarColorManager::GetShaderInt(&request, Game::CarColorManager::kIconId) + 1;
    const qoVector4& first = colors.bodyColor1;
    const qoVector4& second = colors.bodyColor2;
    const int values[] = {chip + 1,        shader,           shader,           ToByte(first.x),  ToByte(first.y),
                          ToByte(first.z), ToByte(second.x), ToByte(second.y), ToByte(second.z), flag};
    const std::size_t count = flag != -1 ? 10 : 9;
    for (std::size_t i = 0; i < count; ++i) {
        m_text += std::to_string(values[i]);
        m_text += i + 1 < count ? ":" : ",\n";
    }
    return m_text;
}

std::string MenuCarUtil::GetColorChipText(int chip, int manufacturer, int visualModel, int colorIndex, int flag) {
    return ChipText(chip, MakeColorRequest(manufacturer, visualModel, colorIndex), flag);
}

std::string MenuCarUtil::GetCustomColorChipText(int chip, int manufacturer, int visualModel, int customIndex,
                                                int flag) {
    // Custom indices count from 0 here, so index 0 asks for custom colour 1.
    return ChipText(chip, MakeColorRequest(manufacturer, visualModel, customIndex + kFirstCustomColorCode), flag);
}

int MenuCarUtil::GetGroupCarCount(int group) {
    return group >= 0 && group < kGroupCount ? kGroupCounts[group] : 0;
}

int MenuCarUtil::GetGroupCarId(int group, int index) {
    // The limit is the table's width, not the group's count: index 8 of group 0 is allowed and
    // reads the filler -1.
    if (group < 0 || group >= kGroupCount || index < 0 || index >= kGroupCapacity) {
        return -1;
    }
    return kGroupTable[group][index];
}

int MenuCarUtil::GetGroupLinkedCarId(int group, int index) {
    const int carId = GetGroupCarId(group, index);
    // The check keeps the filler -1 from being looked up as a car.
    return carId >= 0 ? getCarSpec(carId).sisterCarId : -1;
}

}  // namespace Mode
