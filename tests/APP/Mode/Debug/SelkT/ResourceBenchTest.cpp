#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Mode/Debug/SelkT/DebugSelkT.h"
#include "APP/Mode/Debug/SelkT/ResourceBench.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;
using Bench = ResourceBench;

/// Writes down what it is asked, and loads for two calls of IsLoading.
class RecordingResource final : public GhostCompetitionTargetResourceInterface {
public:
    void Initialize() override { calls.push_back("Initialize"); }
    void Finalize() override { calls.push_back("Finalize"); }
    bool IsLoading() override { return --loading > 0; }
    void LoadNamePlateTexture(LoadType type, int pattern, int color) override {
        Loads("LoadNamePlateTexture " + std::to_string(type) + " " + std::to_string(pattern) + " " +
              std::to_string(color));
    }
    void UnloadNamePlateTexture(LoadType type) override { calls.push_back("UnloadNamePlate " + std::to_string(type)); }
    void LoadTakeAwardNamePlateTexture(std::uint32_t bits) override { Loads("Awards " + std::to_string(bits)); }
    void UnloadTakeAwardNamePlateTexture() override { calls.push_back("UnloadAwards"); }
    std::uint32_t GetNamePlateTextureIndex(unsigned size, int pattern, int color) const override {
        return 0x100 * size + 0x10 * static_cast<unsigned>(pattern) + static_cast<unsigned>(color);
    }
    const NamePlateDispInfo* GetNamePlateDispInfo(int) override { return nullptr; }
    void LoadConventionResource(LoadType, int convention) override {
        Loads("Convention " + std::to_string(convention));
    }
    void UnloadConventionResource(LoadType) override { calls.push_back("UnloadConvention"); }
    void LoadConventionTexture(LoadType, int convention) override {
        Loads("ConventionTexture " + std::to_string(convention));
    }
    void UnloadConventionTexture(LoadType) override { calls.push_back("UnloadConventionTexture"); }
    std::uint32_t GetConventionTextureIndex(unsigned type, int convention) const override {
        return 0x7000 + 0x10 * type + static_cast<unsigned>(convention);
    }
    const ConventionDispInfo* GetConventionDispInfo(int) override { return nullptr; }
    const char* MakeScheduleText(unsigned, bool, const std::time_t*, const std::time_t*) override { return ""; }

    std::vector<std::string> calls;
    int loading = 0;

private:
    void Loads(std::string call) {
        calls.push_back(std::move(call));
        loading = 3;
    }
};

PadWords Repeat(std::uint32_t bits) {
    return {.repeat = bits};
}
PadWords Press(std::uint32_t bits) {
    return {.pressed = bits};
}

class ResourceBenchTest : public testing::Test {
protected:
    ResourceBenchTest() {
        bench.Step({});
        bench.Step({});
    }
    void Times(const PadWords& words, int times) {
        for (int time = 0; time < times; ++time) {
            bench.Step(words);
        }
    }
    const Bench::Record& Record() const { return *bench.GetRecord(); }

    RecordingResource resource;
    Bench bench{[this] { return &resource; }};
};

TEST_F(ResourceBenchTest, TheValuesStayWithinTheirRangesAndTheCursorWithinTheNine) {
    ASSERT_EQ(bench.GetState(), Bench::kReady);
    EXPECT_EQ(resource.calls, (std::vector<std::string>{"Initialize"}));
    Times(Repeat(Pad::kPadUp), 2);
    EXPECT_EQ(Record().cursor, 0);
    Times(Repeat(Pad::kPadRight), 30);
    EXPECT_EQ(Record().values[0], Bench::kLastValue);
    Times(Repeat(Pad::kPadDown), 12);
    EXPECT_EQ(Record().cursor, Bench::kValueCount - 1);
    Times(Repeat(Pad::kPadLeft), 3);
    EXPECT_EQ(Record().values[8], 0);
}

TEST_F(ResourceBenchTest, ALoadWaitsForTheResourceAndAnUnloadShowsNothingForElevenFrames) {
    bench.Step(Repeat(Pad::kPadDown));
    Times(Repeat(Pad::kPadRight), 3);  // Plate 3.
    bench.Step(Press(Bench::kKeyLoadPlate));
    EXPECT_EQ(resource.calls.back(), "LoadNamePlateTexture 0 3 0");
    EXPECT_EQ(bench.GetState(), Bench::kLoading);
    Times({}, 2);
    EXPECT_EQ(bench.GetState(), Bench::kLoading);
    bench.Step({});
    ASSERT_EQ(bench.GetState(), Bench::kReady);
    bench.Step(Press(Bench::kKeyShowPlate));
    EXPECT_EQ(bench.GetShownTexture(0), 0x30u);
    bench.Step(Press(Bench::kKeyUnloadPlate));
    EXPECT_EQ(resource.calls.back(), "UnloadNamePlate 0");
    EXPECT_EQ(bench.GetShownTexture(0), Bench::kNoTexture);
    Times({}, Bench::kUnloadFrames - 1);
    EXPECT_EQ(bench.GetState(), Bench::kUnloaded);
    bench.Step({});
    EXPECT_EQ(bench.GetState(), Bench::kReady);
}

TEST_F(ResourceBenchTest, TheAwardMaskShiftsByValueFive) {
    struct Case {
        int shift;
        std::uint32_t mask;
    };
    for (const Case& row : {Case{0, 0xFFFFFFu}, Case{8, 0xFFFFu}, Case{24, 0u}, Case{32, 0xFFFFFFu}}) {
        EXPECT_EQ(Bench::AwardMask(row.shift), row.mask) << row.shift;
    }
    Times(Repeat(Pad::kPadDown), Bench::kValueConventionTexture);
    Times(Repeat(Pad::kPadRight), 8);
    bench.Step(Press(Bench::kKeyLoadAwards));
    EXPECT_EQ(resource.calls.back(), "Awards 65535");
}

TEST(ResourceBenchWithout, AResourceThatIsMissingLeavesTheKeysDead) {
    Bench bench{[]() -> GhostCompetitionTargetResourceInterface* { return nullptr; }};
    bench.Step({});
    bench.Step({});
    bench.Step(Press(Bench::kKeyLoadConvention));
    EXPECT_EQ(bench.GetState(), Bench::kReady);
    bench.Step(Repeat(Pad::kPadRight));
    EXPECT_EQ(bench.GetRecord()->values[0], 1) << "the values still change";
}

TEST(DebugSelkT, TheExitChordLeavesBeforeTheContentsHaveLoaded) {
    DebugSelkT mode;
    const PadWords chord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};
    EXPECT_EQ(mode.Step({}), kModeNone);
    EXPECT_EQ(mode.Step(chord), kModeDebugMenu);
}

}  // namespace
}  // namespace Mode
