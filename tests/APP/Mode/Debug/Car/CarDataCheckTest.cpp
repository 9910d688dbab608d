#include "APP/Mode/Debug/Car/CarDataCheck.h"

#include <filesystem>
#include <fstream>

#include "APP/Mode/Debug/Car/DebugRootCarDataCheck.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using Mode::CarDataCheck;
using Mode::PadWords;
namespace fs = std::filesystem;

/// A menu car that is ready at once, or whose display never stops loading; it counts what the check asked.
class FakeStage final : public Mode::MenuCarStage {
public:
    struct Log {
        bool isLoading = false;
        int colors = 3;
        int creates = 0;
        int dressUps = 0;
        int lastCar = -1;
        int lastRollBar = 0;
    };
    explicit FakeStage(Log& log) : m_log(log) {}

    bool IsLoading() override { return m_log.isLoading; }
    bool IsReady() const override { return !m_log.isLoading; }
    bool IsNoDraw() const override { return true; }
    void Recreate(const CarDispManager::MenuCarCreateParam& param) override {
        ++m_log.creates;
        m_log.lastCar = param.carType;
        m_log.lastRollBar = param.useID.id[kGroupRollbar];
    }
    void SetDressUp(const DressUpRecord& /*record*/) override { ++m_log.dressUps; }
    int GetColorMax(int /*carId*/) const override { return m_log.colors; }

private:
    Log& m_log;
};

std::vector<std::vector<std::string>> ReadCsv(const std::string& name, int* blankLines) {
    std::ifstream in(name);
    std::vector<std::vector<std::string>> rows;
    *blankLines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            ++*blankLines;
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t at = 0; at < line.size();) {
            EXPECT_EQ(line[at], '"') << line;
            const std::size_t end = line.find('"', at + 1);
            fields.push_back(line.substr(at + 1, end - at - 1));
            at = end + 2;  // Past the quote and the comma.
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

class CarDataCheckTest : public test::SystemFixture {
protected:
    void SetUp() override { m_check = std::make_unique<CarDataCheck>(std::make_unique<FakeStage>(m_log)); }

    void Press(std::uint32_t pressed) {
        EXPECT_EQ(m_check->Step({.held = pressed, .pressed = pressed}), Mode::kModeNone);
    }

    /// The menu's cursor onto a row, and Right on it as often as asked.
    void Raise(int row, int times) {
        while (m_check->GetRow() != row) {
            m_check->Step({.repeat = Mode::DeveloperInput::kPadDown});
        }
        for (int time = 0; time < times; ++time) {
            Press(Mode::DeveloperInput::kPadRight);
        }
    }

    /// Frames until the check has ended by itself, or -1 beyond the limit.
    int RunCheck(int limit) {
        Press(CarDataCheck::kKeyStart);
        for (int frame = 0; frame < limit; ++frame) {
            if (!m_check->IsRunning()) {
                return frame;
            }
            m_check->Step({});
        }
        return -1;
    }

    FakeStage::Log m_log;
    std::unique_ptr<CarDataCheck> m_check;
};

TEST_F(CarDataCheckTest, ACarsCheckEndsByItselfWithTheWholeCsvAndNoErrors) {
    m_check->Step({});  // The first car is made.
    ASSERT_FALSE(m_check->IsPending());
    const int frames = RunCheck(200000);
    ASSERT_GT(frames, 0) << "the check of one car ends by itself";
    // Every aero kit under every vinyl, each under its six bonnets, 35 frames a bonnet.
    EXPECT_GT(frames, 7 * 37 * 5 * 35);
    EXPECT_EQ(m_check->GetErrorCount(), 0);
    EXPECT_TRUE(m_check->GetCsvName().starts_with("CADI_PLC_BNR34_")) << m_check->GetCsvName();

    int blank = 0;
    const auto rows = ReadCsv(m_check->GetCsvName(), &blank);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(blank, 1) << "closing adds one line feed";
    EXPECT_EQ(rows.front().size(), 28u);
    EXPECT_EQ(rows.front()[0], "Log Type");
    EXPECT_EQ(rows.front()[5], "defCol");
    EXPECT_EQ(rows.front()[17], "[ Check Option ]->[5,350]");
    EXPECT_EQ(rows.front()[18].substr(0, 11), "UpdateVer  ");
    EXPECT_EQ(rows.front()[27], "AllCarCheck[0]");
    for (std::size_t row = 1; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].size(), 17u) << rows[row][0];
        EXPECT_EQ(rows[row][2], "0") << "the error count of " << rows[row][0];
    }
    const std::vector<std::string> order = {"Check Start[All time]", "Check End[Only time]", "Processing Load",
                                            "Check Finish!![All time]"};
    ASSERT_EQ(rows.size(), 1 + order.size());
    for (std::size_t line = 0; line < order.size(); ++line) {
        EXPECT_EQ(rows[line + 1][0], order[line]);
        EXPECT_EQ(rows[line + 1][1], "PLC_BNR34");
    }
    // Whole seconds in the seconds field, not the rest after the minutes.
    EXPECT_EQ(rows[4][3], std::to_string(frames / 3600) + "min");
    EXPECT_EQ(rows[4][4], std::to_string(frames / 60) + "sec");
    EXPECT_EQ(rows[3][3], "0.0000");
    // Three default colours and twenty custom ones each make the car anew.
    EXPECT_EQ(m_log.creates, 1 + 1 + 2 + 20);
}

TEST_F(CarDataCheckTest, ADisplayThatStillLoadsIsALoopErrorAndTheCheckGoesOn) {
    m_check->Step({});
    Press(CarDataCheck::kKeyStart);
    for (int frame = 0; frame < 100; ++frame) {
        m_check->Step({});  // Ready, and the first wait.
    }
    m_log.isLoading = true;
    const std::string log = test::CaptureEveryLevel([&] {
        for (int frame = 0; frame < 200 && m_check->GetErrorCount() < 3; ++frame) {
            m_check->Step({});
        }
    });
    EXPECT_EQ(m_check->GetErrorCount(), 3);
    EXPECT_NE(log.find("CHECKLog]: !!!!!!!!![ loading loop error <PLC_BNR34> ]!!!!!!!!!ErrorCount[1]"),
              std::string::npos);
    EXPECT_NE(log.find("CHECKLog]: error m_SelectPoint[bonnet] = "), std::string::npos);
    EXPECT_NE(log.find(",mirror[0],trunk [0],neon  [0],flame [0],fl_Col[0]"), std::string::npos) << log;
    EXPECT_TRUE(m_check->IsRunning());
    int blank = 0;
    const auto rows = ReadCsv(m_check->GetCsvName(), &blank);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2][0], "loop error");
    EXPECT_EQ(rows[4][2], "3");
    EXPECT_EQ(rows[4].size(), 17u);
}

TEST_F(CarDataCheckTest, OptionsShapeTheCheck) {
    m_check->Step({});
    // Debug Test: aero passes alone, and the CSV closes at the end of the first.
    Raise(CarDataCheck::kDebugTest, 1);
    const int aeroOnly = RunCheck(100000);
    EXPECT_GT(aeroOnly, 0);
    EXPECT_LT(aeroOnly, 3000) << "seven aero kits under six bonnets";
    int blank = 0;
    EXPECT_EQ(ReadCsv(m_check->GetCsvName(), &blank).size(), 2u) << "the header and the start line";

    // PROCESSING holds the car with neon 1 in view 4 and never steps.
    Raise(CarDataCheck::kDebugTest, 1);
    Raise(CarDataCheck::kProcessing, 1);
    EXPECT_EQ(m_check->GetOption(CarDataCheck::kWinMirTru), 1);
    EXPECT_EQ(RunCheck(3000), -1);
    EXPECT_EQ(m_check->GetValue(CarDataCheck::kNeon), 1);
    EXPECT_EQ(m_check->GetView(), 4);
    EXPECT_EQ(m_check->GetValue(CarDataCheck::kBonnet), 0);
}

TEST_F(CarDataCheckTest, TheMenuWrapsItsRowsAndValues) {
    m_check->Step({});
    m_check->Step({.repeat = Mode::DeveloperInput::kPadUp});
    EXPECT_EQ(m_check->GetRow(), CarDataCheck::kAllCarCheck);
    m_check->Step({.repeat = Mode::DeveloperInput::kPadDown});
    EXPECT_EQ(m_check->GetRow(), 0);
    Raise(CarDataCheck::kCounterMax, 26);
    EXPECT_EQ(m_check->GetOption(CarDataCheck::kCounterMax), 4) << "30 wraps to 4";
    Press(Mode::DeveloperInput::kPadLeft);
    EXPECT_EQ(m_check->GetOption(CarDataCheck::kCounterMax), 30);
    // A vinyl index of the third group; its colour starts again.
    Raise(CarDataCheck::kVinyl, 18);
    EXPECT_EQ(m_check->GetDressUp().stickerGroup, kDressUpSticker3);
    EXPECT_EQ(m_check->GetDressUp().stickerItem, 2);
    // A default colour beyond the roll bars' models makes the car without one.
    m_log.colors = 8;
    while (m_check->GetRow() != CarDataCheck::kDefColor) {
        m_check->Step({.repeat = Mode::DeveloperInput::kPadUp});
    }
    for (int color = 0; color < 6; ++color) {
        Press(Mode::DeveloperInput::kPadRight);
        m_check->Step({});
    }
    EXPECT_EQ(m_check->GetValue(CarDataCheck::kDefColor), 6);
    EXPECT_EQ(m_log.lastRollBar, -1);
    EXPECT_TRUE(m_check->IsViewMode()) << "the menu stays";
}

/// Stands for the check under the root: ready after two waits, and done on the chord.
class StubCheck final : public Mode::DeveloperMode {
public:
    explicit StubCheck(std::vector<std::string>& calls) : m_calls(calls) {}
    void init() override { m_calls.push_back("init"); }
    void term() override { m_calls.push_back("term"); }
    bool wait() override { return ++m_niWaits >= 2; }
    void draw() override {}
    Mode::ModeId Step(const PadWords& words) override {
        return Mode::DeveloperInput::IsExitChord(words) ? Mode::kModeDebugMenu : Mode::kModeNone;
    }

private:
    std::vector<std::string>& m_calls;
    int m_niWaits = 0;
};

TEST(DebugRootCarDataCheck, RunsTheCheckAndComesBackToItsMenu) {
    std::vector<std::string> calls;
    Mode::DebugRootCarDataCheck root([&] { return std::make_unique<StubCheck>(calls); });
    root.init();
    const PadWords chord = {.held = 0x0300, .pressed = 0x0100};
    root.Step({.pressed = Mode::DeveloperInput::kPadUp});
    EXPECT_EQ(root.GetCursor(), 1) << "up from the first entry wraps";
    root.Step({.pressed = Mode::DeveloperInput::kPadDecide});
    ASSERT_NE(root.GetCheck(), nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"init"});
    EXPECT_EQ(root.GetPhase(), Mode::DebugRootCarDataCheck::kWaiting);
    root.Step({});
    EXPECT_EQ(root.GetPhase(), Mode::DebugRootCarDataCheck::kWaiting);
    root.Step({});
    EXPECT_EQ(root.GetPhase(), Mode::DebugRootCarDataCheck::kRunning);
    // The check's chord ends the check, and the root five frames later; only then does the chord leave.
    EXPECT_EQ(root.Step(chord), Mode::kModeNone);
    EXPECT_EQ(root.GetPhase(), Mode::DebugRootCarDataCheck::kEnding);
    for (int frame = 1; frame < Mode::DebugRootCarDataCheck::kEndingFrames; ++frame) {
        root.Step({});
        EXPECT_NE(root.GetCheck(), nullptr);
    }
    root.Step({});
    EXPECT_EQ(root.GetCheck(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "term"}));
    EXPECT_EQ(root.Step(chord), Mode::kModeDebugMenu);
}

}  // namespace
