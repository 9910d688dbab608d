/*
 * Tests the flight of cars before a race and the aura that fades in during it. WriteFlight builds
 * a small flight file with known positions and wheel turns, RaceCarMotion loads it through the
 * file system over several frames, and the tests then ask for poses or step it with Update. A load
 * that has ended may still have failed, so IsLoaded has to be asked after IsLoading turns false.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "APP/Game/Event/Movie/Format/SceneMovieFile.h"
#include "APP/Layout/Hud/RaceCarMotion.h"
#include "APP/Layout/Hud/RaceLayoutFader.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

namespace {

/// A flight of `frames` frames in which the cars drive ahead with their wheels turning.
void WriteFlight(const char* path, int frames) {
    SceneMovieFile::Movie movie;
    movie.frameCount = frames;
    for (int car = 0; car < SceneMovieFile::kCarCount; ++car) {
        movie.tracks[car].resize(frames);
        for (int frame = 0; frame < frames; ++frame) {
            movie.tracks[car][frame].position = {static_cast<float>(car * 40), 0.0f, static_cast<float>(frame)};
            for (auto& wheel : movie.tracks[car][frame].wheels) {
                // The spin is a running total, 0, 10, 20 and so on, so the turn from one frame to
                // the next is the same 10 throughout.
                wheel.spin = frame * 10.0f;
            }
        }
    }
    movie.cameraFrames.resize(frames);
    movie.cameraHeader.SetDefaultFocalLength(35.0f);
    movie.cameraHeader.SetFilmAperture(0.98f);
    std::vector<std::uint8_t> bytes = SceneMovieFile::Write(movie);

    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before a test loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class RaceCarMotionTest : public test::HudFixture {
protected:
    void Load(RaceCarMotion& motion, const std::string& path) {
        motion.LoadMotion(path);
        ASSERT_TRUE(RunFramesUntil([&] { return !motion.IsLoading(); }));
    }
};

TEST_F(RaceCarMotionTest, TheFlightStopsAtItsLastFrameAndRefusesWhatIsOutOfRange) {
    WriteFlight("flight.MED", 300);
    RaceCarMotion motion;
    Load(motion, "sim:flight.MED");
    ASSERT_TRUE(motion.IsLoaded());
    EXPECT_EQ(motion.GetFrameCount(), 300.0f);

    motion.SetCarNum(0);
    motion.SetCarNum(5);
    // Both 0 and 5 are refused and leave the number at 1, rather than being pulled to the nearest
    // limit.
    EXPECT_EQ(motion.GetCarNum(), 1);
    motion.SetCarNum(2);
    EXPECT_EQ(motion.GetCarNum(), 2);
    motion.SetCar(4, 0, 10, 0, 0, 0, nullptr);
    motion.SetCar(0, 4, 10, 0, 0, 0, nullptr);
    motion.SetCar(0, 1, 10, 0, 0, 0, nullptr);

    rk::SInfoCarDisp pose;
    // Frames count from 0, so the last of 300 is 299 and a request for 300 must fail.
    EXPECT_TRUE(motion.GetCarPose(0, 299, pose));
    EXPECT_FALSE(motion.GetCarPose(0, 300, pose)) << "no such frame";
    EXPECT_FALSE(motion.GetCarPose(4, 0, pose));
    // Runs 100 updates past the flight's length: the frame must stay at 299 and neither wrap round
    // nor run on.
    for (int frame = 0; frame < 400; ++frame) {
        motion.Update();
    }
    EXPECT_EQ(motion.GetFrame(), 299.0f);

    motion.SetHold(true);
    motion.Update();
    EXPECT_EQ(motion.GetFrame(), 299.0f);
    motion.Release();
    EXPECT_FALSE(motion.IsLoaded());
}

TEST_F(RaceCarMotionTest, AFlightThatCannotBeReadPosesNothing) {
    std::ofstream("broken.MED", std::ios::binary) << "not a flight";
    RaceCarMotion motion;
    Load(motion, "sim:broken.MED");
    EXPECT_FALSE(motion.IsLoaded());
    motion.SetCar(0, 0, 10, 0, 0, 0, nullptr);
    motion.Update();
    EXPECT_EQ(motion.GetFrame(), 0.0f);
    rk::SInfoCarDisp pose;
    EXPECT_FALSE(motion.GetCarPose(0, 0, pose));

    RaceCarMotion missing;
    Load(missing, "sim:none.MED");
    EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(RaceCarMotionTest, TheWheelsSpinByWhatTheyTurnedSinceTheFrameBefore) {
    WriteFlight("flight.MED", 10);
    RaceCarMotion motion;
    Load(motion, "sim:flight.MED");
    rk::SInfoCarDisp first;
    rk::SInfoCarDisp later;
    ASSERT_TRUE(motion.GetCarPose(0, 0, first));
    ASSERT_TRUE(motion.GetCarPose(0, 5, later));
    // Frame 0 has no frame before it, yet it must show the same turn as frame 5, whose total went
    // from 40 to 50. The check below rules out that both are merely 0.
    EXPECT_EQ(first.anWheelAngle[0], later.anWheelAngle[0]) << "the same turn each frame";
    EXPECT_NE(later.anWheelAngle[0], 0);
}

TEST_F(RaceCarMotionTest, TheAuraFadesInAfterFrame200AndANoneStaysOff) {
    RaceLayoutFader movie;  // Any movie's content takes the aura's variables.
    movie.Create();
    ASSERT_TRUE(RunFramesUntil([&] {
        movie.UpdateFlash();
        return !movie.IsLoading();
    }));
    ostrel::Content* content = movie.GetFlash().GetContent();
    ASSERT_NE(content, nullptr);

    RaceIntroductionAuraEffect aura;
    aura.Setup(0, 10, MenuAuraEffect::MakeAuraCode(2, -1, 200000));
    aura.Setup(1, 11, 0);
    ASSERT_GE(aura.GetSlot(0).power, 0);
    EXPECT_LT(aura.GetSlot(1).power, 0) << "level 0 has no aura";
    const rk::SInfoCarDisp pose;
    aura.Step(0, pose, 200, content);
    EXPECT_EQ(aura.GetSlot(0).colors[0].a, 0.0f);
    aura.Step(0, pose, 201, content);
    EXPECT_FLOAT_EQ(aura.GetSlot(0).colors[0].a, 0.01f);
    EXPECT_FLOAT_EQ(aura.GetSlot(0).colors[2].a, 0.01f);
    // Alpha is 0 at frame 200 and 0.01 at 201. At that rate it is full near frame 300, so going on
    // to 399 shows that it stops at 1.
    for (int frame = 202; frame < 400; ++frame) {
        aura.Step(0, pose, frame, content);
    }
    EXPECT_EQ(aura.GetSlot(0).colors[0].a, 1.0f);
    // Frame 300 is well past the start of the fade, so a 0 here comes from the slot having no
    // aura.
    aura.Step(1, pose, 300, content);
    EXPECT_EQ(aura.GetSlot(1).colors[0].a, 0.0f);
}

}  // namespace
