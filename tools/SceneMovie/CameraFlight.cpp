/*
 * Computes a movie frame by frame: a camera circling the origin at constant height and pitch, and
 * one track for each car slot. The camera frames and every track are filled to the same length,
 * the flight's frame count. Positions are worked out from angles in radians, while the stored
 * angles are in degrees.
 */
#include "tools/SceneMovie/CameraFlight.h"

#include <algorithm>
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
    // Negative when the camera stands above the point it looks at: a rise of 18 over a radius of
    // 95 gives about -10.7 degrees.
    const float pitch = -std::atan2(rise, flight.radius) * kDegreesPerRadian;
    for (int frame = 0; frame < flight.frames; ++frame) {
        // Divides by the frame count, not by the last index, so a full turn does not repeat its
        // first frame: of 240 frames, the last stands at 358.5 degrees.
        const float share = flight.frames > 1 ? static_cast<float>(frame) / static_cast<float>(flight.frames) : 0.0f;
        const float yaw = share * flight.turns * 2.0f * std::numbers::pi_v<float>;
        SceneMovieFile::CameraFrame camera;
        camera.position = {flight.radius * std::sin(yaw), flight.height, flight.radius * std::cos(yaw)};
        camera.angle = {pitch, yaw * kDegreesPerRadian, 0.0f};
        movie.cameraFrames.push_back(camera);
    }
    const int cars = std::clamp(flight.cars, 1, SceneMovieFile::kCarCount);
    for (int car = 0; car < SceneMovieFile::kCarCount; ++car) {
        // Centres the row on x = 0. Two cars at spacing 30 stand at -15 and 15, and the later
        // slots repeat 15 through the min.
        const float across =
            (static_cast<float>(std::min(car, cars - 1)) - static_cast<float>(cars - 1) / 2.0f) * flight.spacing;
        SceneMovieFile::TrackFrame still;
        still.position = {across, 0.0f, 0.0f};
        for (auto& wheel : still.wheels) {
            wheel.position = {across, flight.tireRadius, 0.0f};
        }
        auto& track = movie.tracks[static_cast<size_t>(car)];
        track.assign(flight.frames, still);
        for (int frame = 0; frame < flight.frames; ++frame) {
            SceneMovieFile::TrackFrame& placed = track[frame];
            if (flight.ring > 0.0f) {
                const float share = static_cast<float>(frame) / static_cast<float>(flight.frames);
                const float around = share * 2.0f * std::numbers::pi_v<float>;
                // The ring's centre lies at z = -ring, so frame 0 adds no offset; a quarter of the
                // way round, the car is at x = across + ring, z = -ring, turned by 90 degrees.
                placed.position = {across + flight.ring * std::sin(around), 0.0f,
                                   flight.ring * (std::cos(around) - 1.0f)};
                placed.angle = {0.0f, around * kDegreesPerRadian, 0.0f};
            }
            for (auto& wheel : placed.wheels) {
                wheel.position = {placed.position[0], flight.tireRadius, placed.position[2]};
                // Wrapped to stay below 360: frame 120 is back at 0, and frame 130 gives 30.
                wheel.spin = std::fmod(kSpinPerFrame * static_cast<float>(frame), 360.0f);
            }
        }
    }
    return movie;
}

}  // namespace tools
