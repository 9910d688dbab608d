// The two viewers of the recorded movies under "sim:/data/pr_movie/": a player that drives the event editor's scene
// with a movie's cars and camera, and a preview that draws the movie's cars as wireframe boxes over a ground grid.
// Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/Panels/ShapeEffects.h"
#include "APP/Mode/Debug/Scene/MovieFolders.h"
#include "APP/System/File/File.h"

namespace Mode {

class TestRusk_y final : public DeveloperMode {
public:
    enum State : int { kIdle, kList, kLoading, kPlaying };

    TestRusk_y();
    ~TestRusk_y() override;

    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_niState; }
    const MovieFolderList& GetList() const { return m_list; }

private:
    void Play();

    MovieFolderList m_list;
    int m_niState = kList;
    ShapeEffectTestCameraObj m_camera;
};

class TestRusk_y2 final : public DeveloperMode {
public:
    enum State : int { kLeaving = -1, kIdle, kList, kLoading, kPlaying };
    static constexpr int kShaderBank = 0;

    TestRusk_y2();
    ~TestRusk_y2() override;

    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_niState; }
    int GetFrame() const { return m_niFrame; }
    /// Frames of the loaded movie: the least of its camera's and its cars' (0 without any).
    int GetFrameCount() const;
    const MovieFolderList& GetList() const { return m_list; }
    /// Takes a movie image, as the load hands it over; false, with nothing kept, when it does not read.
    bool TakeMovie(std::span<const std::uint8_t> image);

private:
    void Release();
    void DrawPreview();

    MovieFolderList m_list;
    int m_niState = kList;
    ShapeEffectTestCameraObj m_camera;
    Sys::File::Handle m_handle;
    SceneMovieData m_movie;
    SceneMovieCameraSet m_cameras;
    std::array<EventSceneCarData, 4> m_cars;
    int m_niFrame = 0;
    int m_niDivisor = 1;
};

}  // namespace Mode
