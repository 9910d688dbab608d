/*
 * Checks how a listener and an emitter become level, angle, send and pitch, and how the speakers
 * of an output mode share a sound. The first group starts and ends the 3D part by itself, with no
 * sound library behind it, since the calculations need no output. The last test runs the whole
 * library, because output modes come from its configuration. The 3D context and its settings are
 * shared by the whole process, so every test that starts it must also end it.
 */
#include <cmath>

#include "sound/Core/Placement.h"
#include "tests/sound/LibraryFixture.h"

using namespace QO::Sound2;
using common::Bytes;
using testing::ElementsAre;
using testing::FloatNear;

namespace {

/// The default curve is 1.0 at 5 units and 0.708 at 10; at 7 it is 0.883, which is -1.08 dB.
constexpr float kAtSeven = -1.0790f;

// Gives each test a fresh 3D context with default settings. Tests may change the rolloff, the
// limits or the cone without putting them back, because ending the context drops them.
class Sound3D : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(qoSound2_3DInit(tools::WriteSound3DConfig({}, {})), kOk); }
    void TearDown() override { qoSound2_3DTerm(); }

    /// A listener at the origin that looks down -z.
    const qoSound2Listener m_listener{.front = {0, 0, -1}};
};

// This test uses no fixture because it starts and ends the context itself, many times over.
TEST(Sound3DConfig, RefusesBrokenImagesAndKeepsTheDefaultsOfRefusedValues) {
    // A start that fails for want of a configuration still leaves a context behind. That is why
    // the next start is refused as a second one, and why a term has to come before the good image
    // is tried.
    EXPECT_EQ(qoSound2_3DInit({}), kNull3DConfig);
    EXPECT_EQ(qoSound2_3DIsInit(), 10) << "the context stays";
    EXPECT_EQ(qoSound2_3DInit(tools::WriteSound3DConfig({}, {})), k3DAlreadyInitialized);
    EXPECT_EQ(qoSound2_3DTerm(), kOk);
    EXPECT_EQ(qoSound2_3DTerm(), k3DNotInitialized);
    EXPECT_EQ(qoSound2_3DGetSoundSpeed(), 0);

    qoSound2_3DType type;
    // All points get the same values, so it does not matter which one a curve is read at. The
    // volume comes back as a factor, 10^(-6/20) = 0.501, while the send stays in decibels at -20.
    // The low frequency value of -90 comes back as exactly 0, not as the tiny factor the formula
    // would give.
    for (qoSound2_3DPoint& point : type.points) {
        point = {.volume = -6, .send = -20, .lowFrequency = -90};
    }
    type.focusDistance = 9;
    // The image holds a single type. Type 0 therefore answers with its focus distance of 9, and
    // type 1 keeps the default of 4.
    const Bytes good = tools::WriteSound3DConfig({.distanceFactor = 2, .dopplerLimit = 0.5f}, std::array{type});
    ASSERT_EQ(qoSound2_3DInit(good), kOk);
    EXPECT_EQ(qoSound2_3DGetDistanceFactor(), 2);
    EXPECT_EQ(qoSound2_3DGetDopplerMax(), 2) << "a limit below 1 is refused";
    EXPECT_EQ(qoSound2_3DGetTypeFocusDistance(0), 9);
    EXPECT_EQ(qoSound2_3DGetTypeFocusDistance(1), 4);
    qoSound2_3DColumn volumes;
    qoSound2_3DColumn sends;
    qoSound2_3DColumn lowFrequencies;
    qoSound2_3DGetTypeVolumeCurve(0, &volumes);
    qoSound2_3DGetTypeSendCurve(0, &sends);
    qoSound2_3DGetTypeLfeCurve(0, &lowFrequencies);
    EXPECT_THAT((std::array{volumes[0], sends[0], lowFrequencies[0]}), ElementsAre(FloatNear(0.501f, 0.001f), -20, 0));
    qoSound2_3DTerm();

    // Each entry overwrites a few bytes of a good image. The size matters: the kind is one byte
    // and the version two, and a wider write would spoil the fields next to them. A type count of
    // 2 claims one record more than the image holds.
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        size_t size;
        qoSound2Result result;
    } kDamages[] = {
        {"kind", 4, 2, 1, kBad3DConfigKind},
        {"version", 5, 0x0202, 2, kBad3DConfigVersion},
        {"type count", offsetof(Config3DHeader, typeCount), 2, 4, kFailed},
        {"type record size", offsetof(Config3DHeader, typeRecordSize), 100, 4, kFailed},
        {"type record size", offsetof(Config3DHeader, typeRecordSize), -1, 4, kFailed},
    };
    for (const auto& damage : kDamages) {
        Bytes image = good;
        std::memcpy(&image[damage.offset], &damage.value, damage.size);
        EXPECT_EQ(qoSound2_3DInit(image), damage.result) << damage.what;
        // The undamaged image would give 9 here, so the default of 4 shows that a refused image
        // changes nothing, even when its type records are intact.
        EXPECT_EQ(qoSound2_3DGetTypeFocusDistance(0), 4) << damage.what << ": nothing of it is taken";
        qoSound2_3DTerm();
    }
}

// Distance counts the same in every direction, so seven units ahead and seven to the side give one
// level. The cone costs nothing up to 30 degrees and then falls evenly to -1 dB at 120: an angle
// of 60 gives -(60 - 30) / 90 = -0.33 dB. The sign of the angle makes no difference.
TEST_F(Sound3D, LevelFollowsDistanceConeAndLimit) {
    const struct {
        qoSound2Emitter emitter;
        float decibel;
    } kCases[] = {
        {{}, 0},
        {{.position = {0, 0, -7}}, kAtSeven},
        {{.position = {7, 0, 0}}, kAtSeven},
        {{.position = {0, 0, -1000}}, -70},
        {{.angle = 60}, -(60.0f - 30) / 90},
        {{.angle = -100}, -(100.0f - 30) / 90},
        {{.angle = 120}, -1},
    };
    for (const auto& [emitter, decibel] : kCases) {
        // Starts at a value that no case expects, so a call that leaves its output untouched
        // fails.
        float answer = 1;
        ASSERT_EQ(qoSound2_3DGetDecibel(&m_listener, &emitter, 0, &answer), kOk);
        EXPECT_NEAR(answer, decibel, 0.0005f) << emitter.position.z << " " << emitter.angle;
    }

    const qoSound2Emitter atSeven{.position = {0, 0, -7}};
    float volume = 0;
    qoSound2_3DGetVolume(&m_listener, &atSeven, 0, &volume);
    EXPECT_NEAR(volume, 0.883f, 0.001f);

    float decibel = 0;
    const qoSound2Emitter here;
    // With no distance the level is 0 dB, which is 6 dB above the limit of -6. A rolloff of 0.5
    // keeps half of that excess: -6 + 3 = -3 dB.
    qoSound2_3DSetRolloff(0.5f);
    qoSound2_3DSetTypeMaxDecibel(0, -6);
    qoSound2_3DGetDecibel(&m_listener, &here, 0, &decibel);
    EXPECT_NEAR(decibel, -3, 0.0005f) << "what is above the limit is halved";

    // Below the minimum the decibels stop, but the sound is still there.
    qoSound2_3DSetTypeConeOuterDecibel(0, -40);
    // An angle of 180 lies beyond the cone's outer edge, so its full -40 dB adds to the -70 dB of
    // the distance. The sum of -110 dB is reported as silence in decibels, but the volume still
    // works out at about 3.2e-6. The rolloff set above does not matter, as the level is far below
    // the limit.
    const qoSound2Emitter faint{.position = {0, 0, -1000}, .angle = 180};
    qoSound2_3DGetDecibel(&m_listener, &faint, 0, &decibel);
    qoSound2_3DGetVolume(&m_listener, &faint, 0, &volume);
    EXPECT_EQ(decibel, kSilentDecibel);
    EXPECT_NEAR(volume, std::pow(10.0f, -110.0f / 20), 1e-7f);
    EXPECT_EQ(qoSound2_3DGetDecibel(&m_listener, &faint, 32, &decibel), kBad3DType);
}

TEST_F(Sound3D, PlacementGivesAngleSendDopplerAndRefusesListenersThatLookNowhere) {
    const Bytes bank = tools::WriteSoundBank(1, std::vector{test::SineTone(500)});
    const Tone tone = *ReadTone(bank, 0);
    const Context3D& context = *GetContext3D();
    // Places an emitter for the same tone each time, so the results differ by listener and emitter
    // alone. The result is expected, not asserted, because a fatal check cannot stand in a lambda
    // that returns a value.
    const auto place = [&](const qoSound2Listener& listener, const qoSound2Emitter& emitter) {
        Placement placement;
        EXPECT_EQ(context.Place({listener, emitter}, tone, 1, placement), kOk);
        return placement;
    };

    // At the listener's own position the level is full and the send is at its lowest. The faint
    // emitter further down shows the other end, where the send has risen to 0 dB.
    const Placement here = place(m_listener, {});
    EXPECT_EQ(here.decibel, 0);
    EXPECT_EQ(here.sendDecibel, -90);
    EXPECT_EQ(here.dopplerRatio, 1);
    EXPECT_EQ(here.angle, 0);

    // Angles are positive to the right and negative to the left. The listener looks down -z, so a
    // positive z lies behind and gives more than 90 degrees either way.
    const struct {
        qoSound2Vector position;
        float angle;
    } kDirections[] = {{{0, 0, -7}, 0}, {{7, 0, 0}, 90}, {{-7, 0, 0}, -90}, {{-7, 0, 7}, -135}, {{7, 0, 7}, 135}};
    for (const auto& [position, angle] : kDirections) {
        EXPECT_NEAR(place(m_listener, {position}).angle, angle, 0.001f) << position.x << " " << position.z;
    }

    // The speed of sound covers 5.44 units in an interval of 16 ms.
    const qoSound2Vector ahead = {0, 0, -20};
    // Velocities are in units per interval. The expected ratios fit 1 + v / 5.44, with v the speed
    // of approach, held between 0.5 and 2. Moving away at 2.72 gives 1 - 0.5 = 0.5, and moving
    // away at 5.44 would give 0 but stops at the same 0.5.
    EXPECT_FLOAT_EQ(place(m_listener, {ahead, {0, 0, 5.44f}}).dopplerRatio, 2);
    EXPECT_FLOAT_EQ(place(m_listener, {ahead, {0, 0, -5.44f}}).dopplerRatio, 0.5f);
    EXPECT_FLOAT_EQ(place(m_listener, {ahead, {0, 0, -2.72f}}).dopplerRatio, 0.5f) << "half the speed of sound away";
    EXPECT_FLOAT_EQ(place(m_listener, {ahead, {5.44f, 0, 0}}).dopplerRatio, 1) << "passing across";

    // Too faint to be told in decibels, it keeps its place among the voices.
    qoSound2_3DSetTypeConeOuterDecibel(0, -40);
    const Placement faint = place(m_listener, {{0, 0, -1000}, {}, 180});
    EXPECT_EQ(faint.decibel, kSilentDecibel);
    EXPECT_FLOAT_EQ(faint.priorityFactor, 0.1f);
    EXPECT_EQ(faint.sendDecibel, 0);

    // A front of zero length has its own code, while the other broken inputs share kFailed. NaN
    // needs a check of its own kind, since every ordered comparison with it is false and a plain
    // range test can let it through.
    const float nan = std::nanf("");
    const struct {
        qoSound2Listener listener;
        qoSound2Emitter emitter;
        qoSound2Result result;
    } kBroken[] = {
        {{.front = {}}, {}, kZeroFrontVector},
        {{.front = {0, 1, 0}}, {}, kFailed},
        {{.up = {}}, {}, kFailed},
        {m_listener, {{nan, 0, 0}}, kFailed},
        {{.velocity = {0, 0, nan}, .front = {0, 0, -1}}, {}, kFailed},
    };
    for (const auto& broken : kBroken) {
        Placement placement;
        EXPECT_EQ(context.Place({broken.listener, broken.emitter}, tone, 1, placement), broken.result);
    }
}

TEST_F(SoundLibrary, OutputModeIsOneOfThoseConfiguredAndRearSpeakersFollowMissingOnes) {
    tools::SoundConfig config = test::PlainSoundConfig();
    // Three modes make 0 to 2 valid, so 3 is the first number beyond them. A refused mode must
    // leave the current one in place, which the second look at the mode confirms.
    config.outputModes.resize(3);
    config.outputModes[2].angles = {-40, 40, 0, 0, -40, 110};
    Configure(config);
    EXPECT_EQ(qoSound2GetOutputMode(), 1);
    for (const int mode : {-1, 3, 4}) {
        EXPECT_EQ(qoSound2SetOutputMode(mode), kBadOutputMode) << mode;
    }
    EXPECT_EQ(qoSound2GetOutputMode(), 1);

    qoSound2SpeakerAngles angles = {};
    qoSound2GetSpeakerAngles(2, &angles);
    // Angles are kept from 0 to 360, so -40 comes back as 320. The rear left speaker shares the
    // front left one's angle, which marks it as missing.
    EXPECT_THAT(angles, ElementsAre(320, 40, 0, 0, 320, 110));
    // The -100 passed for the rear left speaker is not taken. That speaker stays tied to the front
    // left one and moves with it to 315.
    qoSound2SetSpeakerAngles(2, -45, 45, 0, -100, 100);
    qoSound2GetSpeakerAngles(2, &angles);
    EXPECT_THAT(angles, ElementsAre(315, 45, 0, 0, 315, 100)) << "the rear left speaker is the front left one";
    ASSERT_EQ(qoSound2SetOutputMode(2), kOk);
    qoSound2SpeakerAngles current = {};
    qoSound2GetCurrentSpeakerAngles(&current);
    EXPECT_EQ(current, angles);

    // Behind to the left, where the rear left speaker is the front left one: it takes that share 3 dB down.
    const Gains left = PanLaw({-90});
    // The angle -90 is 270, which lies between the rear right speaker at 100 and the front left
    // one at 315. It is 45 of the 215 degrees away from the front left, a share of 0.209. The
    // gains are the cosine and sine of 0.209 * 90 degrees, 0.9463 and 0.3229, before the 3 dB are
    // taken off the first.
    EXPECT_NEAR(left[kFrontLeft], 0.9463f * 0.7079f, 0.001f);
    EXPECT_EQ(left[kRearLeft], 0);
    EXPECT_NEAR(left[kRearRight], 0.3229f, 0.001f);

    float angle = 0;
    EXPECT_EQ(qoSound2GetSpeakerAngle(10, 0, &angle), kBadOutputMode);
    // A mode has six speakers, so 6 is the first number past the end.
    EXPECT_EQ(qoSound2GetSpeakerAngle(0, 6, &angle), kBadSpeaker);
    EXPECT_EQ(qoSound2GetSpeakerAngle(0, 0, nullptr), kNullAngleOutput);
    EXPECT_EQ(qoSound2SetSpeakerAngle(0, -1, 0), kBadSpeaker);
    EXPECT_EQ(qoSound2SetOutputModeLayout(10, 0, 0, 0, 0, 0), kBadOutputMode);
}

}  // namespace
