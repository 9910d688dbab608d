// One event scene: its settings, camera timeline, recorded cars, events, camera and optional movie. The event scene
// manager owns three for a story race. Main thread; only file reads run elsewhere.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APP/Game/Event/Data/EventRecord.h"
#include "APP/Game/Event/Scene/CamDataController.h"
#include "APP/Game/Event/Scene/CarDataController.h"
#include "APP/Game/Event/Scene/EventPlayer.h"
#include "APP/System/File/File.h"

/// The settings of a scene.
struct EventSceneInfo {
    static constexpr int kCarParamCount = 29;
    static constexpr int kDefaultCarId = 23;

    int sceneNumber = -1;
    int loadFlag = 0;  ///< -1: the event list lies in the scene's own folder.
    int stage = 0;
    int stageRoot = 0;
    int stageDay = 0;
    std::array<int, kSceneCarCount> carIds{kDefaultCarId, kDefaultCarId, kDefaultCarId, kDefaultCarId};
    int channel = 0;
    std::array<bool, kSceneCarCount> carParamPresent{};
    std::array<std::array<int, kCarParamCount>, kSceneCarCount> carParams{};
    std::array<std::string, 24> texts;  ///< Six groups of one text a car.
};

/// The events of a scene's "Event.xmlt" and the player that runs them.
class ES2E_EED_EventDataController {
public:
    ~ES2E_EED_EventDataController();

    void Init();
    void Term();
    void StartLoad(const EventSceneInfo& info);
    bool IsLoading() const { return m_bLoading; }
    void UpdateLoad();
    void LoadSync(const EventSceneInfo& info);
    void Rebuild();
    void RebuildTypeKeys();
    void Update(float frame);
    void Draw() { m_player.DrawHooks(); }
    int GetType() const { return m_niType; }
    void PrevType();
    void NextType();
    void SetPlaying(bool playing) { m_bPlaying = playing; }
    bool IsPlaying() const { return m_bPlaying; }

    std::vector<EventRecord>& GetRecords() { return m_records; }
    EventScene2EventPlayer& GetPlayer() { return m_player; }
    const KeyRangeTable& GetTypeKeys() const { return m_typeKeys; }

    /// "Event.xmlt" of the scene, or of the override folder when one is set.
    static std::string EventListPath(const EventSceneInfo& info);

private:
    std::vector<EventRecord> m_records;
    EventScene2EventPlayer m_player;
    KeyRangeTable m_typeKeys;
    int m_niType = 0;
    Sys::File::Handle m_handle;
    bool m_bLoading = false;
    bool m_bPlaying = true;
};

/// Writes the game's event camera, render scene 6, from the keys or from behind a car.
class ES2E_EED_CameraControl {
public:
    static constexpr float kNearClip = 5.0f;

    void Init();
    /// The camera placed by the matrix: its translation is the eye, it looks along its -z.
    void ApplyEvaluated(const qoMatrix& matrix);
    /// A chase view: 60 behind and 15 above the car, looking at it.
    void PlaceBehindCar(int slot);
    void SetClip();

    // The developer camera, flown with the development pad's held buttons.
    enum Mode : int { kFreeFly = 1, kOrbitCar = 2 };

    void SetLocked(int locked) { m_niLocked = locked; }
    void SetMode(int mode) { m_niMode = mode; }
    void SetCar(int slot) { m_niCar = slot; }
    const qoMatrix& GetCameraMatrix() const { return m_matrix; }
    const qoVector3& GetEye() const { return m_eye; }
    float GetFov() const { return m_fFov; }
    float GetDistance() const { return m_fDistance; }
    const qoVector3& GetFreeAngles() const { return m_freeAngles; }
    // What the editor's camera keys take from the developer camera and give back to it.
    const qoVector3& GetOrbitAngles() const { return m_orbitAngles; }
    const qoVector3& GetTargetOffset() const { return m_targetOffset; }
    float GetRoll() const { return m_fRoll; }
    int GetCar() const { return m_niCar; }
    int GetMode() const { return m_niMode; }
    /// Non-zero: the orbit ignores the car's rotation.
    int GetFixed() const { return m_niFixed; }
    void SetDistance(float distance) { m_fDistance = distance; }
    void SetOrbitAngles(const qoVector3& angles) { m_orbitAngles = angles; }
    void SetTargetOffset(const qoVector3& offset) { m_targetOffset = offset; }
    void SetFov(float fov) { m_fFov = fov; }
    void SetRoll(float roll) { m_fRoll = roll; }
    void SetFixed(int fixed) { m_niFixed = fixed; }

    /// Unless locked, one step of the mode with the controls.
    void Update();
    void UpdateMode(bool controls);
    /// The held bits are those of the development pad, unless given.
    void FreeFly(bool controls);
    void OrbitCar(bool controls);
    void Orbit(bool controls);
    std::uint32_t AdjustFov();
    void AdjustTargetOffset();
    void AdjustRoll(const qoMatrix* matrix);
    void CheckReset();
    void ResetOrbit();
    /// Starts the developer camera from the keys' camera at a frame of the scene's timeline.
    void SetFromCameraData(const ES2E_EED_CamDataController& timeline, float offset, int which);
    void DrawAxes() const;
    /// For tests and tools: held bits to use in place of the pad's.
    void SetHeldOverride(const std::uint32_t* held) { m_pHeldOverride = held; }

private:
    qoVector3 m_eye;
    qoVector3 m_angles;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    qoVector3 m_orbitAngles;
    qoVector3 m_targetOffset;
    qoVector3 m_freeAngles;
    int m_niMode = 1;
    float m_fDistance = 50.0f;
    int m_niCar = 0;
    float m_fFov = 48.0f;
    float m_fRoll = 0.0f;
    float m_fDefaultFov = 48.0f;
    int m_niFixed = 0;
    int m_niCamera = 6;
    qoVector3 m_orbitTarget;
    int m_niLocked = 0;
    qoMatrix m_matrix = qoMatrix::Identity();
    const std::uint32_t* m_pHeldOverride = nullptr;

    std::uint32_t Held() const;
    float Factor(std::uint32_t held) const;
    void PutCamera(const qoVector3& eye, const qoVector3& target, const qoMatrix& matrix);
};

/// A camera flight with four cars from the scene's "movie.MED", which then plays instead of the keys.
class EventScene2Movie {
public:
    EventScene2Movie();
    virtual ~EventScene2Movie();

    void LoadScene(int sceneNumber);
    void LoadFile(const std::string& path);
    bool IsLoading() const { return m_bLoading; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsEnd() const { return m_bFinished; }
    float GetFrame() const { return m_fFrame; }
    float GetEndFrame() const { return m_fEndFrame; }
    void Update();
    void SetFrame(float frame);
    void Rewind();
    void Advance();
    void ApplyCamera();
    void ApplyCars(ES2E_EED_CarDataController& cars);
    void Release();

    const EventSceneCarData& GetCars(int car) const { return m_cars[car]; }

private:
    std::array<EventSceneCarData, kSceneCarCount> m_cars;
    SceneMovieData m_movie;
    SceneMovieCameraSet m_cameras;
    Sys::File::Handle m_handle;
    int m_niStep = 1;
    float m_fFrame = 0.0f;
    float m_fEndFrame = 0.0f;
    int m_niSceneNumber = -1;
    bool m_bFinished = false;
    bool m_bLoaded = false;
    bool m_bLoading = false;
    std::array<rk::SInfoCarDisp, kSceneCarCount> m_applied{};  ///< This frame's poses, handed to the cars.
};

class EventSceneData {
public:
    EventSceneData();
    ~EventSceneData();
    EventSceneData(const EventSceneData&) = delete;
    EventSceneData& operator=(const EventSceneData&) = delete;

    EventSceneInfo& Info() { return m_info; }
    const EventSceneInfo& Info() const { return m_info; }
    ES2E_EED_CamDataController& CameraTimeline() { return m_timeline; }
    const ES2E_EED_CamDataController& CameraTimeline() const { return m_timeline; }
    ES2E_EED_CarDataController& CarDataController() { return m_cars; }
    ES2E_EED_EventDataController& EventDataController() { return m_events; }
    ES2E_EED_CameraControl& SceneCamera() { return m_camera; }
    const ES2E_EED_CameraControl& SceneCamera() const { return m_camera; }
    EventScene2Movie& MovieData() { return m_movie; }
    const EventScene2Movie& MovieData() const { return m_movie; }

    bool GetCarFrame(int car, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect);
    void SetCarVisible(int car, bool visible) { m_cars.SetVisible(car, visible); }
    /// The movie's end, or the timeline frame at or past the last key frame, or -1.
    bool IsEnd() const;
    void Update();
    void ApplyCamera();
    void SetIndex(int index);
    int GetIndex() const { return m_niIndex; }

private:
    EventSceneInfo m_info;
    ES2E_EED_CamDataController m_timeline;
    ES2E_EED_CarDataController m_cars;
    ES2E_EED_EventDataController m_events;
    ES2E_EED_CameraControl m_camera;
    EventScene2Movie m_movie;
    int m_niIndex = 0;
};
