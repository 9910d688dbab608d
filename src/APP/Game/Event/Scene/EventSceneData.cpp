#include "APP/Game/Event/Scene/EventSceneData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr int kEventCamera = 1;
constexpr float kMovieNearClip = 3.0f;
constexpr float kMovieTargetReach = 5.0f;
constexpr float kChaseBehind = 60.0f;
constexpr float kChaseAbove = 15.0f;

bool IsEventCamera() {
    return Game::SceneManager::GetCameraMode() == kEventCamera;
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------------------

ES2E_EED_EventDataController::~ES2E_EED_EventDataController() {
    Sys::File::FreeData(m_handle);
}

void ES2E_EED_EventDataController::Init() {
    m_records.clear();
    m_player.Clear();
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    m_niType = 0;
    m_bLoading = false;
    m_bPlaying = true;
    Rebuild();
    RebuildTypeKeys();
}

void ES2E_EED_EventDataController::Term() {
    Sys::File::FreeData(m_handle);
    m_player.Clear();
    m_records.clear();
}

std::string ES2E_EED_EventDataController::EventListPath(const EventSceneInfo& info) {
    char path[256];
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager != nullptr && manager->GetScenePath() != "NULL") {
        std::snprintf(path, sizeof path, "sim:%s/Event.xmlt", manager->GetScenePath().c_str());
        return path;
    }
    const char* folder = manager != nullptr ? manager->GetSceneDirName(info.sceneNumber) : "GetESeriesName_Err";
    std::snprintf(path, sizeof path, "%s%s/Event.xmlt", EventSceneManager::kDataRoot, folder);
    return path;
}

void ES2E_EED_EventDataController::StartLoad(const EventSceneInfo& info) {
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    Sys::File::Load(EventListPath(info), m_handle);
    m_bLoading = true;
}

void ES2E_EED_EventDataController::UpdateLoad() {
    if (!m_bLoading || Sys::File::IsLoading(m_handle)) {
        return;
    }
    if (m_handle.result != Sys::File::Handle::kSucceeded || m_handle.data == nullptr) {
        Sys::Printf(Sys::kLogInfo, "Error: ES2E_EED_CarDataController::LoadUpdate faild qod load...by \n");
    } else {
        parseEventList(m_handle.GetBytes(), m_records);
        RebuildTypeKeys();
        Rebuild();
    }
    Sys::File::FreeData(m_handle);
    m_bLoading = false;
}

void ES2E_EED_EventDataController::LoadSync(const EventSceneInfo& info) {
    if (!loadEventList(EventListPath(info), m_records)) {
        m_records.clear();
    }
    RebuildTypeKeys();
    Rebuild();
}

void ES2E_EED_EventDataController::Rebuild() {
    m_player.Build(m_records);
    RebuildTypeKeys();
}

void ES2E_EED_EventDataController::RebuildTypeKeys() {
    m_typeKeys.Reset();
    const int count = std::min(m_player.GetCount(m_niType), kCameraKeyCount);
    for (int i = 0; i < count; ++i) {
        const EventScene2EventDataBase& event = m_player.GetEvent(m_niType, i);
        m_typeKeys.start[0][i] = static_cast<float>(event.m_Data.startFrame);
        m_typeKeys.length[0][i] = event.m_Data.length;
        m_typeKeys.wait[0][i] = 0;
    }
}

void ES2E_EED_EventDataController::Update(float frame) {
    if (m_bPlaying) {
        m_player.Step(frame);
    }
}

void ES2E_EED_EventDataController::PrevType() {
    m_niType = m_niType <= 0 ? kEventTypeCount - 1 : m_niType - 1;
    RebuildTypeKeys();
}

void ES2E_EED_EventDataController::NextType() {
    m_niType = m_niType >= kEventTypeCount - 1 ? 0 : m_niType + 1;
    RebuildTypeKeys();
}

// ---- Camera -------------------------------------------------------------------------------------------------------

void ES2E_EED_CameraControl::Init() {
    *this = ES2E_EED_CameraControl{};
}

void ES2E_EED_CameraControl::ApplyEvaluated(const qoMatrix& matrix) {
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.matrix = matrix;
    view.eye = matrix.Row(3);
    view.target = view.eye - matrix.Row(2);
    view.up = matrix.Row(1);
    view.isTransform = true;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    m_matrix = matrix;
    m_eye = view.eye;
}

void ES2E_EED_CameraControl::PlaceBehindCar(int slot) {
    qoMatrix transform;
    qoVector3 target;
    GetSceneCarBase(slot, transform, target);
    const qoVector3 forward = transform.Row(2);
    const qoVector3 eye = target - forward * kChaseBehind + qoVector3{0.0f, kChaseAbove, 0.0f};
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.LookAt(eye, target, {0.0f, 1.0f, 0.0f});
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    m_eye = eye;
    m_matrix = CameraLookAtMatrix(eye, target, {0.0f, 1.0f, 0.0f});
}

void ES2E_EED_CameraControl::SetClip() {
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.nearClip = kNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

// ---- Movie --------------------------------------------------------------------------------------------------------

EventScene2Movie::EventScene2Movie() {
    Sys::File::InitHandle(m_handle);
}

EventScene2Movie::~EventScene2Movie() {
    Sys::File::FreeData(m_handle);
    Release();
}

void EventScene2Movie::Release() {
    releaseMovieCameraMatrices(m_cameras);
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    releaseMovieData(m_movie);
    m_bLoaded = false;
}

void EventScene2Movie::LoadScene(int sceneNumber) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    char path[256];
    std::snprintf(path, sizeof path, "%s%s/movie.MED", EventSceneManager::kDataRoot,
                  manager != nullptr ? manager->GetSceneDirName(sceneNumber) : "GetESeriesName_Err");
    LoadFile(path);
    m_niSceneNumber = sceneNumber;
}

void EventScene2Movie::LoadFile(const std::string& path) {
    m_bFinished = false;
    m_bLoaded = false;
    m_bLoading = true;
    m_niSceneNumber = -1;
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    Sys::File::Load(path, m_handle);
}

void EventScene2Movie::Update() {
    if (!m_bLoading || Sys::File::IsLoading(m_handle)) {
        return;
    }
    m_bLoading = false;
    if (m_handle.result != Sys::File::Handle::kSucceeded || m_handle.data == nullptr) {
        Sys::File::FreeData(m_handle);
        return;
    }
    Release();
    // A movie without a frame has no previous frame to take the wheels' spin from.
    if (loadMovieData(m_movie, m_handle.GetBytes()) && m_movie.frameCount >= 1) {
        buildMovieCameraMatrices(m_cameras, m_movie);
        for (int car = 0; car < kSceneCarCount; ++car) {
            setEventCarDataFromMovie(m_cars[car], m_movie, car);
        }
        m_bLoaded = true;
        m_fEndFrame = static_cast<float>(m_cars[0].frameCount);
        m_fFrame = 0.0f;
    } else {
        releaseMovieData(m_movie);
    }
    Sys::File::FreeData(m_handle);
}

void EventScene2Movie::SetFrame(float frame) {
    if (frame < m_fEndFrame) {
        m_fFrame = frame;
    }
}

void EventScene2Movie::Rewind() {
    m_fFrame = 0.0f;
    m_bFinished = false;
}

void EventScene2Movie::Advance() {
    if (m_fEndFrame > m_fFrame + 1.0f) {
        m_fFrame += 1.0f;
    } else {
        m_bFinished = true;
    }
}

void EventScene2Movie::ApplyCamera() {
    if (!m_bLoaded || m_cameras.frames.empty()) {
        return;
    }
    const int k = std::clamp(static_cast<int>(m_fFrame) / m_niStep, 0, static_cast<int>(m_cameras.frames.size()) - 1);
    const SceneMovieCameraFrame& frame = m_cameras.frames[k];
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.matrix = frame.matrix;
    view.isTransform = true;
    view.eye = frame.matrix.Row(3);
    view.target = view.eye + frame.matrix.Row(2) * kMovieTargetReach;
    const float focal = frame.focalLength != 0.0f ? frame.focalLength : m_cameras.GetDefaultFocalLength();
    if (const std::optional<float> fov = GetMovieFieldOfView(focal, m_cameras.GetFilmAperture())) {
        view.fov = *fov;
    }
    view.nearClip = kMovieNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

void EventScene2Movie::ApplyCars(ES2E_EED_CarDataController& cars) {
    if (!m_bLoaded) {
        return;
    }
    const int whole = static_cast<int>(m_fFrame);
    for (int car = 0; car < kSceneCarCount; ++car) {
        const EventSceneCarData& data = m_cars[car];
        const std::vector<SceneMovieFile::TrackFrame>& track = m_movie.tracks[car];
        if (data.disp.empty() || track.empty()) {
            cars.SetSource(car, nullptr, nullptr);
            continue;
        }
        const int last = static_cast<int>(track.size()) - 1;
        const int k = std::clamp(whole / m_niStep, 0, last);
        int p = (whole - 1) / m_niStep;
        if (p < 0) {
            p = (whole + 1) / m_niStep;
        }
        p = std::clamp(p, 0, last);
        rk::SInfoCarDisp& disp = m_applied[car];
        disp = data.disp[std::min<std::size_t>(k, data.disp.size() - 1)];
        for (int group = 0; group < SceneMovieFile::kWheelCount; ++group) {
            disp.afWheelRate[group] = std::fabs(track[k].wheels[group].spin) - std::fabs(track[p].wheels[group].spin);
        }
        const rk::SInfoCarEffect* effect =
            data.effect.empty() ? nullptr : &data.effect[std::min<std::size_t>(k, data.effect.size() - 1)];
        cars.SetSource(car, &disp, effect);
    }
}

// ---- The scene ----------------------------------------------------------------------------------------------------

EventSceneData::EventSceneData() {
    m_timeline.Init();
    m_cars.Init();
    m_events.Init();
    m_camera.Init();
}

EventSceneData::~EventSceneData() {
    m_events.Term();
    m_cars.Term();
    m_timeline.Term();
}

bool EventSceneData::GetCarFrame(int car, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect) {
    return m_cars.GetCarFrame(car, disp, effect);
}

bool EventSceneData::IsEnd() const {
    if (m_movie.IsLoaded()) {
        return m_movie.IsEnd();
    }
    const int frame = static_cast<int>(m_timeline.GetFrame());
    return frame >= m_timeline.GetLastFrame() || frame == -1;
}

void EventSceneData::Update() {
    if (!IsEventCamera()) {
        m_events.Update(-1.0f);
        return;
    }
    float frame = 0.0f;
    if (m_movie.IsLoaded()) {
        m_movie.Advance();
        frame = m_movie.GetFrame();
    } else {
        if (static_cast<float>(m_timeline.GetLastFrame()) <= m_timeline.GetFrame()) {
            return;
        }
        m_timeline.SetStep(Game::SceneManager::GetTimeScale());
        m_timeline.StepForward();
        m_timeline.UpdateShake();
        frame = m_timeline.GetFrame();
    }
    m_events.Update(frame);
}

void EventSceneData::ApplyCamera() {
    if (!IsEventCamera()) {
        return;
    }
    if (m_movie.IsLoaded()) {
        m_movie.ApplyCars(m_cars);
        m_movie.ApplyCamera();
        return;
    }
    m_cars.SetFrame(m_timeline.GetCameraFrame());
    m_events.Update(m_timeline.GetFrame());
    qoMatrix camera;
    if (evaluateSceneCamera(camera, m_timeline.GetCurrentSet(), m_timeline, m_timeline.GetCameraFrame(), true) != 0) {
        m_camera.ApplyEvaluated(camera);
    } else {
        const int channel = m_timeline.GetChannel();
        m_camera.PlaceBehindCar(channel == kPlayChannel ? 0 : channel);
    }
    m_camera.SetClip();
}

void EventSceneData::SetIndex(int index) {
    m_niIndex = index;
    m_events.GetPlayer().SetSceneIndex(index);
}
