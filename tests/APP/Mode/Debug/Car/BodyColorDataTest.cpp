/*
 * Checks how a car's default and custom colours and the colour library are loaded, edited and
 * written back as script files. The tests put files in place through the fixture, load them into
 * BodyColorData, change records by kind and index, and compare the files as text. The main rule is
 * that a file which failed to load is never overwritten, while one that is missing is made new.
 * The library is loaded by a call of its own and has to be there before custom colours can be
 * taken from it.
 */
#include "APP/Mode/Debug/Car/BodyColorData.h"

#include <filesystem>

#include "APP/Game/Car/Color/BodyColorReader.h"
#include "tests/APP/Mode/Debug/Car/ColorFilesFixture.h"

namespace {

using test::BodyColorFiles;
using test::kBrokenScript;
using test::kCar;
using test::kCustomPath;
using test::kDefaultPath;
using test::kLibraryPath;
namespace fs = std::filesystem;

TEST_F(BodyColorFiles, ASavedCopyOfTheCompilersFilesIsTheSameByteForByte) {
    // The texts are read before anything is written, as Write replaces the very files they came
    // from.
    const std::string defaults = test::ReadFile(kDefaultPath);
    const std::string customs = test::ReadFile(kCustomPath);
    const std::string library = test::ReadFile(kLibraryPath);
    BodyColorData data;
    ASSERT_TRUE(data.Load(kCar));
    // Load covers only the car's default and custom colours.
    data.LoadLibrary();
    EXPECT_EQ(data.GetColorCount(kCustomColors), 20);
    EXPECT_EQ(data.GetColorCount(kLibraryColors), 21);
    EXPECT_EQ(BodyColorData::GetLibraryColorMax(), 21);
    for (const int kind : {kDefaultColors, kCustomColors, kLibraryColors}) {
        EXPECT_EQ(data.Write(kind), 1) << kind;
    }
    ExpectSameText(test::ReadFile(kDefaultPath), defaults);
    ExpectSameText(test::ReadFile(kCustomPath), customs);
    ExpectSameText(test::ReadFile(kLibraryPath), library);
    // The text goes to a temporary file beside the target first, and none may be left after a good
    // write.
    EXPECT_FALSE(fs::exists(kDefaultPath + ".tmp"));
}

TEST_F(BodyColorFiles, AnEditedDefaultColourChangesOnlyItsOwnBlock) {
    const std::vector<std::string> before = Lines(test::ReadFile(kDefaultPath));
    BodyColorData data;
    ASSERT_TRUE(data.Load(kCar));
    CarShaderParam param;
    ASSERT_TRUE(data.GetColor(&param, kDefaultColors, 1));
    // The shader parameters count body colours from one and the file's records from zero, so
    // bodyColor1 is written as bodycolor[ 0 ]. These values are exact in binary and fit in three
    // decimals, so they can be compared for equality after being read back.
    param.bodyColor1 = {0.125f, 0.75f, 0.25f, 1};
    param.scalars[kPaintFresnel] = 0.2f;
    ASSERT_TRUE(data.SetColor(&param, kDefaultColors, 1));
    ASSERT_EQ(data.Write(kDefaultColors), 1);

    const std::vector<std::string> after = Lines(test::ReadFile(kDefaultPath));
    ASSERT_EQ(after.size(), before.size());
    // The edited block lies between its name line and its end comment. Lines are compared one by
    // one, which needs both files to have the same number of them.
    const auto first = std::ranges::find(before, "\t\tname\t= \"type1\",") - before.begin();
    const auto last = std::ranges::find(before, "\t},\t-- end type1") - before.begin();
    std::vector<std::string> changed;
    for (std::size_t line = 0; line < before.size(); ++line) {
        if (before[line] != after[line]) {
            EXPECT_GT(static_cast<long>(line), first);
            EXPECT_LT(static_cast<long>(line), last);
            changed.push_back(after[line]);
        }
    }
    // One line for the colour and one for the fresnel value: everything else, spacing and comments
    // included, must be kept.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_TRUE(
        changed[0].starts_with("\t\t\t{\t0.125    ,\t0.750    ,\t0.250    ,\t1.000    ,\t},\t--bodycolor[ 0 ]"));
    EXPECT_TRUE(changed[1].starts_with("\t\t\t0.2, --fresnelColDef"));

    BodyColorReader reader;
    EXPECT_TRUE(reader.ReadColor(kCar, 1, kDefaultColors));
    EXPECT_EQ(reader.GetColor().bodycolor0, param.bodyColor1);
}

TEST_F(BodyColorFiles, AFileThatDoesNotLoadIsLeftAsItIs) {
    test::WriteFile(kCustomPath, kBrokenScript);
    // Load answers false as soon as one kind fails, yet the default colours are still there to
    // use.
    BodyColorData data;
    EXPECT_FALSE(data.Load(kCar));
    EXPECT_EQ(data.GetColorCount(kCustomColors), 0);
    EXPECT_GT(data.GetColorCount(kDefaultColors), 0);
    // Nothing was loaded for this kind, so writing would replace the user's file with an empty
    // list; Write answers 0 instead.
    EXPECT_EQ(data.Write(kCustomColors), 0);
    data.LoadLibrary();
    EXPECT_FALSE(data.LoadCustomFromLibrary(kCar));
    EXPECT_EQ(test::ReadFile(kCustomPath), kBrokenScript);

    // A broken library stays unloaded, so that neither it nor a car's colours are rebuilt from it.
    const std::string customs = test::ReadFile("data/Car/color/PLC_Z33_CustomColor.lua");
    test::WriteFile(kLibraryPath, kBrokenScript);
    BodyColorData other;
    other.LoadLibrary();
    EXPECT_FALSE(other.IsLibraryLoaded());
    EXPECT_EQ(BodyColorData::GetLibraryColorMax(), 0);
    // Adding a colour must not make the unloaded library writable.
    other.AddLibraryColor();
    EXPECT_EQ(other.Write(kLibraryColors), 0);
    EXPECT_FALSE(other.LoadCustomFromLibrary(1));
    EXPECT_EQ(test::ReadFile(kLibraryPath), kBrokenScript);
    EXPECT_EQ(test::ReadFile("data/Car/color/PLC_Z33_CustomColor.lua"), customs);
}

TEST_F(BodyColorFiles, CustomColoursComeFromTheLibraryOnlyWhenItHoldsEveryNumber) {
    BodyColorData data;
    data.LoadLibrary();
    ASSERT_TRUE(data.Load(kCar));
    ASSERT_TRUE(data.LoadCustomFromLibrary(kCar));
    for (int index = 0; index < data.GetColorCount(kCustomColors); ++index) {
        const BodyColor* library = data.GetRecord(kLibraryColors, data.GetLibraryNum(kCustomColors, index));
        ASSERT_NE(library, nullptr);
        // The whole record is compared, so every field has to come from the library.
        EXPECT_EQ(*data.GetRecord(kCustomColors, index), *library) << index;
    }
    // The car's colours name library numbers up to 20: with a shorter library they cannot all be found.
    const BodyColor before = *data.GetRecord(kCustomColors, 0);
    // A mark on colour 0: if the refused call had copied even one record before giving up, this
    // value would be replaced.
    ASSERT_TRUE(data.SetFeelType(2, kCustomColors, 0));
    // Five colours leave the numbers 0 to 4, so index 5 has no record, and custom colours that
    // name 5 or more cannot be found.
    ASSERT_TRUE(data.SetColorCount(kLibraryColors, 5));
    EXPECT_FALSE(data.LoadCustomFromLibrary(kCar));
    EXPECT_EQ(data.GetFeelType(kCustomColors, 0), 2);
    EXPECT_EQ(data.GetRecord(kCustomColors, 0)->bodycolor0, before.bodycolor0);
    EXPECT_EQ(data.GetRecord(kLibraryColors, 5), nullptr);
}

TEST_F(BodyColorFiles, MissingFilesAreMadeWithOneColour) {
    fs::remove(kCustomPath);
    fs::remove(kLibraryPath);
    BodyColorData data;
    // The answer is false because the file was missing, but a file with one plain colour now
    // exists and is loaded.
    EXPECT_FALSE(data.Load(kCar));
    EXPECT_EQ(data.GetColorCount(kCustomColors), 1);
    const BodyColor plain;
    EXPECT_EQ(test::ReadFile(kCustomPath), formatBodyColorFile(kCustomColors, {&plain, 1}, getLibraryColorName));
    EXPECT_NE(test::ReadFile(kCustomPath).find("\t\"type0\",\n"), std::string::npos);

    data.LoadLibrary();
    // A missing library counts as loaded once it has been made, unlike a broken one.
    EXPECT_TRUE(data.IsLibraryLoaded());
    EXPECT_EQ(data.GetColorCount(kLibraryColors), 1);
    EXPECT_EQ(BodyColorData::GetLibraryColorMax(), 1);
    data.AddLibraryColor();
    // An added library colour takes its own index as its number: the second one gets 1.
    EXPECT_EQ(data.GetLibraryNum(kLibraryColors, 1), 1);
    EXPECT_EQ(data.Write(kLibraryColors), 1);
    EXPECT_EQ(BodyColorData::GetLibraryColorMax(), 2);
}

TEST_F(BodyColorFiles, ALongLibraryLengthensTheListAndIsReadOnce) {
    std::vector<BodyColor> colors(200);
    colors[199].reflect = 0.25f;
    test::WriteFile(kLibraryPath, formatBodyColorFile(kLibraryColors, colors, getLibraryColorName));
    BodyColorData data;
    data.LoadLibrary();
    EXPECT_EQ(data.GetColorCount(kLibraryColors), 200);
    ASSERT_NE(data.GetRecord(kLibraryColors, 199), nullptr);
    EXPECT_EQ(data.GetRecord(kLibraryColors, 199)->reflect, 0.25f);
    // The file is broken on purpose after the first load. The count stays 200, which shows that a
    // second LoadLibrary does not read it again.
    test::WriteFile(kLibraryPath, kBrokenScript);
    data.LoadLibrary();
    EXPECT_EQ(data.GetColorCount(kLibraryColors), 200);
    data.ReleaseLibrary();
    EXPECT_EQ(data.GetColorCount(kLibraryColors), 0);
    EXPECT_EQ(data.GetRecord(kLibraryColors, 0), nullptr);
}

TEST_F(BodyColorFiles, RefusedArgumentsChangeNothing) {
    BodyColorData data;
    EXPECT_FALSE(data.Load(189));
    EXPECT_FALSE(data.LoadColors(kCar, kLibraryColors));
    EXPECT_FALSE(data.LoadCustomFromLibrary(189));
    EXPECT_EQ(data.GetCarId(), -1);
    EXPECT_FALSE(data.SetColorCount(kDefaultColors, 1));
    // A count can be set for the library before it is loaded, but that does not make it writable.
    EXPECT_TRUE(data.SetColorCount(kLibraryColors, 7));
    EXPECT_EQ(data.Write(kLibraryColors), 0);

    ASSERT_TRUE(data.Load(kCar));
    struct Case {
        int kind;
        int count;
        bool isAccepted;
    };
    // The upper limits are 20 custom and 8 default colours, and kind 3 does not exist. The
    // accepted counts stay in force for the index checks that follow.
    for (const Case& each : {Case{kCustomColors, 21, false}, Case{kCustomColors, 20, true},
                             Case{kDefaultColors, 9, false}, Case{kDefaultColors, 8, true}, Case{3, 1, false}}) {
        EXPECT_EQ(data.SetColorCount(each.kind, each.count), each.isAccepted) << each.kind << " " << each.count;
    }
    EXPECT_FALSE(data.SetIconId(3, kCustomColors, 0));
    EXPECT_TRUE(data.SetIconId(2, kCustomColors, 0));
    // With eight default colours the last index is 7.
    EXPECT_FALSE(data.SetIconId(1, kDefaultColors, 8));
    // A custom colour names a library colour: none before the library is loaded, none beyond its count.
    const int number = data.GetLibraryNum(kCustomColors, 0);
    EXPECT_FALSE(data.SetLibraryNum(0, kCustomColors, 0));
    data.LoadLibrary();
    // The count is asked for, so that the checks hit the exact edges: count and -1 are refused,
    // count - 1 is taken.
    const int library = data.GetColorCount(kLibraryColors);
    EXPECT_FALSE(data.SetLibraryNum(library, kCustomColors, 0));
    EXPECT_FALSE(data.SetLibraryNum(-1, kCustomColors, 0));
    EXPECT_EQ(data.GetLibraryNum(kCustomColors, 0), number);
    EXPECT_TRUE(data.SetLibraryNum(library - 1, kCustomColors, 0));
    EXPECT_EQ(data.GetLibraryNum(kCustomColors, 0), library - 1);
    CarShaderParam param;
    EXPECT_FALSE(data.GetColor(nullptr, kDefaultColors, 0));
    EXPECT_FALSE(data.GetColor(&param, kCustomColors, 20));
    EXPECT_TRUE(BodyColorData::GetPlainColor(&param, false));
    EXPECT_EQ(param.bodyColor2, (qoVector4{0.03f, 0.03f, 0.03f, 1}));
    EXPECT_EQ(param.scalars[kPaintFresnel], 0.155f);

    const std::string defaults = test::ReadFile(kDefaultPath);
    // After Clear there is nothing loaded, so Write must leave the file alone.
    data.Clear();
    EXPECT_EQ(data.Write(kDefaultColors), 0);
    EXPECT_EQ(test::ReadFile(kDefaultPath), defaults);
}

TEST_F(BodyColorFiles, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    BodyColorData data;
    ASSERT_TRUE(data.Load(kCar));
    const std::string defaults = test::ReadFile(kDefaultPath);
    // A directory under the temporary file's name makes the write fail before the real file is
    // touched.
    fs::create_directory(kDefaultPath + ".tmp");
    EXPECT_EQ(data.Write(kDefaultColors), 0);
    EXPECT_EQ(test::ReadFile(kDefaultPath), defaults);
}

TEST(BodyColorText, ALineBreakInALibraryNameKeepsTheCommentOnOneLine) {
    const BodyColor color{.libraryNum = 3};
    const std::string text =
        formatBodyColorFile(kCustomColors, {&color, 1}, [](int) { return "Deep\nBlue\r\nCOLOR_MAX = 0"; });
    EXPECT_NE(text.find("\t\tname\t= \"type0\",  -- DeepBlueCOLOR_MAX = 0\n"), std::string::npos);
    EXPECT_EQ(text.find("\nCOLOR_MAX = 0"), std::string::npos);
}

}  // namespace
