// Owns the render scenes of a race, a menu or a viewer, with their textures and cameras. It is also where the picture
// gets the poses of the cars and its slow motion from.
//
// A frame is Update, then SetupRaceScenes before anything else is pushed into the scenes. Main thread only. Without an
// instance every call logs an error and answers its default.
#pragma once

#include "APP/Game/Scene/SceneCamera.h"
#include "Vorna/Interface/rkCarRecords.h"

namespace Game {

/// Where the camera stands whose picture the cars mirror.
struct ReflectionParam {
    float fov = 100.0f;  ///< Degrees, as the next.
    float pitch = -30.0f;
    qoVector3 offset = {0.0f, 3.5f, 0.0f};  ///< In the car's space.
    int car = 0;
};

/// What the scenes need of a running event scene.
class SceneEventSource {
public:
    virtual ~SceneEventSource() = default;

    /// Sets the race view's camera, with SceneManager::SetCamera.
    virtual void UpdateCamera() = 0;
    /// The event's car that the race goes on moving.
    virtual int GetPlayerCar() const = 0;
    virtual bool GetCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) const = 0;
    virtual int GetCarType(int car) const = 0;
};

namespace SceneManager {

enum CameraMode : int { kRaceCamera, kEventCamera, kFixedCamera };
enum DebugCameraKind : int { kDebugCameraOff, kDebugCameraOrbit, kDebugCameraFree };

inline constexpr int kRaceCarCount = 4;
inline constexpr int kTrafficCarCount = 12;

/// False when it exists already. It starts with the event camera, and all race cars under the event's control. The
/// scenes that the use leaves out stay off, and cannot be switched on.
bool Initialize(SceneUse use = SceneUse::kRace);
void Finalize();
bool IsInitialized();

/// The event-scene manager announces itself, and withdraws with null. Needs no instance.
void SetEventSource(SceneEventSource* source);

void Update();
/// Queues each scene's camera, light and fog.
void SetupRaceScenes();

// Scenes, by their Scene number.

const SceneCamera& GetCamera(int scene);
void SetCamera(int scene, const SceneView& view);
void SetCameraLight(int scene, const Sys::Shader::LightBlock& light);
void SetSceneActive(int scene, bool active);
/// The scenes that only the night picture draws: the wet road's mirror and the streaks with their merge and trail.
void SetNightScenesActive(bool active);
/// Whether the finished picture on the screen is drawn cell by cell, as a copy of the race view with the bloom's cells
/// over it, or by one pass over the whole screen: the scenes of the bloom's cells and of the race view's brightening.
void SetScreenByCells(bool byCells);
bool IsSceneActive(int scene);
bool SetSceneViewport(int scene, bool enabled, int x, int y, int width, int height);

// Cameras.

int GetCameraMode();
/// Also hands the race cars to the event scene or back, and switches the scenes that only events use.
void SetCameraMode(int mode);

int GetDebugCameraKind();
void SetDebugCameraKind(int kind);

/// Of a point in the race view's camera, as the event scenes focus their depth blur: projected z over w.
float GetFocusDepth(const qoVector3& point);

/// Whether a sphere lies wholly where the night mirror shows only black: there its fog is black and hides all, as it
/// does the small sky, which stands behind whatever else the mirror draws, so that anything there is drawn as black as
/// the sky behind it, without glow. Always false by day, and while the course's fog leaves some of a far surface
/// showing.
bool IsLostInMirror(const qoVector3& centre, float radius);

/// Whether the player has the first-person view.
bool GetViewFlag();
void SetViewFlag(bool firstPerson);

/// For good: the race library's camera is no longer followed.
bool FreezeRaceCamera();
bool IsRaceCameraFrozen();

/// Off for hosts that light their scenes themselves.
void SetEnvLightUpdate(bool follow);

ReflectionParam GetReflectionParam();
void SetReflectionParam(const ReflectionParam& param);

// Slow motion.

/// Only 0.01, 0.025, 0.05, 0.1, 0.2, 0.25, 0.5 and 1 are accepted. It takes effect after the current whole step.
bool SetTimeScale(float scale);
float GetTimeScale();

// Cars: 0 to 3 are the race cars, 4 to 15 the traffic. False for one that is not there.

bool IsCarEventControlled(int car);
void SetCarEventControlled(int car, bool controlled);

bool GetCarDisp(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);
bool GetPlayerCarDisp(rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);
/// 0 to 11 are the traffic, 12 to 17 the cars on the opposite carriageway.
bool GetOtherCarDisp(int index, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect);

}  // namespace SceneManager
}  // namespace Game
