/*
 * Drives the car viewer frame by frame with made-up pad states and checks its pages, saved files,
 * camera, effects and captures. RecordingViewer takes the place of the car display and writes
 * requests to a Log owned by the fixture, so a test can compare the mode's getters with what the
 * display was asked. CarViewerTest builds the mode over copied colour files, because saving writes
 * to disk, and its helpers press keys until a page or item is reached. Captures are judged by the
 * picture names found in the log text. The ground record and the car selection are checked without
 * stepping the viewer.
 */
#include "APP/Mode/Debug/Car/DebugCarDisp.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Car/DebugCarSelect.h"
#include "engine/Math/Vector.h"
#include "tests/APP/Mode/Debug/Car/ColorFilesFixture.h"

namespace {

using Mode::DebugCarDisp;
using test::kBrokenScript;
using test::kCustomPath;
using test::kDefaultPath;
using test::kLibraryPath;
namespace fs = std::filesystem;

/// Keeps what the viewer asked of the car display.
class RecordingViewer final : public Mode::CarViewer {
public:
    // The mode owns its viewer, so the records live outside it. They stay readable from the test
    // and go on growing when a test replaces the mode.
    struct Log {
        std::vector<Mode::PartRequest> parts;
        std::vector<std::pair<int, int>> colors;
        std::vector<int> lodModes;
        std::map<int, bool> extraCars;
        bool isLoading = false;
    };

    explicit RecordingViewer(Log& log) : m_log(log) {}

    void ResetCar(int carId) override { m_carId = carId; }
    // Reports the requested car as the one reached, so a step lands where the mode asked and no
    // car is skipped.
    int StepCar(int carId, bool /*isForward*/, int /*vinyl*/, int /*vinylColor*/) override { return m_carId = carId; }
    void SetPart(const Mode::PartRequest& request) override { m_log.parts.push_back(request); }
    void SetVinyl(int /*vinyl*/, int /*vinylColor*/) override {}
    void SetColor(int defColor, int cusColor) override { m_log.colors.emplace_back(defColor, cusColor); }
    void SetNumberPlate(const NumberPlateSelection& /*plate*/) override {}
    void SetTeamSticker(const TeamSticker& /*sticker*/) override {}
    void ChangeParts(int /*tuning*/) override {}
    void SetHeightDown(int /*value*/) override {}
    void SetLodMode(int mode) override { m_log.lodModes.push_back(mode); }
    void SetExtraCarFlag(int extra, bool isShown) override { m_log.extraCars[extra] = isShown; }
    bool IsLoading() override { return m_log.isLoading; }
    bool IsCarSetup() const override { return true; }
    int GetCarId() const override { return m_carId; }

private:
    Log& m_log;
    int m_carId = 0;
};

// A pressed key also counts as held and repeated, as on the first frame of a real press. A key
// passed as held alone is not pressed, which lets tests tell a hold from a tap.
qoInputPadState Pad(std::uint32_t pressed, std::uint32_t held = 0, std::uint32_t repeat = 0) {
    qoInputPadState pad;
    pad.pressed = pressed;
    pad.held = held | pressed;
    pad.repeat = repeat | pressed;
    return pad;
}

class CarViewerTest : public test::BodyColorFiles {
protected:
    void SetUp() override {
        // The base comes first because it creates data/Car, in which the links below are placed.
        BodyColorFiles::SetUp();
        for (const char* folder : {"data/Car/lua", "data/Car/carHightDown"}) {
            fs::create_directory_symlink(test::BuildPath(std::string("tree/") + folder), folder);
        }
        m_mode = std::make_unique<DebugCarDisp>(std::make_unique<RecordingViewer>(m_log));
        m_mode->SetupCar();
    }

    // Runs exactly one frame and expects the mode to stay, so a key that would leave the viewer
    // fails here. With pressed 0 it is an idle frame or a pure hold.
    void Press(std::uint32_t pressed, std::uint32_t held = 0) {
        EXPECT_EQ(m_mode->Step(Pad(pressed, held)), Mode::kModeNone);
    }

    // Paging forward wraps round, so one key reaches a page from wherever the mode stands. The
    // loop has no limit: a page number that does not exist would hang the test.
    void GoToPage(int page) {
        while (m_mode->GetPage() != page) {
            Press(DebugCarDisp::kKeyPageForward);
        }
    }

    // Works for items the cursor can stop on. The custom page skips the items before
    // kItemLibraryNum, so asking for one of those there would not end.
    void GoToItem(int item) {
        while (m_mode->GetCursor() != item) {
            Press(DebugCarDisp::kKeyDown);
        }
    }

    // Declared before the mode so that it is destroyed after it; the viewer inside the mode keeps
    // a reference to this log.
    RecordingViewer::Log m_log;
    std::unique_ptr<DebugCarDisp> m_mode;
};

TEST_F(CarViewerTest, PagesStepBothWaysAndTheChordLeavesOnceTheCarHasLoaded) {
    Press(DebugCarDisp::kKeyPageBack);
    EXPECT_EQ(m_mode->GetPage(), DebugCarDisp::kPageLibraryColor);
    Press(DebugCarDisp::kKeyPageForward);
    EXPECT_EQ(m_mode->GetPage(), DebugCarDisp::kPageLight);

    m_log.isLoading = true;
    const qoInputPadState chord = Pad(Mode::DeveloperInput::kPadChordPress, Mode::DeveloperInput::kPadChordHold);
    EXPECT_EQ(m_mode->Step(chord), Mode::kModeNone);
    // A chord during loading is dropped and not remembered, so it has to be given again once the
    // car is there.
    EXPECT_FALSE(m_mode->IsEndRequested());
    m_log.isLoading = false;
    // The chord is accepted in this frame but the mode still returns kModeNone; the next step,
    // even without keys, returns the menu.
    EXPECT_EQ(m_mode->Step(chord), Mode::kModeNone);
    EXPECT_EQ(m_mode->Step(Pad(0)), Mode::kModeDebugMenu);
}

TEST_F(CarViewerTest, ADefaultColourSavedOnItsPageChangesOnlyItsOwnBlock) {
    CarShaderParam first;
    ASSERT_TRUE(m_mode->GetColorData().GetColor(&first, kDefaultColors, 0));
    EXPECT_EQ(m_mode->GetBodyMaterial().bodyColor1, first.bodyColor1) << "the car comes in its first colour";
    GoToPage(DebugCarDisp::kPageDefaultColor);
    GoToItem(DebugCarDisp::kItemColorIndex);
    Press(DebugCarDisp::kKeyRight);
    ASSERT_EQ(m_mode->GetColorIndex(), 1);
    const float green = m_mode->GetBodyMaterial().bodyColor1.y;
    GoToItem(1);
    // 40 frames at 0.025 add 1.0, which the check below expects within 0.001 because the steps add
    // up rounding errors.
    for (int frame = 0; frame < 40; ++frame) {
        Press(0, DebugCarDisp::kKey2 | DebugCarDisp::kKeyRight);  // Ten times the step, 0.025 a frame.
    }
    EXPECT_NEAR(m_mode->GetBodyMaterial().bodyColor1.y, green + 1.0f, 1e-3f);
    // Read after the edit and before the save, so the one changed line below also shows that
    // editing had not yet written the new value to the file.
    const std::vector<std::string> before = Lines(test::ReadFile(kDefaultPath));
    Press(DebugCarDisp::kKey1);
    const std::vector<std::string> after = Lines(test::ReadFile(kDefaultPath));
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t line = 0; line < after.size(); ++line) {
        // The comparison counts as 0 or 1. Together with the equal line count it shows that the
        // save rewrote one line in place and neither added nor removed one.
        changed += after[line] != before[line];
    }
    EXPECT_EQ(changed, 1) << "body colour 1 of the second colour only";

    for (int frame = 0; frame < 2000; ++frame) {
        Press(0, DebugCarDisp::kKey8 | DebugCarDisp::kKeyRight);
    }
    EXPECT_EQ(m_mode->GetBodyMaterial().bodyColor1.y, 0.0f) << "held at 0";
    ASSERT_FALSE(m_log.colors.empty());
    EXPECT_EQ(m_log.colors.back(), std::make_pair(1, 0)) << "the car shows the colour being edited";
}

TEST_F(CarViewerTest, BrokenFilesAreLeftAsTheyAre) {
    // The file is broken after SetupCar has run, so it is the page change and the saves that meet
    // the bad script.
    test::WriteFile(kCustomPath, kBrokenScript);
    GoToPage(DebugCarDisp::kPageDefaultColor);
    Press(DebugCarDisp::kKeyPageForward);
    EXPECT_EQ(m_mode->GetPage(), DebugCarDisp::kPageCustomColor);
    EXPECT_EQ(test::ReadFile(kCustomPath), kBrokenScript) << "entering the custom page rebuilds no broken file";
    // The library's save holds the last car's custom colours; back on the custom page the car's own are read again.
    Press(DebugCarDisp::kKeyPageForward);
    Press(DebugCarDisp::kKey1);
    Press(DebugCarDisp::kKeyPageBack);
    Press(DebugCarDisp::kKey1);
    EXPECT_EQ(test::ReadFile(kCustomPath), kBrokenScript) << "no other car's colours saved over it";

    // A library that does not load rebuilds no car's custom colours when it is saved.
    const std::string otherCar = getBodyColorPath(kCustomColors, getCarColorFileName(5));
    const std::string customs = test::ReadFile(otherCar);
    // The library is broken before the new mode is made, so that mode has no earlier good copy of
    // it in memory.
    test::WriteFile(kLibraryPath, kBrokenScript);
    m_mode = std::make_unique<DebugCarDisp>(std::make_unique<RecordingViewer>(m_log));
    m_mode->SetupCar();
    GoToPage(DebugCarDisp::kPageLibraryColor);
    Press(DebugCarDisp::kKey1);
    EXPECT_EQ(test::ReadFile(kLibraryPath), kBrokenScript);
    EXPECT_EQ(test::ReadFile(otherCar), customs);
}

TEST_F(CarViewerTest, TheCustomPageChoosesLibraryColoursOnly) {
    GoToPage(DebugCarDisp::kPageCustomColor);
    // Ten steps down make the cursor run past the end of the page, so the check also covers the
    // place where it wraps: it must come back to kItemLibraryNum and not to item 0.
    for (int press = 0; press < 10; ++press) {
        Press(DebugCarDisp::kKeyDown);
        EXPECT_GE(m_mode->GetCursor(), DebugCarDisp::kItemLibraryNum);
    }
    GoToItem(DebugCarDisp::kItemLibraryNum);
    // Presses past the last library colour must leave the choice on it, at the maximum less one,
    // since the index starts at 0. The colour count below is held at its limit in the same way.
    for (int press = 0; press < 30; ++press) {
        Press(DebugCarDisp::kKeyRight);
    }
    EXPECT_EQ(m_mode->GetColorData().GetLibraryNum(kCustomColors, 0), BodyColorData::GetLibraryColorMax() - 1);
    GoToItem(DebugCarDisp::kItemColorCount);
    for (int press = 0; press < 30; ++press) {
        Press(DebugCarDisp::kKeyRight);
    }
    EXPECT_EQ(m_mode->GetColorCount(), DebugCarDisp::kCustomColorLimit);
}

TEST_F(CarViewerTest, TheRollBarFollowsTheDefaultColourAndIsHiddenByItsOwnFirstId) {
    GoToPage(DebugCarDisp::kPageDefaultColor);
    GoToItem(DebugCarDisp::kItemColorCount);
    // The colour count is raised first because the index can only move within it, and the test
    // needs an index beyond the last roll bar.
    for (int press = 0; press < DebugCarDisp::kDefaultColorLimit; ++press) {
        Press(DebugCarDisp::kKeyRight);
    }
    ASSERT_EQ(m_mode->GetColorCount(), DebugCarDisp::kDefaultColorLimit);
    GoToItem(DebugCarDisp::kItemColorIndex);
    const Mode::CarPartTable::CategoryRow rollBars = Mode::CarPartTable::kCategories[Mode::CarPartTable::kRollBar];
    std::vector<Mode::PartRequest> shown;
    // Press n selects colour n, counted from 1. The second press gives shown[1] with id first + 2,
    // and the last one reaches colour rollBars.count, one beyond the last variant, which hides the
    // part through its first id.
    for (int press = 0; press < rollBars.count; ++press) {
        Press(DebugCarDisp::kKeyRight);
        ASSERT_FALSE(m_log.parts.empty());
        shown.push_back(m_log.parts.back());
    }
    EXPECT_EQ(shown[1], (Mode::PartRequest{.id = rollBars.first + 2, .isShown = true}));
    EXPECT_EQ(shown.back(), (Mode::PartRequest{.id = rollBars.first, .isShown = false}))
        << "a colour beyond the roll bars hides the roll bar, not the last wing";
    EXPECT_EQ(m_mode->GetParts().GetVariant(Mode::CarPartTable::kRollBar), Mode::CarPartTable::kNone);
    const std::size_t requests = m_log.parts.size();
    // The roll bar is hidden already and the next colour has none either, so no second hide
    // request may appear.
    Press(DebugCarDisp::kKeyRight);
    EXPECT_EQ(m_log.parts.size(), requests) << "without a roll bar the colour asks for none";
}

TEST_F(CarViewerTest, TheIconAndFeelItemsStepOnlyByLeftAndRightOnEitherPage) {
    const std::pair<int, int> pages[] = {{DebugCarDisp::kPageDefaultColor, kDefaultColors},
                                         {DebugCarDisp::kPageLibraryColor, kLibraryColors}};
    for (const auto& [page, kind] : pages) {
        GoToPage(page);
        GoToItem(DebugCarDisp::kItemFeelType);
        const CarShaderParam before = m_mode->GetBodyMaterial();
        // Key 2 changes a value on ordinary items. On this one it must end in the log message and
        // leave the material alone, which the two comparisons below confirm.
        const std::string log = test::CaptureEveryLevel([&] { Press(0, DebugCarDisp::kKey2); });
        EXPECT_NE(log.find("2 DebugCarDisp::ctrlDefaultColorEdit()\u3000unknown parameter idx...[ 15 ]"),
                  std::string::npos)
            << page << ": " << log;
        EXPECT_EQ(m_mode->GetBodyMaterial().bodyColor1, before.bodyColor1);
        EXPECT_EQ(m_mode->GetBodyMaterial().scalars, before.scalars);

        Press(DebugCarDisp::kKeyRight);
        EXPECT_EQ(m_mode->GetColorData().GetFeelType(kind, 0), 1) << page;
        GoToItem(DebugCarDisp::kItemIconId);
        // Four presses go beyond both limits: the page would let the value reach 3, but the colour
        // data keeps 2.
        for (int press = 0; press < 4; ++press) {
            Press(DebugCarDisp::kKeyRight);
        }
        EXPECT_EQ(m_mode->GetColorData().GetIconId(kind, 0), 2) << page << ": the page offers 3, the files refuse it";
    }
}

TEST_F(CarViewerTest, TheLightAndTheMaterialStayInTheirRanges) {
    GoToItem(12);
    // Far more frames than the range needs, so the value has to stop at its upper limit.
    for (int frame = 0; frame < 3000; ++frame) {
        Press(0, DebugCarDisp::kKey2);
    }
    EXPECT_FLOAT_EQ(m_mode->GetLightValues()[12], 10.0f) << "the scene light's red goes to 10";
    GoToItem(15);
    Press(0, DebugCarDisp::kKey2);
    EXPECT_FLOAT_EQ(m_mode->GetLightValues()[15], 1.0f);
    Press(DebugCarDisp::kKey1);
    EXPECT_FLOAT_EQ(m_mode->GetLightValues()[4], 0.1f) << "the reset ambient differs from the start";

    GoToPage(DebugCarDisp::kPageShader);
    // Up on the freshly opened page wraps to the last item, the one that steps through the
    // presets.
    Press(DebugCarDisp::kKeyUp);
    EXPECT_EQ(m_mode->GetCursor(), DebugCarDisp::kShaderItemCount - 1);
    Press(DebugCarDisp::kKeyRight, DebugCarDisp::kKey2);  // The preset after BLUE, YELLOW.
    EXPECT_EQ(m_mode->GetBodyMaterial().bodyColor2, (qoVector4{1, 0.7f, 0, 1}));
    // Key 4 puts back the values of a default-made CarBlock, so the expectation is taken from
    // there and not written out.
    Press(DebugCarDisp::kKey4);
    EXPECT_EQ(m_mode->GetBodyMaterial().bodyColor2, Sys::Shader::CarBlock().bodyColor2);
}

TEST(CarViewerGroundTest, TheGroundRecordLightsAnEmptyFloorFromTheSceneCamera) {
    qoMatrix camera = qoMatrix::Identity();
    // Moves the camera off the identity, so that a record filled with a default matrix would fail
    // the two projection checks.
    camera.SetRow(3, {1, 2, 3});
    constexpr std::uint32_t kReflection = 0x60000002;
    const Sys::Shader::MapParam ground = DebugCarDisp::MakeGroundParam(kReflection, camera);
    EXPECT_EQ(ground.lead, (qoVector4{0, 300, 0, 1}));
    EXPECT_EQ(ground.lampDepth, (qoVector4{0, 1, 0, 1000}));
    EXPECT_EQ(ground.lampBright, (qoVector4{16, 0, 0, 0}));
    EXPECT_EQ(ground.projection.reflectMap, kReflection);
    EXPECT_EQ(ground.projection.headLightMap, Sys::Shader::kNoTexture);
    EXPECT_EQ(ground.projection.left, camera);
    EXPECT_EQ(ground.projection.right, camera);
}

TEST_F(CarViewerTest, TheCameraAndTheWheelsFollowThePad) {
    const float distance = qoVectorLength(&m_mode->GetCamera().GetEye());
    Press(0, 0x10);
    EXPECT_NEAR(qoVectorLength(&m_mode->GetCamera().GetEye()), distance + 3.6f, 1e-3f);
    Press(0x40 | 0x80);
    EXPECT_FALSE(m_mode->GetCamera().IsOrbit()) << "page 0 switches to the free camera";

    GoToPage(DebugCarDisp::kPageEffect);
    qoInputPadState steer = Pad(0);
    // Full deflection, the largest value of a signed 16-bit stick.
    steer.analog[Mode::CarViewCamera::kStickLeft] = 32767;
    for (int frame = 0; frame < 400; ++frame) {
        m_mode->Step(steer);
    }
    // The limit is tested before the step is added and the sum is not cut back, so the steering
    // may come to rest a little beyond the limit.
    EXPECT_EQ(m_mode->GetSteering(), 8032) << "the last step starts from within the limit";

    GoToPage(DebugCarDisp::kPageCapture);
    const qoVector3 eye = m_mode->GetCamera().GetEye();
    // The same held key moved the eye by 3.6 on page 0; here it must leave it exactly where it
    // was.
    Press(0, 0x10);
    EXPECT_EQ(m_mode->GetCamera().GetEye(), eye) << "the capture page places the camera itself";
}

/// The angle between two eyes seen from the car, in degrees.
float ArcDegrees(const qoVector3& a, const qoVector3& b) {
    const float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (qoVectorLength(&a) * qoVectorLength(&b));
    // Rounding can lift the cosine of two nearly equal directions just above 1, where acos gives
    // NaN, so it is held at 1.
    return std::acos(std::min(cosine, 1.0f)) * 180.0f / 3.14159265f;
}

TEST_F(CarViewerTest, AHeldArrowOnTheEffectPageTurnsTheOrbitByOneStepAFrameAtAnyHeight) {
    GoToPage(DebugCarDisp::kPageEffect);
    // (360 x 0.01 + 1) x 32 = 147 units of 65536 a turn.
    constexpr float kStepDegrees = 147.0f * 360.0f / 65536.0f;
    // The second round climbs first. A turn about the vertical axis would shorten the arc by the
    // cosine of the elevation: at 22 degrees the step of 0.81 degrees would shrink to 0.75, well
    // outside the tolerance of 0.01.
    for (const int raised : {0, 40}) {
        for (int frame = 0; frame < raised; ++frame) {
            Press(0, DebugCarDisp::kKeyUp);
        }
        const qoVector3 before = m_mode->GetCamera().GetEye();
        Press(0, DebugCarDisp::kKeyLeft);
        const qoVector3 after = m_mode->GetCamera().GetEye();
        EXPECT_NEAR(ArcDegrees(before, after), kStepDegrees, 0.01f) << raised;
        EXPECT_NEAR(qoVectorLength(&after), qoVectorLength(&before), 1e-3f);
    }
    EXPECT_GT(m_mode->GetCamera().GetElevation(), 40 * 100) << "the Up arrow has raised the camera";
}

TEST_F(CarViewerTest, TheEffectSwitchesFeedTheCarEffectOfTheFirstSlot) {
    GoToPage(DebugCarDisp::kPageEffect);
    for (const int effect : {DebugCarDisp::kEffectSpark, DebugCarDisp::kEffectSmoke, DebugCarDisp::kEffectTireTrack,
                             DebugCarDisp::kEffectSpot, DebugCarDisp::kEffectAfterFire}) {
        GoToItem(effect);
        Press(DebugCarDisp::kKey2);
    }
    int sparkFrames = 0;
    // Three whole periods contain three spark frames wherever the counter stands at the start,
    // which is why the total can be checked without knowing the phase.
    for (int frame = 0; frame < 3 * DebugCarDisp::kSparkFrames; ++frame) {
        Press(0);
        const rk::SInfoCarEffect& effect = m_mode->GetEffectInputs().effect;
        // The counter has already moved on when Step returns, so the frame whose inputs are read
        // is the one before it.
        const bool isSparkFrame = (m_mode->GetFrames() - 1) % DebugCarDisp::kSparkFrames == 0;
        sparkFrames += isSparkFrame;
        for (const rk::SInfoSpark& spark : {effect.wallScrape, effect.carHit, effect.bodyScrape}) {
            EXPECT_EQ(spark.fStrength, isSparkFrame ? 1.0f : 0.0f) << m_mode->GetFrames();
        }
    }
    EXPECT_EQ(sparkFrames, 3);
    const DebugCarDisp::EffectInputs& inputs = m_mode->GetEffectInputs();
    const auto& tires = m_mode->GetTirePositions();
    // If the tyre positions had stayed at zero, the axle checks below would compare against the
    // origin and say nothing about the car.
    ASSERT_NE(tires[0].z, tires[2].z) << "the car's wheels are read";
    // The two emitters stand beside each other behind the rear axle, and fly back and down.
    const float rearAxle = (tires[2].z + tires[3].z) * 0.5f;
    // The sign follows from which axle has the smaller z, so the test does not assume which way
    // the car faces.
    const float behind = tires[2].z < tires[0].z ? -1.0f : 1.0f;
    EXPECT_NEAR(inputs.effect.wallScrape.vPoint.z, rearAxle + 5.0f * behind, 1e-3f);
    EXPECT_EQ(inputs.effect.carHit.vPoint.z, inputs.effect.wallScrape.vPoint.z);
    EXPECT_NE(inputs.effect.carHit.vPoint.x, inputs.effect.wallScrape.vPoint.x);
    EXPECT_EQ(inputs.effect.wallScrape.vVector, (rk::Vec3{0.0f, -0.4f, 1.0f}));
    EXPECT_EQ(inputs.effect.afSmoke, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(inputs.effect.afSlip, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(inputs.effect.bAfterFire);
    EXPECT_TRUE(inputs.isSpotLight);

    Press(DebugCarDisp::kKey4);  // All off.
    // The inputs are read after one more frame, in which they are filled with the switches off.
    Press(0);
    EXPECT_EQ(m_mode->GetEffectInputs().effect.afSmoke, (std::array<float, 4>{}));
    EXPECT_FALSE(m_mode->GetEffectInputs().effect.bAfterFire);
    EXPECT_FALSE(m_mode->GetEffectInputs().isSpotLight);
}

TEST_F(CarViewerTest, TheHaloShinesTowardsACameraInFrontAndTheTailLampsTowardsOneBehind) {
    GoToPage(DebugCarDisp::kPageEffect);
    for (const int effect : {DebugCarDisp::kEffectHalo, DebugCarDisp::kEffectTailLamp, DebugCarDisp::kEffectTrail}) {
        GoToItem(effect);
        Press(DebugCarDisp::kKey2);
    }
    // The camera starts ahead of the car's nose, to one side.
    EXPECT_TRUE(m_mode->GetEffectInputs().isHalo);
    EXPECT_TRUE(m_mode->GetEffectInputs().pose.bDraw) << "the pose's halo flag";
    EXPECT_TRUE(m_mode->GetEffectInputs().isExtraCarEffect);
    EXPECT_FALSE(m_mode->GetEffectInputs().isTailLamp);
    // The direction keys circle the camera round the car on this page, until it looks at the car's tail.
    for (int frame = 0; frame < 400 && m_mode->GetCamera().GetEye().z > -100.0f; ++frame) {
        Press(0, DebugCarDisp::kKeyLeft);
    }
    ASSERT_LT(m_mode->GetCamera().GetEye().z, -100.0f);
    const DebugCarDisp::EffectInputs& behind = m_mode->GetEffectInputs();
    EXPECT_FALSE(behind.isHalo);
    EXPECT_FALSE(behind.pose.bDraw);
    EXPECT_TRUE(behind.isTailLamp);
    EXPECT_TRUE(behind.isTrail);
    EXPECT_FALSE(behind.isExtraCarEffect);

    // The switch off, nothing shows from either side.
    GoToItem(DebugCarDisp::kEffectTailLamp);
    Press(DebugCarDisp::kKey2);
    EXPECT_FALSE(m_mode->GetEffectInputs().isTailLamp);
}

TEST_F(CarViewerTest, ASpecialCarGetsNoParticlesButLightsTheExtraCars) {
    GoToPage(DebugCarDisp::kPageEffect);
    Press(DebugCarDisp::kKey1);  // Every switch on.
    EXPECT_EQ(m_mode->GetAuraLevel(), 4);
    GoToPage(DebugCarDisp::kPageParts);
    // Stepping back from car 0 wraps to the end of the list, so the effect switches set before
    // must now meet a special car.
    Press(DebugCarDisp::kKeyBack);  // From car 0 to the last special car, in the selector group that has them.
    ASSERT_TRUE(m_mode->IsSpecialCar());
    // One full period is sure to include a frame on which an ordinary car would throw sparks.
    for (int frame = 0; frame < DebugCarDisp::kSparkFrames; ++frame) {
        Press(0);
        EXPECT_EQ(m_mode->GetEffectInputs().effect.wallScrape.fStrength, 0.0f);
    }
    const DebugCarDisp::EffectInputs& inputs = m_mode->GetEffectInputs();
    EXPECT_EQ(inputs.effect.afSmoke, (std::array<float, 4>{}));
    EXPECT_FALSE(inputs.effect.bAfterFire);
    EXPECT_FALSE(inputs.isSpotLight);
    EXPECT_FALSE(inputs.isHalo) << "a special car has no lamps of the first slot";
    EXPECT_TRUE(inputs.pose.bDraw);
    EXPECT_TRUE(inputs.isExtraCarEffect);
}

TEST_F(CarViewerTest, KeyEightStepsAnOrdinaryCarsDetailAndShowsTheExtraCarsBesideASpecialOne) {
    GoToPage(DebugCarDisp::kPageParts);
    while (m_mode->GetCarId() != 12) {
        Press(DebugCarDisp::kKeyForward);
    }
    for (int press = 0; press < 3; ++press) {
        Press(DebugCarDisp::kKey8);
    }
    // The detail starts at 0, so three presses give 1, 2 and 0 again.
    EXPECT_EQ(m_log.lodModes, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(m_log.extraCars.empty());

    // Back from car 12 passes car 0 and wraps to the special cars at the end of the list, where
    // 186 is found.
    while (m_mode->GetCarId() != 186) {
        Press(DebugCarDisp::kKeyBack);
    }
    Press(DebugCarDisp::kKey8);
    EXPECT_TRUE(m_mode->IsExtraCarShown());
    EXPECT_EQ(m_log.extraCars, (std::map<int, bool>{{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}));
    Press(DebugCarDisp::kKey8);
    EXPECT_EQ(m_log.extraCars, (std::map<int, bool>{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}));
    // Still the three entries from car 12: the two presses at the special car went to the extra
    // cars' flags.
    EXPECT_EQ(m_log.lodModes.size(), 3u) << "a special car's detail stays";
}

TEST_F(CarViewerTest, TheCarSelectionPutsTheMakersFirstCarInTheFirstSlot) {
    Mode::DebugCarSelect select;
    EXPECT_EQ(select.Step({.pressed = Mode::DeveloperInput::kPadUp}), Mode::kModeNone);
    // Up from row 0 wraps to row 8, so this list has nine makers. The rivals' list has eight, rows
    // 0 to 7, and row 8 falls back to 0 when the list changes.
    EXPECT_EQ(select.GetRow(), 8);
    select.Step({.pressed = 0x80});
    EXPECT_EQ(select.GetRow(), 0) << "the rivals' list is one maker shorter";
    select.Step({.pressed = Mode::DeveloperInput::kPadUp});
    // The first press moves to the confirm level; the second one stores the car in slot 0 and
    // returns the viewer's id.
    select.Step({.pressed = 0x2});
    EXPECT_EQ(select.GetLevel(), Mode::DebugCarSelect::kLevelConfirm);
    EXPECT_EQ(select.Step({.pressed = 0x2}), DebugCarDisp::kId);
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetCarID(0), 162);
}

/// The picture names that a capture of the kind asks for, in order, once it has ended by itself.
std::vector<std::string> CaptureNames(DebugCarDisp& mode, int kind, std::vector<unsigned>* frames = nullptr) {
    // The cursor must stand on item 1, where Right steps the kind. On the first item Right changes
    // nothing and this loop would not end.
    while (mode.GetCaptureKind() != kind) {
        mode.Step(Pad(DebugCarDisp::kKeyRight));
    }
    const std::string log = test::CaptureEveryLevel([&] {
        mode.Step(Pad(DebugCarDisp::kKey1));
        for (unsigned frame = 0; frame < 100000 && mode.IsCapturing(); ++frame) {
            mode.Step(Pad(0));
            // The counter reads 71 once frame 70 has run. The key press runs frame 0 and loop
            // index 0 runs frame 1, so the first picture is recorded as index 69.
            if (frames != nullptr && mode.GetFrames() == 71) {
                frames->push_back(frame);
            }
        }
    });
    std::vector<std::string> names;
    constexpr std::string_view kStart = "Save File [sim:data/TEST/CarScreenShot/";
    // Searching again from at + 1 finds the next message, since the prefix cannot overlap itself.
    // The name is what stands between the prefix and ".bmp]".
    for (std::size_t at = log.find(kStart); at != std::string::npos; at = log.find(kStart, at + 1)) {
        const std::size_t first = at + kStart.size();
        names.push_back(log.substr(first, log.find(".bmp]", first) - first));
    }
    return names;
}

TEST_F(CarViewerTest, TheCapturePageNamesItsPicturesAndEndsByItself) {
    GoToPage(DebugCarDisp::kPageCapture);
    Press(DebugCarDisp::kKeyDown);
    ASSERT_EQ(m_mode->GetCursor(), 1);
    std::vector<unsigned> frames;
    EXPECT_EQ(CaptureNames(*m_mode, DebugCarDisp::kCaptureAeroN, &frames),
              (std::vector<std::string>{"PLC_BNR34_N_SIDE_LEFT", "PLC_BNR34_N_FRONT", "PLC_BNR34_N_REAR",
                                        "PLC_BNR34_N_UP", "PLC_BNR34_N_DIAG_FRONT", "PLC_BNR34_N_DIAG_REAR"}));
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], 69u) << "the first picture at frame 70";
    // The frame counter starts again for the next picture, so 71 comes up once for each of the
    // six; 75 is the length of one such round.
    EXPECT_EQ(frames[1] - frames[0], 75u);
    EXPECT_EQ(m_mode->GetPage(), DebugCarDisp::kPageCapture);

    const int colors = m_mode->GetColorData().GetColorCount(kDefaultColors);
    const std::vector<std::string> defaults = CaptureNames(*m_mode, DebugCarDisp::kCaptureDefaultColor);
    ASSERT_EQ(static_cast<int>(defaults.size()), colors);
    EXPECT_EQ(defaults.front(), "PLC_BNR34_N_defcol000_DIAG_FRONT");
    // The index is padded to three digits, so two zeros and one digit fit a car with up to ten
    // default colours.
    EXPECT_EQ(defaults.back(), "PLC_BNR34_N_defcol00" + std::to_string(colors - 1) + "_DIAG_FRONT");

    const std::vector<std::string> mufflers = CaptureNames(*m_mode, DebugCarDisp::kCaptureMuffler);
    // The muffler changes fastest: entries 0 and 1 are both mufflers of kit N, and entry 13 is the
    // second muffler of the seventh kit, F.
    ASSERT_EQ(mufflers.size(), 14u) << "two mufflers under each of seven aero kits";
    EXPECT_EQ(mufflers[0], "PLC_BNR34_N_MUFFLER_0");
    EXPECT_EQ(mufflers[1], "PLC_BNR34_N_MUFFLER_1");
    EXPECT_EQ(mufflers[13], "PLC_BNR34_F_MUFFLER_1");

    const std::vector<std::string> selected = CaptureNames(*m_mode, DebugCarDisp::kCaptureVinylSel);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_TRUE(selected[0].ends_with("_VINYL_FRONT") && selected[1].ends_with("_VINYL_REAR"));
    // Reads the three digits that follow "SEL_", whose four characters are skipped. The rear
    // picture must carry the number right after the front one.
    const auto counter = [](const std::string& name) { return std::stoi(name.substr(name.find("SEL_") + 4, 3)); };
    EXPECT_EQ(counter(selected[1]), counter(selected[0]) + 1);

    // Left and Right on the first item change nothing; the page keeps no capture running.
    Press(DebugCarDisp::kKeyUp);
    Press(DebugCarDisp::kKeyRight);
    EXPECT_EQ(m_mode->GetCaptureKind(), DebugCarDisp::kCaptureVinylSel);
    EXPECT_FALSE(m_mode->IsCapturing());
}

}  // namespace
