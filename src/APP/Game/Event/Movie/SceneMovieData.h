// A camera flight with four cars, loaded from a "*.MED" image, and what the screens make of it: camera matrices and
// the cars' display records, one a frame. Event scenes play it; menus show their cars with it. Any one thread.
//
//     loadMovieData(movie, image); buildMovieCameraMatrices(cameras, movie);
//     setEventCarDataFromMovie(cars[n], movie, n);  ... frames ...
//     releaseEventSceneCarData(cars[n]); releaseMovieData(movie); releaseMovieCameraMatrices(cameras);
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "APP/Game/Event/Movie/Format/SceneMovieFile.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "engine/Math/Types.h"

/// The loaded file. Empty after a release.
using SceneMovieData = SceneMovieFile::Movie;

struct SceneMovieCameraFrame {
    float focalLength = 0.0f;  ///< Millimetres; 0 takes the default.
    qoMatrix matrix;           ///< The camera's placement in the world.
};

struct SceneMovieCameraSet {
    int frameCount = 0;
    SceneMovieFile::CameraHeader header;
    std::vector<SceneMovieCameraFrame> frames;

    float GetDefaultFocalLength() const { return header.GetDefaultFocalLength(); }
    float GetFilmAperture() const { return header.GetFilmAperture(); }
};

/// One car of a scene, a record a frame.
struct EventSceneCarData {
    int frameCount = 0;
    std::vector<rk::SInfoCarDisp> disp;
    std::vector<rk::SInfoCarEffect> effect;
};

/// N frames of zero records.
void InitEventSceneCarData(EventSceneCarData& cars, int frames);
void DeleteEventSceneCarData(EventSceneCarData& cars);

/// False, with the record left as it was, when the image is not a whole movie.
bool loadMovieData(SceneMovieData& movie, std::span<const std::uint8_t> image);
void buildMovieCameraMatrices(SceneMovieCameraSet& cameras, const SceneMovieData& movie);
/// Car 0 to 3; another gives no frames.
void setEventCarDataFromMovie(EventSceneCarData& cars, const SceneMovieData& movie, int car);

void releaseMovieData(SceneMovieData& movie);
void releaseMovieCameraMatrices(SceneMovieCameraSet& cameras);
void releaseEventSceneCarData(EventSceneCarData& cars);

/// Degrees of the film's vertical field: 2 atan(aperture x 25.4 / 2f). Nothing for a focal length of 0.
std::optional<float> GetMovieFieldOfView(float focalLength, float aperture);
