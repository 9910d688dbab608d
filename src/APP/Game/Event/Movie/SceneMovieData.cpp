/*
 * Turns the samples of a loaded movie into placement matrices for the camera and display records
 * for the cars. Both go through Place, which converts degrees to the engine's angles. The results
 * are copies, so the movie may be released as soon as they are built. The car sets are sized and
 * reset by InitEventSceneCarData before they are filled.
 */
#include "APP/Game/Event/Movie/SceneMovieData.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"
#include "engine/Math/Matrix.h"

namespace {

// About 182.04 units to a degree; 90 degrees make 16384.
constexpr float kUnitsPerDegree = 65536.0f / 360.0f;
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kPi = 3.1415927f;
constexpr std::int32_t kDispRecordSize = 384;    ///< Of a stored display pose.
constexpr std::int32_t kEffectRecordSize = 160;  ///< Of a stored effect state.

/// Half away from zero, as the engine's angles are rounded.
qoAngle ToAngle(float degrees) {
    return static_cast<qoAngle>(std::lround(degrees * kUnitsPerDegree));
}

/// Placed at the point, turned about z, then y, then x.
qoMatrix Place(const std::array<float, 3>& position, float x, float y, float z, bool turnX = true) {
    // The calls below share the engine's current matrix, so it is set to identity before the
    // placement is built up.
    qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixTranslate(position[0], position[1], position[2]);
    qoMatrixRotateZ(ToAngle(z));
    qoMatrixRotateY(ToAngle(y));
    if (turnX) {
        qoMatrixRotateX(ToAngle(x));
    }
    qoMatrix placed;
    qoMatrixGet(&placed);
    return placed;
}

// Compiles only while both matrix types have the same size and are trivially copyable.
rk::Mtx ToMtx(const qoMatrix& matrix) {
    return std::bit_cast<rk::Mtx>(matrix);
}

/// The file lists each axle's wheels the other way round.
constexpr int WheelSlot(int group) {
    // Swaps 0 with 1 and 2 with 3; applied twice, it gives the group back.
    return group ^ 1;
}

}  // namespace

void InitEventSceneCarData(EventSceneCarData& cars, int frames) {
    Sys::Printf(Sys::kLogInfo, " ==========================InitEventSceneCarData \n");
    frames = std::max(frames, 0);
    rk::SInfoCarDisp player;
    rk::SInfoCarEffect effect;
    // On failure the record is cleared, so that nothing the call may have left in it is spread
    // over the frames.
    if (!rkGetPlayerCarDisp(&player, &effect)) {
        effect = {};
    }
    cars.frameCount = frames;
    cars.disp.assign(frames, rk::SInfoCarDisp{});
    cars.effect.assign(frames, effect);
    cars.info.assign(frames, EventScene2CarInfo{});
    // Sizes are those of the stored records, not of the library's records in memory. For 10
    // frames: 444 + 3840 + 1600 + 1400 = 7284. The version, name and frame fields of the header
    // are left alone.
    EventSceneCarHeader& header = cars.header;
    header.m_CarDataNum = frames;
    header.m_CarEffNum = frames;
    header.m_HeaderSize = EventSceneCarHeader::kSize;
    header.m_CarDispSize = kDispRecordSize * frames;
    header.m_CarEffectSize = kEffectRecordSize * frames;
    header.m_CarInfoDataSize = static_cast<std::int32_t>(sizeof(EventScene2CarInfo)) * frames;
    header.m_Size =
        EventSceneCarHeader::kSize + header.m_CarDispSize + header.m_CarEffectSize + header.m_CarInfoDataSize;
}

void DeleteEventSceneCarData(EventSceneCarData& cars) {
    Sys::Printf(Sys::kLogInfo, " ==========================DeleteEventSceneCarData \n");
    cars.frameCount = 0;
    cars.disp = {};
    cars.effect = {};
    cars.info = {};
}

bool loadMovieData(SceneMovieData& movie, std::span<const std::uint8_t> image) {
    return SceneMovieFile::Read(image, movie);
}

// A focal length of 0 is passed on as it is; the user of the set has to put the header's default
// in its place.
void buildMovieCameraMatrices(SceneMovieCameraSet& cameras, const SceneMovieData& movie) {
    cameras.frameCount = static_cast<int>(movie.cameraFrames.size());
    cameras.header = movie.cameraHeader;
    cameras.frames.clear();
    cameras.frames.reserve(movie.cameraFrames.size());
    for (const SceneMovieFile::CameraFrame& frame : movie.cameraFrames) {
        cameras.frames.push_back(
            {frame.focalLength, Place(frame.position, frame.angle[0], frame.angle[1], frame.angle[2])});
    }
}

void setEventCarDataFromMovie(EventSceneCarData& cars, const SceneMovieData& movie, int car) {
    if (car < 0 || car >= SceneMovieFile::kCarCount) {
        InitEventSceneCarData(cars, 0);
        return;
    }
    const std::vector<SceneMovieFile::TrackFrame>& track = movie.tracks[car];
    // Also sizes the arrays, which the loop below indexes directly.
    InitEventSceneCarData(cars, static_cast<int>(track.size()));
    for (std::size_t i = 0; i < track.size(); ++i) {
        const SceneMovieFile::TrackFrame& frame = track[i];
        rk::SInfoCarDisp& disp = cars.disp[i];
        disp.body = ToMtx(Place(frame.position, frame.angle[0], frame.angle[1], frame.angle[2]));
        for (int group = 0; group < SceneMovieFile::kWheelCount; ++group) {
            const SceneMovieFile::TrackFrame::Wheel& wheel = frame.wheels[group];
            const int slot = WheelSlot(group);
            // The wheel's matrix carries only the steering and the tilt. Its spin is kept out and
            // stored apart as an angle, where 90 degrees become 16384.
            disp.wheel[slot] = ToMtx(Place(wheel.position, 0.0f, wheel.angleY, wheel.angleZ, false));
            disp.anWheelAngle[slot] = ToAngle(wheel.spin);
            disp.afWheelRate[slot] = wheel.spin;
        }
    }
}

void releaseMovieData(SceneMovieData& movie) {
    movie = {};
}

void releaseMovieCameraMatrices(SceneMovieCameraSet& cameras) {
    cameras = {};
}

void releaseEventSceneCarData(EventSceneCarData& cars) {
    DeleteEventSceneCarData(cars);
}

std::optional<float> GetMovieFieldOfView(float focalLength, float aperture) {
    if (focalLength == 0.0f) {
        return std::nullopt;
    }
    // The aperture is brought to millimetres to match the focal length. An aperture of 1 inch at
    // 25.4 mm gives 2 atan(0.5), about 53.1 degrees.
    const float radians = 2.0f * std::atan(aperture * kMillimetresPerInch / (2.0f * focalLength));
    return radians * 180.0f / kPi;
}
