/*
 * Checks the layout viewer's script from its text to the picture. The format tests parse strings
 * directly; the others write a script file and small movies, load the script and step it frame by
 * frame against real layers. A script's current line is the main probe: it stays put while a
 * command waits for layers, a count or a key, and moves on once the command is done. When the last
 * line is done the script's state falls back to kStateNone.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Debug/LayoutViewer/LayoutViewerScript.h"
#include "APP/Mode/Debug/LayoutViewer/ViewerLayers.h"
#include "APP/System/Frame/UpdateManager.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace Mode {
namespace {

namespace fs = std::filesystem;
using Script = LayoutViewerScript;
using testing::HasSubstr;
using namespace std::string_literals;

// A wait of 1 still holds its line after 60 frames and lets go in the 61st.
constexpr int kWaitFrames = 61;  ///< Of one count.

TEST(LayoutScriptFormat, KeepsOnlyCommandLinesAndTrimsNothing) {
    // The s suffix keeps the text after the NUL in the string, so it is the parser that stops
    // there and not the literal. Of the other lines, "setval" fails on its case and the comment
    // and the blank line are no commands, which leaves loadCenter, In, setVal and wait. The blank
    // before -2x stays in the argument, and ReadInt is what skips it.
    const std::vector<Script::Line> lines =
        Script::Parse("loadCenter,abc,x:1\nOut\r\nIn,Back\r\n\n# comment\nsetval\nsetVal\nwait, -2x\0In,Top\n"s);
    ASSERT_EQ(lines.size(), 4u) << "a CR makes \"Out\" no word; text after a NUL is not read";
    EXPECT_EQ(lines[0].command, Script::kLoadCenter);
    EXPECT_EQ(lines[0].arguments, (std::vector<std::string>{"abc", "x:1"}));
    EXPECT_EQ(lines[1].command, Script::kIn);
    EXPECT_EQ(lines[1].Argument(0), "Back\r");
    EXPECT_EQ(lines[1].Argument(5), "") << "an argument that is not given reads as empty";
    EXPECT_EQ(lines[2].command, Script::kSetVal);
    EXPECT_EQ(lines[3].command, Script::kWait);
    EXPECT_EQ(Script::ReadInt(lines[3].Argument(0)), -2);
}

TEST(LayoutScriptFormat, ReadsIntegersAsTheScriptsWriteThem) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are taken, then digits up to the first other character. Text
    // without a leading number gives 0, and a number too large for an int stops at the greatest
    // int.
    for (const Case& row : {Case{"12", 12}, Case{"  +7px", 7}, Case{"-3", -3}, Case{"x1", 0}, Case{"", 0},
                            Case{"99999999999", 2147483647}}) {
        EXPECT_EQ(Script::ReadInt(row.text), row.value) << row.text;
    }
}

TEST(LayoutScriptFormat, CutsTheStoreAndTheArgumentsWithALogLine) {
    std::string text;
    // The 200 waits and the setText make 201 commands. With 128 kept, the last one is "wait,127",
    // and the long setText falls away with the rest.
    for (int line = 0; line < 200; ++line) {
        text += "wait," + std::to_string(line) + "\n";
    }
    text += "setText";
    for (int argument = 0; argument < 20; ++argument) {
        text += "," + std::string(argument == 0 ? 200 : 1, 'k');
    }
    std::vector<Script::Line> lines;
    const std::string log = test::CaptureLog([&] { lines = Script::Parse(text); });
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Script::kMaxLines));
    EXPECT_EQ(lines.back().Argument(0), "127");
    EXPECT_THAT(log, HasSubstr("201 command lines; the first 128 are kept"));

    // One long argument, then 19 commas with a z after the last, make 20 arguments, of which 18
    // are empty. Empty ones count too, so the cut to 16 loses the z, while the first argument is
    // shortened to kMaxArgument on its own.
    const std::string wide = "setText," + std::string(200, 'k') + std::string(19, ',') + "z";
    const std::string wideLog = test::CaptureLog([&] { lines = Script::Parse(wide); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].arguments.size(), static_cast<std::size_t>(Script::kMaxArguments));
    EXPECT_EQ(lines[0].Argument(0).size(), Script::kMaxArgument);
    EXPECT_THAT(wideLog, HasSubstr("line 1 has 20 arguments; the first 16 are kept"));
}

/// The viewer's layers and a script over them, stepped as the viewer steps them once a frame, with movies of the
/// test's own that come in three frames after they are asked.
class LayoutViewerScriptTest : public test::LayoutFixture {
protected:
    LayoutViewerScriptTest() {
        // The folder has to exist before WriteScript, since an ofstream creates a file but no
        // directories.
        fs::create_directories("data/TEST/flash_layer/txt");
        ResetMenuLayoutText();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
        layers.RegistHookOnly();
    }

    static void WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(std::string("data/TEST/flash_layer/txt/") + name + ".txt") << text;
    }

    // The script steps before the layers update, so what a command asks of the layers is there for
    // their update in the same frame. The picture is taken last and shows the state after both.
    void Frame(const PadWords& words = {}) {
        Sys::Utility::UpdateManager::Update();
        script.Step(words);
        layers.Update(false);
        picture = DrawFrame();
    }

    /// Frames until the condition holds; false after many.
    bool FramesUntil(const std::function<bool()>& condition, int most = 600) {
        for (int frame = 0; frame < most; ++frame) {
            if (condition()) {
                return true;
            }
            Frame();
        }
        return condition();
    }

    int LineAfterFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
        }
        return script.GetCurrentLine();
    }

    ViewerLayers layers;
    // Holds on to the layers, so it must be declared after them: members are built in this order
    // and destroyed in the reverse one.
    Script script{layers};
    test::Picture picture;
};

constexpr test::Pixel kRed{255, 0, 0};
constexpr test::Pixel kGreen{0, 255, 0};
constexpr test::Pixel kBlue{0, 0, 255};

TEST_F(LayoutViewerScriptTest, LoadsThreeSetsDrawsThemBackToTopAndPlaysThemOut) {
    // Three overlapping boxes: the back set's at the left, the centre's in the middle, the top's at the right.
    SaveInOutMovie("test/back/ORDER_BACK", {0, 0, 600, 400}, {255, 0, 0, 255});
    SaveInOutMovie("test/ORDER_CENTER", {200, 0, 800, 400}, {0, 255, 0, 255});
    SaveInOutMovie("test/top/ORDER_TOP", {400, 0, 1000, 400}, {0, 0, 255, 255});
    // Lines count from 0: the three loads are 0 to 2, In is 3, setText 4, wait 5 and Out 6. The
    // sets are loaded in another order than they are drawn, so the picture shows that the set
    // decides the depth and not the load. The names in mixed case find movies saved in upper case.
    WriteScript("order",
                "loadTop,order_top\nloadCenter,ORDER_CENTER,frames:100,depth:7,bare\nloadBack,ORDER_BACK\n"
                "In\nsetText,_sOrder,ORDERED\nwait,1\nOut\n");
    script.Load("order");
    ASSERT_EQ(script.GetState(), Script::kStateRunning);
    ASSERT_EQ(script.GetLineCount(), 7);
    Frame();
    EXPECT_EQ(script.GetCurrentLine(), 3) << "the loads complete at once; In waits for the layers";
    EXPECT_EQ(layers.GetLayer(ViewerLayers::kSetTop, 0).name, "ORDER_TOP");
    ASSERT_TRUE(FramesUntil([&] { return script.GetCurrentLine() == 5; })) << "In, then setText, then the wait";
    FlashCommonInOut& center = *layers.GetLayer(ViewerLayers::kSetCenter, 0).movie;
    EXPECT_EQ(center.GetInt("depth"), 7) << "the load line's pairs are set as it comes in";
    EXPECT_GE(center.GetInt("frames"), 100) << "and the movie went on from them";
    EXPECT_STREQ(GetMenuLayoutText("_sOrder"), "ORDERED");

    EXPECT_EQ(LineAfterFrames(kWaitFrames - 1), 5) << "a count lasts 61 frames";
    EXPECT_EQ(LineAfterFrames(1), 6);
    Keep(picture, "layout_viewer_order");
    // Each point lies in a different overlap: x = 100 in the back box alone, 300 in back and
    // centre, 500 in all three, and 900 in the top box alone.
    EXPECT_TRUE(picture.At(100, 200).LooksLike(kRed)) << picture.At(100, 200);
    EXPECT_TRUE(picture.At(300, 200).LooksLike(kGreen)) << "the centre set lies over the back set";
    EXPECT_TRUE(picture.At(500, 200).LooksLike(kBlue)) << "and the top set over both";
    EXPECT_TRUE(picture.At(900, 200).LooksLike(kBlue));

    ASSERT_TRUE(FramesUntil([&] { return script.GetState() == Script::kStateNone; }));
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetCenter), 0);
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetBack), 0) << "the end of the script releases every set";
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 1u) << "only the viewer's own draw is left";
}

TEST_F(LayoutViewerScriptTest, OutReleasesTheCentreSetAloneAndCancelCutsItShort) {
    SaveInOutMovie("test/OUT_CENTER", {0, 0, 100, 100}, {0, 255, 0, 255});
    // This one never plays out: its script clears the flag that the protocol sets.
    SaveInOutMovie("test/top/OUT_TOP", {0, 0, 100, 100}, {0, 0, 255, 255}, "",
                   "function hold() { _global.get_scene_flag_out = 0; }\n"
                   "flash.external.ExternalInterface.addCallback(\"flash_function\", this, function () "
                   "{ step(); hold(); });");
    WriteScript("out", "loadCenter,OUT_CENTER\nloadTop,OUT_TOP\nIn\nOut\nwait,5\n");
    script.Load("out");
    ASSERT_TRUE(FramesUntil([&] { return script.GetCurrentLine() == 3; }));
    EXPECT_EQ(LineAfterFrames(20), 3) << "the top set's animation has not ended";
    Frame({.pressed = Script::kKeyOutNow});
    EXPECT_EQ(script.GetCurrentLine(), 4);
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetCenter), 0);
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetTop), 1) << "the top set stays loaded";
    // One is the viewer's own draw, the other the top set's layer.
    EXPECT_EQ(LayoutLayerMgr::GetInstance().Count(), 2u);
}

TEST_F(LayoutViewerScriptTest, SelectStepsItsVariableWithinTheCountAndACountOfNoneSetsNothing) {
    SaveInOutMovie("test/SELECT_PANEL", {0, 0, 100, 100}, {0, 255, 0, 255});
    WriteScript("select",
                "loadCenter,select_panel\nIn\nselect,3,select_panel,sel\nselect,3,SELECT_PANEL,sel\n"
                "select,0,SELECT_PANEL,none\nselect,-4,SELECT_PANEL,none\n");
    script.Load("select");
    ASSERT_TRUE(FramesUntil([&] { return script.GetCurrentLine() == 2; }));
    const PadWords right{.pressed = DeveloperInput::kPadRight};
    const PadWords left{.pressed = DeveloperInput::kPadLeft};
    const PadWords decide{.pressed = Script::kKeyDecide};
    FlashCommonInOut& panel = *layers.GetLayer(ViewerLayers::kSetCenter, 0).movie;
    Frame(right);
    Frame(decide);
    EXPECT_EQ(panel.GetVariable("sel").kind, ostrel::Value::Kind::Other) << "names are stored in upper case";
    ASSERT_EQ(script.GetCurrentLine(), 3);
    Frame();
    // With a count of 3 the values are 0 to 2. The third and fourth presses change nothing, as the
    // value neither wraps nor grows past the end, and so a single press to the left gives 1 at
    // once.
    for (int press = 0; press < 4; ++press) {
        Frame(right);
    }
    EXPECT_EQ(panel.GetInt("sel"), 2) << "the last value is count - 1";
    Frame(left);
    EXPECT_EQ(panel.GetInt("sel"), 1);
    Frame(decide);
    ASSERT_EQ(script.GetCurrentLine(), 4);
    // Counts of 0 and -4 allow no value at all: the keys must leave the variable unset, not write
    // a 0 or a -1 to it.
    for (const int line : {4, 5}) {
        Frame();
        Frame(right);
        Frame(left);
        EXPECT_EQ(panel.GetVariable("none").kind, ostrel::Value::Kind::Other) << "line " << line;
        Frame(decide);
    }
    EXPECT_EQ(script.GetState(), Script::kStateNone) << "each ended on decide";
}

TEST_F(LayoutViewerScriptTest, AnUnreadableScriptLeavesTheViewerFreeAndANegativeWaitEndsAtOnce) {
    const std::string log = test::CaptureLog([&] { script.Load("missing"); });
    EXPECT_EQ(script.GetState(), Script::kStateNone);
    EXPECT_THAT(log, HasSubstr("missing.txt cannot be read"));

    // A negative count does not hold the script for even one frame, and setVal, which is parsed as
    // a command but has nothing to run, only logs. Commands that complete at once run on within
    // one step, so a single frame reaches the end.
    WriteScript("negative", "wait,-3\nsetVal\n");
    script.Load("negative");
    const std::string ended = test::CaptureEveryLevel([&] { Frame(); });
    EXPECT_EQ(script.GetState(), Script::kStateNone) << "both lines complete in the first frame, and the script ends";
    EXPECT_THAT(ended, HasSubstr("ScriptCommandExec no exists function no:8"));
    EXPECT_THAT(ended, HasSubstr("EndScript----"));
}

TEST_F(LayoutViewerScriptTest, ASetTakesNoMoreThanItsLayers) {
    for (int layer = 0; layer < ViewerLayers::kLayersPerSet; ++layer) {
        // Load answers the index of the layer within its set, counting up from 0. No movie of this
        // name was saved, yet each call takes a place.
        ASSERT_EQ(layers.Load(ViewerLayers::kSetBack, "NOT_THERE", 0), layer);
    }
    int refused = 0;
    const std::string log = test::CaptureLog([&] { refused = layers.Load(ViewerLayers::kSetBack, "ONE_MORE", 0); });
    // A full set is refused with -1 and its count stays as it was, so a caller has to check the
    // answer before using it as an index.
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetBack), ViewerLayers::kLayersPerSet);
    EXPECT_THAT(log, HasSubstr("set 3 holds 128 layers; \"ONE_MORE\" is not loaded"));
    layers.ReleaseAll();
}

TEST_F(LayoutViewerScriptTest, TheShippedScriptPlaysItsThreeLayers) {
    const fs::path shipped = "data/TEST/flash_layer/txt/three_layers.txt";
    // copy_file creates no directories; the target folder comes from the fixture's constructor.
    fs::copy_file(test::BuildPath("tree") / shipped, shipped);
    script.Load("three_layers");
    ASSERT_EQ(script.GetState(), Script::kStateRunning);
    // Stops at the first select, which holds its line until decide, so the layers can be looked at
    // without racing the script.
    ASSERT_TRUE(FramesUntil([&] { return script.GetLines()[script.GetCurrentLine()].command == Script::kSelect; }));
    Frame();
    Keep(picture, "layout_viewer_three_layers");
    EXPECT_EQ(layers.GetCount(ViewerLayers::kSetBack), 1);
    EXPECT_EQ(layers.GetLayer(ViewerLayers::kSetCenter, 0).movie->GetInt("panel_depth"), 2);
    Frame({.pressed = DeveloperInput::kPadRight});
    EXPECT_EQ(layers.GetLayer(ViewerLayers::kSetCenter, 0).movie->GetInt("sel_select00"), 1) << "from 0";
    Frame({.pressed = Script::kKeyDecide});
    // After decide, the remaining lines must run to the end without any further key.
    ASSERT_TRUE(FramesUntil([&] { return script.GetState() == Script::kStateNone; }));
}

}  // namespace
}  // namespace Mode
