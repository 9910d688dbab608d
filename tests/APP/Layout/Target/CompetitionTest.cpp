/*
 * Drives the competition screen frame by frame against a schedule and a first place that are put
 * straight into GhostCompetitionTargetMgr, while a manual clock decides which phase is running.
 * The constructor brings the play state, the manager, the resident parts, the accessor and the
 * countdown up in that order, and a test then opens a screen and runs frames until a state is
 * reached. Outcomes are read from the screen's end id, from TargetDataAccessor and from
 * TargetMenuMemory. Accessor, memory and countdown outlive a screen, so loops over several rows
 * reset what the next row depends on.
 */
#include <gtest/gtest.h>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Layout/Target/MenuLayoutTargetB073.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Protobuf/service.pb.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB073;

constexpr std::time_t kStart = 1'800'000'000;
constexpr std::uint32_t kFirstPlace = 4242;
// Differs from kFirstPlace, so the selected car id alone tells whether the earlier target or the
// competition's was left in place.
constexpr std::uint32_t kEarlier = 77;

// As the first base it is constructed before MenuFixture and destroyed after it, so the clock
// handed to the play state is still alive during the fixture's own teardown. A member of
// Competition would be gone by then.
struct ClockFirst {
    common::ManualClock clock{std::chrono::system_clock::from_time_t(kStart)};
};

/// A competition whose qualifying runs from the start for 100,000 seconds and whose final follows.
class Competition : public ClockFirst, public MenuFixture {
protected:
    Competition() {
        // The play state is set up again on the manual clock, so that moving the clock moves the
        // competition from one phase to the next.
        Mode::GameInfo::Initialize(clock).SetGameInput(input);
        GhostCompetitionTargetMgr::Create();
        pb::RegisterSystemInfoResponse response;
        pb::GhostCompetitionSchedule& schedule = *response.mutable_competition_schedule();
        schedule.set_competition_id(6);
        // Second 0 of the tests lies ten seconds inside the qualifying, and second 200,000 is the
        // very start of the final.
        schedule.set_qualifying_period_start_at(kStart - 10);
        schedule.set_qualifying_period_close_at(kStart + 100'000);
        schedule.set_competition_start_at(kStart + 200'000);
        schedule.set_competition_close_at(kStart + 300'000);
        schedule.set_competition_end_at(kStart + 400'000);
        // One period is as long as the whole final, 300,000 - 200,000 seconds, and the interval is
        // zero, so the final has no break in it.
        schedule.set_length_of_period(100'000);
        schedule.set_length_of_interval(0);
        schedule.set_area(3);
        Manager().SetRegisterSystemInfoResponse(response);

        pb::GhostCompetitionTarget target;
        target.set_competition_id(6);
        pb::GhostCar& ghost = *target.mutable_ghost_car();
        ghost.mutable_car()->set_car_id(kFirstPlace);
        ghost.mutable_car()->set_name("FIRST");
        ghost.set_area(3);
        ghost.set_ramp(5);
        Manager().SetGhostCompetitionTarget(target);

        parts.Create();
        EXPECT_TRUE(Load([&] { parts.Update(); }, [&] { return !parts.IsLoading(); }));
        TargetDataAccessor::Create();
        TargetDataAccessor::MenuDataReset();
        // The target chosen before the screen.
        TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
        // A recognisable target under kRootInitial, so that a test can see whether the screen
        // replaced it or brought it back.
        accessor.m_def_Car.car.set_car_id(kEarlier);
        accessor.m_def_Car.car.set_name("EARLIER");
        accessor.m_RootId = TargetDataAccessor::kRootInitial;
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
        TargetMenuState::GetTimer().Update();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
        // Both tutorials count as seen by default, so a screen goes straight to its title unless a
        // test sets another mask.
        SetTutorials(pb::TUTORIAL_GHOST_COMPETITION | pb::TUTORIAL_COMPETITION_QUALIFIED);
    }

    // The screen goes before the resident parts it was created with, and the singletons go last.
    ~Competition() override {
        screen.reset();
        LayoutLayerMgr::GetInstance().Clear();
        parts.Remove();
        TargetDataAccessor::Destroy();
        GhostCompetitionTargetMgr::Destroy();
    }

    static GhostCompetitionTargetMgr& Manager() { return *GhostCompetitionTargetMgr::GetInstance(); }

    // Replaces the whole mask instead of adding to it, so passing 0 makes both tutorials unseen
    // again.
    void SetTutorials(std::uint32_t seen) {
        // The fixture's play state was made anew with the clock.
        Mode::GameInfo& play = Mode::GameInfo::GetInstance();
        Mode::UserData user = play.GetUserData();
        user.tutorials = seen;
        play.SetUserData(user);
    }

    void SetStanding(int result, int rank) {
        pb::LoadGhostCompetitionInfoResponse info;
        info.set_error(pb::ERR_SUCCESS);
        info.set_result(result);
        info.set_rank(rank);
        Manager().SetLoadGhostCompetitionInfoResponse(info);
    }

    void Open() {
        screen = std::make_unique<Screen>();
        screen->Create(&parts.GetParts());
        screen->Start();
    }

    // The order of one frame: the shared parts move first, then the screen that uses them.
    void Frame() {
        parts.Update();
        screen->Update();
    }

    // Hides the fixture's Press, so that the frames run for a key update this screen too.
    void Press(Key key) {
        MenuFixture::Press(key, [&] { Frame(); });
    }

    /// Through the title to the question.
    bool ToView() {
        // The wait covers the question's movie having come in, not just the state change, and two
        // more frames pass before a test sends keys. The result is returned so that the caller can
        // assert on it and stop the test itself.
        const bool came =
            Load([&] { Frame(); }, [&] { return screen->IsInView() && screen->GetViewMovie().IsInEnd(); });
        Run(2, [&] { Frame(); });
        return came;
    }

    // The draw callback is registered for this one picture and cleared afterwards, so a later
    // picture does not draw it a second time. The frame is advanced before the movie's text is
    // updated, so the text belongs to the state drawn.
    void Shoot(const char* name, FlashCommonInOut& movie) {
        UseGlyphCache();
        LayoutLayerMgr::GetInstance().Regist([&] { screen->Draw(); }, menu::kLayerScreen);
        Keep(DrawFrame([&] {
                 Frame();
                 movie.DrawUpdateText();
             }),
             name);
        LayoutLayerMgr::GetInstance().Clear();
        DropGlyphCache();
    }

    TargetDataAccessor& Accessor() { return *TargetDataAccessor::GetInstance(); }

    MenuResidentParts parts;
    std::unique_ptr<Screen> screen;
};

TEST_F(Competition, TheTutorialOfThePhaseShowsOnceAndYesRacesTheFirstPlace) {
    // The second counts from kStart, and stored is the tutorial bit that must be set once the
    // screen is open.
    const struct {
        int second;
        std::uint32_t seen;
        int kind;
        std::uint32_t stored;
    } rows[] = {
        {0, 0, Screen::kTutorialQualifying, pb::TUTORIAL_GHOST_COMPETITION},
        {200'000, pb::TUTORIAL_GHOST_COMPETITION, Screen::kTutorialFinal, pb::TUTORIAL_COMPETITION_QUALIFIED},
        {200'000, pb::TUTORIAL_GHOST_COMPETITION | pb::TUTORIAL_COMPETITION_QUALIFIED, Screen::kTutorialNone, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second + row.kind);
        // Advance takes a step and not a time, so the step is the distance from the clock's
        // present second: 0 for the first row, 200,000 for the second and 0 again for the third.
        clock.Advance(std::chrono::seconds(kStart + row.second - clock.UtcSeconds()));
        SetTutorials(row.seen);
        Open();
        EXPECT_EQ(screen->GetTutorialKind(), row.kind);
        // Checked before any key is pressed, so the tutorial must be marked as seen on opening and
        // not on closing. For the last row stored is 0 and the check holds by itself.
        EXPECT_EQ(Mode::GameInfo::GetInstance().GetUserData().tutorials & row.stored, row.stored);
        if (row.kind != Screen::kTutorialNone) {
            ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetTutorialMovie().IsInEnd(); }));
            EXPECT_EQ(menu::GetInt(screen->GetTutorialMovie(), "scene_type_sel00"), row.kind);
            Press(kAccel);
        }
        ASSERT_TRUE(ToView());
        // The cursor is not moved first, so this also shows that the question opens on yes.
        Press(kAccel);
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
        EXPECT_EQ(screen->GetEndId(), Screen::kEndYes);
        EXPECT_EQ(Accessor().m_RootId, pb::GHOST_COMPETITION);
        EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_COMPETITION);
        EXPECT_EQ(Accessor().GetSelectedGhost()->GetCarId(), kFirstPlace);
        screen->Remove();
        // The choice stays in the accessor after the screen is gone, so the earlier car and root
        // are put back by hand for the next row.
        Accessor().m_def_Car.car.set_car_id(kEarlier);
        Accessor().m_RootId = TargetDataAccessor::kRootInitial;
    }
}

TEST_F(Competition, TheTitleShowsTheStandingAndThePlatesOfItsCompetitionForFiveSecondsAtLeast) {
    // The sign and the size of the result are shown apart: -1234 gives flg_minus 1 with an
    // advantage of 1234, 560 gives 0 with 560, and a result of zero has a flag value of its own,
    // 2.
    const struct {
        int result;
        int minus;
        int advantage;
    } rows[] = {{0, 2, 0}, {-1234, 1, 1234}, {560, 0, 560}};
    // Competition 6 shows the second group of six plates: bits 6 to 9, the last mark from bit 6.
    Manager().AddEarnedNamePlate(7);
    Manager().AddEarnedNamePlate(10);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        SetStanding(row.result, 12);
        Open();
        int frames = 0;
        ASSERT_TRUE(Load(
            [&] {
                Frame();
                ++frames;
            },
            [&] { return screen->IsInTitle() && screen->GetTitleMovie().IsInEnd(); }));
        FlashCommonInOut& title = screen->GetTitleMovie();
        EXPECT_EQ(menu::GetInt(title, "flg_minus"), row.minus);
        EXPECT_EQ(menu::GetInt(title, "whole_1st_adv00"), row.advantage);
        EXPECT_EQ(menu::GetInt(title, "whole_1st_rank00"), 12);
        EXPECT_EQ(menu::GetInt(title, "whole_1st_yh_sel00"), 0);
        // The marks run against the plate numbers: plate 7 sets n_plate_st03 and plate 10 sets
        // n_plate_st00. Plates 8 and 9 were not added, so the two marks between stay 0.
        EXPECT_EQ(menu::GetInt(title, "n_plate_st03"), 1);
        EXPECT_EQ(menu::GetInt(title, "n_plate_st02"), 0);
        EXPECT_EQ(menu::GetInt(title, "n_plate_st01"), 0);
        EXPECT_EQ(menu::GetInt(title, "n_plate_st00"), 1);
        // Frames run inside Shoot are not added to the counter, so this row counts fewer than the
        // others.
        if (row.result == -1234) {
            Shoot("target-competition-title", title);
        }
        // Taken once the title has come in, so the difference below leaves out the loading and the
        // movie's entrance.
        const int inAt = frames;
        ASSERT_TRUE(Load(
            [&] {
                Frame();
                ++frames;
            },
            [&] { return screen->IsInView(); }));
        // A lower bound, 20 frames under kTitleFrames; a title that stays longer passes too.
        EXPECT_GE(frames - inAt, Screen::kTitleFrames - 20);
        screen->Remove();
    }
}

TEST_F(Competition, NoOrTimeUpOnNoBringsBackTheEarlierTarget) {
    for (const bool timeUp : {false, true}) {
        SCOPED_TRACE(timeUp ? "time-up" : "no");
        // A value that neither way of leaving would write, so that it shows whether the memory was
        // kept or overwritten.
        TargetMenuMemory::Get().rootId = pb::GHOST_SELECT_BY_LEVEL;
        Open();
        ASSERT_TRUE(ToView());
        Shoot("target-competition-ghost", screen->GetViewMovie());
        Press(kRight);
        EXPECT_EQ(screen->GetSelSelect(), Screen::kNo);
        if (timeUp) {
            // Leaves a count of one, so the time runs out within a few frames while the cursor
            // still rests on no.
            TargetMenuState::GetTimer().Start(1);
        } else {
            Press(kAccel);
        }
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
        EXPECT_EQ(screen->GetEndId(), timeUp ? Screen::kEndTimeUp : Screen::kEndNo);
        EXPECT_EQ(Accessor().m_RootId, TargetDataAccessor::kRootInitial);
        // Leaving with no keeps the way the earlier target was found.
        EXPECT_EQ(TargetMenuMemory::Get().rootId,
                  timeUp ? TargetDataAccessor::kRootInitial : pb::GHOST_SELECT_BY_LEVEL);
        EXPECT_EQ(Accessor().GetSelectedGhost()->GetCarId(), kEarlier);
        screen->Remove();
        // The countdown is shared by the screens, so without a restart the next row would open
        // with its time already used up.
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
    }
}

// With no key pressed, the yes under the cursor counts as the answer. The end id says time-up here
// and also after a time-up on no, so the root in the accessor is what tells the two apart.
TEST_F(Competition, TimeUpOnYesRacesTheFirstPlace) {
    Open();
    ASSERT_TRUE(ToView());
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndTimeUp);
    EXPECT_EQ(Accessor().m_RootId, pb::GHOST_COMPETITION);
    EXPECT_EQ(Accessor().GetSelectedGhost()->GetCarId(), kFirstPlace);
}

}  // namespace
}  // namespace test
