#include <gmock/gmock.h>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Card/CUpDataMC2ICC.h"
#include "APP/Mode/Debug/Card/CUserUnlock.h"
#include "APP/Mode/Debug/Card/DebugCorrowT.h"
#include "tests/APP/Device/DeviceTest.h"

namespace {

using namespace Mode;
using testing::HasSubstr;
using Pad = DeveloperInput;

constexpr PadWords kExitChord = {.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress};

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

// ---- The root

/// A sub-mode that answers what it is told, and says what was asked of it.
class Probe final : public Base {
public:
    static inline int s_niMade = -1;
    static inline ModeId s_answer = kModeNone;
    static inline int s_niTerms = 0;

    void init() override { ++m_niInits; }
    void term() override { ++s_niTerms; }
    ModeId ctrl() override { return s_answer; }

    int m_niInits = 0;
};

std::unique_ptr<Base> MakeProbe(int entry) {
    Probe::s_niMade = entry;
    return entry == DebugCorrowT::kEntrySample2 ? nullptr : std::make_unique<Probe>();
}

class RootTest : public testing::Test {
protected:
    RootTest() {
        Probe::s_niMade = -1;
        Probe::s_answer = kModeNone;
        Probe::s_niTerms = 0;
        while (DebugCorrowT::GetCursor() != DebugCorrowT::kEntryTerminal) {
            root.Step(Pressed(Pad::kPadDown));
        }
    }

    /// Up to the running sub-mode of the entry.
    void Run(int entry) {
        while (DebugCorrowT::GetCursor() != entry) {
            root.Step(Pressed(Pad::kPadDown));
        }
        root.Step(Pressed(Pad::kPadDecide));
        root.Step({});
        root.Step({});
        ASSERT_EQ(root.GetStep(), DebugCorrowT::kStepRunning);
    }

    DebugCorrowT root{&MakeProbe};
};

TEST_F(RootTest, TheCursorWrapsAndSurvivesTheRootAndDecideStartsItsEntry) {
    root.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryPreviousCard);
    {
        DebugCorrowT again(&MakeProbe);
        EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryPreviousCard) << "shared by every visit";
    }
    root.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(DebugCorrowT::GetCursor(), DebugCorrowT::kEntryTerminal);
    Run(DebugCorrowT::kEntryUserUnlock);
    EXPECT_EQ(Probe::s_niMade, DebugCorrowT::kEntryUserUnlock);
    EXPECT_EQ(static_cast<Probe*>(root.GetSubMode())->m_niInits, 1);
}

TEST_F(RootTest, ASubModeThatIsDoneEndsNextFrameAndAnyOtherAnswerAtOnce) {
    struct Row {
        ModeId answer;
        int framesToMenu;
    };
    constexpr Row kRows[] = {{kModeDebugMenu, 2}, {static_cast<ModeId>(12), 2}, {static_cast<ModeId>(9), 1}};
    for (const Row& row : kRows) {
        Run(DebugCorrowT::kEntryTerminal);
        Probe::s_answer = row.answer;
        const int terms = Probe::s_niTerms;
        for (int frame = 0; frame < row.framesToMenu; ++frame) {
            EXPECT_EQ(root.Step({}), kModeNone) << "the root stays while a sub-mode ends";
        }
        EXPECT_EQ(root.GetStep(), DebugCorrowT::kStepMenu) << row.answer;
        EXPECT_EQ(Probe::s_niTerms, terms + 1);
        Probe::s_answer = kModeNone;
    }
}

TEST_F(RootTest, TheExitChordLeavesFromTheMenuOnlyAndAnEntryWithoutASubModeStartsNothing) {
    Run(DebugCorrowT::kEntryTerminal);
    EXPECT_EQ(root.Step(kExitChord), kModeNone) << "the chord is the sub-mode's";
    Probe::s_answer = kModeDebugMenu;
    root.Step({});
    root.Step({});
    while (DebugCorrowT::GetCursor() != DebugCorrowT::kEntrySample2) {
        root.Step(Pressed(Pad::kPadDown));
    }
    root.Step(Pressed(Pad::kPadDecide));
    EXPECT_EQ(root.GetStep(), DebugCorrowT::kStepMenu);
    EXPECT_EQ(root.Step(kExitChord), kModeDebugMenu);
}

// ---- The take-over's car and print

TEST(PreviousCardTest, TheFirstCarCodesKeepNoDressUpButTheirModel) {
    tlayout::Q7pCarRecord previous;
    previous.name = "ＡＢＣ";
    previous.m_uiWheel = 3;
    previous.m_uiNeon = 2;
    previous.m_uiAero = 1;
    for (const std::uint32_t code : {14u, 15u}) {
        previous.modelIndex = code;
        const tlayout::Q7p2Q8CarRecord car = CUpDataMC2ICC::ConvertCar(previous);
        EXPECT_EQ(car.name, "ＡＢＣ");
        EXPECT_EQ(car.model, static_cast<std::uint32_t>(convPrevCarModel(static_cast<int>(code)))) << code;
        EXPECT_EQ(car.manufacturer, static_cast<std::uint32_t>(convPrevCarManufacturer(static_cast<int>(code))));
        const bool dressed = code >= 15;
        EXPECT_EQ(car.m_uiNeon, dressed ? 2u : 0u) << code;
        EXPECT_EQ(car.m_uiAero, dressed ? 1u : 0u) << code;
        EXPECT_EQ(car.m_uiWheel, dressed ? static_cast<std::uint32_t>(convPrevWheel(3)) : 0u) << code;
        EXPECT_EQ(car.level, 0u);
    }
}

TEST(PreviousCardTest, TheCardIsPrintedTakenOverWithTheSearchCode) {
    EXPECT_EQ(CUpDataMC2ICC::MakePrintText("AB12"), "            \x88\xF8\x8C\x70\x8D\xCF\r            AB12\r");
}

// ---- The tools at the rig's readers, without a game server

class CardToolTest : public test::TerminalTest {
protected:
    CardToolTest() {
        Mode::GameInfo& info = Mode::GameInfo::Initialize();
        Mode::CabinetSetting cabinet;
        cabinet.mIcCardRw = true;
        info.SetCabinetSetting(cabinet);
        info.SetMgCardSetting(true);
        Sys::Device::IcCard::Create(false);
        EXPECT_TRUE(RunUntil([] { return !Sys::Device::IcCard::IsBusy(Sys::Device::IcCard::kPlayer); }));
        Sys::Device::MgCard::Create();
        EXPECT_TRUE(Sys::Device::MgCard::Initialize() && RunUntil(Sys::Device::MgCard::IsReady));
        hardware.Reader()->Present(rig::MakeIcCard(7));
    }
    ~CardToolTest() override { Mode::GameInfo::Finalize(); }

    template <class Tool>
    bool RunToStep(Tool& tool, int step) {
        return RunUntil([&] { return tool.Step({}) == kModeNone && tool.GetStep() == step; });
    }
};

TEST_F(CardToolTest, AFailedLoginStopsTheTakeOverWhichThenLeavesAtOnce) {
    CUpDataMC2ICC tool;
    tool.init();
    ASSERT_TRUE(RunToStep(tool, CUpDataMC2ICC::kStepIdle)) << tool.GetStatusText();
    EXPECT_THAT(tool.GetStatusText(), HasSubstr("LoadUserを失敗しました。\nSELECT + START で終了してください。"));
    EXPECT_FALSE(tool.IsUserLoaded());
    EXPECT_EQ(tool.Step(kExitChord), kModeNone) << "acted on from the next frame";
    EXPECT_EQ(tool.Step({}), kModeDebugMenu) << "no card inside, nobody to save";
    tool.term();
}

TEST_F(CardToolTest, TheUnlockSavesNothingForAPlayerWhoWasNotLoaded) {
    CUserUnlock tool;
    tool.init();
    ASSERT_TRUE(RunToStep(tool, CUserUnlock::kStepStopped)) << tool.GetStatusText();
    EXPECT_EQ(tool.GetStatusText(), "LoadUserを失敗しました。");
    EXPECT_EQ(tool.Step(kExitChord), kModeDebugMenu);
    tool.term();
}

}  // namespace
