// The camera flight file "*.MED": a camera track and four car tracks, one sample a frame, with positions, angles in
// degrees and a focal length. The game reads it and the content tools write it; both through these two functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace SceneMovieFile {

inline constexpr int kCarCount = 4;
inline constexpr int kWheelCount = 4;
inline constexpr std::size_t kHeaderSize = 408;
inline constexpr std::size_t kCarBlockSize = 640;  ///< Of each car; four of them follow the header.
inline constexpr std::size_t kCarBlocksSize = kCarBlockSize * kCarCount;
inline constexpr std::size_t kCameraHeaderSize = 76;
inline constexpr std::size_t kCameraPadding = 32;

/// One frame of a car: its body, then four wheels, which belong to the display's wheels 1, 0, 3 and 2 in turn.
struct TrackFrame {
    struct Wheel {
        std::array<float, 3> position{};
        float spin = 0.0f;    ///< Degrees.
        float angleY = 0.0f;  ///< Degrees, as the next: the steering, and the tilt.
        float angleZ = 0.0f;
    };
    std::array<float, 3> position{};
    std::array<float, 3> angle{};  ///< Degrees about x, y and z.
    std::array<Wheel, kWheelCount> wheels{};
};
static_assert(sizeof(TrackFrame) == 120);

struct CameraFrame {
    std::array<float, 3> position{};
    std::array<float, 3> angle{};  ///< Degrees about x, y and z; the camera looks along its -z.
    float focalLength = 0.0f;      ///< Millimetres; 0 takes the header's.
    std::array<std::uint8_t, kCameraPadding> unused{};
};
static_assert(sizeof(CameraFrame) == 60);

/// The camera header; only two of its floats mean anything.
struct CameraHeader {
    std::array<std::uint8_t, kCameraHeaderSize> bytes{};

    float GetDefaultFocalLength() const;  ///< Millimetres.
    float GetFilmAperture() const;        ///< Inches.
    void SetDefaultFocalLength(float millimetres);
    void SetFilmAperture(float inches);
};

/// The whole file. The header and the car blocks are carried as they are.
struct Movie {
    int frameCount = 0;
    std::array<std::uint8_t, kHeaderSize> header{};
    std::array<std::uint8_t, kCarBlocksSize> carBlocks{};
    std::array<std::vector<TrackFrame>, kCarCount> tracks;  ///< Each of frameCount frames.
    CameraHeader cameraHeader;
    std::vector<CameraFrame> cameraFrames;
};

/// Takes the sizes of the header, the car blocks and the camera header from the header and trusts no other size
/// field. False, and nothing read, when the data are shorter than they say or the frame count is negative.
bool Read(std::span<const std::uint8_t> bytes, Movie& movie);

/// Writes the frame count and every size field; the tracks and camera frames must hold frameCount frames each.
std::vector<std::uint8_t> Write(const Movie& movie);

}  // namespace SceneMovieFile
