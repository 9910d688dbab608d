/*
 * Runs three separate test modes that share constants but no state. The load test is a state
 * machine between two threads: Step() turns g_worker.state into requests by counting frames,
 * WorkerMain() polls them, uploads or releases under the render mutex and stores the outcome, and
 * draw() shows the worker's model while the state is kLoaded. The mouse test keeps a cursor in
 * pixels, which PointAt() turns into points of the scene through the current camera. The course
 * test moves a probe and looks up the environment there in Step(); draw() then colours a cross by
 * the result.
 */
#include "APP/Mode/Debug/Art/EngineTests.h"

#include <algorithm>
#include <cmath>

#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Mode/Debug/Art/TestFiles.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "engine/Camera/Camera.h"
#include "engine/Core/Print.h"
#include "engine/Display/GLContext.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"
#include "engine/Model/Model.h"
#include "engine/Program/Shader.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr qoAngle kFieldOfView = 8738;  // 48 degrees.
constexpr float kAspect = 1.7777778f;
// The load test and the mouse test both use this bank and kMapModel for files of their own, so
// each has to give them back in term().
constexpr int kTestBank = 16;
// Apart from kTestBank, so that the worker can release its textures in each cycle while the map
// keeps its own.
constexpr int kWorkerBank = 18;
constexpr std::uint32_t kMapModel = 0;
constexpr std::uint32_t kFirstWorkerModel = 256;
constexpr std::uint32_t kWorkerModelFlags = 97;
constexpr std::uint32_t kWorkerTextureFlags = 32;
constexpr std::uint32_t kPointerShaderIndex = 0x10000200;
constexpr float kOrbitRadius = 40.0f;
constexpr float kOrbitHeight = 6.26f;  // 40 times the sine of 1638 units of 65536 to the turn.
constexpr float kPi = 3.14159265358979f;
constexpr float kThrowSpeed = 250.0f;
constexpr float kCrossHalf = 10.0f;  // Pixels: the cross's lines are 20 long.
constexpr float kEnvStepShare = 0.01f;
constexpr float kCrossShare = 0.01f;  // Of the height: half of a line of the probe's cross.

constexpr const char* kLoadingFolder = "sim:data/TEST/Loading/";
constexpr const char* kMouseFolder = "sim:data/TEST/trumbe/Mouse/";

enum LoadKey : std::uint32_t {
    kKeySmallerPieces = 0x0010,
    kKeyLargerPieces = 0x0020,
    kKeyShorterPause = 0x0040,
    kKeyLongerPause = 0x0080,
};

enum EnvKey : std::uint32_t { kKeyLower = 0x0001, kKeyHigher = 0x0004 };

/// Shared by the main thread and the worker.
struct WorkerRecord {
    // Each state is left by one thread: the worker moves on from kLoadRequested, kLoadingModels
    // and kReleaseRequested, the main thread from the others. That is why plain loads and stores
    // are enough without a compare and exchange; a new transition has to keep to this split.
    std::atomic<int> state{DebugLoading::kIdle};
    // The worker looks at this between passes, so a load under way is finished first.
    std::atomic<bool> stop{false};
    std::atomic<int> counter{0};
};
WorkerRecord g_worker;

void SetLoadBudgets(int pause, int pieceSize) {
    qoModelSetLoadPacing(static_cast<std::uint32_t>(pause), static_cast<std::uint32_t>(pieceSize));
    qoTextureSetLoadPacing(static_cast<std::uint32_t>(pause), static_cast<std::uint32_t>(pieceSize));
}

/// A file of the test folder, read whole; empty when it cannot be.
struct TestFile {
    explicit TestFile(const std::string& path) {
        Sys::File::InitHandle(handle);
        Sys::File::LoadSync(path, handle);
    }
    ~TestFile() { Sys::File::FreeData(handle); }
    bool IsRead() const { return handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr; }
    Sys::File::Handle handle;
};

}  // namespace

// ---- DebugLoading ---------------------------------------------------------------------------------------------------

DebugLoading::~DebugLoading() {
    // After term() this returns at once. It matters for a mode destroyed without term(), whose
    // thread would otherwise outlive m_worker.
    StopWorker();
}

int DebugLoading::GetWorkerState() {
    return g_worker.state.load();
}

void DebugLoading::init() {
    LogLifeCycle(LifeStep::Init, "DebugLoading");
    qoCameraSetPerspective(kFieldOfView, kAspect, 0.1f, 25000.0f);
    SetLoadBudgets(m_niPause, m_niPieceSize);
    // These are reset before the thread starts, since the worker reads them at once. A former run
    // leaves stop raised, which would end the new loop before its first pass. The request makes
    // the first load begin without waiting for a cycle.
    g_worker.state.store(kLoadRequested);
    g_worker.stop.store(false);
    g_worker.counter.store(0);
    m_bWorkerStarted =
        qoThreadStart(&m_worker, &DebugLoading::WorkerMain, nullptr, qoThreadClass::Lowest, 0, nullptr, "Loading");
    // Nobody would answer the request, so the state goes back to kIdle. Step() then asks for no
    // loads but still lets the mode be left, and the map is drawn as usual.
    if (!m_bWorkerStarted) {
        Sys::Printf(Sys::kLogError, "DebugLoading: the loading thread did not start\n");
        g_worker.state.store(kIdle);
    }
}

bool DebugLoading::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugLoading");
    return true;
}

int DebugLoading::WorkerMain(void* /*argument*/) {
    // Textures and models are uploaded through a GL context of this thread's own.
    qoGLContext* context = qoGLContextCreateShared();
    {
        // Read once and kept for the life of the loop, so that a cycle repeats the upload but not
        // the file read. The inner block frees them before the context is destroyed.
        const TestFile body(std::string(kLoadingFolder) + "body1.qod");
        const TestFile test(std::string(kLoadingFolder) + "TEST.qod");
        const TestFile bodyTexture(std::string(kLoadingFolder) + "body1.qot");
        const TestFile testTexture(std::string(kLoadingFolder) + "TEST.qot");
        while (!g_worker.stop.load()) {
            const int state = g_worker.state.load();
            if (state == kLoadRequested) {
                g_worker.state.store(kLoadingModels);
                Sys::Printf(Sys::kLogInfo, "START LOAD!\n");
                const VXL::ScopedLock lock(Sys::Util::GetRenderMutex());
                if (body.IsRead()) {
                    qoModelLoad(body.handle.GetBytes(), kFirstWorkerModel, kWorkerModelFlags);
                }
                if (test.IsRead()) {
                    qoModelLoad(test.handle.GetBytes(), kFirstWorkerModel + 1, kWorkerModelFlags);
                }
                // Pointers, because a copied TestFile would free its handle a second time in its
                // destructor.
                for (const TestFile* texture : {&bodyTexture, &testTexture}) {
                    if (texture->IsRead()) {
                        qoTextureLoadBank(texture->handle.GetBytes(), 0, kWorkerTextureFlags, kWorkerBank);
                    }
                }
                Sys::Printf(Sys::kLogInfo, " END  LOAD!\n");
                g_worker.state.store(kLoaded);
            } else if (state == kReleaseRequested) {
                const VXL::ScopedLock lock(Sys::Util::GetRenderMutex());
                qoModelRelease(kFirstWorkerModel);
                qoModelRelease(kFirstWorkerModel + 1);
                qoTextureReleaseBank(kWorkerBank);
                // Stored after the releases, since kIdle is what allows Step() to ask for the next
                // load or to end the mode.
                g_worker.state.store(kIdle);
                Sys::Printf(Sys::kLogInfo, "Release...\n");
            }
            if (const int loops = g_worker.counter.fetch_add(1) + 1; loops % 60 == 0) {
                Sys::Printf(Sys::kLogInfo, "Sub  Counter %d\n", loops);
            }
            qoSleepMicro(1000);
        }
    }
    qoGLContextDestroy(context);
    return 0;
}

void DebugLoading::StopWorker() {
    if (!m_bWorkerStarted) {
        return;
    }
    g_worker.stop.store(true);
    qoThreadRelease(&m_worker);
    m_bWorkerStarted = false;
}

ModeId DebugLoading::Step(const PadWords& words) {
    // The Step that finds the worker idle raises stop; the menu is returned one Step later, from
    // here.
    if (g_worker.stop.load()) {
        StopWorker();
        return kModeDebugMenu;
    }
    // Leaving waits for the window after a release, so that no load is under way when the mode ends; a chord in
    // another state is kept until then.
    if (DeveloperInput::IsExitChord(words)) {
        m_bLeaveAsked = true;
    }
    // A chord can wait for most of a cycle. If a load ends at frame 190 and the chord comes at
    // frame 200, the release is due at frame 540 (540 % 360 = 180), and stop is raised once the
    // worker is back at kIdle.
    if (m_bLeaveAsked && (g_worker.state.load() == kIdle || !m_bWorkerStarted)) {
        g_worker.stop.store(true);
    }
    // Held keys act on each Step: the pause moves by 1 and the piece size by 16, so from 1024 the
    // size reaches 0 or 2048 in 64 Steps.
    if ((words.held & kKeyShorterPause) != 0) {
        m_niPause = std::max(m_niPause - 1, 0);
    }
    if ((words.held & kKeyLongerPause) != 0) {
        m_niPause = std::min(m_niPause + 1, kMaxPause);
    }
    if ((words.held & kKeySmallerPieces) != 0) {
        m_niPieceSize = std::max(m_niPieceSize - kPieceStep, 0);
    }
    if ((words.held & kKeyLargerPieces) != 0) {
        m_niPieceSize = std::min(m_niPieceSize + kPieceStep, kMaxPieceSize);
    }
    SetLoadBudgets(m_niPause, m_niPieceSize);
    ++m_niFrame;
    if (m_niSubMode == 0) {
        // The map is loaded by the first Step, when the worker may be busy with its own first
        // load; draw() shows nothing until this is done.
        Sys::Util::SysShaderLoadBankFile(std::string(kLoadingFolder) + "constant.qsh", kTestBank, 0, 0);
        Sys::Util::SysModelLoad(std::string(kLoadingFolder) + "testmap.qod", kMapModel, 0);
        Sys::Util::SysTextureLoadBankFile(std::string(kLoadingFolder) + "testmap.qot", kTestBank, 0, 0);
        m_niSubMode = 1;
    } else {
        const float angle = static_cast<float>(m_niFrame % 360) * kPi / 180.0f;
        m_eye = {kOrbitRadius * std::cos(angle), kOrbitHeight, kOrbitRadius * std::sin(angle)};
    }
    switch (g_worker.state.load()) {
    case kIdle:
        // With a prompt worker, init() starts the first load, frame 180 begins its release and
        // frame 360 asks for the next. The test of m_bLeaveAsked keeps a new load from being
        // requested in the Step that raises stop.
        if (m_niFrame % kCycleFrames == 0 && m_bWorkerStarted && !m_bLeaveAsked) {
            g_worker.state.store(kLoadRequested);
        }
        break;
    case kLoaded:
        // An exact frame, not a lower bound: a load that ends after frame 180 stays until frame
        // 540.
        if (m_niFrame % kCycleFrames == kCycleFrames / 2) {
            g_worker.state.store(kReleaseNext);
        }
        break;
    case kReleaseSoon:
        g_worker.state.store(kReleaseNext);
        break;
    // draw() uses the worker's model in kLoaded alone, so this state puts a Step between the end
    // of drawing and the release request.
    case kReleaseNext:
        g_worker.state.store(kReleaseRequested);
        break;
    default:
        break;
    }
    if (m_niFrame % kCycleFrames == 0) {
        Sys::Printf(Sys::kLogInfo, "Main Counter %d\n", m_niFrame);
    }
    return kModeNone;
}

void DebugLoading::draw() {
    qoCameraLookAt(&m_eye, &m_target, &m_up);
    if (m_niSubMode != 1) {
        return;
    }
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoModelDraw(kMapModel);
    // The main thread is the one that moves on from kLoaded, so the worker cannot release the
    // model between this test and the draw.
    if (g_worker.state.load() == kLoaded) {
        qoModelDraw(kFirstWorkerModel);
    }
    qoDrawEnd();
}

void DebugLoading::term() {
    LogLifeCycle(LifeStep::Term, "DebugLoading");
    // Has to come before the releases, as the worker uses the same model numbers and bank.
    StopWorker();
    // A worker that never ran its release leaves its models to this one.
    qoModelRelease(kMapModel);
    qoModelRelease(kFirstWorkerModel);
    qoModelRelease(kFirstWorkerModel + 1);
    qoTextureReleaseBank(kTestBank);
    qoTextureReleaseBank(kWorkerBank);
    qoShaderReleaseBank(kTestBank);
    // The pacing is set in the engine's loaders, not in the mode, so the test's last values would
    // otherwise carry over to later loads.
    SetLoadBudgets(0, 0);
    qoDebugBreak();
}

// ---- DebugMouse -----------------------------------------------------------------------------------------------------

void DebugMouse::init() {
    LogLifeCycle(LifeStep::Init, "DebugMouse");
    const auto [width, height] = GetScreenSize();
    // The aspect follows the screen here, so that the ray passes through what lies under the
    // cursor; a height of 0 falls back to kAspect instead of dividing by it.
    qoCameraSetPerspective(kFieldOfView, height > 0.0f ? width / height : kAspect, kNearestDepth, kFarthestDepth);
    m_fX = width / 2.0f;
    m_fY = height / 2.0f;
    Sys::Util::SysShaderLoadBankFile(std::string(kMouseFolder) + "constant.qsh", kTestBank, kPointerShaderIndex, 1);
    Sys::Util::SysModelLoad(std::string(kMouseFolder) + "MaxVertex_1.qod", kMapModel, 0);
    Sys::Util::SysTextureLoadBankFile(std::string(kMouseFolder) + "MaxVertex_1.qot", kTestBank, 0, 0);
}

bool DebugMouse::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugMouse");
    return true;
}

ModeId DebugMouse::ctrl() {
    qoInputMouseState mouse;
    const int slot = qoInputGetDeviceIndex(QO::Input::kMouse, 0);
    const bool present = slot >= 0 && qoInputGetState(slot, &mouse) && mouse.status == QO::Input::kReady;
    // Null makes Step() leave the cursor and the aim alone, while the depth keys and a flight
    // under way go on.
    return Step(m_input.Read(), present ? &mouse : nullptr);
}

qoVector3 DebugMouse::PointAt(float depth) const {
    // Screen depths 0 and 1 give the ends of the line under the cursor, on the near and far
    // planes. The depth counts from the near plane, not from the eye: in the middle of the screen,
    // depth 10 lies 20 in front of the eye, as kNearestDepth is also the near plane.
    const qoVector3 screenNear = {m_fX, m_fY, 0.0f};
    const qoVector3 screenFar = {m_fX, m_fY, 1.0f};
    qoVector3 nearPoint;
    qoVector3 farPoint;
    qoCameraUnprojectPoint(&nearPoint, &screenNear);
    qoCameraUnprojectPoint(&farPoint, &screenFar);
    qoVector3 ray = farPoint - nearPoint;
    qoVectorNormalize(&ray, &ray);
    return nearPoint + ray * depth;
}

ModeId DebugMouse::Step(const PadWords& words, const qoInputMouseState* mouse) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if ((words.held & Pad::kPadUp) != 0) {
        m_fDepth += 1.0f;
    }
    if ((words.held & Pad::kPadDown) != 0) {
        m_fDepth -= 1.0f;
    }
    m_fDepth = std::clamp(m_fDepth, kNearestDepth, kFarthestDepth);
    if (mouse != nullptr) {
        const auto [width, height] = GetScreenSize();
        // The mouse's movement is added up into a position. Its y is subtracted because it runs
        // against m_fY, and the clamp keeps the cursor on the screen.
        m_fX = std::clamp(m_fX + static_cast<float>(mouse->x), 0.0f, width);
        m_fY = std::clamp(m_fY - static_cast<float>(mouse->y), 0.0f, height);
        m_near = PointAt(m_fDepth);
        m_far = PointAt(m_fDepth + 10.0f);
        if ((mouse->pressed & 1u) != 0) {
            // A press restarts the throw from the cursor. m_near and m_far lie 10 apart on the
            // ray, so the speed begins at 10 * 250 = 2500 units a frame; the drag makes the next
            // frame 2250, and the whole flight approaches 25000.
            m_thrown = m_near;
            m_velocity = (m_far - m_near) * kThrowSpeed;
        }
    }
    m_thrown = m_thrown + m_velocity;
    ++m_niFrame;
    m_velocity = m_velocity * kDrag;
    return kModeNone;
}

void DebugMouse::draw() {
    const qoVector3 eye;
    const qoVector3 target = {0.0f, 0.0f, 1000.0f};
    const qoVector3 up = {0.0f, 1.0f, 0.0f};
    qoCameraLookAt(&eye, &target, &up);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    const qoColor white = {1.0f, 1.0f, 1.0f, 1.0f};
    const qoLinePoint across[] = {{.position = {m_fX - kCrossHalf, m_fY, 0.0f}, .color = white},
                                  {.position = {m_fX + kCrossHalf, m_fY, 0.0f}, .color = white}};
    const qoLinePoint down[] = {{.position = {m_fX, m_fY - kCrossHalf, 0.0f}, .color = white},
                                {.position = {m_fX, m_fY + kCrossHalf, 0.0f}, .color = white}};
    qoDrawLines2D(across, 2, 0);
    qoDrawLines2D(down, 2, 0);
    {
        const qoMatrixScope scope;
        qoMatrixTranslate(target.x, target.y, target.z);
        qoModelDraw(kMapModel);
    }
    {
        // A scope of its own, so that this position is not added to the first model's 1000.
        const qoMatrixScope scope;
        qoMatrixTranslate(m_thrown.x, m_thrown.y, m_thrown.z);
        qoModelDraw(kMapModel);
    }
    qoDrawEnd();
}

void DebugMouse::term() {
    LogLifeCycle(LifeStep::Term, "DebugMouse");
    qoTextureReleaseBank(kTestBank);
    qoModelRelease(kMapModel);
    qoShaderReleaseBank(kTestBank);
}

// ---- DebugEnvParam --------------------------------------------------------------------------------------------------

void DebugEnvParam::init() {
    LogLifeCycle(LifeStep::Init, "DebugEnvParam");
    Game::EnvParamManager::Initialize();
    qoCameraSetPerspective(kFieldOfView, kAspect, 0.1f, 100000.0f);
}

bool DebugEnvParam::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugEnvParam");
    // Step() queries the manager from its first frame, so the mode is held back until the data is
    // in.
    return !Game::EnvParamManager::IsLoading();
}

ModeId DebugEnvParam::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    // One per cent of the height, taken before the moves: 500 units a frame at 50000, 1 unit at
    // 100. The probe thus crosses the picture at the same pace from high and low.
    const float step = kEnvStepShare * m_probe.y;
    if ((words.held & Pad::kPadUp) != 0) {
        m_probe.z -= step;
    }
    if ((words.held & Pad::kPadDown) != 0) {
        m_probe.z += step;
    }
    if ((words.held & Pad::kPadRight) != 0) {
        m_probe.x += step;
    }
    if ((words.held & Pad::kPadLeft) != 0) {
        m_probe.x -= step;
    }
    if ((words.held & kKeyLower) != 0) {
        m_probe.y -= step;
    }
    if ((words.held & kKeyHigher) != 0) {
        m_probe.y += step;
    }
    // The lower bound must stay above 0: at height 0 the step would be 0 too, so the probe could
    // not rise again, and the eye would fall onto the point it looks at.
    m_probe.y = std::clamp(m_probe.y, kLowest, kHighest);
    m_niSection = Game::EnvParamManager::GetSectionIDAt(m_probe);
    m_nSurface = Game::EnvParamManager::GetSurfaceFlags(m_probe);
    ++m_niFrame;
    return kModeNone;
}

void DebugEnvParam::draw() {
    const qoVector3 ground = {m_probe.x, 0.0f, m_probe.z};
    // The view goes straight down, so an up vector along y would be parallel to it and give no
    // orientation. With -z as up, kPadUp, which lowers z, moves the probe up the picture.
    const qoVector3 up = {0.0f, 0.0f, -1.0f};
    qoCameraLookAt(&m_probe, &ground, &up);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    // Grows with the height, so the cross keeps its size on the screen: at 50000 each line is 1000
    // long.
    const float half = kCrossShare * m_probe.y;
    const qoColor color = m_niSection == 0 ? qoColor{1.0f, 1.0f, 1.0f, 1.0f} : qoColor{1.0f, 0.0f, 0.0f, 1.0f};
    const qoLinePoint alongX[] = {{.position = {ground.x - half, 0.0f, ground.z}, .color = color},
                                  {.position = {ground.x + half, 0.0f, ground.z}, .color = color}};
    const qoLinePoint alongZ[] = {{.position = {ground.x, 0.0f, ground.z - half}, .color = color},
                                  {.position = {ground.x, 0.0f, ground.z + half}, .color = color}};
    qoDrawLines(alongX, 2, 0);
    qoDrawLines(alongZ, 2, 0);
    qoDrawEnd();
}

void DebugEnvParam::term() {
    LogLifeCycle(LifeStep::Term, "DebugEnvParam");
    Game::EnvParamManager::Finalize();
}

}  // namespace Mode
