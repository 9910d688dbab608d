/*
 * Runs two modes that start with a folder list, load the chosen folder's movie and then show it.
 * TestRusk_y gives the movie to the event editor's scene, and Play sets its cars and camera to the
 * frame of the scene's own timeline. TestRusk_y2 loads the file itself, lets TakeMovie build
 * camera and car tracks from it, and draws them with DrawPreview. In both, Step changes m_niState
 * and draw picks the picture from it through DrawViewer. Each mode gives up in its destructor what
 * its constructor and its loading took.
 */
#include "APP/Mode/Debug/Scene/MovieViewers.h"

#include <algorithm>

#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Editor/EventScene2Editor.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Draw.h"
#include "engine/Math/Matrix.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using namespace EditorKeys;

constexpr const char* kMovieFolder = "data/pr_movie/";  ///< The scene path of a movie's folder.
constexpr int kListColumn = 10;
constexpr int kListRow = 10;
constexpr int kMovieEffectSwitch = 5;
constexpr std::uint32_t kGlobalTexture = 0x7f000000;
// A full turn is 65536 units here: 48 / 360 * 65536 is 8738.1, cut to a whole number.
constexpr qoAngle kPreviewFov = 8738;  ///< 48 degrees.
constexpr float kNear = 0.1f;
constexpr float kFar = 150000.0f;
constexpr float kGridCell = 1000.0f;
constexpr unsigned kGridLines = 10;
constexpr qoVector3 kBodyHalf = {8.0f, 5.0f, 15.0f};
constexpr qoVector3 kWheelHalf = {0.3f, 2.0f, 2.0f};

void ClearFrame() {
    SetPanelBackdrop();
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
}

void DrawListText(const MovieFolderList& list) {
    SetPanelBackdrop();
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoMatrixIdentity();
    DrawDebugPanel(list.Text(), kListColumn, kListRow);
    qoDrawEnd();
}

std::string MoviePath(const std::string& folder) {
    return std::string(kMovieRoot) + folder + "/movie.MED";
}

/// A viewer's frame: cleared while it is idle, its list while it lists, `play` while a movie plays, and nothing while
/// it loads.
template <class Viewer, class Play>
void DrawViewer(int state, const MovieFolderList& list, Play play) {
    switch (state) {
    case Viewer::kIdle:
        ClearFrame();
        break;
    case Viewer::kList:
        DrawListText(list);
        break;
    case Viewer::kPlaying:
        play();
        break;
    default:
        break;
    }
}

}  // namespace

TestRusk_y::TestRusk_y() : DeveloperMode("TestRusk_y") {
    // The manager has to be initialized before GetInstance is used, here and in every later step.
    EventSceneManager::Initialize();
    EventSceneManager::GetInstance()->SetMode(EventSceneManager::kEditorMode);
}

TestRusk_y::~TestRusk_y() {
    // The scene path and the editor mode are taken back while the manager still exists; Finalize
    // comes last.
    if (EventSceneManager* manager = EventSceneManager::GetInstance()) {
        manager->SetScenePath(nullptr);
        manager->EndMode();
    }
    EventSceneManager::Finalize();
}

ModeId TestRusk_y::Step(const PadWords& words) {
    // While the list is open this branch handles the whole step: the exit chord is not read and
    // the editor is not updated.
    if (m_niState == kList) {
        if (m_list.StepKeys(words)) {
            EventSceneManager* manager = EventSceneManager::GetInstance();
            // The scene's events are read from the movie's own folder while it plays.
            manager->SetScenePath((kMovieFolder + m_list.GetChosen()).c_str());
            // For a folder shot01 the scene path is data/pr_movie/shot01, without the sim: prefix,
            // while the file loaded is sim:/data/pr_movie/shot01/movie.MED.
            manager->GetCurrentScene()->MovieData().LoadFile(MoviePath(m_list.GetChosen()));
            m_niState = kLoading;
        } else if (m_list.IsCancelled(words)) {
            m_niState = kIdle;
        }
        return kModeNone;
    }
    if (HeldExitChord(words)) {
        return kModeDebugMenu;
    }
    EventSceneManager* manager = EventSceneManager::GetInstance();
    EventScene2Movie& movie = manager->GetCurrentScene()->MovieData();
    if (m_niState == kLoading) {
        movie.Update();
        // This asks only whether loading has ended, not whether it worked. Play checks IsLoaded
        // itself before it applies the movie.
        if (!movie.IsLoading()) {
            m_niState = kPlaying;
        }
    } else if (m_niState == kPlaying) {
        Play();
    }
    // Runs after Play, so the editor's update in the same step already finds the movie's cars and
    // camera applied.
    manager->EditorUpdate();
    return kModeNone;
}

void TestRusk_y::Play() {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    auto* editor = dynamic_cast<EventScene2Editor*>(manager->GetEditor());
    if (!Game::SceneManager::IsInitialized() || editor == nullptr) {
        return;
    }
    // The stills of a capture are taken upright.
    editor->SetScreenFlip(editor->GetMode() != EventScene2Editor::kCapture);
    EventSceneData& scene = *manager->GetCurrentScene();
    EventScene2Movie& movie = scene.MovieData();
    const float frame = scene.CameraTimeline().GetCameraFrame();
    // The movie drives the scene only in this editor mode; in the others the cars and the camera
    // are left as they are.
    if (editor->GetMode() == EventScene2Editor::kCamSelect && movie.IsLoaded()) {
        // Car data and movie are set to the same frame before anything is applied, so that cars
        // and camera belong to one moment.
        scene.CarDataController().SetFrame(frame);
        movie.SetFrame(frame);
        movie.ApplyCars(scene.CarDataController());
        movie.ApplyCamera();
    }
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->SetDrawSwitch(kMovieEffectSwitch, false);
    }
}

void TestRusk_y::draw() {
    DrawViewer<TestRusk_y>(m_niState, m_list, [] { DrawEventEditor(Game::kSceneRace); });
}

TestRusk_y2::TestRusk_y2() : DeveloperMode("TestRusk_y2") {
    // Only starts the load; wait holds the mode back until the shaders are there.
    Sys::Shader::LoadASync(kShaderBank);
    int width = 0;
    int height = 0;
    if (qoTextureGetSize(kGlobalTexture, &width, &height) == 0) {
        Sys::Printf(Sys::kLogInfo, "error : no load SYS_TEXID_GLOBAL.\n");
    }
    float aspect = 1.0f;
    // Without a renderer, or with a height of 0, the aspect stays 1 and the division is avoided;
    // 1280 by 720 gives about 1.78.
    if (const Sys::Render* render = Sys::Render::GetInstance(); render != nullptr && render->GetHeight() > 0) {
        aspect = static_cast<float>(render->GetWidth()) / static_cast<float>(render->GetHeight());
    }
    qoCameraSetPerspective(kPreviewFov, aspect, kNear, kFar);
}

TestRusk_y2::~TestRusk_y2() {
    // The load was given m_handle, a member of this object, so the object may not go away before
    // the load has ended.
    while (Sys::File::IsLoading(m_handle)) {
    }
    Sys::File::FreeData(m_handle);
    Release();
    Sys::Shader::ReleaseLoadBuffer();
}

bool TestRusk_y2::wait() {
    return !Sys::Shader::IsLoading();
}

// Frees the tracks first and then the movie they were built from. It also runs when no movie was
// ever taken, from the destructor and from the first TakeMovie, so the three release functions
// have to accept empty data.
void TestRusk_y2::Release() {
    releaseMovieCameraMatrices(m_cameras);
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    releaseMovieData(m_movie);
}

// With 300 camera frames and cars of 300, 280, 300 and 300, the result is 280. One car without
// frames is enough to make it 0.
int TestRusk_y2::GetFrameCount() const {
    // Each track is read only as far as it goes, so the shortest one bounds the preview.
    int frames = static_cast<int>(m_cameras.frames.size());
    for (const EventSceneCarData& cars : m_cars) {
        frames = std::min(frames, static_cast<int>(cars.disp.size()));
    }
    return std::max(frames, 0);
}

bool TestRusk_y2::TakeMovie(std::span<const std::uint8_t> image) {
    // Drops the previous movie before the new one is read; the second call below clears whatever a
    // failed read left behind.
    Release();
    if (!loadMovieData(m_movie, image)) {
        Release();
        return false;
    }
    buildMovieCameraMatrices(m_cameras, m_movie);
    for (int car = 0; car < 4; ++car) {
        setEventCarDataFromMovie(m_cars[static_cast<std::size_t>(car)], m_movie, car);
    }
    m_niFrame = 0;
    return true;
}

ModeId TestRusk_y2::Step(const PadWords& words) {
    if (m_niState == kList) {
        if (m_list.StepKeys(words)) {
            // The handle is used again for each load, so data it may still hold is freed first.
            Sys::File::FreeData(m_handle);
            Sys::File::Load(MoviePath(m_list.GetChosen()), m_handle, nullptr, 16);
            m_niState = kLoading;
            m_niFrame = 0;
        } else if (m_list.IsCancelled(words)) {
            // The leaving state ends the mode one step later, when the switch below reaches its
            // default.
            m_niState = kLeaving;
        }
        return kModeNone;
    }
    if (HeldExitChord(words)) {
        return kModeDebugMenu;
    }
    switch (m_niState) {
    case kIdle:
        break;
    case kLoading:
        // A movie that does not load keeps the mode here until the developer leaves.
        if (!Sys::File::IsLoading(m_handle) && m_handle.result == Sys::File::Handle::kSucceeded &&
            m_handle.data != nullptr) {
            // The tracks are built while the file's bytes are still there; the next line frees
            // them. The result is not looked at: an image that does not read leaves no frames, and
            // playing then shows an empty picture.
            TakeMovie(m_handle.GetBytes());
            Sys::File::FreeData(m_handle);
            m_niState = kPlaying;
        }
        break;
    case kPlaying:
        if (Repeated(words, kUp | kDown)) {
            break;
        }
        if (Pressed(words, kDecide)) {
            m_niFrame = 0;
        } else if (Pressed(words, kBack)) {
            Release();
            m_niState = kLeaving;
        }
        break;
    default:
        return kModeDebugMenu;
    }
    return kModeNone;
}

void TestRusk_y2::DrawPreview() {
    const int frames = GetFrameCount();
    SetPanelBackdrop();
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    // A movie without frames shows an empty picture.
    if (frames > 0) {
        // Inside the check for frames because a clamp to 0 and -1 would have no valid range. As f
        // is below the shortest track's length, it can index the camera and all four cars.
        const int f = std::clamp(m_niFrame / m_niDivisor, 0, frames - 1);
        qoMatrixStackReset();
        qoMatrixPush();
        // The frame's matrix places the camera in the world, and its inverse is the view. The
        // matrix stack serves as the work space, so the result is read before the pop.
        qoMatrixSet(&m_cameras.frames[static_cast<std::size_t>(f)].matrix);
        qoMatrixInverse();
        qoMatrix view;
        qoMatrixGet(&view);
        qoMatrixPop();
        qoCameraSetView(&view);
        ShapeEffectLattice grid;
        grid.cellSizeA = kGridCell;
        grid.cellSizeB = kGridCell;
        grid.lineCountA = kGridLines;
        grid.lineCountB = kGridLines;
        grid.Draw();
        ShapeEffectBox box;
        for (const EventSceneCarData& cars : m_cars) {
            const rk::SInfoCarDisp& disp = cars.disp[static_cast<std::size_t>(f)];
            const qoMatrix body = Game::ToEngine(disp.body);
            // Half sizes: the body box is 16 by 10 by 30 units, and a wheel box 0.6 by 4 by 4.
            box.SetHalfExtents(kBodyHalf.x, kBodyHalf.y, kBodyHalf.z);
            box.SetTransform(body);
            box.Draw();
            box.SetHalfExtents(kWheelHalf.x, kWheelHalf.y, kWheelHalf.z);
            for (const rk::Mtx& wheel : disp.wheel) {
                // A wheel is placed in the body's space.
                box.SetTransform(Game::ToEngine(wheel) * body);
                box.Draw();
            }
        }
    }
    qoDrawEnd();
    // The movie advances once per draw, not per step, and starts over at the end. With 3 frames
    // and a divisor of 2 the counter runs from 0 to 5 and shows frames 0, 0, 1, 1, 2, 2; then 6 /
    // 2 is no longer below 3 and it returns to 0. The divisor must not be 0.
    m_niFrame = frames > 0 && (m_niFrame + 1) / m_niDivisor < frames ? m_niFrame + 1 : 0;
}

void TestRusk_y2::draw() {
    DrawViewer<TestRusk_y2>(m_niState, m_list, [this] { DrawPreview(); });
}

}  // namespace Mode
