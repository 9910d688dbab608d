/*
 * Checks the binary scene movie from bytes to the data a scene plays: header and tracks are
 * loaded, then turned into camera matrices and car placements. Some movies are written by hand at
 * fixed offsets, to pin the layout independently of the writer. Others come from the camera flight
 * tool through SceneMovieFile, so writer and reader are tested against each other. Loading comes
 * first in each case, since the camera and car builders work from the loaded movie.
 */
#include "APP/Game/Event/Movie/SceneMovieData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/SceneMovie/CameraFlight.h"

namespace {

// Copies the value's bytes in the machine's own order, and memcpy allows offsets that are not
// aligned for T. Nothing checks the range, so at + sizeof value must lie within the vector.
template <class T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// A movie of `frames` frames written by hand, as the file's layout gives it.
std::vector<std::uint8_t> HandWritten(int frames) {
    // The fixed part is 2968 bytes before the tracks plus a camera header of 76, together 3044.
    // Each frame adds 480 bytes for four cars of 120 and 60 for the camera, together 540. Two
    // frames make 4124 bytes.
    std::vector<std::uint8_t> bytes(3044 + 540 * frames);
    Put(bytes, 260, frames);
    // This and the next value add up to 2968, the offset where the first car's track begins.
    Put(bytes, 264, 408);
    Put(bytes, 268, 2560);
    Put(bytes, 276, 76);
    return bytes;
}

TEST(SceneMovieData, ReadsTheLayoutThatItsHeaderGives) {
    constexpr int kFrames = 2;
    std::vector<std::uint8_t> bytes = HandWritten(kFrames);
    const std::size_t car0 = 2968;
    // A car's frame takes 120 bytes: position at 0, rotation at 12, then four wheel groups of 24
    // bytes from offset 24, each with its own position and rotation. Adding 120 skips frame 0.
    Put(bytes, car0 + 120 + 0, 1.0f);  // Frame 1 of car 0: its position,
    Put(bytes, car0 + 120 + 8, 3.0f);
    Put(bytes, car0 + 120 + 16, 90.0f);       // turned about y,
    Put(bytes, car0 + 120 + 24 + 4, 2.5f);    // the first wheel group's height
    Put(bytes, car0 + 120 + 24 + 12, 90.0f);  // and its spin.
    const std::size_t camera = 2968 + 480 * kFrames;
    Put(bytes, camera + 4, 35.0f);
    Put(bytes, camera + 12, 0.98f);
    // Skips the camera header of 76 bytes and the first frame of 60; the focal length lies 24
    // bytes into a frame.
    Put(bytes, camera + 76 + 60 + 24, 28.0f);  // The second frame's focal length.

    SceneMovieData movie;
    ASSERT_TRUE(loadMovieData(movie, bytes));
    SceneMovieCameraSet cameras;
    buildMovieCameraMatrices(cameras, movie);
    EXPECT_EQ(cameras.frameCount, kFrames);
    EXPECT_EQ(cameras.GetDefaultFocalLength(), 35.0f);
    EXPECT_EQ(cameras.GetFilmAperture(), 0.98f);
    // A frame without a focal length keeps 0; the default of 35 is not filled in for it.
    EXPECT_EQ(cameras.frames[0].focalLength, 0.0f);
    EXPECT_EQ(cameras.frames[1].focalLength, 28.0f);

    EventSceneCarData cars;
    setEventCarDataFromMovie(cars, movie, 0);
    ASSERT_EQ(cars.frameCount, kFrames);
    const rk::SInfoCarDisp& disp = cars.disp[1];
    EXPECT_EQ(disp.body.t.x, 1.0f);
    EXPECT_EQ(disp.body.t.z, 3.0f);
    EXPECT_NEAR(disp.body.z.x, 1.0f, 1e-6f);  // A quarter turn takes z towards x.
    // Angles of the display run 65536 to a full turn, so 90 degrees is 16384, while the rate keeps
    // the 90 as it was.
    EXPECT_EQ(disp.anWheelAngle[1], 16384);   // The first group is the display's wheel 1.
    EXPECT_EQ(disp.afWheelRate[1], 90.0f);
    EXPECT_EQ(disp.wheel[1].t.y, 2.5f);
    EXPECT_EQ(disp.anWheelAngle[0], 0);

    // The tracks are numbered 0 to 3. Asking for a fifth has to empty the data filled above, not
    // leave the old frames in it.
    setEventCarDataFromMovie(cars, movie, 4);
    EXPECT_EQ(cars.frameCount, 0);
    releaseEventSceneCarData(cars);
    releaseMovieCameraMatrices(cameras);
    releaseMovieData(movie);
    EXPECT_TRUE(movie.tracks[0].empty());
}

TEST(SceneMovieData, RefusesImagesShorterThanTheySay) {
    SceneMovieData movie;
    std::vector<std::uint8_t> bytes = HandWritten(3);
    ASSERT_TRUE(loadMovieData(movie, bytes));
    // Three frames need 3044 + 1620 = 4664 bytes, so one byte less is already refused.
    bytes.pop_back();
    EXPECT_FALSE(loadMovieData(movie, bytes));
    EXPECT_EQ(movie.frameCount, 3);  // Left as it was.
    std::vector<std::uint8_t> negative = HandWritten(0);
    Put(negative, 260, -1);
    EXPECT_FALSE(loadMovieData(movie, negative));
    std::vector<std::uint8_t> huge = HandWritten(1);
    // 540 times this count does not fit in 32 bits, so a size worked out in 32 bits could wrap
    // round and seem to fit the image.
    Put(huge, 260, 0x7FFFFFFF);
    EXPECT_FALSE(loadMovieData(movie, huge));
    EXPECT_FALSE(loadMovieData(movie, {}));
}

TEST(SceneMovieData, WrittenFlightsReadBackAndLookAtTheCar) {
    const tools::CameraFlight flight;
    const std::vector<std::uint8_t> bytes = SceneMovieFile::Write(tools::MakeCameraFlight(flight));
    ASSERT_EQ(bytes.size(), 3044u + 540u * flight.frames);
    std::int32_t frames = 0;
    std::memcpy(&frames, bytes.data() + 260, sizeof frames);
    EXPECT_EQ(frames, flight.frames);

    SceneMovieData movie;
    ASSERT_TRUE(loadMovieData(movie, bytes));
    SceneMovieCameraSet cameras;
    buildMovieCameraMatrices(cameras, movie);
    // The last index needs a default flight of more than 170 frames.
    for (const int frame : {0, 60, 170}) {
        const qoMatrix& camera = cameras.frames[frame].matrix;
        // The camera looks along its -z, so its z axis points from what it looks at towards itself.
        const qoVector3 back = camera.Row(3) - qoVector3{0.0f, flight.look, 0.0f};
        const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
        EXPECT_NEAR(camera.m[2][0], back.x / length, 1e-3f) << frame;
        EXPECT_NEAR(camera.m[2][1], back.y / length, 1e-3f) << frame;
        EXPECT_NEAR(camera.m[2][2], back.z / length, 1e-3f) << frame;
        EXPECT_NEAR(camera.m[0][1], 0.0f, 1e-5f) << frame;  // No roll: the x axis stays level.
    }
}

TEST(SceneMovieData, AFlightsCarsStandSideBySideAndTheTracksBeyondThemHoldTheLast) {
    const std::vector<std::uint8_t> bytes =
        SceneMovieFile::Write(tools::MakeCameraFlight({.frames = 2, .cars = 2, .spacing = 30.0f}));
    SceneMovieFile::Movie movie;
    ASSERT_TRUE(SceneMovieFile::Read(bytes, movie));
    // Two cars 30 apart are centred on 0, which puts them at -15 and 15. The movie has four
    // tracks, so the last two repeat the second car.
    const float across[] = {-15.0f, 15.0f, 15.0f, 15.0f};
    for (size_t car = 0; car < std::size(across); ++car) {
        for (const SceneMovieFile::TrackFrame& frame : movie.tracks[car]) {
            EXPECT_EQ(frame.position[0], across[car]) << car;
            EXPECT_EQ(frame.position[2], 0.0f) << car;
            for (const SceneMovieFile::TrackFrame::Wheel& wheel : frame.wheels) {
                EXPECT_EQ(wheel.position[0], across[car]) << "the wheels go with their car " << car;
            }
        }
    }
}

TEST(SceneMovieData, ARingsCarGoesRoundBehindItsFirstFrameNoseOutBeforeAStillCamera) {
    constexpr float kRing = 80.0f;
    // With 120 frames to a round, a quarter takes 30. The ring's centre is at z = -80, so frame 30
    // is at (80, -80) and the nose points along (80 / 80, 0 / 80) = (1, 0). Zero turns keep the
    // camera where it is.
    const tools::CameraFlight flight{.frames = 120, .turns = 0.0f, .ring = kRing};
    SceneMovieData movie;
    ASSERT_TRUE(loadMovieData(movie, SceneMovieFile::Write(tools::MakeCameraFlight(flight))));
    EventSceneCarData cars;
    setEventCarDataFromMovie(cars, movie, 0);
    ASSERT_EQ(cars.frameCount, flight.frames);
    SceneMovieCameraSet cameras;
    buildMovieCameraMatrices(cameras, movie);
    struct Place {
        int frame;
        float x, z;
    };
    // A quarter of the ring to either side, and its far side.
    for (const Place& place :
         {Place{0, 0.0f, 0.0f}, Place{30, kRing, -kRing}, Place{60, 0.0f, -2.0f * kRing}, Place{90, -kRing, -kRing}}) {
        const rk::Mtx& body = cars.disp[place.frame].body;
        EXPECT_NEAR(body.t.x, place.x, 1e-3f) << place.frame;
        EXPECT_NEAR(body.t.z, place.z, 1e-3f) << place.frame;
        // Its z axis points away from the ring's centre.
        EXPECT_NEAR(body.z.x, place.x / kRing, 1e-5f) << place.frame;
        EXPECT_NEAR(body.z.z, (place.z + kRing) / kRing, 1e-5f) << place.frame;
        EXPECT_NEAR(cars.disp[place.frame].wheel[0].t.y, flight.tireRadius, 1e-5f);
        EXPECT_EQ(cameras.frames[place.frame].matrix.Row(3), cameras.frames[0].matrix.Row(3)) << place.frame;
    }
    releaseEventSceneCarData(cars);
}

TEST(SceneMovieData, FieldOfViewFromTheLens) {
    // Without a focal length there is no angle to work out, so the result is empty.
    EXPECT_FALSE(GetMovieFieldOfView(0.0f, 0.98f));
    // The aperture is in inches: 0.98 is about 24.9 mm, and twice the arctangent of 12.45 / 35 is
    // about 39.2 degrees.
    EXPECT_NEAR(*GetMovieFieldOfView(35.0f, 0.98f), 39.2f, 0.1f);
}

}  // namespace
