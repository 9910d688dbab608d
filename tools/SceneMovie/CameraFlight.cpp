#include "tools/SceneMovie/CameraFlight.h"

#include <cmath>
#include <numbers>

namespace tools {
namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
constexpr float kSpinPerFrame = 3.0f;  ///< Degrees.

}  // namespace

SceneMovieFile::Movie MakeCameraFlight(const CameraFlight& flight) {
    SceneMovieFile::Movie movie;
    movie.frameCount = flight.frames;
    movie.cameraHeader.SetDefaultFocalLength(flight.focalLength);
    movie.cameraHeader.SetFilmAperture(flight.filmAperture);
    const float rise = flight.height - flight.look;
    const float pitch = -std::atan2(rise, flight.radius) * kDegreesPerRadian;
    for (int frame = 0; frame < flight.frames; ++frame) {
        const float share = flight.frames > 1 ? static_cast<float>(frame) / static_cast<float>(flight.frames) : 0.0f;
        const float yaw = share * flight.turns * 2.0f * std::numbers::pi_v<float>;
        SceneMovieFile::CameraFrame camera;
        camera.position = {flight.radius * std::sin(yaw), flight.height, flight.radius * std::cos(yaw)};
        camera.angle = {pitch, yaw * kDegreesPerRadian, 0.0f};
        movie.cameraFrames.push_back(camera);
    }
    SceneMovieFile::TrackFrame still;
    for (auto& wheel : still.wheels) {
        wheel.position = {0.0f, flight.tireRadius, 0.0f};
    }
    for (auto& track : movie.tracks) {
        track.assign(flight.frames, still);
        for (int frame = 0; frame < flight.frames; ++frame) {
            for (auto& wheel : track[frame].wheels) {
                wheel.spin = std::fmod(kSpinPerFrame * static_cast<float>(frame), 360.0f);
            }
        }
    }
    return movie;
}

}  // namespace tools
