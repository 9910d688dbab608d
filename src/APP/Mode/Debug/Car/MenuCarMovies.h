// Recorded menu movies that pose a menu car and its camera: each file's camera frames and car tracks, read once its
// load has ended. A movie that did not load, or lacks a frame or a track, gives nothing for it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/System/File/File.h"

namespace Mode {

class MenuCarMovies {
public:
    /// `tracks`: how many of each movie's car tracks are read, from track 0.
    MenuCarMovies(std::vector<std::string> paths, int tracks);
    MenuCarMovies(const MenuCarMovies&) = delete;
    MenuCarMovies& operator=(const MenuCarMovies&) = delete;
    ~MenuCarMovies();

    void StartLoads();
    bool IsLoading() const;
    /// Once no load is under way: builds each movie that came, logs each that did not, and frees the files.
    void TakeLoaded();

    int GetCount() const { return static_cast<int>(m_movies.size()); }
    bool IsLoaded(int movie) const;
    int CountFailed() const;

    /// Null where the movie has no such frame or track.
    const qoMatrix* GetCamera(int movie, int frame) const;
    const rk::SInfoCarDisp* GetPose(int movie, int track, int frame) const;
    const rk::SInfoCarEffect* GetMotion(int movie, int track, int frame) const;

private:
    struct Movie {
        std::string path;
        Sys::File::Handle handle;
        bool isLoaded = false;
        SceneMovieData data;
        SceneMovieCameraSet cameras;
        std::vector<EventSceneCarData> cars;
    };

    const Movie* Find(int movie) const;

    int m_niTracks;
    std::vector<Movie> m_movies;
};

}  // namespace Mode
