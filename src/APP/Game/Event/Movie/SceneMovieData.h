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

/// Of the camera and car data files.
inline constexpr std::int32_t kEventSceneFileVersion = 10002;

/// The header of a car data file, "CarData0.EES" to "CarData3.EES". Its last three words held array addresses once;
/// they are written as zero and never read.
struct EventSceneCarHeader {
    static constexpr std::int32_t kSize = 444;

    std::int32_t m_Ver = kEventSceneFileVersion;
    char m_CarDataName[256] = {};
    std::int32_t m_CarDataNum = 0;  ///< Display and info frames.
    std::int32_t m_CarEffNum = 0;   ///< Effect frames.
    float m_Frame = 0.0f;           ///< The last frame that the recorder wrote.
    float m_AddFrame = 0.0f;
    std::int32_t m_Size = 0;  ///< Of the whole file.
    std::int32_t m_HeaderSize = kSize;
    std::int32_t m_CarDispSize = 0;
    std::int32_t m_CarEffectSize = 0;
    std::int32_t m_CarInfoDataSize = 0;
    std::int32_t m_StratFrame = 0;
    std::int32_t m_EndFrame = 0;
    std::int32_t m_BUF[32] = {};
    std::uint32_t dispSlot = 0;
    std::uint32_t effectSlot = 0;
    std::uint32_t infoSlot = 0;
};
static_assert(sizeof(EventSceneCarHeader) == EventSceneCarHeader::kSize);

/// A frame's info record, which nothing reads.
struct EventScene2CarInfo {
    std::int32_t first = -1;
    std::uint8_t rest[136] = {};
};
static_assert(sizeof(EventScene2CarInfo) == 140);

/// One car of a scene, a record a frame.
struct EventSceneCarData {
    int frameCount = 0;
    std::vector<rk::SInfoCarDisp> disp;
    std::vector<rk::SInfoCarEffect> effect;
    EventSceneCarHeader header;            ///< As a car data file has it; the counts follow the arrays.
    std::vector<EventScene2CarInfo> info;  ///< One a display frame.
};

/// N frames of zero poses; the effects are the player car's as the race library gives them, when it gives any.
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
