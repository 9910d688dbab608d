/*
 * Loads movie files and turns them into camera and car frames that are looked up by number. The
 * calls go in order: StartLoads, then IsLoading until it answers false, then TakeLoaded once.
 * After that the getters read the built frames through Find, which refuses a movie that is out of
 * range or was not built. The pointers they give belong to this object and end with it.
 */
#include "APP/Mode/Debug/Car/MenuCarMovies.h"

#include <algorithm>

#include "APP/System/Log/Log.h"

namespace Mode {

namespace {
constexpr std::uint32_t kMovieAlignment = 16;
}  // namespace

// The list gets its full size here and does not grow later, so the handles given to Load keep
// their addresses while it runs. Each handle is initialised at once, since the destructor frees it
// even if no load was started.
MenuCarMovies::MenuCarMovies(std::vector<std::string> paths, int tracks) : m_niTracks(tracks), m_movies(paths.size()) {
    for (std::size_t movie = 0; movie < paths.size(); ++movie) {
        m_movies[movie].path = std::move(paths[movie]);
        Sys::File::InitHandle(m_movies[movie].handle);
    }
}

MenuCarMovies::~MenuCarMovies() {
    for (Movie& movie : m_movies) {
        Sys::File::FreeData(movie.handle);
        for (EventSceneCarData& cars : movie.cars) {
            releaseEventSceneCarData(cars);
        }
        releaseMovieCameraMatrices(movie.cameras);
        releaseMovieData(movie.data);
    }
}

void MenuCarMovies::StartLoads() {
    for (Movie& movie : m_movies) {
        Sys::File::Load(movie.path, movie.handle, nullptr, kMovieAlignment);
    }
}

bool MenuCarMovies::IsLoading() const {
    return std::ranges::any_of(m_movies, [](const Movie& movie) { return Sys::File::IsLoading(movie.handle); });
}

void MenuCarMovies::TakeLoaded() {
    for (Movie& movie : m_movies) {
        // The bytes are parsed only after the handle shows data and success. The file is freed
        // either way, as the cameras and cars below are built from movie.data.
        movie.isLoaded = movie.handle.data != nullptr && movie.handle.result == Sys::File::Handle::kSucceeded &&
                         loadMovieData(movie.data, movie.handle.GetBytes());
        Sys::File::FreeData(movie.handle);
        if (!movie.isLoaded) {
            Sys::Printf(Sys::kLogError, "MenuCarMovies::TakeLoaded() %s cannot be read: it poses nothing\n",
                        movie.path.c_str());
            continue;
        }
        buildMovieCameraMatrices(movie.cameras, movie.data);
        movie.cars.resize(m_niTracks);
        for (int track = 0; track < m_niTracks; ++track) {
            setEventCarDataFromMovie(movie.cars[track], movie.data, track);
        }
    }
}

const MenuCarMovies::Movie* MenuCarMovies::Find(int movie) const {
    return movie >= 0 && movie < GetCount() && m_movies[movie].isLoaded ? &m_movies[movie] : nullptr;
}

bool MenuCarMovies::IsLoaded(int movie) const {
    return Find(movie) != nullptr;
}

// Before TakeLoaded the count is that of the whole list, since isLoaded starts as false.
int MenuCarMovies::CountFailed() const {
    return static_cast<int>(std::ranges::count(m_movies, false, &Movie::isLoaded));
}

const qoMatrix* MenuCarMovies::GetCamera(int movie, int frame) const {
    const Movie* found = Find(movie);
    if (found == nullptr || frame < 0 || frame >= std::ssize(found->cameras.frames)) {
        return nullptr;
    }
    return &found->cameras.frames[frame].matrix;
}

const rk::SInfoCarDisp* MenuCarMovies::GetPose(int movie, int track, int frame) const {
    const Movie* found = Find(movie);
    if (found == nullptr || track < 0 || track >= std::ssize(found->cars) || frame < 0 ||
        frame >= std::ssize(found->cars[track].disp)) {
        return nullptr;
    }
    return &found->cars[track].disp[frame];
}

// Motions are checked against their own frame count, apart from the poses, so a frame can have one
// and lack the other.
const rk::SInfoCarEffect* MenuCarMovies::GetMotion(int movie, int track, int frame) const {
    const Movie* found = Find(movie);
    if (found == nullptr || track < 0 || track >= std::ssize(found->cars) || frame < 0 ||
        frame >= std::ssize(found->cars[track].effect)) {
        return nullptr;
    }
    return &found->cars[track].effect[frame];
}

}  // namespace Mode
