/*
 * Checks ghost recordings from both sides: what the sampler writes is compared with bytes
 * assembled here by hand, and hand-made files, good and spoilt, are given to the loader. GhostFile
 * describes a recording as plain fields and ToBytes encodes it. The Ghost fixture owns a scratch
 * directory, one path in it and a sampler, which the tests share through Load and RecordDrive. The
 * later tests drive a car around a test track, record it, and then compare the ghost's playback
 * with the same drive repeated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Vorna/Ghost/rkGhost.h"
#include "Vorna/Interface/rkNames.h"
#include "tests/Support/TestSupport.h"
#include "tests/Vorna/Cars/TestTrack.h"

namespace rk::test {
namespace {

using namespace std::string_literals;

constexpr TrackSetup kRing{.stage = "Dev_TkRingLeft"};

// Copies the four bytes as they lie in memory, so the result follows the machine's byte order. The
// explicit length keeps zero bytes in the string.
std::string Word(std::uint32_t value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

/// A ghost file, put together without the library's writer.
struct GhostFile {
    // Layout: version, area count, zero-terminated area names, ramp name, seed, frames per sample,
    // sample count, the encoded samples, and last the sum of the bytes before it. Because the sum
    // is worked out afresh on each call, a test can spoil a field and still get a file whose sum
    // agrees.
    std::string ToBytes() const {
        std::string bytes = Word(version) + Word(areas.size());
        for (const std::string& name : areas) {
            bytes += name + '\0';
        }
        // The s suffix matters: it makes a std::string with the written zero inside it, where a
        // plain literal would be cut there.
        bytes += "Os_Tonbori\0"s + Word(77) + Word(framesPerSample) + Word(count.value_or(samples.size()));
        // Lives outside both loops, so the first byte of a plane is stored relative to the last
        // byte of the plane before.
        char previous = 0;
        // Writes byte 0 of the samples in turn, then byte 1 and so on, each as the difference from
        // the byte written before. Bytes 5, 7, 7 become 5, 2, 0.
        for (std::size_t plane = 0; plane < sizeof(SSampleInfo); ++plane) {
            for (const SSampleInfo& sample : samples) {
                const char byte = reinterpret_cast<const char*>(&sample)[plane];
                bytes += static_cast<char>(byte - std::exchange(previous, byte));
            }
        }
        std::uint32_t sum = 0;
        // Unsigned on purpose: a signed char of 0x80 or more would be subtracted from the sum on
        // platforms where char is signed.
        for (const unsigned char byte : bytes) {
            sum += byte;
        }
        return bytes + Word(sum);
    }

    std::uint32_t version = 0x0120123A;
    std::vector<std::string> areas{"OsDojima"};
    int framesPerSample = 3;
    // When set, this is written in place of the real number of samples, which lets a file claim
    // more than it holds.
    std::optional<std::uint32_t> count;
    std::vector<SSampleInfo> samples;
};

/// 60 m/s down the middle of the first area.
GhostFile MakeStraightRun(int count) {
    GhostFile file;
    for (int i = 0; i < count; ++i) {
        // A sample covers 3 frames, or 1/20 s at 60 frames a second, and 60000 mm/s over that time
        // is the 3000 mm between neighbours.
        file.samples.push_back({.fOdo = 3000.0f * i, .fHeight = 300.0f, .fSpeed = 60000.0f, .eAreaId = 1, .fBoost = 1});
    }
    return file;
}

class Ghost : public testing::Test {
protected:
    bool Load(const std::string& bytes) {
        ::test::WriteFile(path, bytes);
        sampler.SetPath(path.c_str());
        return sampler.Load();
    }

    /// Returns the player's odometer after each frame.
    std::vector<float> RecordDrive(int frames) {
        TestTrack track(kRing);
        sampler.SetPath(path.c_str());
        sampler.Allocate(180.0f, kSampleStep, 1);
        sampler.Start(0, 1);
        std::vector<float> odos;
        for (int frame = 0; frame < frames; ++frame) {
            track.Step(track.Follow());
            sampler.Record(track.player.GetSample());
            odos.push_back(track.player.GetOdo());
        }
        // The area list comes from the recorded samples and its names go into the file, so it is
        // built after the last Record and before Save.
        sampler.BuildAreaList();
        EXPECT_TRUE(sampler.Save());
        return odos;
    }

    ::test::ScratchDirectory directory;
    // Initialised from directory, so it has to be declared after it.
    std::string path = directory.Path() / "run.trail";
    CSampler sampler;
};

TEST_F(Ghost, RecordsEveryThirdFrameAndWritesTheAgreedBytes) {
    sampler.SetPath(path.c_str());
    sampler.Allocate(0.11f, kSampleStep, 1);
    sampler.Start(rkFindRamp("Os_Tonbori"), 77);
    // Nothing has been recorded yet, and an empty recording is not saved.
    EXPECT_FALSE(sampler.Save());
    for (int frame = 0; frame < 9; ++frame) {
        const SSampleInfo sample{.fOdo = 100.0f * frame, .eAreaId = frame < 6 ? 1 : 2, .fHit = frame == 1 ? 500.0f : 0};
        // Samples are taken at frames 0, 3 and 6. The third fills the buffer, so Record answers
        // false from frame 7 on.
        EXPECT_EQ(sampler.Record(sample), frame < 7);
    }
    sampler.BuildAreaList();
    ASSERT_TRUE(sampler.Save());

    // The hit of 500 happened at frame 1, between two samples. It is expected in the sample of
    // frame 3, because a short hit must not be lost to the sampling step.
    const GhostFile expected{
        .areas = {"OsDojima", "OsChuo"},
        .samples = {{.eAreaId = 1}, {.fOdo = 300, .eAreaId = 1, .fHit = 500}, {.fOdo = 600, .eAreaId = 2}}};
    EXPECT_EQ(::test::ReadFile(path), expected.ToBytes());
    ASSERT_TRUE(Load(expected.ToBytes()));
    EXPECT_EQ(std::memcmp(sampler.GetSamples().data(), expected.samples.data(), 3 * sizeof(SSampleInfo)), 0);
    EXPECT_TRUE(sampler.IsRamp(1));
    EXPECT_EQ(sampler.GetSeed(), 77u);

    // On Linux this device opens normally but fails writes for lack of space, so Save has to
    // notice an error that comes after opening.
    sampler.SetPath("/dev/full");
    EXPECT_FALSE(sampler.Save());
}

TEST_F(Ghost, RefusesEveryChangedByteAndEveryCut) {
    const std::string good = MakeStraightRun(3).ToBytes();
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string changed = good;
        // Flipping one bit moves the byte by 16, so the sum can no longer agree, and this holds
        // when the byte belongs to the stored sum as well.
        changed[i] ^= 0x10;
        EXPECT_FALSE(Load(changed)) << i;
        EXPECT_FALSE(Load(good.substr(0, i))) << i;
        // A refused file must leave no samples behind.
        EXPECT_EQ(sampler.GetCount(), 0);
    }
}

TEST_F(Ghost, PlaysNoFileThatSumsUpButMakesNoSense) {
    // These files carry a correct sum, so the refusal has to come from checking the contents.
    // Sample 2 exists in a run of five, and resize(2) leaves one sample fewer than the three that
    // load elsewhere.
    const std::function<void(GhostFile&)> faults[] = {
        [](GhostFile& file) { file.framesPerSample = 0; },
        [](GhostFile& file) { file.count = 0xFFFFFFFF; },
        [](GhostFile& file) {
            file.areas = {"Nowhere", "OsDojima"};
        },
        [](GhostFile& file) {
            file.areas = {"OsDojima", "HkFor"};
        },
        [](GhostFile& file) { file.areas = {"HkFor"}; },
        [](GhostFile& file) { file.samples.resize(2); },
        [](GhostFile& file) { file.samples[2].eAreaId = 135; },
        [](GhostFile& file) { file.samples[2].rot.order = static_cast<ERotOrder>(6); },
        [](GhostFile& file) { file.samples[2].fPX = NAN; },
        [](GhostFile& file) { file.samples[2].fOdo = 5e8f; },
    };
    TestTrack track(kRing);
    for (int row = 0; const auto& fault : faults) {
        GhostFile file = MakeStraightRun(5);
        ::test::WriteFile(path, file.ToBytes());
        // The unspoilt file is accepted first in each row, which shows that the refusal below is
        // due to the fault alone.
        ASSERT_TRUE(track.AddGhost(path.c_str()));
        fault(file);
        ::test::WriteFile(path, file.ToBytes());
        EXPECT_FALSE(track.AddGhost(path.c_str())) << "row " << row;
        ++row;
    }
}

TEST_F(Ghost, ConvertsThePreviousVersion) {
    // Old area 43 runs on into old area 52, which is now 64 and split in three.
    const GhostFile file{.version = 0x0110121A,
                         .areas = {"TkC1_In", "TkGinza_Up"},
                         .samples = {{.fOdo = 2000000.0f, .eAreaId = 43},
                                     {.fOdo = 9407255.0f + 100000.0f, .eAreaId = 52},
                                     {.fOdo = 9407255.0f + 3300000.0f, .eAreaId = 52}}};
    ASSERT_TRUE(Load(file.ToBytes()));
    std::vector<int> ids;
    for (const SArea* area : sampler.GetAreaList()) {
        ids.push_back(area->id);
    }
    // Area 64 holds none of the samples but lies between 55 and 47, so it must still be listed.
    EXPECT_EQ(ids, (std::vector{45, 43, 55, 64, 47}));
    // The odometer is rebased for the new list: 2000000 becomes 779747.125. Values of this size
    // are exact in a float, so equality can be asked for.
    EXPECT_EQ(sampler.GetSamples()[0].fOdo, 2000000.0f - 1220252.875f);
    EXPECT_EQ(sampler.GetSamples()[0].eAreaId, 43);
    EXPECT_EQ(sampler.GetSamples()[1].eAreaId, 55);
    EXPECT_EQ(sampler.GetSamples()[2].eAreaId, 47);
}

TEST_F(Ghost, AnswersBetweenAndBeyondItsSamples) {
    ASSERT_TRUE(Load(MakeStraightRun(10).ToBytes()));
    EXPECT_EQ(sampler.GetSampleAt(-5.0f).fOdo, 3000.0f);
    // Time is counted in frames and the run covers 1000 mm a frame, so 7.5 gives 7500.
    EXPECT_EQ(sampler.GetSampleAt(7.5f).fOdo, 7500.0f);
    // 1e20 does not fit an int, so the time has to be limited before it becomes an index. The
    // answer is the last sample, 9 * 3000.
    EXPECT_EQ(sampler.GetSampleAt(1e20f).fOdo, 27000.0f);
    EXPECT_EQ(sampler.GetOdoRate(7.5f), 60000.0f);
    EXPECT_FLOAT_EQ(sampler.FindTimeAtOdo(sampler.GetSamples(), 0.0f, 4500.0f, 20.0f), 4.5f);
    EXPECT_FLOAT_EQ(sampler.FindTimeAtOdo(sampler.GetSamples(), 0.0f, 25000.0f, 6.0f), 25.0f);
    // The run ends at 27000, so this odometer is not reached and the last argument comes back
    // unchanged.
    EXPECT_EQ(sampler.FindTimeAtOdo(sampler.GetSamples(), 0.0f, 1e6f, 6.0f), 6.0f);
}

TEST_F(Ghost, SmoothsTheJoltOfAHitAndNothingElse) {
    for (const auto& [partner, wallPass, isSmoothed] :
         {std::tuple{1, false, true}, std::tuple{5, false, false}, std::tuple{5, true, true}}) {
        GhostFile file = MakeStraightRun(200);
        // From sample 100 on the car sits 1000 mm to the side, a jump within one sample.
        for (int i = 100; i < 200; ++i) {
            file.samples[i].fPX = 1000.0f;
        }
        file.samples[100].fHit = 30000.0f;
        file.samples[100].nHitId = static_cast<std::int16_t>(partner);
        ASSERT_TRUE(Load(file.ToBytes()));
        sampler.SmoothHits(wallPass);

        const std::span<const SSampleInfo> samples = sampler.GetSamples();
        float largestStep = 0.0f;
        for (int i = 1; i < 200; ++i) {
            largestStep = std::max(largestStep, std::abs(samples[i].fPX - samples[i - 1].fPX));
            EXPECT_NEAR(samples[i].fOdo, file.samples[i].fOdo, 200.0f);
            // Positions may change only in samples 85 to 115, and the heading below only in 90 to
            // 110.
            EXPECT_TRUE((i > 84 && i < 116) || std::abs(samples[i].fPX - file.samples[i].fPX) < 0.01f) << i;
            EXPECT_TRUE((i > 89 && i < 111) || samples[i].rot.y == 0) << i;
        }
        // Left alone, the largest step is the full 1000 mm; smoothing spreads it out until no step
        // reaches 100.
        EXPECT_EQ(largestStep < 100.0f, isSmoothed);
        EXPECT_EQ(samples[100].rot.y != 0, isSmoothed);
    }
}

TEST_F(Ghost, TheBoostOfTheRecordingIsTakenOutWithinLimits) {
    // Pace is 1 / boost kept between 0.3 and 4: 1.25 gives 0.8, 10 gives 0.1 and is raised, 0.1
    // gives 10 and is cut. A boost of 0 cannot be divided by and plays at normal pace.
    for (const auto& [boost, pace] : {std::pair{1.25f, 0.8f}, {10.0f, 0.3f}, {0.1f, 4.0f}, {0.0f, 1.0f}}) {
        GhostFile file = MakeStraightRun(50);
        for (SSampleInfo& sample : file.samples) {
            sample.fBoost = boost;
        }
        ::test::WriteFile(path, file.ToBytes());
        TestTrack track;
        ASSERT_TRUE(track.AddGhost(path.c_str()));
        track.Run(10, {});
        EXPECT_NEAR(track.ghost->GetTrailTime(), 10.0f * pace, 1e-3f);
    }
}

TEST_F(Ghost, ATargetDodgesTheTrafficReturnsToItsLineAndKeepsItsTime) {
    const std::vector<float> odos = RecordDrive(90 * kSecond);
    TestTrack track(kRing);
    // The player repeats the recorded drive as the reference line, so the ghost must be able to
    // pass through it and dodge the traffic alone.
    track.isPlayerSolid = false;
    ASSERT_TRUE(track.AddGhost(path.c_str()));
    track.AddTraffic(6);
    int dodgingFrames = 0;
    int framesOnLine = 0;
    int contactFrames = 0;
    for (const float odo : odos) {
        track.Step(track.Follow());
        ASSERT_NEAR(track.ghost->GetOdo(), odo, 6000.0f);
        const float aside = std::abs(track.ghost->GetTracker().GetPx() - track.player.GetTracker().GetPx());
        dodgingFrames += aside > 1500.0f;
        // Counts only once the first dodge has begun; otherwise the undisturbed start would pass
        // for a return to the line.
        framesOnLine += dodgingFrames > 0 && aside < 200.0f;
        contactFrames += track.ghost->GetHitBody().car.bHit;
    }
    EXPECT_GT(dodgingFrames, 100);
    EXPECT_GT(framesOnLine, 1000);
    EXPECT_LT(contactFrames, 30);

    track.Run(10, {});
    const float end = track.ghost->GetOdo();
    track.Run(10, {});
    EXPECT_TRUE(track.ghost->IsAtEnd());
    EXPECT_EQ(track.ghost->GetOdo(), end);
}

TEST_F(Ghost, APlainGhostCanBePutAtAnyTime) {
    RecordDrive(60 * kSecond);
    TestTrack track(kRing);
    CGhost ghost;
    ASSERT_TRUE(ghost.Load(0, {}, path.c_str()));
    ghost.SetFirst(55.0f * kSecond, track.listener);
    // RecordDrive samples after stepping, so recorded time 0 is the state after one step. Reaching
    // 20 seconds therefore takes one step more, hence <=.
    for (int frame = 0; frame <= 20 * kSecond; ++frame) {
        track.Step(track.Follow());
    }
    // Jumps back from 55 seconds to 20 in one call, so the pose must depend on the time given and
    // not on earlier steps.
    ghost.Step(20.0f * kSecond, track.listener);
    const SInfoCarDisp recorded = track.player.GetCarDisp();
    EXPECT_LT(Length(ghost.GetCarDisp().body.t - recorded.body.t), 0.3f);
    EXPECT_GT(Dot(ghost.GetCarDisp().body.z, recorded.body.z), 0.9999f);

    const float odo = ghost.GetSamples()[100].fOdo;
    ghost.ShiftSamples(2000.0f);
    EXPECT_NEAR(ghost.GetSamples()[100].fOdo, odo + 2000.0f, 50.0f);
}

}  // namespace
}  // namespace rk::test
