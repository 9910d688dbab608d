/*
 * Stages a shot of moving cars in the menu scene and saves it as numbered bitmap files. init and
 * wait bring up the menu scene; Step then walks m_niStep from the folder list through the
 * parameter file, the motions, the renders and the cars to the preview, and from there to the
 * output and back. Preview and output share StageFrame, which poses the cars and the camera from
 * m_motions, with the first motion's camera track setting the length of the shot. Nothing leads
 * from the preview back to the list, so one visit stages one folder.
 */
#include "APP/Mode/Debug/Scene/DebugMenuCarCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/Engine.h"
#include "engine/Math/Matrix.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using namespace EditorKeys;

constexpr const char* kParamName = "/MovieParam.xmlt";
constexpr const char* kMotionRoot = "sim:/data/";
constexpr float kDefaultFov = 48.0f;
constexpr float kInchToMillimetres = 25.4f;
constexpr std::array<int, 4> kRaceCars = {0, 19, 8, -1};
constexpr unsigned kMenuSceneFlags = 0x08;
constexpr int kRenderFov = 5461;  ///< 30 degrees, for the picture of the render.
constexpr float kPictureDepth = 11.0f;
constexpr int kCarsPerRender = Game::MenuManager::kCarSlotCount;
constexpr qoVector4 kLightDirection = {-0.4f, 1.7f, 0.1f, 0.0f};
constexpr qoVector4 kLightColor = {0.45f, 0.45f, 0.45f, 1.0f};

/// The render and its slot that show a car: eight to a render.
std::pair<int, int> RenderSlotOf(int car) {
    // Slot 10, counted from 0, gives render 10 / 8 = 1 and place 10 % 8 = 2 in it.
    return {car / kCarsPerRender, car % kCarsPerRender};
}

}  // namespace

DebugMenuCarCopy::DebugMenuCarCopy() : DeveloperMode("DebugMenuCarCopy") {}

DebugMenuCarCopy::~DebugMenuCarCopy() {
    // The loads were started with handles that are members here, so the destructor spins until
    // none is running; leaving during the parse step can get here with a load still open.
    while (Sys::File::IsLoading(m_paramHandle) ||
           std::ranges::any_of(m_motionHandles, [](const Sys::File::Handle& h) { return Sys::File::IsLoading(h); })) {
    }
    Sys::File::FreeData(m_paramHandle);
    for (Sys::File::Handle& handle : m_motionHandles) {
        Sys::File::FreeData(handle);
    }
    ReleaseMotions();
}

void DebugMenuCarCopy::init() {
    // The play state is filled before the menu scene is initialised, so the scene starts with
    // these cars, course and flags in place. If Initialize gives 0, m_bMenuScene is false and the
    // tool runs on without renders.
    GameInfo& play = GameInfo::GetInstance();
    for (int slot = 0; slot < static_cast<int>(kRaceCars.size()); ++slot) {
        play.SetCarID(slot, kRaceCars[static_cast<std::size_t>(slot)], 0, false);
    }
    play.SetCourse(0);
    play.SetSceneFlags(kMenuSceneFlags);
    m_bMenuScene = Game::MenuManager::Initialize() != 0;
}

void DebugMenuCarCopy::term() {
    if (m_bMenuScene) {
        // The renders are removed while the menu manager is still up, hence before Finalize; -1
        // marks them as gone.
        for (int& render : m_renders) {
            if (render >= 0) {
                Game::MenuManager::RemoveTextureRender(render);
                render = -1;
            }
        }
        Game::MenuManager::Finalize();
        m_bMenuScene = false;
    }
    qoTextureReleaseBank(kMenuTextureBank);
}

bool DebugMenuCarCopy::wait() {
    if (m_bMenuScene && Game::MenuManager::IsLoading() != 0) {
        return false;
    }
    m_niStep = kFolderList;
    return true;
}

void DebugMenuCarCopy::ReleaseMotions() {
    for (Motion& motion : m_motions) {
        releaseMovieCameraMatrices(motion.cameras);
        for (EventSceneCarData& cars : motion.cars) {
            releaseEventSceneCarData(cars);
        }
        releaseMovieData(motion.movie);
        motion.loaded = false;
    }
}

int DebugMenuCarCopy::GetFrameCount() const {
    // The first motion's camera track sets the length for the whole shot, so this is 0 until that
    // motion has loaded, and stays 0 if it failed.
    return static_cast<int>(m_motions[0].cameras.frames.size());
}

int DebugMenuCarCopy::GetCarFrames(int slot) const {
    if (slot < 0 || slot >= kShotCarCount) {
        return 0;
    }
    const Motion& motion = m_motions[static_cast<std::size_t>(slot / kCarsPerMotion)];
    return static_cast<int>(motion.cars[static_cast<std::size_t>(slot % kCarsPerMotion)].disp.size());
}

std::string DebugMenuCarCopy::OutputPath(int number) const {
    // The buffer holds even the longest int: 11 characters, the extension and the closing zero
    // make 16. Frame 7 ends in 0007.bmp, and numbers above 9999 simply grow longer.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d.bmp", number);
    return std::string(kOutputFolder) + SafeOutputName(m_params.shot.outputName) + digits;
}

// Goes to the opposite end instead of taking a remainder: of 100 frames, -1 and -5 both give 99,
// and 100 gives 0. Without frames it gives 0, which is no valid index then, so StageFrame and
// StagedFrames check the count first.
int DebugMenuCarCopy::WrapFrame(int frame) const {
    const int frames = GetFrameCount();
    if (frames <= 0) {
        return 0;
    }
    if (frame < 0) {
        return frames - 1;
    }
    return frame >= frames ? 0 : frame;
}

void DebugMenuCarCopy::TakeParams(std::span<const std::uint8_t> text) {
    m_params = parseMovieParamFile(text);
    for (int slot = 0; slot < kShotCarCount; ++slot) {
        FillShotCar(m_cars[static_cast<std::size_t>(slot)], m_params.cars[static_cast<std::size_t>(slot)]);
    }
}

// Needs an index within m_motions. A file that does not load returns before the cameras and cars
// are built, so their tracks are left as they were.
bool DebugMenuCarCopy::TakeMotion(int index, std::span<const std::uint8_t> image) {
    Motion& motion = m_motions[static_cast<std::size_t>(index)];
    if (!loadMovieData(motion.movie, image)) {
        return false;
    }
    buildMovieCameraMatrices(motion.cameras, motion.movie);
    for (int car = 0; car < kCarsPerMotion; ++car) {
        setEventCarDataFromMovie(motion.cars[static_cast<std::size_t>(car)], motion.movie, car);
    }
    motion.loaded = true;
    return true;
}

ModeId DebugMenuCarCopy::Step(const PadWords& words) {
    switch (m_niStep) {
    case kFolderList:
        StepFolderList(words);
        break;
    case kParse:
        StepParse(words);
        break;
    case kLoadMotions:
        for (int motion = 0; motion < kShotMotionCount; ++motion) {
            Sys::File::Load(kMotionRoot + m_params.shot.motionFiles[static_cast<std::size_t>(motion)],
                            m_motionHandles[static_cast<std::size_t>(motion)], nullptr, 16);
        }
        m_niStep = kReadMotions;
        break;
    case kReadMotions:
        StepReadMotions();
        break;
    case kCreateRenders:
        StepCreateRenders();
        break;
    case kCreateCars:
        StepCreateCars();
        break;
    case kWaitCars:
        StepWaitCars();
        break;
    case kPreview:
        StepPreview(words);
        break;
    case kOutput:
        StepOutput();
        break;
    case kLeaving:
        if (--m_niLeave <= 0) {
            return kModeDebugMenu;
        }
        break;
    default:
        break;
    }
    // Comes after the step, so the manager updates with what the step has just staged; the frame
    // that returns to the debug menu does not reach it.
    if (m_bMenuScene) {
        Game::MenuManager::Update();
    }
    return kModeNone;
}

void DebugMenuCarCopy::StepFolderList(const PadWords& words) {
    // The chord leaves from the list too, so that a shop without a shot to stage is not a trap.
    if (Held(words, kInfo) && Pressed(words, kDump)) {
        m_niStep = kLeaving;
        m_niLeave = kLeaveFrames;
        return;
    }
    if (m_list.StepKeys(words)) {
        Sys::File::FreeData(m_paramHandle);
        Sys::File::Load(std::string(kMovieRoot) + m_list.GetChosen() + kParamName, m_paramHandle, nullptr, 16);
        m_niStep = kParse;
    }
}

void DebugMenuCarCopy::StepParse(const PadWords& words) {
    // Read before the load is looked at, so the chord also works while the file is still loading.
    if (Held(words, kInfo) && Pressed(words, kDump)) {
        m_niStep = kLeaving;
        m_niLeave = kLeaveFrames;
        return;
    }
    if (Sys::File::IsLoading(m_paramHandle)) {
        return;
    }
    if (m_paramHandle.result != Sys::File::Handle::kSucceeded || m_paramHandle.data == nullptr) {
        Sys::Printf(Sys::kLogError, "DebugMenuCarCopy: %s has no movie parameter file\n", m_list.GetChosen().c_str());
        Sys::File::FreeData(m_paramHandle);
        m_niStep = kFolderList;
        return;
    }
    TakeParams(m_paramHandle.GetBytes());
    Sys::File::FreeData(m_paramHandle);
    m_niStep = kLoadMotions;
}

void DebugMenuCarCopy::StepReadMotions() {
    if (std::ranges::any_of(m_motionHandles, [](const Sys::File::Handle& h) { return Sys::File::IsLoading(h); })) {
        return;
    }
    for (int motion = 0; motion < kShotMotionCount; ++motion) {
        Sys::File::Handle& handle = m_motionHandles[static_cast<std::size_t>(motion)];
        // A motion that failed is passed over without stopping the shot: its cars have no frames,
        // so StagedFrames gives them -1. If it is the first motion, there is no camera and nothing
        // is staged.
        if (handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr) {
            TakeMotion(motion, handle.GetBytes());
        }
        Sys::File::FreeData(handle);
    }
    m_niStep = kCreateRenders;
}

void DebugMenuCarCopy::StepCreateRenders() {
    if (m_bMenuScene) {
        const std::array<int, 4>& c = m_params.shot.background;
        for (int index = 0; index < static_cast<int>(m_renders.size()); ++index) {
            TextureRender::Param param;
            TextureRender::InitParam(param);
            param.texture = kFirstRenderTexture + static_cast<std::uint32_t>(index);
            param.width = kRenderWidth;
            param.height = kRenderHeight;
            param.referenceWidth = kRenderWidth;
            param.referenceHeight = kRenderHeight;
            param.fov = kDefaultFov;
            // The background's parts are divided by 255 to give the render's 0 to 1, so 51 becomes
            // 0.2.
            param.clearColor = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            m_renders[static_cast<std::size_t>(index)] = Game::MenuManager::CreateTextureRender(param);
        }
    }
    m_niStep = kCreateCars;
}

void DebugMenuCarCopy::StepCreateCars() {
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        for (int slot = 0; slot < kShotCarCount; ++slot) {
            if (!m_params.shot.visible[static_cast<std::size_t>(slot)]) {
                continue;
            }
            CarDispManager::MenuCarCreateParam param;
            param.setParamProCar(m_cars[static_cast<std::size_t>(slot)], false, true);
            cars->MenuCar_Create(slot, &param);
        }
    }
    m_niStep = kWaitCars;
}

void DebugMenuCarCopy::StepWaitCars() {
    CarDispManager* cars = CarDispManager::GetInstance();
    // Without a car manager StepCreateCars made no cars, so there is nothing to wait for and the
    // preview opens at once.
    if (cars == nullptr) {
        m_niStep = kPreview;
        return;
    }
    for (int slot = 0; slot < kShotCarCount; ++slot) {
        if (m_params.shot.visible[static_cast<std::size_t>(slot)] && cars->IsMenuCarNoDraw(slot)) {
            return;
        }
    }
    for (int slot = 0; slot < kShotCarCount; ++slot) {
        cars->SetMenuCarDrawMode(slot, m_params.shot.displayModes[static_cast<std::size_t>(slot)]);
    }
    m_niStep = kPreview;
}

// Gives the frame to show for each slot, or -1 for one that is not posed: hidden, without a track,
// or in a shot without a camera. A track shorter than the shot holds its last pose, so at shot
// frame 55 a track of 40 frames gives 39.
std::array<int, kShotCarCount> DebugMenuCarCopy::StagedFrames(int frame) const {
    std::array<int, kShotCarCount> frames;
    frames.fill(-1);
    if (GetFrameCount() <= 0) {
        return frames;
    }
    const int p = WrapFrame(frame);
    for (int slot = 0; slot < kShotCarCount; ++slot) {
        const int held = GetCarFrames(slot);
        // Each track is read only as far as it goes.
        if (m_params.shot.visible[static_cast<std::size_t>(slot)] && held > 0) {
            frames[static_cast<std::size_t>(slot)] = std::min(p, held - 1);
        }
    }
    return frames;
}

void DebugMenuCarCopy::StageFrame(int frame) {
    // Without a camera there is no shot to stage.
    if (GetFrameCount() <= 0 || !m_bMenuScene || m_renders[0] < 0) {
        return;
    }
    Game::MenuManager::MenuManager* manager = Game::MenuManager::GetInstance();
    if (manager == nullptr) {
        return;
    }
    const int p = WrapFrame(frame);
    const SceneMovieCameraSet& cameras = m_motions[0].cameras;
    const SceneMovieCameraFrame& camera = cameras.frames[static_cast<std::size_t>(p)];
    const float lens = camera.focalLength != 0.0f ? camera.focalLength : cameras.GetDefaultFocalLength();
    float fov = kDefaultFov;
    // The aperture is converted from inches to the millimetres of the lens. An aperture of 1.417
    // inches is 36 mm, and with a 50 mm lens that gives 2 * atan(36 / 100), about 39.6 degrees. If
    // neither the frame nor the set has a focal length, the default stays, which also avoids a
    // division by 0.
    if (lens != 0.0f) {
        fov = 2.0f * std::atan(cameras.GetFilmAperture() * kInchToMillimetres / (2.0f * lens)) * 180.0f /
              std::numbers::pi_v<float>;
    }
    for (const int render : m_renders) {
        if (render < 0) {
            continue;
        }
        Game::MenuManager::SetLightPreset(*manager, render, 0);
        Game::MenuManager::SetCamera(*manager, render, camera.matrix);
        Game::MenuManager::SetFov(*manager, render, fov);
    }
    const std::array<int, kShotCarCount> frames = StagedFrames(frame);
    for (int slot = 0; slot < kShotCarCount; ++slot) {
        const int f = frames[static_cast<std::size_t>(slot)];
        if (f < 0) {
            continue;
        }
        const EventSceneCarData& cars = m_motions[static_cast<std::size_t>(slot / kCarsPerMotion)]
                                            .cars[static_cast<std::size_t>(slot % kCarsPerMotion)];
        const auto [render, renderSlot] = RenderSlotOf(slot);
        // The effect track can be shorter than the pose track, so its index is held to its own
        // last entry; an empty one passes null.
        const rk::SInfoCarEffect* motion =
            cars.effect.empty()
                ? nullptr
                : &cars.effect[std::min<std::size_t>(static_cast<std::size_t>(f), cars.effect.size() - 1)];
        Game::MenuManager::SetCarPose(*manager, m_renders[static_cast<std::size_t>(render)], renderSlot, slot,
                                      &cars.disp[static_cast<std::size_t>(f)], motion);
    }
    Game::MenuManager::Light light;
    // The current light is read first so that the fields not set here keep their values. It goes
    // to the first render, which the test at the top has shown to exist.
    Game::MenuManager::GetLight(*manager, light);
    light.direction = kLightDirection;
    light.color = kLightColor;
    Game::MenuManager::SetLight(*manager, m_renders[0], light);
}

void DebugMenuCarCopy::StepPreview(const PadWords& words) {
    // The order of the tests sets the priority: leaving, then output, then the held keys that run
    // one frame per step, then the keys that move one frame per press. The staging below runs in
    // every case, so output starts with frame 0 already posed.
    if (Held(words, kInfo) && Pressed(words, kDump)) {
        m_niStep = kLeaving;
        m_niLeave = kLeaveFrames;
    } else if (Held(words, kMenu)) {
        m_niFrame = 0;
        m_niStep = kOutput;
    } else if (Held(words, kPrevKey)) {
        m_niFrame = WrapFrame(m_niFrame - 1);
    } else if (Held(words, kNextKey)) {
        m_niFrame = WrapFrame(m_niFrame + 1);
    } else if (Pressed(words, kStepBack)) {
        m_niFrame = WrapFrame(m_niFrame - 1);
    } else if (Pressed(words, kStepOn)) {
        m_niFrame = WrapFrame(m_niFrame + 1);
    }
    StageFrame(m_niFrame);
}

// The file number runs one behind the staged frame, as a capture takes the picture of the step
// before. With 3 frames, count 0 stages frame 0 and saves nothing, counts 1 and 2 stage frames 1
// and 2 and save 0000 and 0001, and count 3 stages frame 2 again and saves 0002. Count 4 ends the
// output. With no frames nothing is saved.
void DebugMenuCarCopy::StepOutput() {
    const int frames = GetFrameCount();
    if (m_niFrame > frames) {
        // m_niFrame is past the end now; WrapFrame turns it into 0 when the preview stages it.
        m_niStep = kPreview;
        return;
    }
    StageFrame(std::min(m_niFrame, std::max(frames - 1, 0)));
    if (m_niFrame > 0) {
        qoCaptureScreenFile(OutputPath(m_niFrame - 1).c_str());
    }
    ++m_niFrame;
}

void DebugMenuCarCopy::draw() {
    if (m_niStep == kFolderList || m_niStep == kParse) {
        // The menu scene draws the frame: the list goes on top of its screen scene.
        Sys::Render::PushDrawCallback(Game::kSceneScreen, [this] {
            qoMatrixIdentity();
            DrawDebugPanel(m_list.Text(), 10, 10);
            // The tool's name where the editor names its step.
            DebugTextPanel title;
            title.SetPosition(90, 33);
            title.SetText("CAR COPY");
            title.SetColor(0.8f, 0.8f, 0.8f, 0.9f);
            title.SetBackColor(0.0f, 0.5f, 0.0f, 1.0f);
            ShowDebugPanel(title);
        });
        return;
    }
    if (m_niStep != kPreview && m_niStep != kOutput) {
        return;
    }
    const bool upright = m_niStep == kPreview;
    // Both start without a texture, so a render that is missing is skipped below. The array is
    // copied into the callback, which can then run after this function's locals are gone.
    std::array<std::uint32_t, 2> textures{Game::kNoSceneTexture, Game::kNoSceneTexture};
    for (int index = 0; index < static_cast<int>(m_renders.size()); ++index) {
        if (const TextureRender* render = Game::MenuManager::Exists() ? Game::MenuManager::GetTextureRender(
                                                                            m_renders[static_cast<std::size_t>(index)])
                                                                      : nullptr) {
            textures[static_cast<std::size_t>(index)] = render->GetTextureIfDrawn();
        }
    }
    qoCameraSetPerspective(kRenderFov, 1.0f, 0.1f, 10000.0f);
    const qoMatrix identity = qoMatrix::Identity();
    qoCameraSetView(&identity);
    qoDrawSetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    // The menu scene's screen scene draws over the mode's own list, so the renders' pictures go into it.
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [textures, upright] {
        qoMatrixStackReset();
        qoMatrixIdentity();
        for (int index = 0; index < static_cast<int>(textures.size()); ++index) {
            if (textures[static_cast<std::size_t>(index)] == Game::kNoSceneTexture) {
                continue;
            }
            // Cars 9 to 12 are drawn by the second render, shown over the lower right quarter.
            const float scale = index == 0 ? 1.0f : 0.25f;
            qoSprite sprite;
            sprite.texture = textures[static_cast<std::size_t>(index)];
            sprite.width = static_cast<float>(kRenderWidth);
            sprite.height = static_cast<float>(kRenderHeight);
            sprite.scaleX = scale;
            sprite.scaleY = upright ? -scale : scale;
            const float x = index == 0 ? 0.0f : kRenderWidth * (1.0f - scale);
            const float top = index == 0 ? 0.0f : kRenderHeight * (1.0f - scale);
            // A negative height scale draws from the position the other way, so the upright
            // picture starts from its opposite edge, top + height * scale. For the second picture
            // that is 0.75 + 0.25 of the height, the full height.
            sprite.position = {x, upright ? top + kRenderHeight * scale : top, kPictureDepth};
            qoDrawSprite(&sprite);
        }
    });
}

}  // namespace Mode
