// Runs one race on the drive cabinet: sets the race library up from the play state, creates what the race shows and
// plays (scenes, cars, course, effects, post effects, sounds), steps the library once a frame with the wheel, pedals,
// lever and buttons, feeds the wheel's force feedback, follows the race from count-down to end, queues the race
// picture, and at the end hands the results to the play state.
//
// A race mode: RaceManager::InitScene(true) in init; Initialize(0, false), then IsLoading once a frame until false;
// Update in every ctrl and Draw in every draw; Stop just before it leaves; Finalize(true) in term. A menu's background
// race or a viewer calls Initialize(0, true) instead of InitScene. Main thread only. Without an instance every call
// logs an error (but the silent ones named below) and answers false, 0 or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "APP/Game/Scene/SceneCamera.h"

namespace rk {
struct SConfig;
}

namespace Sys::Device {
class FFBEffect;
class GameInput;
}  // namespace Sys::Device

/// The instance behind Game::RaceManager, and the set-up and result steps between the play state and the race
/// library.
class RaceManager {
public:
    enum SceneType : int {
        kSceneRace = 0,   ///< The only type in which the library is stepped and the HUD shows.
        kSceneEvent = 1,  ///< Event-scene views, through the event camera.
        kSceneEventEditor = 2,
        kSceneStart = 3,    ///< The start scene: no course, cars in their forced mode.
        kSceneWaiting = 4,  ///< Moved on to kSceneStart or kSceneRace by the modes and consoles.
        kSceneFinal = 5,    ///< From here on the type cannot change.
    };

    enum RacePhase : int { kBeforeCountDown, kCountDown, kRunning, kEnded };

    enum DrawFlag : std::uint32_t {
        kDrawCars = 0x1,
        kDrawEffects = 0x2,
        kDrawCourse = 0x4,
        kDrawPostEffects = 0x8,  ///< Also makes GetMainCamera answer the post effect's output.
        kDrawAll = 0xF,
    };

    /// Sets the race library up from the play state, starts the shaders' load and creates the scene manager. Needs
    /// no instance. `withSequence` false leaves the library alone.
    static int InitScene(bool withSequence);

    /// A versus race's length in millimetres, by its stage (the ramp number) and the shop's event.
    static float GetVersusDistance(int stage, float distance);

    /// Fills the set-up's ghost-competition block, in a target race against a competition's ghost.
    static void SetupGhostCompetitionTarget(rk::SConfig& config);

    /// The race library again, for the next race of a story episode: no shaders, no new scene manager.
    static int InitSequenceAgain();

    RaceManager();
    virtual ~RaceManager();

    /// The result step: view setting, play result, play log, race record, odometer, aura and titles into the play
    /// state; the library's sequence ends (in a target race by saving the recorded run). `endSequence` false stores
    /// only the race record.
    void Finalize(bool endSequence);

    /// Torque on or off without a fade.
    void SetFFB(bool on);

    int m_niSceneType = kSceneRace;
    bool m_bPause = false;
    bool m_bInitialized = false;  ///< Loading has finished, or the course first became ready.
    bool m_bDispPending = true;   ///< Until the course's first sections have loaded.
    bool m_bRaceSoundStarted = false;
    int m_niRacePhase = kBeforeCountDown;
    std::uint32_t m_nDrawFlags = kDrawAll;
    qoVector4 m_sceneColor = {0, 0, 0, 1};  ///< Scene 6's clear colour when the course is not drawn.
    std::array<bool, 4> m_bMarkerValid = {};
    std::array<qoVector3, 4> m_markerPos = {};  ///< Screen x and y in pixels, and the projected depth.
    bool m_bSequenceStopped = false;
    std::shared_ptr<Sys::Device::GameInput> m_pGameInput;
    std::shared_ptr<Sys::Device::FFBEffect> m_pFFBEffect;
};

namespace Game::RaceManager {

/// Which branch of a fork runs straight, for the junction selector.
enum JunctionKind : int { kJunctionRightStraight, kJunctionLeftStraight, kJunctionBothCurve, kJunctionNone };

/// How high a marker floats over the point above a car, by the car's height class.
inline constexpr float kMarkerHeights[] = {5.0f, 8.0f, 12.5f};
/// Lifts a marker over the car's origin, in display units.
inline constexpr float kMarkerLift = 15.0f;

// ---- The life of a race --------------------------------------------------------------------------------------------

/// False only when the object cannot be made.
bool Initialize(int sceneType, bool initScene);
/// Once a frame until false. It answers true on the frame that completes the loading, and false from the next on.
bool IsLoading();
void Update();
/// With `toScreen` from a caller that then covers the screen with the main camera's picture as it is: the post effects
/// may finish the picture on the screen themselves, and the main camera then has no texture.
void Draw(bool toScreen = false);
/// Tears the race down and stores its results; `endSequence` is true from every race mode.
void Finalize(bool endSequence);
/// The result step alone: everything stays in place.
bool EndSequence(bool endSequence);
/// The race library again for the next race of a story episode, on this instance.
bool InitSequence();
/// The cars of the play state again, for the next race of a story episode.
void SetupCarDisp();
/// Back to loading, without a new sequence.
void ResetLoadFlag();

// ---- Flags and queries ---------------------------------------------------------------------------------------------

bool IsInitalized();
bool IsDisp();
bool IsDispReady();
bool SetPause(bool pause);  ///< Silent without an instance, as is GetPause.
bool GetPause();
/// Refused once the type is above kSceneWaiting. Silent without an instance.
bool SetSceneType(int type);
int GetSceneType();  ///< kSceneRace without an instance.
bool SetDrawFlags(std::uint32_t flags);
void SetSceneColor(float r, float g, float b, float a);
/// Scene 6's camera, or while the post effects draw, that of the post effect's output; one without a texture while
/// the post effects finish the picture on the screen.
const Game::SceneCamera& GetMainCamera();
const Game::SceneCamera& GetSubCamera();
/// The sub camera's picture (the mirror) as a sprite at the top of the screen scene, in its middle; nothing while the
/// sub camera has no picture.
void DrawSubView();
/// Of race car rival + 1, as the last frame's picture placed it.
bool GetRivalMarkerPos(int rival, float* x, float* y, float* depth);
/// The junction ahead, from the pair of course areas that the race library reports for it.
int GetJunctionKind();
/// The kind of the fork between two course areas, left then right; kJunctionNone for a pair that has none.
int FindJunctionKind(int leftArea, int rightArea);
float GetMarkerHeight(int car);
/// A projected marker point (screen x, y, depth) on a screen of that size: one behind the camera is mirrored to the
/// bottom edge. False for one too near to be shown.
bool PlaceMarker(qoVector3& screen, float width, float height);

// In a story race only.
float GetStoryDistance();
float GetStoryLeaderDistance();  ///< 1e9 when there is no race status.
int GetStoryIndex();             ///< -1 outside a story race.

// ---- Sound, wheel and link -----------------------------------------------------------------------------------------

int RaceSoundStart(bool force);
bool RaceSoundStop();
/// The engine sounds off, and the wheel's torque off with a fade.
bool Stop();
/// From now on the race library is no longer stepped.
void StopSeqExec();
void SetNewChallengerEnd();
bool IsNewChallengerEnd();

/// The instance, or null; for the few that call members.
::RaceManager* GetInstance();

}  // namespace Game::RaceManager
