/*
 * Drives the layout layer step by step: movies, the versus message, display texts, font memory,
 * timers and draw layers. A movie test writes a small movie under data/Flash, waits for its load,
 * asks for an animation and counts the updates until the wanted state is reached. The FlashCommon
 * movies carry out such requests in a later update, while the basic layouts write theirs at once,
 * so the order of request, update and check matters. The text table and the versus manager are
 * reached through free or static functions, so their state outlives a single call; the timer, user
 * value and layer tests at the end build objects of their own.
 */
#include <gmock/gmock.h>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/BasicLayout.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Font/Font.h"
#include "engine/Memory/Memory.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Voices.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace test {
namespace {

using testing::HasSubstr;

class LayoutTest : public LayoutFixture {
protected:
    // Brings a movie to the point where requests count: created, loaded, enabled and updated once.
    // A failed ASSERT leaves only this function, so the calling test still runs on with a movie
    // that is not ready.
    static void Load(MenuLayoutStartSelFlashBase& movie) {
        movie.Create();
        ASSERT_TRUE(WaitUntil([&] { return !movie.IsLoading(); }));
        movie.SetUpdateEnable(true);
        movie.SetDrawEnable(true);
        movie.Update();
    }

    // Checks the condition before each update, so 0 means that it held already. The result stops
    // at 100, which a test can also expect on purpose to show that a state is not reached.
    static int UpdatesUntil(LayoutFlash& movie, const std::function<bool()>& condition) {
        int updates = 0;
        for (; !condition() && updates < 100; ++updates) {
            movie.Update();
        }
        return updates;
    }

    /// In place of one of the game's, which is a link into the build.
    void ReplaceMovie(const std::string& name, const std::string& script = "") {
        // Removing takes away the link and not the file behind it. Without this, saving the movie
        // would write through the link into the build's own file.
        std::filesystem::remove("data/Flash/" + name + ".ZQD");
        std::filesystem::remove("data/Flash/" + name + ".qot");
        SaveInOutMovie(name, {0, 0, 10, 10}, tools::movie::kWhite, "", script);
    }
};

TEST_F(LayoutTest, RequestsWaitForTheUpdateAndOldFlagsDoNotCount) {
    SaveInOutMovie("TEST/A");
    FlashCommonInOut movie("TEST/A");
    movie.In();
    Load(movie);
    EXPECT_EQ(movie.GetInt(layout::kSceneInOut), 0) << "a request without content is lost";

    // The request is only noted here; the variable that starts the animation is written by the
    // update that follows.
    movie.In();
    EXPECT_FALSE(movie.IsInOutPlaying());
    movie.Update();
    EXPECT_TRUE(movie.IsInOutPlaying());
    EXPECT_EQ(UpdatesUntil(movie, [&] { return movie.IsInEnd(); }), 2);

    movie.SetOutValue(3);
    movie.Out();
    movie.Update();
    EXPECT_TRUE(movie.IsInOutPlaying()) << "an out animation of another number";
    EXPECT_EQ(UpdatesUntil(movie, [&] { return movie.IsOutEnd(); }), 2);
    EXPECT_EQ(movie.GetInt(layout::kSceneInOut), 3);
    // The out animation has just ended, yet a new request must make IsOutEnd false at once, before
    // any update. Otherwise a caller would take the old end for the new one.
    movie.SetOutValue(2);
    movie.Out();
    EXPECT_FALSE(movie.IsOutEnd());
    // An out and an in request are now both pending. The reset drops them, so the update leaves
    // the scene variable at 0.
    movie.In();
    movie.ResetInOut();
    movie.Update();
    EXPECT_EQ(movie.GetInt(layout::kSceneInOut), 0);

    // Removal is a request too: the content goes in the next update, not in this call.
    movie.Remove();
    movie.Update();
    EXPECT_FALSE(movie.IsRemoving() || movie.IsCreated() || movie.IsLoading());
    EXPECT_EQ(movie.GetContent(), nullptr);
}

TEST_F(LayoutTest, TheCommonMoviesKeepTheirOwnRules) {
    SaveInOutMovie("TEST/A");
    FlashCommonCmnLayout early("TEST/A");
    early.Create();
    // Unlike FlashCommonInOut, this class keeps a request made while the movie is still loading
    // and plays it once the content is there.
    early.In();
    early.SetUpdateEnable(true);
    ASSERT_TRUE(WaitUntil([&] { return early.Update(), early.IsInEnd(); }));
    early.In();
    EXPECT_EQ(UpdatesUntil(early, [&] { return early.IsInEnd(); }), 100) << "a second request stays pending";

    FlashCommonYesNo question("TEST/A");
    EXPECT_EQ(question.GetSelect(), -1);
    Load(question);
    // Both answers are set before one update, and the first must win: SetSelect0 does not replace
    // the pending 1.
    question.SetSelect1();
    question.SetSelect0();
    question.Update();
    EXPECT_EQ(question.GetSelect(), 1);

    FlashCommonOneOff once("TEST/A");
    Load(once);
    // This movie has been loaded but never asked to play, and so it must paint nothing. The
    // question movie, equally without a request, does paint its 10 by 10 square, which gives the
    // 100 white pixels.
    LayoutLayerMgr::GetInstance().Regist([&] { once.Draw(); }, 0);
    EXPECT_EQ(DrawFrame().Count(kWhite), 0);
    LayoutLayerMgr::GetInstance().Regist([&] { question.Draw(); }, 0);
    EXPECT_EQ(DrawFrame().Count(kWhite), 100);
    question.SetPosition(100, 50);
    // Scale is in percent: the 10 by 10 square becomes 10 * 200 / 100 = 20 wide and 10 * 300 / 100
    // = 30 high, with its corner at the position.
    question.SetScale(200, 300);
    EXPECT_EQ(DrawFrame().Bounds(kWhite), (Area{100, 50, 20, 30}));
    float x = 0;
    float y = 0;
    question.GetScale(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(200.0f, 300.0f));
    question.DestroyContent();
    question.GetPosition(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(200.0f, 300.0f)) << "without content the outputs stay";
}

TEST_F(LayoutTest, AMovieCallsTheHostAndAnswersCallbacks) {
    RunningSound sound;
    SaveInOutMovie("TEST/A", {0, 0, 10, 10}, tools::movie::kWhite, "", R"(
        function play(bank, tone) { ostrel.PlaySEOfBank(bank, tone); return bank * 2; }
        flash.external.ExternalInterface.addCallback("play", this, play);
        ostrel.StopBGM();
    )");
    FlashCommonInOut movie("TEST/A");
    // Switching the sounds off before there is content has no effect, as the voice counted below
    // shows. The same call after loading does silence the movie.
    movie.SetSEEnable(false);
    Load(movie);
    EXPECT_EQ(LayoutFlashDocumentAlpha::GetEventBGMVolume().volume, 0.0f);
    // The script doubles its first argument, so 2.5 comes back as 5. That shows the fraction
    // reaching the script uncut, while the host function still accepts it as a bank.
    EXPECT_EQ(movie.Call("play", 2.5f, 47).as_int(), 5);
    EXPECT_EQ(CountVoices(), 1);
    ostrel::test::CapturedOutput output;
    // A string is no tone number, even if it holds digits: the host reports the argument by its
    // position and plays nothing, so the count of voices stays at 1.
    movie.Call("play", 2, "15");
    EXPECT_EQ(output.take(), "Argument Error: func OstrelFunc_PlaySEOfBank, type int, variable tone_id, number 2\n");
    movie.SetSEEnable(false);
    movie.Call("play", 2, 15);
    EXPECT_EQ(CountVoices(), 1);
    // The switch covers sounds that the movie's script asks for; one played by the host through
    // the movie object is still heard.
    movie.PlaySEMove();
    EXPECT_EQ(CountVoices(), 2);
}

TEST_F(LayoutTest, MissingAndDamagedMoviesAreNamed) {
    FlashCommonInOut missing("TEST/NONE");
    missing.Create();
    std::string log;
    // A missing file leaves the movie loading for good, and the message comes out of a poll of
    // IsLoading. The log is therefore captured around each poll, and the update afterwards must
    // not repeat it.
    ASSERT_TRUE(WaitUntil([&] {
        log = CaptureLog([&] { EXPECT_TRUE(missing.IsLoading()); });
        return log.find("cannot load sim:/data/Flash/TEST/NONE.ZQD") != log.npos;
    }));
    EXPECT_EQ(CaptureLog([&] { missing.Update(); }), "");
    missing.Remove();
    missing.Update();
    EXPECT_FALSE(missing.IsRemoving() || missing.IsLoading());

    SaveInOutMovie("TEST/A");
    const std::string whole = ReadFile("data/Flash/TEST/A.ZQD");
    // Cuts the file after 3 bytes, after 40 and at half its length. A damaged movie, unlike a
    // missing one, finishes loading and counts as created, but has no frames.
    for (const size_t size : {size_t{3}, size_t{40}, whole.size() / 2}) {
        WriteFile("data/Flash/TEST/A.ZQD", whole.substr(0, size));
        FlashCommonInOut damaged("TEST/A");
        EXPECT_THAT(CaptureLog([&] { Load(damaged); }), HasSubstr("TEST/A is damaged"));
        EXPECT_TRUE(damaged.IsCreated());
        EXPECT_EQ(damaged.GetTotalFrames(), 0);
    }
}

TEST_F(LayoutTest, ScreensMayGoAtAnyPointOfTheirLoading) {
    ASSERT_TRUE(LoadRequest::Initialize());
    SaveInOutMovie("TEST/A");
    // The remainder round % 3 picks how far the load gets, and round / 3 % 3 picks how it ends:
    // plain destruction, Remove or a full load. Round 4, for example, waits for the worker to be
    // busy (4 % 3 = 1) and then removes the movie (4 / 3 % 3 = 1). Each of the nine pairs comes up
    // ten times.
    for (int round = 0; round < 90; ++round) {
        auto movie = std::make_unique<FlashCommonInOut>("TEST/A");
        movie->Create();
        movie->SetUpdateEnable(true);
        // Up to the start of the files' loads, the queueing of the worker, or the end.
        movie->Update();
        ASSERT_TRUE(WaitUntil([&] {
            return round % 3 == 0 || !movie->IsLoading() || (round % 3 == 1 && !LoadRequest::GetInstance()->IsIdle());
        }));
        if (round / 3 % 3 == 1) {
            movie->Remove();
            ASSERT_TRUE(WaitUntil([&] { return movie->Update(), !movie->IsRemoving(); }));
            EXPECT_EQ(movie->GetContent(), nullptr);
        } else if (round / 3 % 3 == 2) {
            Load(*movie);
            EXPECT_EQ(movie->GetTotalFrames(), 1);
        }
    }
    EXPECT_GT(qoTextureGetCount(kLayoutTextureBank), 0);
}

TEST_F(LayoutTest, BasicLayoutsWriteAtOnce) {
    ReplaceMovie(getFileName(layout::kCourseSelMap));
    ReplaceMovie(getFileName(layout::kCourseSelList), R"(
        function set(position) { _global.position = position + 65536; }
        function get() { return _global.position; }
        flash.external.ExternalInterface.addCallback("setDefCurPos", this, set);
        flash.external.ExternalInterface.addCallback("getCurPos", this, get);
        _global.sel_flg_select00 = 1; _global.sel_flg_scroll00_l = 1; _global.sel_flg_scroll00_r = 1;
    )");
    layout::CBasicSelLayout<layout::kCourseSelMap, 16> map;
    layout::CBasicScrollLayout<layout::kCourseSelList> list;
    map.create();
    list.create();
    ASSERT_TRUE(WaitUntil([&] { return !map.isLoading() && !list.isLoading(); }));
    list.update();

    map.out();
    EXPECT_FALSE(map.isPlaying());
    map.in();
    EXPECT_TRUE(map.isPlaying());
    map.getFlash().SetVariable(layout::kSceneInOut, 3);
    EXPECT_FALSE(map.isPlaying()) << "only the out animation 2 counts";
    map.in();
    map.selectPrevious();
    EXPECT_EQ(map.getSelect(), 0);
    // The selection is held within the 16 entries: from 14 two steps forward end at 15, just as a
    // step back from 0 stays at 0.
    map.setSelect(14);
    map.selectNext();
    map.selectNext();
    EXPECT_EQ(map.getSelect(), 15);

    // The script adds 65536 to the position it is given, so the movie answers 65543. The layout
    // must still report 7, without what lies above the low 16 bits.
    list.setSelect(7);
    EXPECT_EQ(list.getSelect(), 7);
    EXPECT_FALSE(list.isPlaying());
    // The list rests only while its flags are all 1; clearing a single one is enough to count as
    // playing.
    list.getFlash().SetVariable("sel_flg_scroll00_r", 0);
    EXPECT_TRUE(list.isPlaying());
}

TEST_F(LayoutTest, TheVersusMessageServesOneRequestAFrameOnceItIsThere) {
    ReplaceMovie("COM/B091_01_MSG00");
    LayoutVSManager::Initialize();
    // With no movie created yet the message counts as already in, so that nobody waits for it.
    EXPECT_TRUE(LayoutVSManager::IsInEnd());
    LayoutVSManager::CreateFlash();
    LayoutVSManager::RequestIn();
    ASSERT_TRUE(WaitUntil([] { return LayoutVSManager::update(), LayoutVSManager::IsInEnd(); }));
    EXPECT_EQ(DrawFrame(LayoutVSManager::Draw).Count(kWhite), 100);
    LayoutVSManager::RequestOut();
    EXPECT_TRUE(WaitUntil([] { return LayoutVSManager::update(), LayoutVSManager::IsOutEnd(); }));

    Mode::GameInfo::GetInstance().SetPlaceInfo({.kind = Mode::CabinetKind::Terminal});
    EXPECT_EQ(DrawFrame(LayoutVSManager::Draw).Count(kWhite), 0);
    LayoutVSManager::Finalize();
}

TEST_F(LayoutTest, TextsAreFoundByNameOrByRaceSlot) {
    InitMenuLayoutText();
    EXPECT_STREQ(GetMenuLayoutText("text_song_name"), "song_name");
    AddMenuLayoutText("extra", "one");
    // A later text for the same name wins. After the restore a name without a text is answered
    // with the name itself, which is how the checks below recognise an absent entry.
    AddMenuLayoutText("extra", "two");
    EXPECT_STREQ(GetMenuLayoutText("extra"), "two");
    RestoreMenuLayoutText();
    EXPECT_STREQ(GetMenuLayoutText("extra"), "extra");

    const std::pair<const char*, int> slots[] = {{"user1_carspec", 20}, {"mk5_username", 30}, {"intro_shogo02_01", 45},
                                                 {"_sc_bunki_r", 62},   {"shop_name00", 71},  {"tips1_tx_12", 93}};
    for (const auto& [key, slot] : slots) {
        // The slot alone decides which key finds the text. The name passed along is not entered in
        // the menu table, as the lookup of "unused" shows further down.
        SetLayoutText(slot, "unused", std::to_string(slot));
        EXPECT_EQ(GetRaceLayoutText(key), std::to_string(slot));
    }
    EXPECT_STREQ(GetMenuLayoutText("unused"), "unused");
    SetEventCutinSelif(2, "Hello");
    EXPECT_STREQ(GetRaceLayoutText("event_cutin_selif_02"), "Hello");
    EXPECT_STREQ(GetRaceLayoutText("event_cutin_selif_03"), "event_cutin_selif_03");

    for (int i = 0; i < kMaxLayoutTexts; ++i) {
        AddMenuLayoutText(std::to_string(i), "text");
    }
    // Once the table is full, even a name that it already holds cannot be given a new text.
    AddMenuLayoutText("0", "refused");
    EXPECT_STREQ(GetMenuLayoutText("0"), "text");
    RestoreMenuLayoutText();

    // A tag that is never closed stays as written, and so does the final byte, which begins a
    // multi-byte character whose rest is not there.
    EXPECT_EQ(ExpandPlayerCar("A ##PLAYER_CAR##! ##PLAYER\xE3"),
              std::string("A ") + getCarNameText(0) + "! ##PLAYER\xE3");
}

// The file thread may read the pages of every resident font, and of the menu font that a screen loads, before a frame
// has registered and freed any of them: the heap holds them all at once beside the renderer's buffers, or a font would
// now and then go unshown on a busy machine.
TEST_F(LayoutTest, TheHeapHoldsEveryFontsPagesReadAtOnce) {
    // The vector keeps the blocks until the test ends, so they must all fit in the heap together.
    std::vector<qoMemoryPtr<>> pages;
    for (int font = 0; font < Sys::Font::kFontCount; ++font) {
        if (!Sys::Font::IsLoaded(font) && font != Mode::MenuStrUtil::kMenuFont) {
            continue;
        }
        const std::string path = std::string("data/Font/") + Sys::Font::kFontNames[font] + ".qot";
        pages.emplace_back(
            static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, 0, std::filesystem::file_size(path))));
        EXPECT_NE(pages.back(), nullptr) << path;
    }
    // The menu font is counted whether it is loaded or not, so more than two blocks means at least
    // two resident fonts. This keeps the test from passing with nothing to measure.
    EXPECT_GT(pages.size(), 2u) << "the resident fonts are loaded";
}

TEST(LayoutTimer, ACountLastsOneUpdateMoreThanItsInterval) {
    struct Case {
        int interval;
        int count;
        int updates;  ///< Until time is up again; the first clears the time-up of a new timer.
    };
    // The expected number is 1 + count * (interval + 1): 1 + 2 * 61 = 123 for two counts of 60,
    // and just the first update when the count is 0.
    for (const Case& row : {Case{60, 2, 1 + 2 * 61}, Case{60, 1, 62}, Case{0, 3, 1 + 3}, Case{5, 0, 1}}) {
        LayoutTimerObject timer;
        timer.SetInterval(row.interval);
        timer.Start(row.count);
        int updates = 0;
        do {
            timer.Update();
            ++updates;
        } while (!timer.IsTimeUp() && updates < 1000);
        EXPECT_EQ(updates, row.updates) << row.interval << " " << row.count;
        timer.Update();
        EXPECT_TRUE(timer.IsTimeUp()) << "time up stays while the count is 0";
    }

    LayoutTimerObject paused;
    paused.Start(1);
    paused.Update();
    paused.SetPause(true);
    for (int i = 0; i < 100; ++i) {
        paused.Update();
    }
    EXPECT_FALSE(paused.IsTimeUp());
    EXPECT_EQ(paused.GetCount(), 1);
    // No SetPause(false) is needed here. With interval 0 the one remaining count is used up by the
    // next update.
    paused.SetInterval(0);
    paused.Update();
    EXPECT_TRUE(paused.IsTimeUp()) << "a new interval resumes the count";
}

TEST(LayoutUserValues, OnlyTheTableIsRead) {
    LayoutFlashInstanceAlpha instance;
    EXPECT_EQ(instance.getUserValue(0), 0);
    const int fonts[] = {5, 6, 7, 8};
    instance.SetUserValueTable(fonts);
    // The table has four values, so 0 and 3 are its ends; 4 and -1 lie just outside and read as 0,
    // as does any index before a table is set.
    for (const auto& [index, value] : {std::pair{0, 5}, {3, 8}, {4, 0}, {-1, 0}}) {
        EXPECT_EQ(instance.getUserValue(index), value) << index;
    }
}

TEST(LayoutLayers, DrawFromTheBackAndHoldThirtyTwo) {
    LayoutLayerMgr layers;
    std::string order;
    // The larger layer number is drawn first, and equal numbers keep their order of registration,
    // which gives P, R, Q.
    layers.Regist([&] { order += 'P'; }, 7, 1);
    layers.Regist([&] { order += 'Q'; }, 2);
    layers.Regist([&] { order += 'R'; }, 7, 1);
    layers.Draw();
    // Unregistering by id takes out both entries that share it, so the second drawing adds only Q.
    layers.Unregist(1);
    layers.Draw();
    EXPECT_EQ(order, "PRQQ");
    // Q still holds a place, hence the start at 1. The places of P and R must be free again for
    // the total to reach 32.
    int count = 1;
    while (layers.Regist([] {}, 0)) {
        ++count;
    }
    EXPECT_EQ(count, 32);
    layers.Clear();
    layers.Draw();
    EXPECT_EQ(order, "PRQQ");
}

}  // namespace
}  // namespace test
