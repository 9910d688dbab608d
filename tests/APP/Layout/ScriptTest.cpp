/*
 * Runs menu scripts through LayoutScript frame by frame and checks the flow, movies, input,
 * countdowns and game values that come of them, then gives ScriptChecker good and bad lines. The
 * fixture writes a script to a file, loads it and steps it with Frame, which updates the input
 * before the script executes. Two added commands make a script observable: log appends to the
 * trace, and hold stops it until RunOn or a test sets go. GameInfo, LayoutScriptMgr and
 * ScriptLinks are shared instances, so a value set there is seen by the script without being
 * passed to it.
 */
#include <gmock/gmock.h>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Setting/SettingData.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Voices.h"
#include "tools/MenuScript/Checker/ScriptChecker.h"

namespace test {
namespace {

using namespace Sys::Device;
using testing::ElementsAre;

// A mocked bool answers false by default, which would leave a script waiting for its cover, so
// tests that bring movies in or out make the end queries answer true.
class MockMenu : public ScriptCommonMenu {
public:
    MOCK_METHOD(void, StartBackground, ());
    MOCK_METHOD(void, HideBackground, ());
    MOCK_METHOD(void, SetBackgroundType, (int));
    MOCK_METHOD(void, ChooseHeader, (int));
    MOCK_METHOD(void, UnlockHeader, ());
    MOCK_METHOD(void, SetTitle, (int));
    MOCK_METHOD(void, SetHeaderColor, (int));
    MOCK_METHOD(void, SetFooterKey, (int, int));
    MOCK_METHOD(void, SetTimeCountdown, (int));
    MOCK_METHOD(void, CoverIn, ());
    MOCK_METHOD(void, CoverOut, ());
    MOCK_METHOD(bool, IsCoverInEnd, ());
    MOCK_METHOD(bool, IsCoverOutEnd, ());
    MOCK_METHOD(void, UpdateCover, ());
};

struct FakeCars : ScriptCarLoader {
    int CreateMotionRenderTexture(const char*, const Render& render, int, bool) override { return render.number; }
    // Answers kNotDrawn until a test puts a texture number in its place.
    std::optional<int> GetRenderTexture(int) override { return texture; }
    Aura GetAura() override { return {.green = 0.5f}; }

    int texture = kNotDrawn;
};

class ScriptTest : public LayoutFixture {
protected:
    enum Key { kNone, kLeft, kRight, kAccel, kBrake };

    ScriptTest() {
        game.SetGameInput(input);
        // Set before the script is built, so that the script gets this loader. The cast to
        // FakeCars in a later test relies on it.
        ScriptLinks::Get().createCarLoader = [] { return std::make_unique<FakeCars>(); };
        script.emplace();
        // Returning true lets the script go on to its next line within the same frame.
        script->addCammand("log", [this](LAYOUTSCRIPT_CommandArg* line) {
            trace += line->args[0];
            return true;
        });
        // While go is false, this sets held and returns false, so the script asks again on the
        // same line next frame. Once go is true, it is used up, held becomes false and the script
        // passes.
        script->addCammand("hold", [this](LAYOUTSCRIPT_CommandArg*) { return !(held = !std::exchange(go, false)); });
        // The two movies overlap between (300, 200) and (500, 300), where the picture shows which
        // layer is on top.
        SaveInOutMovie("TEST/A", {100, 100, 500, 300}, {255, 0, 0, 255}, "_sl_key");
        SaveInOutMovie("TEST/B", {300, 200, 700, 400}, {0, 0, 255, 255});
    }

    /// Lines are separated by blanks here.
    void Start(std::string text) {
        std::ranges::replace(text, ' ', '\n');
        WriteFile("data/MENU/Script/test.txt", text);
        script->LoadScript("test");
    }

    // The wheel and pedals rest at the default calibration centres and a key moves one of them by
    // its travel. The input is updated first, so the script sees the key in this very frame.
    void Frame(Key key = kNone) {
        const Sys::Setting::SettingData rest;
        JvioNodeImage image;
        image.analogInputs[kAnalogWheel] = rest.mCalibHandleCenter + kWheelTravel * ((key == kRight) - (key == kLeft));
        image.analogInputs[kAnalogAccel] = rest.mCalibAccelCenter + kPedalTravel * (key == kAccel);
        image.analogInputs[kAnalogBrake] = rest.mCalibBrakeCenter + kPedalTravel * (key == kBrake);
        input->Update(image);
        script->ExecFrame();
    }

    // The frame at rest releases the key, so that pressing the same key again counts as a new
    // press.
    void Press(Key key) {
        Frame(key);
        Frame();
    }

    /// What the script has logged, with a bar after each frame.
    std::string Trace(const std::string& text) {
        trace.clear();
        Start(text);
        // The limit makes a script that never ends return a long trace, which fails its
        // comparison, instead of hanging the test.
        for (int frame = 0; frame < 1000 && !script->IsEnd(); ++frame) {
            Frame();
            trace += '|';
        }
        return trace;
    }

    /// Past the current "hold" line, up to the next one or the end.
    void RunOn() {
        // On a "hold" line this sets go, which lets the script past it. Before the first one held
        // is false, so go stays false and the script stops there. Clearing held keeps the wait
        // from ending on the old stop.
        go = std::exchange(held, false);
        ASSERT_TRUE(WaitUntil([this] { return Frame(), held || script->IsEnd(); }));
    }

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    std::shared_ptr<GameInput> input = std::make_shared<GameInput>();
    std::optional<LayoutScript> script;
    std::string trace;
    bool held = false;
    bool go = false;
};

TEST_F(ScriptTest, TheFlowTakesItsFrames) {
    script->addGameInfoGetVal("TWO", [](int* locals) { return locals[0] = 2; });
    script->addGameInfoSetVal("OUT", [this](int value) { trace += std::to_string(value); });
    // Sets the line to run next by itself. A "return" in the target still comes back to the line
    // after the jump, as the second case shows.
    script->addCammand("jump", [](LAYOUTSCRIPT_CommandArg* line) {
        *line->nowLine = line->script->GetLabelLine(line->args[0]);
        return true;
    });
    script->addCammand("quit", [](LAYOUTSCRIPT_CommandArg* line) { return line->script->EndScript(), false; });
    // In the second case each jump and each return ends its frame. The value 2 picks the third
    // label, u, counting from 0. After x, the returns unwind one by one: to the line after
    // swGameInfo, then to c, then to d. In the third, a missing label costs a frame and the script
    // goes on; of two equal labels the first is taken, so b runs on into c.
    const std::pair<const char*, const char*> cases[] = {
        {"comment  lgo,a", "|"},
        {"log,a goto,s log,d goto,e label,s log,b jump,t log,c return label,t swGameInfo,TWO,e,e,u return "
         "label,u log,x return label,e",
         "a|b||x||c|d||"},
        {"goto,none log,a goto,b log,x label,b log,b label,b log,c", "|a|bc|"},
        {"return log,a", "|a|"},
        {"fwait,3 log,a fwait,0 log,b", "|||ab|"},
        {"swGameInfo,TWO,<=:1,x swGameInfo,TWO,==:2,y label,x log,x label,y stGameInfo,OUT,lv:7 stGameInfo,OUT,lv:8",
         "|20|"},
        {"setNameStr,n,one setNameStr,n,two log,n log,a\r", "twoa\r|"},
        {"switch,!=:0,x switch,==:0,y label,x log,x label,y log,y", "|y|"},
        {"log,a quit log,b", "a|"},
        {"sysFade,NONE TermRenderTexture log,a", "|||||a|"},
    };
    // A return with nowhere to go also costs just a frame, fwait,0 costs none, a name set twice
    // keeps its last value, and a carriage return stays part of the argument.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Trace(text), expected) << text;
    }
    // Nothing is logged, so the length is the number of frames: here 60 for the wait and 2 more.
    EXPECT_EQ(Trace("wait,1").size(), 62u);
    EXPECT_EQ(Trace("InitPreLoad").size(), 25u);

    LayoutScriptMgr::GetInstance().SetNextMode(4, "first", "second");
    // With true the script starts at the second of the two labels, so a is never logged.
    LayoutScriptMgr::GetInstance().SelectStartLabel(true);
    EXPECT_EQ(Trace("label,first log,a label,second log,b"), "b|");
    script->LoadScript("missing");
    EXPECT_TRUE(script->IsEnd());
}

TEST_F(ScriptTest, PreloadedMoviesComeInByLayerAndGoWithTheirTextures) {
    ASSERT_TRUE(LoadRequest::Initialize());
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    testing::NiceMock<MockMenu> menu;
    ON_CALL(menu, IsCoverInEnd).WillByDefault(testing::Return(true));
    ON_CALL(menu, IsCoverOutEnd).WillByDefault(testing::Return(true));
    // An expectation without Times must be met exactly once. These values come from the In line of
    // the script: title 3, header 2, footer key 1 and time 15.
    EXPECT_CALL(menu, SetTitle(3));
    EXPECT_CALL(menu, ChooseHeader(2));
    EXPECT_CALL(menu, SetFooterKey(1, 0));
    EXPECT_CALL(menu, SetTimeCountdown(15)).Times(testing::AtLeast(1));
    EXPECT_CALL(menu, CoverOut);
    script->m_cmnMenu = &menu;
    // The script stops twice, after In and after Out. "test/b" is preloaded in lower case and
    // still found as TEST/B. The second setVal copies v of TEST/A into w of TEST/B.
    Start(
        "stPreLoad,TEST/A,Top stPreLoad,test/b,User2 SyncPreLoad setText,_sl_key,SCRIPTED_TEXT setLayoutDisp,TEST/A,1 "
        "setLayoutDisp,TEST/B,1 In,All,3,,1,15,HEDDER2 hold setVal,TEST/A,v,7 setVal,TEST/A,v,TEST/B,w Out,All hold "
        "TermPreLoad");
    RunOn();
    const FlashCommonInOut* b = script->GetLayout("TEST/B");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsInEnd());
    const Picture picture = DrawFrame();
    Keep(picture, "script");
    // This point lies in both movies, so red shows that Top is drawn over User2. The next one lies
    // in TEST/B alone.
    EXPECT_TRUE(picture.At(400, 250).LooksLike(kRed));
    EXPECT_TRUE(picture.At(600, 350).LooksLike(kBlue));
    EXPECT_GT(picture.Bounds(kWhite).width, 180) << "the text is longer than its key";

    RunOn();
    EXPECT_TRUE(b->IsOutEnd());
    EXPECT_EQ(b->GetInt("w"), 7);
    EXPECT_EQ(qoTextureGetCount(LayoutScript::kTextureBank), 2);
    RunOn();
    // The layout object outlives its content, so the pointer taken before the release can still be
    // asked.
    EXPECT_EQ(b->GetContent(), nullptr);
    EXPECT_EQ(qoTextureGetCount(LayoutScript::kTextureBank), 0);
    EXPECT_EQ(DrawFrame().Count(kBlack), 1360 * 768);
}

TEST_F(ScriptTest, AScreenWithoutATimeOfItsOwnShowsOneAndCountsNothingDown) {
    // A wait for the other cabinets: the header shows 1 and never moves.
    testing::NiceMock<MockMenu> menu;
    ON_CALL(menu, IsCoverInEnd).WillByDefault(testing::Return(true));
    // Any count other than 1 fails the test at once.
    EXPECT_CALL(menu, SetTimeCountdown(testing::Ne(1))).Times(0);
    EXPECT_CALL(menu, SetTimeCountdown(1)).Times(testing::AtLeast(1));
    script->m_cmnMenu = &menu;
    Start("stPreLoad,TEST/A,User2 SyncPreLoad setLayoutDisp,TEST/A,1 In,All,81 hold");
    RunOn();
    // Two seconds at 60 frames each, long enough for a running countdown to have moved.
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
    }
    EXPECT_FALSE(script->IsEnd());
}

TEST_F(ScriptTest, ACountdownThatRanOutShowsNoMoreOnceAnInStopsIt) {
    // A flow's timed screen that ends by itself leaves its countdown running at 0; the screens after it, which
    // another script or a sub-mode heads, must not see that 0 written over their own count.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "left running");
        testing::NiceMock<MockMenu> menu;
        ON_CALL(menu, IsCoverInEnd).WillByDefault(testing::Return(true));
        ON_CALL(menu, IsCoverOutEnd).WillByDefault(testing::Return(true));
        script->m_cmnMenu = &menu;
        // The time of 1 runs out during wait,1, so the countdown stands at 0 when the script
        // leaves the screen.
        Start(std::string("stPreLoad,TEST/A,User2 SyncPreLoad setLayoutDisp,TEST/A,1 In,All,,,,1 wait,1 Out,All "
                          "TermPreLoad ") +
              (stopped ? "In,Center " : "") + "hold");
        RunOn();
        // RunOn is also content with a script that has ended, so the stop itself is checked here.
        ASSERT_TRUE(held);
        // Set only now, so that zeros written before the stop do not count. A countdown left
        // running writes one in each of the 60 frames.
        EXPECT_CALL(menu, SetTimeCountdown(0)).Times(stopped ? 0 : 60);
        for (int frame = 0; frame < 60; ++frame) {
            Frame();
        }
        testing::Mock::VerifyAndClearExpectations(&menu);
        // The mock is destroyed at the end of this pass, and the next pass brings its own.
        script->m_cmnMenu = nullptr;
        // Otherwise the next RunOn would take the script for stopped and let it straight through
        // its "hold".
        held = false;
    }
}

TEST_F(ScriptTest, TheWheelMovesTheCursorAndThePedalsDecide) {
    RunningSound sound;
    Start(
        "load,Top,TEST/A syncLoad,TEST/A stOpeBusyVal,TEST/A,busy,1 skipFlag,2 hold "
        "select,4,TEST/A,sel,,,,,LOOPON skipFlag,0 label,again select,3,TEST/A,sel,,CANCELMODE,back,x "
        "switch,a,b,c label,back log,lbl_cancel_next_lbl goto,again label,a log,a label,b log,b label,c log,c");
    RunOn();
    // RunOn would wait for another "hold" or the end, and this script needs key presses to get
    // there, so go is set by hand.
    go = true;
    Frame();
    FlashCommonInOut& movie = *script->GetLayout("TEST/A");
    const auto steer = [&](std::initializer_list<Key> keys) {
        std::string positions;
        for (const Key key : keys) {
            Press(key);
            positions += std::to_string(movie.GetInt("sel"));
        }
        return positions;
    };
    EXPECT_EQ(steer({kRight}), "2");
    EXPECT_EQ(CountVoices(), 1);
    // skipFlag,2 has bit 1 set, which leaves out choice 1, and LOOPON joins the ends: from 2 to 3,
    // round to 0, back to 3, then 2, over 1 to 0 and over it again to 2.
    EXPECT_EQ(steer({kRight, kRight, kLeft, kLeft, kLeft, kRight}), "303202");
    movie.SetVariable("busy", 1);
    // While busy has the value named in stOpeBusyVal, neither the wheel nor the pedal has an
    // effect.
    EXPECT_EQ(steer({kRight, kAccel}), "22");
    movie.SetVariable("busy", 0);
    // The accelerator decides the first select and the second starts at 0. Without LOOPON its
    // cursor stops at both ends: left stays on 0 and the third right stays on 2.
    EXPECT_EQ(steer({kAccel, kLeft, kRight, kRight, kRight}), "00122");
    Press(kBrake);
    EXPECT_EQ(steer({kNone, kLeft, kAccel}), "211") << "back on the choice decided before";
    // The brake led to the label back, whose log line wrote the x given after CANCELMODE. Deciding
    // 1 then took label b, which runs on into c.
    EXPECT_EQ(trace, "xbc");
}

TEST_F(ScriptTest, TheCountdownEndsWhatWaitsForThePlayer) {
    const auto run = [this](const char* text) {
        std::string logged = Trace(text);
        // Takes the bars out of the trace and counts them, so the log and the number of frames can
        // be compared apart.
        const size_t frames = std::erase(logged, '|');
        return std::pair(logged, frames);
    };
    // The second swTimeUp must not jump again, or t would be logged more than once.
    EXPECT_EQ(run("select,2,tm:2 swTimeUp,t log,a label,t log,t swTimeUp,t"), std::pair(std::string("t"), 125ul));
    EXPECT_EQ(run("setTimer,1 fwait,1 swBtn,,,,,,,t log,a label,t log,t"), std::pair(std::string("t"), 64ul));
    run("setTimer,5 WindowMode,1");
    EXPECT_EQ(script->GetCountdown().GetCount(), 4);

    // The left key has no label here, so the script goes on waiting. Two credits then take it to
    // paid with no key pressed.
    trace.clear();
    Start("swBtnCoin,,,,r,,,,,,,paid label,r log,r label,paid log,p");
    Press(kLeft);
    EXPECT_EQ(trace, "");
    game.SetEventSetting({.coinCredits = 2});
    Press(kNone);
    EXPECT_EQ(trace, "p");
}

TEST_F(ScriptTest, ARenderedCarTakesItsPicturesPlace) {
    Start("load,Top,TEST/A syncLoad,TEST/A createRenderTexture,TEST/A,box.tga,cam,64,64,3 setAura,1,0,TEST/A hold");
    RunOn();
    static_cast<FakeCars&>(script->GetCarLoader()).texture = 1234;
    Frame();
    EXPECT_THAT(script->GetLayout("TEST/A")->GetTextureTable(), ElementsAre(1234));
    EXPECT_EQ(script->GetLayout("TEST/A")->GetVariable("aura_color_g00").as_float(), 0.5f);
}

TEST_F(ScriptTest, GameInfoValuesFollowThePlay) {
    // The reading fills the script's text buffer and the view looks into it, so each text must be
    // used before the next reading.
    const auto text = [this](const char* name) { return script->GetGameInfoVal(name), script->m_gameInfoText.View(); };
    EXPECT_EQ(LayoutScript::GetGameInfoNo("51_COMP_F"), 39);
    EXPECT_EQ(LayoutScript::GetSENo("ERROR_FIX"), kToneErrorFix);
    game.SetPlaceInfo({.kind = Mode::CabinetKind::Drive, .serial = "123450789012", .eventMode = 1});
    game.SetEventSetting({.coinCredits = 120, .gameCost = 3});
    EXPECT_EQ(text("SERIAL"), "SERIAL 123450-789012");
    // The cost is padded to two digits, while CREDIT_DISP stops at 99 for the same 120 credits.
    EXPECT_EQ(text("CREDIT_STR"), "CREDITS 120/03");
    EXPECT_EQ(text("CREDIT_DISP"), "99");
    EXPECT_EQ(script->GetGameInfoVal("NOWTIME"), INT_MAX);

    EXPECT_EQ(script->GetGameInfoVal("STORYFIRST"), 0);
    script->SetGameInfoVal("CARDHAVE", 1);
    EXPECT_EQ(script->GetGameInfoVal("STORYFIRST"), 1);
    script->SetGameInfoVal("STORYFIRST", 0);
    EXPECT_EQ(script->GetGameInfoVal("STORYFIRST"), 0);

    game.SetClassInfo({.power = 11, .handling = 12});
    EXPECT_EQ(script->GetGameInfoVal("T_PWRUP"), 1);
    EXPECT_EQ(std::pair(script->m_locals[0], script->m_locals[1]), std::pair(12, 11));

    ScriptLinks& links = ScriptLinks::Get();
    links.getCompetitionStates = [] { return 6; };
    // Reading has an effect: the same state 6 answers 1 the first time and 0 after that.
    EXPECT_EQ(script->GetGameInfoVal("COMP_T"), 1);
    EXPECT_EQ(script->GetGameInfoVal("COMP_T"), 0);

    // This cabinet is the first of those in the event.
    std::vector<int> states;
    // A cabinet exists if it has an entry in states. Entry 0 is this cabinet, and it is the one
    // that setModeState writes.
    links.getCabinetEventState = [&](int cabinet) { return cabinet < std::ssize(states); };
    links.getCabinetModeState = [&](int cabinet) { return states[cabinet]; };
    links.getModeState = [&] { return states[0]; };
    links.setModeState = [&](int state) { states[0] = state; };
    const std::tuple<std::vector<int>, const char*, int> cases[] = {
        {{2, 2, 1}, "EVENT_ENTRY", 1},  {{2, 2, 0}, "EVENT_ENTRY", 0},     {{2, 1}, "EVENT_CANCEL", 1},
        {{2, 2, 1}, "EVENT_CANCEL", 0}, {{6, 6, 1}, "EVENT_ENTRY_END", 1}, {{6, 4}, "EVENT_ENTRY_END", 0},
        {{2}, "CONNECT_DRIVE", 3},      {{2, 2, 2}, "CONNECT_DRIVE", 1},   {{21, 19}, "EVENT_RACEEND", 0},
        {{4, 21}, "EVENT_RACEEND", 0},
    };
    for (const auto& [cabinets, name, value] : cases) {
        // Each case starts from a fresh copy, because a reading may write this cabinet's state.
        states = cabinets;
        EXPECT_EQ(script->GetGameInfoVal(name), value) << name;
    }
    // Relies on {4, 21} being the last case: its first reading changed entry 0, so the same
    // question now answers 1.
    EXPECT_EQ(script->GetGameInfoVal("EVENT_RACEEND"), 1) << "the reading before has joined the others";
}

TEST_F(ScriptTest, ContinuesAreLimitedOnlyAfterAColourWasEarned) {
    LayoutScriptMgr& manager = LayoutScriptMgr::GetInstance();
    game.SetUserData({.cardPlay = true});
    manager.AddContinueNum();
    // Read after the first continue, so that writing the copy back keeps what that continue
    // stored.
    Mode::UserData user = game.GetUserData();
    user.customColorFlow = true;
    game.SetUserData(user);
    // Counts up until the manager refuses, so the number left is the limit itself.
    while (manager.IsContinueEnable()) {
        manager.AddContinueNum();
    }
    EXPECT_EQ(game.GetUserData().race.mContinueCount, 50);
}

TEST(ScriptChecker, NamesEachMistakeByItsLine) {
    const std::string builtIns = ReadFile(SourcePath("content/scripts/built-in.commands"));
    // Each command word must begin a line of the declarations and be followed by a blank or the
    // line's end, so a longer word with the same start does not count.
    for (const std::string_view word : script::kCommandWords) {
        EXPECT_THAT(builtIns, testing::ContainsRegex("\n" + std::string(word) + "[ \n]"));
    }
    const auto check = [&](const std::string& line) {
        // The checker asks this which movies exist; here only A and B do.
        tools::ScriptChecker checker([](const std::string& name) { return name == "A" || name == "B"; });
        checker.Declare(builtIns + "ldScript <script>\nname HOSTS");
        // The line under test comes fourth, after a comment, a load of A and the label x, hence
        // the "s.txt:4: " expected below.
        checker.AddScript("s", "# comment\nload,Top,A\nlabel,x\n" + line + "\n");
        return checker.Check();
    };
    for (const char* good : {"switch,x,,x", "swGameInfo,V,==:1,x", "In,All,3,,1,15", "goto,HOSTS", "ldScript,s",
                             "select,2,A,v,,CANCELMODE,x"}) {
        EXPECT_THAT(check(good), testing::IsEmpty()) << good;
    }
    // Most of these differ from a good line in one point: B exists but is not loaded, C does not
    // exist, "top" and "a" have the wrong case, and a trailing blank or carriage return counts as
    // well.
    for (const char* bad : {"gotto,x", "goto,y", "goto", "goto,x,x", "switch,x,y", "In,B", "load,Top,C", "load,top,B",
                            "load,Top,a", "PlaySE,BEEP", "wait,1 ", "return\r", "ldScript,t"}) {
        // ElementsAre with one matcher also demands that a mistake is reported just once.
        EXPECT_THAT(check(bad), ElementsAre(testing::StartsWith("s.txt:4: "))) << bad;
    }
}

}  // namespace
}  // namespace test
