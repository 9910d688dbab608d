/*
 * Puts the cars of several works into one render of the menu scene, posed by a camera flight, and
 * hands the render's texture to an image of a layout. The setters mostly record what is wanted;
 * repeated calls of Update carry it out over several frames. Update goes through Prepare, which
 * creates cars, makes the render and loads the flight, then Pose, which places camera and cars,
 * and last the layout's texture table. Flights, render id and file handle live in the MenuCarUtil
 * held as m_storage, whose private members are used directly. Setting a car or a motion counts as
 * a request, and m_bReady marks a finished picture that Update may leave alone.
 */
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"

#include <algorithm>
#include <bit>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr const char* kDataRoot = "sim:/data/";
constexpr int kLightPreset = 0;
constexpr int kNoSlot = -1;

/// Cars whose models stand too tall for the screens that correct the height.
constexpr int kLowCar = 39;
constexpr float kLowCarDrop = 1.5f;
constexpr int kTallCars[] = {59, 60};
constexpr float kTallCarDrop = 5.0f;
constexpr float kTallCarDropVsStar = 3.6f;

// The bit cast relies on both matrix types having the same size and being trivially copyable; Pose
// casts back the same way after editing the height.
qoMatrix ToEngine(const rk::Mtx& matrix) {
    return std::bit_cast<qoMatrix>(matrix);
}

}  // namespace

MenuCarUtilEx::MenuCarUtilEx() {
    Reset();
}

// Reset alone would not do here, since it only forgets the slots and leaves the storage's render
// and flights in place.
MenuCarUtilEx::~MenuCarUtilEx() {
    RemoveCars();
}

// Puts the bookkeeping back to its start but calls neither the display nor the menu scene. A car
// still pending is dropped without being created. The stored create parameters stay, which does no
// harm while the slots are kNoSlot, because the works are then skipped.
void MenuCarUtilEx::Reset() {
    m_niRenderIndex = -1;
    m_niFixedFrame = -1;
    m_pLayoutTarget = nullptr;
    m_targetName = "NULL";
    m_motionName = "NULL";
    m_niMode = 0;
    m_pending.fill(false);
    m_slots.fill(kNoSlot);
    m_auras = {};
    m_bReady = false;
    m_bMotionRequested = false;
    m_bMotionGiven = false;
    m_bCameraSet = false;
    m_niMotionState = kNoMotion;
    m_niFrame = 0;
    m_fRenderWidth = 2720.0f;
    m_fRenderHeight = 1530.0f;
    m_niHeightCorrection = 0;
    m_bLoadFailureLogged = false;
    m_storage.m_niState = MenuCarUtil::kIdle;
}

// Nothing is loaded yet: the next Prepare that gets past its car creation starts the file.
// Clearing m_bMotionGiven is what makes it load by name instead of keeping flights handed over as
// data.
void MenuCarUtilEx::SetMotion(const std::string& name, int mode) {
    m_motionName = name;
    m_bMotionRequested = true;
    m_bMotionGiven = false;
    m_niMode = mode;
}

// Reads the flight at once from memory, so no file is loaded. Both motions are filled from the
// same image, and the car tracks come from motion 0. The request is still raised, because Prepare
// has to make the render and set the state to loaded. It is raised after a failed read too.
void MenuCarUtilEx::SetMotionData(std::span<const std::uint8_t> image, int mode) {
    m_storage.ReleaseMotions();
    const bool read = loadMovieData(m_storage.m_motions[0], image) && loadMovieData(m_storage.m_motions[1], image);
    if (read) {
        for (int motion = 0; motion < MenuCarUtil::kMotionCount; ++motion) {
            buildMovieCameraMatrices(m_storage.m_cameras[motion], m_storage.m_motions[motion]);
        }
        for (int car = 0; car < MenuCarUtil::kWorkCount; ++car) {
            setEventCarDataFromMovie(m_storage.m_cars[car], m_storage.m_motions[0], car);
        }
    } else {
        Sys::Printf(Sys::kLogError, "MenuCarUtilEx::SetMotionData() : not a camera flight\n");
    }
    m_bMotionRequested = true;
    m_bMotionGiven = true;
    m_niMode = mode;
}

// The size is read when Prepare makes a render, so a render that already exists keeps its old size
// until the next motion request. Fractions are cut off there.
void MenuCarUtilEx::SetRenderSize(float width, float height) {
    m_fRenderWidth = width;
    m_fRenderHeight = height;
}

// The pointer is kept and used by later Updates, so the layout must outlive them or be replaced
// here by null, which switches the hand-over off.
void MenuCarUtilEx::SetLayoutTarget(LayoutFlash* layout, const std::string& textureName) {
    m_pLayoutTarget = layout;
    m_targetName = textureName;
}

// A null param stands for default create parameters. The car itself is created by a later Prepare,
// once the display allows it.
void MenuCarUtilEx::SetCar(int work, int slot, const CarDispManager::MenuCarCreateParam* param) {
    if (IsWork(work)) {
        m_pending[work] = true;
        m_slots[work] = slot;
        m_params[work] = param != nullptr ? *param : CarDispManager::MenuCarCreateParam{};
    }
    // Keeps the present camera when only the car is exchanged outside follow mode. If a motion was
    // requested as well, Prepare clears the flag again and Pose sets the new camera.
    m_bCameraSet = true;
    m_bReady = false;
}

// Alters a car in place instead of creating it again. Differences are found against the parameters
// stored last, so these are replaced at the end; if the car is still pending, it will be created
// from the new ones.
void MenuCarUtilEx::ChangeCar(int work, const CarDispManager::MenuCarCreateParam* param) {
    if (!IsWork(work) || param == nullptr) {
        return;
    }
    CarDispManager* const display = CarDispManager::GetInstance();
    if (display != nullptr && m_slots[work] != kNoSlot) {
        for (const int group : {kGroupWing, kGroupRollbar}) {
            const int part = param->useID.id[group];
            if (part != m_params[work].useID.id[group] && part != -1) {
                display->SetMenuCarPartVisible(m_slots[work], part, true, -1, 0);
            }
        }
        // The handling flag is the display's kind: a car that its handling tune has lowered.
        if (param->highTune != m_params[work].highTune) {
            display->SetMenuCarKind(m_slots[work], param->highTune);
        }
    }
    m_params[work] = *param;
}

void MenuCarUtilEx::RemoveCars() {
    m_storage.Reset();
    CarDispManager* const display = CarDispManager::GetInstance();
    for (int work = 0; work < kWorkCount; ++work) {
        if (m_pending[work] && display != nullptr && display->IsMenuCarNoDraw(m_slots[work])) {
            display->MenuCar_Remove(m_slots[work]);
            m_pending[work] = false;
        }
        m_slots[work] = kNoSlot;
    }
    m_bMotionGiven = false;
}

// The aura needs a work with a car and a slot, car data and a render that already has a texture.
// If one is missing, the work's stored colour is cleared and the menu aura is switched off, also
// for a work out of range.
void MenuCarUtilEx::SetupAura(int work, const k529::protobuf::Car* car, std::uint32_t drawFlags) {
    const int renderId = GetTextureRenderID();
    TextureRender* const render =
        renderId != MenuCarUtil::kNoRender ? Game::MenuManager::GetTextureRender(renderId) : nullptr;
    if (IsWork(work) && m_params[work].carType != CAR_ID_NON && m_slots[work] != kNoSlot && car != nullptr &&
        render != nullptr && render->GetTexture() != TextureRender::kNone) {
        m_auras[work] = MenuAuraEffect::Setup(work, render, *car, drawFlags);
        return;
    }
    if (IsWork(work)) {
        m_auras[work] = {};
    }
    MenuAuraEffect::SetMenuDraw(0);
}

qoColor MenuCarUtilEx::GetAura(int work) const {
    return IsWork(work) ? m_auras[work] : qoColor{};
}

// Works without a slot are passed over, so the answer is true when no car is set. With a slot set
// but no display it stays false.
bool MenuCarUtilEx::AreCarsReady() const {
    const CarDispManager* const display = CarDispManager::GetInstance();
    for (int work = 0; work < kWorkCount; ++work) {
        if (m_slots[work] != kNoSlot && (display == nullptr || !display->IsMenuCarReady(m_slots[work]))) {
            return false;
        }
    }
    return true;
}

// Without a flight loaded or requested the answer is false, even while cars are still being
// created. Otherwise the cars are waited for first, then the flight.
bool MenuCarUtilEx::IsLoading() const {
    if (m_niMotionState == kNoMotion && !m_bMotionRequested) {
        return false;
    }
    if (!AreCarsReady()) {
        return true;
    }
    // A flight that could not be read is given up: the screen goes on without the picture.
    return m_niMotionState != kMotionLoaded && !m_bLoadFailureLogged;
}

// Does one step of the waiting work per call and may be called again at any stage. False means
// that the cars or an earlier load hold things up; true does not mean that the flight is loaded,
// so Update checks the motion state itself.
bool MenuCarUtilEx::Prepare() {
    CarDispManager* const display = CarDispManager::GetInstance();
    if (display != nullptr && display->IsLoading()) {
        return false;
    }
    for (int work = 0; work < kWorkCount && display != nullptr; ++work) {
        if (!m_pending[work]) {
            continue;
        }
        // The old car must be out of drawing before it is removed. Works handled earlier in this
        // loop have lost their pending mark, so the next call goes on with the remaining ones.
        if (!display->IsMenuCarNoDraw(m_slots[work])) {
            return false;
        }
        display->MenuCar_Remove(m_slots[work]);
        display->MenuCar_Create(m_slots[work], &m_params[work]);
        m_pending[work] = false;
    }
    if (m_bMotionRequested) {
        if (m_niMotionState == kMotionLoading && !m_bLoadFailureLogged) {
            return false;
        }
        m_storage.m_niState = MenuCarUtil::kIdle;
        // Storage Reset releases the motions, which would throw away the flights SetMotionData has
        // just read.
        if (!m_bMotionGiven) {
            m_storage.Reset();
        }
        int& render = m_storage.m_renderIds[0];
        // Matters for given data: Reset was skipped there, so the render of the previous request
        // may still be held.
        if (render != MenuCarUtil::kNoRender) {
            Game::MenuManager::RemoveTextureRender(render);
            render = MenuCarUtil::kNoRender;
        }
        if (m_niRenderIndex >= 0) {
            TextureRender::Param param;
            TextureRender::InitParam(param);
            // Offsetting by the render index gives renders with different indexes different
            // textures. With a negative index no render is made and the id stays kNoRender.
            param.texture = kFirstTexture + static_cast<std::uint32_t>(m_niRenderIndex);
            param.width = static_cast<int>(m_fRenderWidth);
            param.height = static_cast<int>(m_fRenderHeight);
            param.referenceWidth = param.width;
            param.referenceHeight = param.height;
            param.fov = MenuCarUtil::kDefaultFov;
            param.clearColor = {0.4f, 0.4f, 0.4f, 0.0f};
            render = Game::MenuManager::CreateTextureRender(param);
        }
        m_bMotionRequested = false;
        // Makes Pose set the new flight's camera once, even if SetCar asked to keep the old one.
        m_bCameraSet = false;
        m_bLoadFailureLogged = false;
        if (m_bMotionGiven) {
            m_niMotionState = kMotionLoaded;
        } else {
            m_niMotionState = kMotionLoading;
            Sys::File::FreeData(m_storage.m_file);
            Sys::File::Load(kDataRoot + m_motionName, m_storage.m_file);
        }
    }
    Sys::File::Handle& file = m_storage.m_file;
    if (m_niMotionState == kMotionLoading && !Sys::File::IsLoading(file) && !m_bLoadFailureLogged) {
        // The result and the data pointer are tested before the bytes are read, and the file is
        // freed only after both motions have been parsed.
        const bool read = file.result == Sys::File::Handle::kSucceeded && file.data != nullptr &&
                          loadMovieData(m_storage.m_motions[0], file.GetBytes()) &&
                          loadMovieData(m_storage.m_motions[1], file.GetBytes());
        Sys::File::FreeData(file);
        if (read) {
            for (int motion = 0; motion < MenuCarUtil::kMotionCount; ++motion) {
                buildMovieCameraMatrices(m_storage.m_cameras[motion], m_storage.m_motions[motion]);
            }
            for (int car = 0; car < MenuCarUtil::kWorkCount; ++car) {
                setEventCarDataFromMovie(m_storage.m_cars[car], m_storage.m_motions[0], car);
            }
            m_niMotionState = kMotionLoaded;
        } else {
            Sys::Printf(Sys::kLogError, "MenuCarUtilEx::Update() : %s%s cannot be read\n", kDataRoot,
                        m_motionName.c_str());
            // The state stays kMotionLoading after a failure. This flag is what stops a new
            // attempt and log line on each call and lets IsLoading answer false; the next motion
            // request clears it.
            m_bLoadFailureLogged = true;
        }
    }
    return true;
}

// Moves the body down by its translation's second component. Car 59 at height 10 ends at 5, or at
// 6.4 with vsStar; a car not in the table is left as it is.
void MenuCarUtilEx::LowerTallCar(qoMatrix& body, int carId, bool vsStar) {
    if (std::ranges::find(kTallCars, carId) != std::end(kTallCars)) {
        body.m[3][1] -= vsStar ? kTallCarDropVsStar : kTallCarDrop;
    }
}

// Places all works for one frame of the flight. Camera and cars share m_niFrame, whose range is
// the camera's frame count.
void MenuCarUtilEx::Pose() {
    const int render = GetTextureRenderID();
    const SceneMovieCameraSet& cameras = m_storage.m_cameras[0];
    const int count = static_cast<int>(cameras.frames.size());
    Game::MenuManager::MenuManager* const scene = Game::MenuManager::GetInstance();
    if (count == 0 || scene == nullptr) {
        return;  // A flight without frames places nothing.
    }
    // The frame advances before use, so a flight started at 0 shows frame 1 first. With 100
    // frames, 99 becomes 100 and wraps to 0; a fixed frame past the end also falls back to 0.
    m_niFrame = m_niFixedFrame >= 0 ? m_niFixedFrame : m_niFrame + 1;
    if (m_niFrame >= count) {
        m_niFrame = 0;
    }
    // Follow mode moves the camera on each call; otherwise it is set once and then left alone.
    if (m_niMode == kFollowMode || !m_bCameraSet) {
        Game::MenuManager::SetLightPreset(*scene, render, kLightPreset);
        Game::MenuManager::SetCamera(*scene, render, cameras.frames[m_niFrame].matrix);
        Game::MenuManager::SetFov(*scene, render, GetFlightFov(cameras, m_niFrame));
        m_bCameraSet = true;
    }
    const EventSceneCarData& first = m_storage.m_cars[0];
    const rk::SInfoCarEffect* motion = nullptr;
    // The effect data of car 0 serves all works, and stays null if that track has no frames.
    if (first.frameCount > 0) {
        motion = &first.effect[m_niFrame < first.frameCount ? m_niFrame : 0];
    }
    for (int work = 0; work < kWorkCount; ++work) {
        const EventSceneCarData& track = m_storage.m_cars[work];
        if (m_slots[work] == kNoSlot || track.frameCount == 0) {
            continue;
        }
        // A copy, so that the height correction does not pile up in the track. A track shorter
        // than the camera's uses its first pose beyond its end: with 90 poses, frame 95 takes pose
        // 0.
        rk::SInfoCarDisp pose = track.disp[m_niFrame < track.frameCount ? m_niFrame : 0];
        qoMatrix body = ToEngine(pose.body);
        if (m_niHeightCorrection == 1) {
            const int carId = m_params[work].carType;
            if (carId == kLowCar) {
                body.m[3][1] -= kLowCarDrop;
            }
            LowerTallCar(body, carId, m_storage.m_niVsStar == 1);
            pose.body = std::bit_cast<rk::Mtx>(body);
        }
        // Passed after the correction, so the aura sits at the same height as the car.
        MenuAuraEffect::SetAuraMatrix(work, body);
        Game::MenuManager::SetCarPose(*scene, render, work, m_slots[work], &pose, motion);
    }
}

// Shows one chosen frame of car 0's track on the given menu car. It sets the field of view but not
// the camera matrix, leaves m_niFrame alone and applies no height correction. A frame out of range
// becomes 0, checked separately for camera and track because their lengths may differ.
void MenuCarUtilEx::PoseAt(int frame, int menuCar) {
    const int render = GetTextureRenderID();
    const SceneMovieCameraSet& cameras = m_storage.m_cameras[0];
    const int count = static_cast<int>(cameras.frames.size());
    const EventSceneCarData& track = m_storage.m_cars[0];
    if (render == MenuCarUtil::kNoRender || m_niMotionState != kMotionLoaded || count == 0 || track.frameCount == 0 ||
        !Game::MenuManager::Exists()) {
        return;
    }
    Game::MenuManager::MenuManager& scene = *Game::MenuManager::GetInstance();
    const int record = frame >= 0 && frame < count ? frame : 0;
    Game::MenuManager::SetFov(scene, render, GetFlightFov(cameras, record));
    const int pose = frame >= 0 && frame < track.frameCount ? frame : 0;
    Game::MenuManager::SetCarPose(scene, render, menuCar, menuCar, &track.disp[pose], &track.effect[pose]);
}

void MenuCarUtilEx::HoldPicture(bool held) {
    const int render = GetTextureRenderID();
    if (render != MenuCarUtil::kNoRender && Game::MenuManager::Exists()) {
        Game::MenuManager::HoldRender(render, held);
    }
}

// Meant to be called repeatedly, as each wait simply returns and is tried again next time. A
// finished picture is skipped until SetCar clears m_bReady or a new motion makes IsLoading true;
// follow mode never skips.
void MenuCarUtilEx::Update() {
    if (!Game::MenuManager::Exists()) {
        return;
    }
    if (!IsLoading() && m_niMode != kFollowMode && m_bReady) {
        return;
    }
    m_bReady = false;
    if (!Prepare()) {
        return;
    }
    CarDispManager* const display = CarDispManager::GetInstance();
    // Prepare may have just created cars, so readiness is asked again before anything is posed.
    if ((display != nullptr && display->IsLoading()) || !AreCarsReady()) {
        return;
    }
    const int render = GetTextureRenderID();
    if (render == MenuCarUtil::kNoRender) {
        return;
    }
    // A pending car is not posed, since its slot may still hold the previous one.
    if (m_niMotionState == kMotionLoaded && std::ranges::none_of(m_pending, [](bool pending) { return pending; })) {
        Pose();
    }
    // Outside follow mode the picture counts as finished only once the scene has queued the
    // render; until then Update comes back and poses again.
    if (m_niMode == kFollowMode || Game::MenuManager::IsRenderQueued(render) == 1) {
        const TextureRender* const target = Game::MenuManager::GetTextureRender(render);
        if (m_pLayoutTarget != nullptr && target != nullptr && target->GetTexture() != TextureRender::kNone) {
            const int image = GetMovieImageIndex(m_pLayoutTarget->GetDocument(), m_targetName);
            const std::span<std::uint32_t> table = m_pLayoutTarget->GetTextureTable();
            // The image index is checked at both ends before the table is written, so a name
            // without a usable entry changes nothing. The picture is still marked ready.
            if (image >= 0 && static_cast<std::size_t>(image) < table.size()) {
                table[image] = target->GetTexture();
            }
        }
        m_bReady = true;
    }
}

}  // namespace Mode
