/*
 * Checks the colours and texts of a car: a colour file written and read back, the colour manager's
 * answers between Initialize and Finalize, the ambient colour of a zone, vinyl tints, and dress-up
 * labels. Most lookups fill a CarShaderParam or a vector given by the caller and return whether
 * something was found. The manager and game info are started and stopped inside the tests that use
 * them, so those calls have to stay paired.
 */
#include "APP/Game/Car/Color/BodyColorReader.h"
#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/Car/Color/VinylColor.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "tests/APP/Game/Car/Data/CarDataTest.h"

namespace {

namespace Colors = Game::CarColorManager;
using CarColors = test::CarDataTest;

TEST_F(CarColors, AWrittenFileIsReadBackAndAMissingColourIsTheDefault) {
    const BodyColor colors[] = {
        {.bodycolor0 = {0.25f, 0.5f, 0.87f, 1}, .specular = 2, .iconId = 1, .libraryNum = 161, .feelType = 2},
        {.libraryNum = 162}};
    // The callback gives the label for any number, yet only the first entry, type0, is expected to
    // carry it as a Lua comment.
    const std::string text = formatBodyColorFile(kCustomColors, colors, [](int) { return "Last"; });
    for (const char* line :
         {"\t\tname\t= \"type0\",  -- Last\n", "\t\tname\t= \"type1\",\n", "COLOR_MAX\t= 2-- ",
          "\t\t\t{\t0.250    ,\t0.500    ,\t0.870    ,\t1.000    ,\t},\t--bodycolor[ 0 ]", "\t\t\t0.04, --"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(text.ends_with("   return data\nend\n\n\n"));
    // The folder link goes first, so the new file lands in the scratch tree. It also takes the
    // default colour files away, which the last checks of this test rely on.
    Remove("data/Car/color");
    test::WriteFile("data/Car/color/PLC_BNR34_CustomColor.lua", text);

    BodyColorReader reader;
    EXPECT_TRUE(reader.ReadColor(0, 0, kCustomColors));
    // Components are written with three decimals, so 0.87 becomes 0.870 and reads back as the same
    // float. A value with more digits would not compare equal.
    EXPECT_EQ(reader.GetColor(), colors[0]);
    EXPECT_EQ(reader.GetFeelType(kCustomColors, 0, 0), 2);
    CarShaderParam param;
    // The file holds two colours, and index 5 is beyond them but still a valid number, so the
    // default paint is returned with success. Index 20 is past the end and fails.
    EXPECT_TRUE(reader.GetBodyColorParam(param, kCustomColors, 5, 0));
    EXPECT_EQ(param.bodyColor1, BodyColor().bodycolor0);
    EXPECT_FALSE(reader.GetBodyColorParam(param, kCustomColors, 20, 0));
    EXPECT_FALSE(reader.GetBodyColorParam(param, kDefaultColors, 0, 189));
    EXPECT_FALSE(reader.ReadColor(0, 0, kDefaultColors));
    EXPECT_STREQ(reader.GetColorName(kDefaultColors, 0, 0), "");
}

TEST_F(CarColors, TheManagerAnswersOnceItIsReady) {
    LoadMessages();
    CarShaderParam param;
    const CarColorRequest custom = {.carId = 4, .defColor = 5, .cusColor = 3};
    const CarColorRequest first = {.carId = 4};
    Colors::Initialize();
    // After Initialize the manager still refuses to answer. The IsLoading call below is what moves
    // it on to ready, which is why its result can be ignored.
    EXPECT_FALSE(Colors::GetCarBodyColor(&param, &custom));
    Colors::IsLoading();
    EXPECT_TRUE(Colors::GetCarBodyColor(&param, &custom));
    EXPECT_EQ(param.bodyColor1, (qoVector4{0.8f, 0.04f, 0.04f, 1}));
    EXPECT_STREQ(Colors::GetColorName(&custom), "Signal Red");
    EXPECT_STREQ(Colors::GetColorName(&first), "Night Black");
    // This request sets both defColor and cusColor, and the custom one wins: the count is that of
    // the 20 custom colours, not of the car's own 6.
    EXPECT_EQ(Colors::GetColorMax(&custom), 20);
    EXPECT_EQ(Colors::GetColorMax(&first), 6);
    EXPECT_TRUE(Colors::GetCarBodyColor2D(&param, &first));
    // Comparing the bits, about 0.247 as a float, catches even a difference in the last place.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(param.bodyColor2.x), 0x3E7CFCFDu);
    Colors::Finalize();
    EXPECT_EQ(Colors::GetColorMax(&first), 0);
}

TEST_F(CarColors, TheFirstKnownZoneGivesTheAmbientColour) {
    Mode::GameInfo::Initialize();
    Colors::Initialize();
    qoVector4 color = {0, 0, 0, 7};
    Colors::AddZoneName("short");
    EXPECT_FALSE(Colors::GetZoneColor(false, color));
    // With no known zone the call returns false but still writes a grey. The fourth component
    // keeps its 7, so the caller's value there is left alone.
    EXPECT_EQ(color, (qoVector4{0.38f, 0.38f, 0.38f, 7}));
    Colors::AddZoneName("TKYN_SET_01SET_CA_Yellow_00a");
    Colors::AddZoneName("TKYN_SET_01SET_CA_Orange_00");
    // The unknown name is still first in the list and is skipped. Of the two added after it, the
    // earlier one decides.
    EXPECT_TRUE(Colors::GetZoneColor(true, color));
    EXPECT_EQ(color, (qoVector4{0.32f, 0.29f, 0.15f, 7}));

    qoVector3 light;
    Colors::GetPaintLight(false, 1, light.x, light.y, light.z, 1);
    EXPECT_EQ(light, (qoVector3{3, 0.45f, 1.34f}));
    Colors::GetPaintLight(true, 1, light.x, light.y, light.z, 2);
    EXPECT_EQ(light, (qoVector3{2, 0.04f, 0}));
    Colors::Finalize();
    Mode::GameInfo::Finalize();
}

TEST_F(CarColors, AVinylIsTintedByScriptByPaintOrNotAtAll) {
    // The value 7 marks a colour nobody wrote. A case that expects it in first also expects
    // getVinylColor to return false, and second stays at it unless the vinyl has two colours.
    constexpr qoVector3 kUntouched = {7, 7, 7};
    const struct {
        int carId;
        VinylLayer layer;
        qoVector3 first;
        qoVector3 second = kUntouched;
    } cases[] = {
        {0, {.type = 1, .color = 2}, {0.9f, 0.08f, 0.06f}},
        {0, {.type = 28, .color = 1}, {0.04f, 0.04f, 0.04f}, {1, 0.82f, 0.08f}},
        {0, {.type = 13}, kUntouched},
        {0, {.type = 22}, kUntouched},
        {69, {.type = 22, .defColor = 1}, {1, 1, 1}},
        {70, {.type = 7, .cusColor = 13}, {0, 0.6f, 0}},
        {14, {.type = 7, .defColor = 2}, {0.03f, 0.03f, 0.03f}},
    };
    for (const auto& each : cases) {
        CarShaderParam param = {.vinylColor1 = {7, 7, 7, 1}, .vinylColor2 = {7, 7, 7, 1}};
        // The car matters as well as the type: type 22 leaves car 0 untouched but turns white on
        // car 69.
        EXPECT_EQ(getVinylColor(&param, each.carId, &each.layer), each.first != kUntouched);
        EXPECT_EQ(param.vinylColor1.Xyz(), each.first) << each.layer.type;
        EXPECT_EQ(param.vinylColor2.Xyz(), each.second) << each.layer.type;
    }
}

TEST_F(CarColors, DressUpPartsHaveTheirTexts) {
    LoadMessages();
    EXPECT_STREQ(getDressUpTuningLabel(0), "");
    EXPECT_STREQ(getDressUpTuningLabel(7), "Dress-up 7: Wheels 5");
    EXPECT_STREQ(getDressUpTuningLabel(102), "Dress-up 102: Wing 6");
    EXPECT_STREQ(getDressUpItemName(kDressUpWing, kWingRemoved), "None");
    // A part number without a text of its own falls back to the stock body's name.
    EXPECT_STREQ(getDressUpItemName(kDressUpAero, 99), "Stock body");
}

}  // namespace
