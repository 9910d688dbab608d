/*
 * Checks the helpers the race code rests on: rotations, pitch and volume scales, the text and
 * tuning pages, summed file reads and name tables. One test works on the process-wide page and
 * console flag, so it clears and restores them; the other page tests build pages of their own.
 */
#include <limits>

#include "Vorna/Base/rkFile.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Base/rkResponse.h"
#include "Vorna/Base/rkTunePage.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(Length(actual - expected), 1e-3f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST(RaceMath, EulerAnglesSurviveAMatrixInEveryOrder) {
    for (int code = 0; code < 6; ++code) {
        const SEuler angles{.x = 5000, .y = -12000, .z = 9000, .order = ERotOrder{code}};
        const SEuler back = MtxToEuler(EulerToMtx(angles), angles.order);
        EXPECT_EQ(std::tuple(back.x, back.y, back.z), std::tuple(angles.x, angles.y, angles.z)) << code;
    }
}

TEST(RaceMath, TheStoredOrderRollsFirstAndYawsLast) {
    const Mtx expected =
        MtxMul(MtxRotAxis(20000, EAxis::Y), MtxMul(MtxRotAxis(3000, EAxis::X), MtxRotAxis(-7000, EAxis::Z)));
    const Mtx actual = EulerToMtx({.x = 3000, .y = 20000, .z = -7000});
    // Two axes are enough, since the third axis of a rotation follows from them.
    ExpectNear(actual.x, expected.x);
    ExpectNear(actual.z, expected.z);
}

TEST(RaceMath, RotationsAgreeWithHeadings) {
    ExpectNear(MtxRotAxis(kQuarterTurn, EAxis::Y).z, {1, 0, 0});
    EXPECT_NEAR(HeadingOf({.z = 0, .x = 1}), kQuarterTurn, 1);
    ExpectNear(MtxAxisAngle({0, 5, 0}, 9000).x, MtxRotAxis(9000, EAxis::Y).x);
    ExpectNear(MtxAxisAngle({}, 9000).x, {1, 0, 0});

    const Mtx pose = MtxLookAt({10, 20, 30}, {13, 24, 30}, kUp);
    // The target is 3 and 4 away, so 5 in all, and lands at z = -5: a pose looks down its own
    // negative z axis.
    ExpectNear(MtxApply(MtxInverse(pose), {13, 24, 30}), {0, 0, -5});
}

TEST(RaceResponse, PitchAndVolumeScales) {
    EXPECT_EQ(HzToCent(22050), 0);
    EXPECT_EQ(HzToCent(11025), -1200);
    EXPECT_EQ(HzToCent(-5), -9999);
    EXPECT_EQ(HzToCent(90000), 1199);
    // A speed read from a ghost or a link may be of any size.
    EXPECT_EQ(HzToCentOf(22050.7f), 0);
    EXPECT_EQ(HzToCentOf(-std::numeric_limits<float>::infinity()), -9999);
    EXPECT_EQ(HzToCentOf(std::numeric_limits<float>::quiet_NaN()), -9999);
    EXPECT_EQ(HzToCentOf(3e38f), 1199);
    EXPECT_FLOAT_EQ(LogCurve(1.0f / 128), 0.04755f);
    EXPECT_FLOAT_EQ(LogCurve(0.5f), 0.78737f);
    EXPECT_EQ(LogCurve(0.007f), 0.0f);
    EXPECT_EQ(LogCurve(3.0f), 1.0f);
}

// Reads from the first entry each time and leaves the entries in place, so a test may list a page
// twice.
std::vector<std::string> Lines(CDebugPage& page) {
    std::vector<std::string> lines;
    for (page.Rewind(); !page.IsEnd();) {
        lines.push_back(page.Next().text);
    }
    return lines;
}

TEST(DebugPage, DropsWhatDoesNotFit) {
    CDebugPage page;
    page.Add(0, 0, std::string(80, 'a').c_str());
    page.Add(0, 0, std::string(79, 'b').c_str());
    EXPECT_THAT(Lines(page), testing::ElementsAre(std::string(79, 'b')));

    for (int i = 0; i < 200; ++i) {
        page.Add(0, i, "x");
    }
    EXPECT_EQ(Lines(page).size(), 96u);

    page.Clear();
    for (int i = 0; i < 40; ++i) {
        page.Add(0, i, std::string(79, 'c').c_str());
    }
    EXPECT_EQ(Lines(page).size(), 26u);
    // Each entry takes its 79 characters and one more, so 25 use 2000 of the 2047; the 26th is cut
    // to 47 and the other 14 are dropped.
    EXPECT_EQ(Lines(page).back().size(), 2047u - 25 * 80);
}

TEST(DebugPage, AQuietConsoleDropsOnlyWhatGoesToStandardOutput) {
    CDebugPage::Get().Clear();
    testing::internal::CaptureStdout();
    Print("loud %d\n", 1);
    SetConsoleQuiet(true);
    Print("quiet %d\n", 2);
    PrintAt(kConsole, kConsole, "quiet %d\n", 3);
    PrintAt(1, 2, "on the page");
    // The flag is global and must be reset, or later console output would vanish.
    SetConsoleQuiet(false);
    PrintAt(kConsole, kConsole, "loud %d\n", 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "loud 1\nloud 4\n");
    EXPECT_THAT(Lines(CDebugPage::Get()), testing::ElementsAre("on the page"));
    CDebugPage::Get().Clear();
}

TEST(TunePage, ListsAtMost32Values) {
    CTunePage page;
    std::array<float, 33> values{};
    for (float& value : values) {
        page.AddNextRowWithValue(&value, 2.0f, 0.0f, 5.0f, 0.5f, "value");
    }
    EXPECT_EQ(page.Items().size(), 32u);
    EXPECT_EQ(page.Items().back().row, 31);
    EXPECT_EQ(values[31], 2.0f);
    // The default of 2 is written as a row is added; the 33rd call is ignored, so its value keeps
    // 0.
    EXPECT_EQ(values[32], 0.0f);
}

TEST(RaceFiles, SumsOnlyWhatWasReadAndNamesAsSigned) {
    const test::ScratchDirectory directory;
    ASSERT_TRUE(WriteWholeFile("f", "ab\xe9\0\xe9", 5));
    const FilePtr file = OpenFile("f", "rb");
    char buffer[8];
    std::uint32_t sum = 0;
    EXPECT_TRUE(ReadStringSummed(buffer, sizeof buffer, file.get(), sum));
    // Text bytes are summed as signed: 0xe9 counts as -23, giving 97 + 98 - 23 = 172. Reading
    // stops after the zero byte.
    EXPECT_EQ(sum, 'a' + 'b' - 23u);
    sum = 0;
    EXPECT_EQ(ReadSummed(buffer, 1, sizeof buffer, file.get(), sum), 1u);
    // One byte is left of the eight asked for; here it counts as unsigned, 233.
    EXPECT_EQ(sum, 233u);

    EXPECT_EQ(ReadWholeFile(buffer, 5, "f"), 5u);
    EXPECT_EQ(ReadWholeFile(buffer, 4, "f"), 0u);
    // /dev/full opens but refuses bytes, perhaps only when a buffer is flushed, so a late failure
    // must be reported too.
    EXPECT_FALSE(WriteWholeFile("/dev/full", "x", 1));
}

// Unknown names give None and numbers with no entry give null, so a caller must check before
// printing.
TEST(RaceNames, AreExactAndBounded) {
    EXPECT_EQ(rkFindState("Run"), ERaceState::Run);
    EXPECT_EQ(rkFindState("run"), ERaceState::None);
    EXPECT_EQ(rkGetStateName(ERaceState{11}), nullptr);
    EXPECT_EQ(rkFindStage("Series01"), 3);
    EXPECT_EQ(rkFindStage("TA_C1In"), kFirstTimeAttackStage);
    EXPECT_EQ(rkFindStage("Battle"), kBattleStage);
    EXPECT_EQ(rkGetStageName(0), nullptr);
    EXPECT_STREQ(rkGetAreaName(134), "Ground");
    EXPECT_EQ(rkGetAreaName(135), nullptr);
    EXPECT_EQ(rkGetCarTypeName(-1), nullptr);
    EXPECT_EQ(rkGetRampAZ(55), 0.0f);
}

}  // namespace
}  // namespace rk
