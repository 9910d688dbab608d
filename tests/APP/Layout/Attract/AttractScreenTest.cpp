/*
 * Runs the whole attract screen frame by frame, from loading to the end of each panel, and checks
 * why a panel ended and what it left behind in the play state. The fixture puts GameInfo offline
 * with no credit, writes a flow script and starts MenuAttractInfo. A test then calls Start once
 * and RunPanel for each panel, and may change credits or movie variables between frames.
 * GetEndReason tells whether the panel is over, wants another page or gave way to a play. Chosen
 * frames are drawn and kept as pictures, the others only updated.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Attract/MenuLayoutAttract.h"
#include "APP/Layout/Attract/MenuLayoutPlayers.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace {

using Mode::MenuAttractInfo;
using Screen = MenuLayoutAttract;

constexpr int kPatience = 4000;  ///< Frames; a title shows for about 900.

// Owns the play state and the screen under test. GameInfo is initialized as a member, before the
// constructor body uses it, and the destructor removes the screen while the attract info it reads
// still exists.
class AttractScreen : public test::LayoutFixture {
protected:
    AttractScreen() {
        InitMenuLayoutText();
        // Movies look up their text fields in the menu text table through these two functions.
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
        game.GetNetworkStatus().SetOfflineMode(true);
        SetCredits(0, 2, false);
        // A play starts only with a flow script to run.
        test::WriteFile("data/MENU/Script/game_flow.txt", "endScript\n");
        MenuAttractInfo::Init(MenuAttractInfo::kDriveCabinet);
    }
    ~AttractScreen() override {
        screen.Remove();
        MenuAttractInfo::Destroy();
    }

    void SetCredits(int credits, int cost, bool freePlay) {
        Mode::CreditRecord record = game.GetEventSetting();
        record.coinCredits = credits;
        // Service credits are cleared so that the number passed in is the whole credit.
        record.serviceCredits = 0;
        record.gameCost = cost;
        record.freePlay = freePlay;
        record.startingUp = false;
        game.SetEventSetting(record);
    }

    /// Creates the screen and brings it up to its first panel.
    void Start(std::uint8_t flags = Screen::kDriveFlags) {
        screen.Create(flags);
        ASSERT_TRUE(RunFramesUntil([&] { return !screen.IsLoading(); }));
        // Preparing takes an unknown number of calls, and it can start only once loading is over.
        while (!screen.IsPrepared()) {
            screen.Prepare();
        }
    }

    /// One frame as the attract mode makes it, drawn only when it is to be kept; true when the panel has ended.
    bool Frame(int panel, const char* keep) {
        bool ended = false;
        // Run comes last, so its answer belongs to a frame in which the play start and the screen
        // have already been updated.
        const auto control = [&] {
            MenuAttractInfo::UpdateEventStartup();
            screen.Update();
            screen.UpdateVisibility();
            screen.DrawUpdateText();
            ended = screen.Run(panel);
        };
        if (keep != nullptr) {
            Keep(DrawFrame(control), keep);
        } else {
            // With no drawing asked for, the movies still have to move on, so Flash is updated by
            // hand before the control step.
            Sys::Flash::Update();
            control();
        }
        return ended;
    }

    /// Frames until the panel ends, -1 when it does not; the picture of frame `shot` is kept under `name`.
    int RunPanel(
        int panel, const std::function<void(int)>& each = [](int) {}, int shot = 0, const char* name = "") {
        for (int frame = 1; frame <= kPatience; ++frame) {
            // The callback runs before the frame it names, so credits set at frame 100 already
            // count in frame 100. Frames start at 1, which is why the default shot of 0 keeps no
            // picture.
            each(frame);
            if (Frame(panel, frame == shot ? name : nullptr)) {
                return frame;
            }
        }
        return -1;
    }

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    Screen screen;
};

TEST_F(AttractScreen, TheCreditTextCountsUpToNinetyNine) {
    Start();
    // Numbers are padded to two digits and held at 99: a credit of 3 reads 03 and 150 reads 99.
    // The cost of 2 at the end of the text is padded in the same way.
    for (const auto& [credits, shown] : {std::pair(3, "03"), {150, "99"}}) {
        SetCredits(credits, 2, false);
        screen.Update();
        EXPECT_EQ(std::string(GetMenuLayoutText("credit_txt00")),
                  std::string(menu::Message(50035)) + " " + shown + menu::Message(50036) + "02");
    }
    SetCredits(0, 2, true);
    screen.Update();
    EXPECT_STREQ(GetMenuLayoutText("credit_txt00"), menu::Message(50034));
    EXPECT_EQ(screen.GetCommonMessage().GetInt("crdstatus_00"), 1);
}

TEST_F(AttractScreen, EachRunMovesTheMessagesOnAndTheEventModeKeepsThemInTheMiddle) {
    // The position is shared by all screens and may have been moved by earlier tests, so the check
    // is relative to where it stands now. Starting from 2, for example, the three runs give 0, 1
    // and 2.
    const int first = Screen::GetMessagePosition();
    for (int run = 1; run <= 3; ++run) {
        Screen next;
        next.Prepare();
        EXPECT_EQ(Screen::GetMessagePosition(), (first + run) % 3);
    }
    Mode::PlaceInfo place = game.GetPlaceInfo();
    place.eventMode = 1;
    game.SetPlaceInfo(place);
    for (int run = 0; run < 2; ++run) {
        Screen next;
        // Two runs are needed: a single one could reach the middle just by moving on.
        next.Prepare();
        EXPECT_EQ(Screen::GetMessagePosition(), 1);
    }
}

TEST_F(AttractScreen, TheCardNoticeFollowsTheCabinetAndTheCardState) {
    Start();
    // Card message states 0 to 6 on a drive cabinet outside the title, in the domestic edition.
    EXPECT_EQ(screen.CardNoticeNumber(1), 0);
    EXPECT_EQ(screen.CardNoticeNumber(3), 1);
    EXPECT_EQ(screen.CardNoticeNumber(2), 3);
    EXPECT_EQ(screen.CardNoticeNumber(4), 2);
    EXPECT_EQ(screen.CardNoticeNumber(0), 3);
    // The icon values are asked for directly, since the screen itself shows no icon while offline.
    EXPECT_EQ(Screen::IconValue(kCompetitionQualifying, false), 0);
    EXPECT_EQ(Screen::IconValue(kCompetitionFinal, false), 1);
    EXPECT_EQ(Screen::IconValue(kCompetitionFinal, true), 2);
    EXPECT_EQ(Screen::IconValue(kCompetitionClosed, false), 2);
    EXPECT_EQ(screen.GetIconState(), -1) << "offline, no competition icon";
}

TEST_F(AttractScreen, APromotionWithoutPicturesEndsAtOnce) {
    Start();
    const int frames = RunPanel(Screen::kPanelPromotion);
    // RunPanel gives -1 when the panel never ends, which the upper bound alone would let through.
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 20);
    EXPECT_EQ(screen.GetEndReason(), Screen::kEnded);
}

TEST_F(AttractScreen, TheTitleShowsForItsTimeAndACoinCutsItShort) {
    Start();
    const int full = RunPanel(
        Screen::kPanelTitle, [](int) {}, 300, "attract-title");
    EXPECT_EQ(screen.GetEndReason(), Screen::kEnded);
    // That is 882 frames, and the limit of RunPanel is well above it.
    EXPECT_GT(full, 12 * 61 + 150) << "twelve counts, then the hold after the out-animation";
    EXPECT_EQ(game.GetModeState().attractMovieId, 1) << "the movie id moves on as the title goes out";

    // A coin that completes a game's credit starts the play: the title leaves without its hold.
    const int cut = RunPanel(Screen::kPanelTitle, [&](int frame) {
        if (frame == 100) {
            // Two credits at a cost of two are exactly one game, so the credit is back at 0 after
            // the start.
            SetCredits(2, 2, false);
        }
    });
    EXPECT_EQ(screen.GetEndReason(), Screen::kPlay);
    // The start comes at frame 100, and the way out may take fewer than 100 more. The hold of 150
    // frames would go past this bound.
    EXPECT_LT(cut, 100 + 100);
    EXPECT_EQ(game.GetCredit(), 0) << "one game's credit was taken";
    EXPECT_EQ(MenuAttractInfo::IsEventStartup(), 1);
}

TEST_F(AttractScreen, WithoutTheFlowScriptACoinStartsNoPlayAndKeepsItsCredit) {
    std::filesystem::remove("data/MENU/Script/game_flow.txt");
    // The fixture has already run Init with the script in place, so it is run again now that the
    // file is gone.
    MenuAttractInfo::Init(MenuAttractInfo::kDriveCabinet);
    Start();
    RunPanel(Screen::kPanelTitle, [&](int frame) {
        if (frame == 100) {
            SetCredits(2, 2, false);
        }
    });
    // The title runs out as if no coin had come, and the two credits stay for later.
    EXPECT_EQ(screen.GetEndReason(), Screen::kEnded);
    EXPECT_EQ(game.GetCredit(), 2);
    EXPECT_EQ(MenuAttractInfo::IsEventStartup(), 0);
}

TEST_F(AttractScreen, ARankingComesInForItsTimeWithItsDefaults) {
    Start();
    // In the turn that the attracts of a lone cabinet take: the time attack, then the coins (no versus stars).
    struct Turn {
        int panel;
        int kind;
        const char* shot;
    };
    // UpdateNextRanking reads and advances this value, so it has to live across the turns. The
    // check that follows makes sure the data just loaded belongs to the panel about to run.
    int kind = 0;
    for (const Turn& turn : {Turn{Screen::kPanelTaRanking, MenuAttractInfo::kRankingTimeAttack, "attract-ranking"},
                             Turn{Screen::kPanelCoinRanking, MenuAttractInfo::kRankingCoin, "attract-coin-ranking"}}) {
        MenuAttractInfo::UpdateNextRanking(&kind, 0);
        ASSERT_EQ(kind, turn.kind);
        EXPECT_GT(RunPanel(
                      turn.panel, [](int) {}, 200, turn.shot),
                  13 * 61)
            << turn.shot;
        EXPECT_EQ(screen.GetEndReason(), Screen::kEnded) << turn.shot;
    }
}

TEST_F(AttractScreen, WithoutTheMenuSceneTheTeamsAndCrownsShowWithoutTheirCars) {
    Start();
    MenuAttractInfo::UpdateTeamListInfo();
    // Each run of the panel shows one team. The first four ask to be run again, and the fifth ends
    // the list.
    for (int page = 0; page < 5; ++page) {
        EXPECT_GT(RunPanel(
                      Screen::kPanelTeamList, [](int) {}, page == 0 ? 200 : 0, "attract-team-list"),
                  7 * 60);
        EXPECT_EQ(screen.GetEndReason(), page < 4 ? Screen::kAgain : Screen::kEnded) << page;
    }
    // The text of the last page is still in the table, and it is the fifth default team.
    EXPECT_STREQ(GetMenuLayoutText("_sc_team_name00"), "ＺＯＬＴ５");

    int crowns = 0;
    // The panel is run again for as long as it asks for it, so the number of runs must match the
    // number of crowns. The bound of 20 stops a panel that would ask forever.
    do {
        ASSERT_GT(RunPanel(
                      Screen::kPanelShopCrown, [](int) {}, crowns == 0 ? 120 : 0, "attract-crown"),
                  3 * 60);
        ++crowns;
    } while (screen.GetEndReason() == Screen::kAgain && crowns < 20);
    EXPECT_EQ(crowns, MenuAttractInfo::GetCrownCount());
    EXPECT_EQ(screen.GetEndReason(), Screen::kEnded);
}

TEST_F(AttractScreen, TheLogoTakesTheOverlaysOutAndEndsTheRun) {
    Start();
    // The title goes first so that the overlays are in and the logo has something to take out.
    ASSERT_GT(RunPanel(Screen::kPanelTitle), 0);
    EXPECT_GT(RunPanel(Screen::kPanelLogo), 150);
    EXPECT_EQ(screen.GetEndReason(), Screen::kEnded);
    EXPECT_TRUE(screen.GetCommonMessage().IsOutEnd());
}

TEST_F(AttractScreen, OnTheTerminalATouchEndsTheTitleAndNoCreditIsWritten) {
    // Dropping the service here makes the next GetInstance start with no crown state, so the state
    // checked at the end can only come from what this test does.
    Mode::NetService::Finalize();
    ASSERT_EQ(Mode::NetService::GetInstance()->GetCrownListState(), Mode::ESystemState_None);
    // Replaces the drive cabinet that the fixture has set, before the screen is created with the
    // terminal's flags.
    MenuAttractInfo::Init(MenuAttractInfo::kTerminal);
    Start(Screen::kTerminalFlags);
    EXPECT_EQ(screen.GetIconState(), -1);
    // A marker under the key of the credit text: it survives only if no frame writes there.
    attract::SetText("credit_txt00", "untouched");
    const int frames = RunPanel(Screen::kPanelTitle, [&](int frame) {
        if (frame == 60) {
            // A touch is imitated by setting the variable in the notice's movie.
            screen.GetTouchNotice().SetVariable("movieclip_event", 1);
        }
    });
    EXPECT_EQ(screen.GetEndReason(), Screen::kPlay);
    EXPECT_LT(frames, 60 + 100) << "no hold after a start";
    EXPECT_STREQ(GetMenuLayoutText("credit_txt00"), "untouched");
    EXPECT_NE(Mode::NetService::GetInstance()->GetCrownListState(), Mode::ESystemState_None)
        << "the terminal's title asks for the crowns that its player data shows";
}

TEST_F(AttractScreen, TheScreenTakesFiveOfTheLayerManagersPlaces) {
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    Start();
    int free = 0;
    // Fills the manager with empty draws until it refuses one; the places that were left show how
    // many the screen holds. All of them carry the id 99, so a single Unregist clears them.
    while (layers.Regist([] {}, LayoutLayerMgr::kTop, 99)) {
        ++free;
    }
    layers.Unregist(99);
    EXPECT_EQ(free, static_cast<int>(LayoutLayerMgr::kMaxDraws) - 5);
}

TEST_F(AttractScreen, TheBackgroundComesInUnlessTheMenusBroughtItInAlready) {
    MenuResidentParts resident;
    resident.Create();
    FlashCommonCmnLayout& background = resident.GetBackground().GetBuffer(0);
    ASSERT_TRUE(RunFramesUntil([&] {
        resident.Update();
        return !resident.IsLoading() && background.IsCreated();
    }));
    // The flag goes in with the value asked for and has to come out true both times. The 30 frames
    // afterwards give an animation time to finish before the caller looks at it.
    const auto prepare = [&](bool shownBefore) {
        Screen next;
        bool shown = shownBefore;
        next.SetCommonParts(&resident.GetParts(), &shown);
        while (!next.IsPrepared()) {
            resident.Update();
            next.Prepare();
        }
        EXPECT_TRUE(shown);
        for (int frame = 0; frame < 30; ++frame) {
            resident.Update();
        }
    };
    // This case has to come first. Both use the same background, and once the second has brought
    // it in, its end state could no longer tell them apart.
    prepare(true);
    EXPECT_FALSE(background.IsInEnd()) << "shown by the menus before";
    prepare(false);
    EXPECT_TRUE(background.IsInEnd());
}

TEST_F(AttractScreen, ThePlayersBackgroundIsDrawnOnceIntoAPictureOfTheScreen) {
    using Background = MenuLayoutCoinJimanBG;
    Background background;
    background.Create();
    int width = 0;
    int height = 0;
    // The texture exists as soon as Create returns, before the movie has loaded.
    ASSERT_TRUE(qoTextureGetSize(Background::kRenderTexture, &width, &height));
    EXPECT_EQ(std::pair(width, height), std::pair(1360, 768));
    ASSERT_TRUE(RunFramesUntil([&] {
        background.Update();
        return !background.IsLoading();
    }));

    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    constexpr int kMark = 98;
    bool direct = false;
    // One registered draw serves both pictures: the flag is captured by reference, so changing it
    // switches from the rendered texture to the movie itself.
    layers.Regist([&] { direct ? background.GetMovie().Draw() : background.Draw(); }, 9, kMark);
    int steps = 0;
    // The texture is filled while drawing, so these frames have to be drawn and not only updated.
    // The step limit keeps a build that never ends from hanging the test.
    while (!background.IsBuildEnd()) {
        DrawFrame([&] { background.Update(); });
        ASSERT_LT(++steps, 200);
    }
    const test::Picture picture = DrawFrame([&] { background.Update(); });
    direct = true;
    const test::Picture movie = DrawFrame([&] { background.Update(); });
    Keep(picture, "players-background");
    // The movie's lamps and road marks move on, so only the heading and the road's edges must agree.
    const auto differing = [&](test::Area area) {
        int count = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                // Counts the pixels that differ by more than the tolerance of 8.
                count += picture.At(x, y).LooksLike(movie.At(x, y), 8) ? 0 : 1;
            }
        }
        return count;
    };
    ASSERT_EQ(std::pair(picture.width, picture.height), std::pair(movie.width, movie.height));
    // The areas are fractions of the picture, so they fit any size. At 1360 by 768 the heading is
    // 453 by 96 pixels, and fewer than 434 of them may differ.
    const test::Area heading = {picture.width / 3, picture.height / 10, picture.width / 3, picture.height / 8};
    const test::Area road = {0, picture.height * 4 / 5, picture.width / 3, picture.height / 5};
    EXPECT_LT(differing(heading), heading.width * heading.height / 100) << "the picture is the movie, upright";
    EXPECT_LT(differing(road), road.width * road.height / 100);
    // Two black pictures would agree as well, so some pixels must show something.
    EXPECT_GT(static_cast<int>(picture.pixels.size()) - picture.Count(test::kBlack), 0);

    EXPECT_TRUE(background.Hide());
    EXPECT_FALSE(background.IsRendered());
    // Hiding only stops the picture from counting as rendered; the release gives up the texture,
    // after which its number is gone and its size can no longer be asked for.
    background.CallRelease();
    EXPECT_EQ(background.GetRenderTexture(), Background::kNoRenderTexture);
    EXPECT_FALSE(qoTextureGetSize(Background::kRenderTexture, &width, &height));
    // The draw refers to the local background, so it is taken out before that goes out of scope.
    layers.Unregist(kMark);
    while (background.IsRemoving()) {
        background.Update();
    }
}

}  // namespace
