/*
 * Pins down how StepRunner walks a table of modes and how LayoutScreen takes its movies, files and
 * nested parts through creation, loading, updating, drawing, ending and release. The screen tests
 * build small LayoutScreen subclasses that add member movies in their constructors and record what
 * the hooks saw. Loading and an ordinary removal move on with the updates, so the tests keep
 * updating inside WaitUntil until the screen says it is done. Drawing is checked by counting the
 * pixels of a colour in a rendered frame.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

using testing::ElementsAre;

/// Records what its steps and entries do, in order.
class Stepper {
public:
    // The values leave a gap: 4 to 6 lie between modes of the table but have no row.
    enum Step : int { kStart = 0, kEnter = 1, kOnlyEnter = 2, kRedirect = 3, kIdle = 7 };

    Stepper() : steps(*this, "Stepper", kRows, kStart) {}

    void Start() { log.push_back("start"); }
    void Idle() { log.push_back("idle"); }
    void Entered() { log.push_back("entered"); }
    // Runs as the entry of kRedirect, so this Go is nested in the change to kRedirect.
    void Redirect() { steps.Go(kStart); }

    // A row holds a mode, the step for each run and an optional entry called once when the mode is
    // set. A null step leaves the earlier step in place.
    static constexpr StepRunner<Stepper, Step>::Row kRows[] = {
        {kStart, &Stepper::Start},
        {kEnter, &Stepper::Idle, &Stepper::Entered},
        {kOnlyEnter, nullptr, &Stepper::Entered},
        {kRedirect, &Stepper::Idle, &Stepper::Redirect},
        {kIdle, &Stepper::Idle},
    };

    std::vector<std::string> log;
    StepRunner<Stepper, Step> steps;
};

TEST(StepRunner, AModeEntersOnceAndThenStepsEachFrame) {
    Stepper stepper;
    EXPECT_EQ(stepper.steps.GetMode(), Stepper::kStart);
    stepper.steps.Run();
    EXPECT_TRUE(stepper.steps.Go(Stepper::kEnter));
    stepper.steps.Run();
    stepper.steps.Run();
    EXPECT_THAT(stepper.log, ElementsAre("start", "entered", "idle", "idle"));

    stepper.log.clear();
    // Back to kStart first, so that the step kept by kOnlyEnter is Start, which the log can tell
    // from Idle.
    stepper.steps.Go(Stepper::kStart);
    EXPECT_TRUE(stepper.steps.Go(Stepper::kOnlyEnter));
    stepper.steps.Run();
    EXPECT_THAT(stepper.log, ElementsAre("entered", "start")) << "an entry without a step keeps the current one";
    EXPECT_EQ(stepper.steps.GetMode(), Stepper::kOnlyEnter);

    stepper.log.clear();
    // The nested Go(kStart) must be overwritten by the row of kRedirect, so the next run logs
    // "idle" and not "start".
    stepper.steps.Go(Stepper::kRedirect);
    stepper.steps.Run();
    EXPECT_THAT(stepper.log, ElementsAre("idle")) << "the row's own step wins over a Go in its entry";
    EXPECT_EQ(stepper.steps.GetMode(), Stepper::kRedirect) << "and so does its mode";
}

TEST(StepRunner, AModeOutsideTheTableChangesNothing) {
    Stepper stepper;
    stepper.steps.Go(Stepper::kIdle);
    // One value below the table, two in its gap, one just past its end and one far off. A check of
    // the bounds alone would let 4 and 6 through.
    for (const int mode : {-1, 4, 6, 8, 999}) {
        EXPECT_FALSE(stepper.steps.Go(static_cast<Stepper::Step>(mode))) << mode;
    }
    stepper.steps.Run();
    EXPECT_THAT(stepper.log, ElementsAre("idle"));
    EXPECT_EQ(stepper.steps.GetMode(), Stepper::kIdle);
}

/// A red box under a white one of a quarter its size.
class TwoMovies final : public LayoutScreen {
public:
    TwoMovies() {
        // The order of adding is the order of drawing, so front comes out above back.
        AddMovie(back);
        AddMovie(front);
    }

    using LayoutScreen::RegisterDraw;
    using LayoutScreen::SetEnd;
    using LayoutScreen::SetMoviesDrawn;

    // Runs after the movies have taken their frame. Tests clear the list before the Update they
    // look at, because earlier updates add to it too.
    void OnUpdate() override { frontPlaying.push_back(front.IsInOutPlaying()); }

    FlashCommonInOut back{"TEST/BACK"};
    FlashCommonInOut front{"TEST/FRONT"};
    std::vector<bool> frontPlaying;
};

class LayoutScreenTest : public LayoutFixture {
protected:
    // The back is 20 x 20 = 400 red pixels and the front covers 10 x 10 = 100 of them in white,
    // which leaves the 300 red ones expected below.
    LayoutScreenTest() {
        SaveInOutMovie("TEST/BACK", {0, 0, 20, 20}, {255, 0, 0, 255});
        SaveInOutMovie("TEST/FRONT", {0, 0, 10, 10});
    }
    // The layer manager is shared by the whole process, so what a test registered must not reach
    // the next one.
    ~LayoutScreenTest() override { LayoutLayerMgr::GetInstance().Clear(); }

    // Create starts the load and the updates carry it on. The comma operator drops what Update
    // gives and answers with the loading state. A failed ASSERT_TRUE leaves this function only,
    // not the test that called it.
    static void Load(TwoMovies& screen) {
        screen.Create();
        ASSERT_TRUE(WaitUntil([&] { return screen.Update(), !screen.IsLoading(); }));
    }
};

TEST_F(LayoutScreenTest, TheMoviesLoadUpdateAndDrawTogetherInTheirOrder) {
    TwoMovies screen;
    Load(screen);
    EXPECT_TRUE(screen.back.IsCreated() && screen.front.IsCreated());
    screen.RegisterDraw(LayoutLayerMgr::kUser1, 40);
    EXPECT_EQ(DrawFrame().Count(kRed), 0) << "created hidden";

    screen.SetMoviesDrawn(true);
    const Picture both = DrawFrame();
    EXPECT_EQ(both.Count(kWhite), 100);
    EXPECT_EQ(both.Count(kRed), 300) << "the later movie lies on top";
    // Without the front, the 100 pixels beneath it show red again: 300 + 100 = 400.
    screen.front.SetDrawEnable(false);
    EXPECT_EQ(DrawFrame().Count(kRed), 400);

    // In is only a request until the movie's next update. If OnUpdate came before the movies, it
    // would still note false here.
    screen.front.In();
    screen.frontPlaying.clear();
    screen.Update();
    EXPECT_THAT(screen.frontPlaying, ElementsAre(true)) << "the screen's step sees its movies' frame";

    screen.SetEnd(true);
    EXPECT_TRUE(screen.IsEnd());
    // Remove only begins the release, so the screen has to be updated until IsRemoving turns
    // false.
    screen.Remove();
    EXPECT_TRUE(screen.IsRemoving());
    ASSERT_TRUE(WaitUntil([&] { return screen.Update(), !screen.IsRemoving(); }));
    EXPECT_FALSE(screen.back.IsCreated() || screen.front.IsCreated());

    Load(screen);
    EXPECT_FALSE(screen.IsEnd()) << "a new Create clears the end";
}

TEST_F(LayoutScreenTest, ARegisteredDrawGoesWithTheScreen) {
    auto screen = std::make_unique<TwoMovies>();
    Load(*screen);
    screen->SetMoviesDrawn(true);
    screen->RegisterDraw(LayoutLayerMgr::kUser1, 40);
    EXPECT_EQ(DrawFrame().Count(kWhite), 100);
    // The registration must end with the screen, or the next DrawFrame would call into a destroyed
    // object.
    screen.reset();
    EXPECT_EQ(DrawFrame().Count(kRed), 0);
}

/// Steps before its movies, holds them still once it has ended, and releases them at once.
class SteppedFirst final : public LayoutScreen {
public:
    SteppedFirst() {
        AddMovie(back);
        AddMovie(front);
    }

    using LayoutScreen::RemoveAtOnce;
    using LayoutScreen::SetEnd;

    void OnStep() override { seenByStep.push_back(front.IsInOutPlaying()); }
    // False skips the movies' frame but not OnUpdate, which still runs.
    bool AreMoviesUpdated() const override { return !IsEnd(); }
    void OnUpdate() override { seenAfter.push_back(front.IsInOutPlaying()); }

    FlashCommonInOut back{"TEST/BACK"};
    FlashCommonInOut front{"TEST/FRONT"};
    std::vector<bool> seenByStep;
    std::vector<bool> seenAfter;
};

TEST_F(LayoutScreenTest, AScreenMayStepBeforeItsMoviesHoldThemAtItsEndAndReleaseThemAtOnce) {
    SteppedFirst screen;
    screen.Create();
    ASSERT_TRUE(WaitUntil([&] { return screen.Update(), !screen.IsLoading(); }));

    screen.front.In();
    screen.seenByStep.clear();
    screen.seenAfter.clear();
    screen.Update();
    EXPECT_THAT(screen.seenByStep, ElementsAre(false)) << "the step comes before the movies' frame";
    EXPECT_THAT(screen.seenAfter, ElementsAre(true));

    screen.front.Out();
    screen.SetEnd(true);
    // Both updates add an entry, so the hook goes on, but both are false: the Out requested above
    // has not begun to play.
    screen.Update();
    screen.Update();
    EXPECT_THAT(screen.seenAfter, ElementsAre(true, false, false))
        << "an ended screen's movies take no frame, so its out waits";

    // Unlike Remove, this needs no further Update: the movies are already gone and disabled when
    // it returns.
    screen.RemoveAtOnce();
    EXPECT_FALSE(screen.IsRemoving());
    EXPECT_FALSE(screen.back.IsCreated() || screen.front.IsCreated());
    EXPECT_FALSE(screen.back.IsUpdateEnable() || screen.front.IsUpdateEnable());
}

/// A movie that notes its label when it is asked to be released.
class NotedMovie final : public FlashCommonInOut {
public:
    NotedMovie(const char* name, const char* label, std::vector<std::string>& noted)
        : FlashCommonInOut(name), m_label(label), m_noted(noted) {}
    // The label is noted before the release is passed on, so the list shows the order of the
    // calls, and a movie released twice would appear twice.
    void Remove() override {
        m_noted.push_back(m_label);
        FlashCommonInOut::Remove();
    }

private:
    std::string m_label;
    std::vector<std::string>& m_noted;
};

/// Three movies, released in an order of its own.
class ReleasedInOrder final : public LayoutScreen {
public:
    ReleasedInOrder() {
        AddMovie(first);
        AddMovie(second);
        AddMovie(third);
    }

    using LayoutScreen::RemoveAtOnce;

    // Declared before the movies, because they keep a reference to it: it is built before them and
    // destroyed after them.
    std::vector<std::string> noted;
    NotedMovie first{"TEST/BACK", "first", noted};
    NotedMovie second{"TEST/FRONT", "second", noted};
    NotedMovie third{"TEST/FRONT", "third", noted};
};

TEST_F(LayoutScreenTest, AScreenMayReleaseItsMoviesAtOnceInAnOrderOfItsOwn) {
    ReleasedInOrder screen;
    screen.Create();
    ASSERT_TRUE(WaitUntil([&] { return screen.Update(), !screen.IsLoading(); }));

    // The third before the first; the second, left out of the order, after them.
    screen.RemoveAtOnce({&screen.third, &screen.first});
    // Each label appears once, so the pass over the remaining movies leaves out those already
    // released by the given order.
    EXPECT_THAT(screen.noted, ElementsAre("third", "first", "second"));
    EXPECT_FALSE(screen.first.IsCreated() || screen.second.IsCreated() || screen.third.IsCreated());
    EXPECT_FALSE(screen.second.IsUpdateEnable() || screen.third.IsUpdateEnable());
    EXPECT_FALSE(screen.IsRemoving());
}

/// A flow of one movie of its own and two screens.
class Flow final : public LayoutScreen {
public:
    Flow() {
        AddMovie(own);
        AddPart(first);
        AddPart(second);
    }

    using LayoutScreen::RegisterDraw;

    // Reads a movie of a part, to show whether the parts were updated before the flow's own hook.
    void OnUpdate() override { partsPlaying.push_back(first.front.IsInOutPlaying()); }

    FlashCommonInOut own{"TEST/FRONT"};
    TwoMovies first;
    TwoMovies second;
    std::vector<bool> partsPlaying;
};

TEST_F(LayoutScreenTest, AFlowTakesItsPartsThroughTheLifeCycleButDrawsOnlyItsOwnMovies) {
    Flow flow;
    flow.Create();
    ASSERT_TRUE(WaitUntil([&] { return flow.Update(), !flow.IsLoading(); }));
    for (TwoMovies* part : {&flow.first, &flow.second}) {
        EXPECT_TRUE(part->back.IsCreated() && part->front.IsCreated());
        EXPECT_EQ(part->frontPlaying.size(), flow.partsPlaying.size()) << "each part is stepped with the flow";
    }

    flow.first.front.In();
    flow.partsPlaying.clear();
    flow.Update();
    EXPECT_THAT(flow.partsPlaying, ElementsAre(true)) << "the flow's step sees its parts' frame";

    flow.RegisterDraw(LayoutLayerMgr::kUser1, 41);
    flow.own.SetDrawEnable(true);
    flow.first.SetMoviesDrawn(true);
    const Picture drawn = DrawFrame();
    EXPECT_EQ(drawn.Count(kWhite), 100);
    // The flow's own movie is white like the front of a part and lies in the same place, so only
    // the red of a back would give a drawn part away.
    EXPECT_EQ(drawn.Count(kRed), 0) << "a part draws from its own layer";

    // Gives the part an end of its own, which the Create further down has to clear.
    flow.second.SetEnd(true);
    flow.Remove();
    EXPECT_TRUE(flow.IsRemoving());
    ASSERT_TRUE(WaitUntil([&] { return flow.Update(), !flow.IsRemoving(); }));
    EXPECT_FALSE(flow.own.IsCreated() || flow.first.back.IsCreated() || flow.second.front.IsCreated());

    flow.Create();
    EXPECT_FALSE(flow.second.IsEnd()) << "a new Create creates the parts afresh";
}

/// One movie and a file of its own, which takes as many steps to load as it is given; it ends by its own count.
class WithFile final : public LayoutScreen {
public:
    WithFile() { AddMovie(movie); }

    using LayoutScreen::UpdateMovies;

    bool IsEnd() const override { return updates >= 2; }
    void OnUpdate() override { ++updates; }
    // Being asked is what moves the file on, so each call counts as a step. With fileStepsToLoad
    // at 0 the first call already answers that it has loaded.
    bool IsLoadingFiles() override {
        ++fileSteps;
        return fileSteps < fileStepsToLoad;
    }

    FlashCommonInOut movie{"TEST/FRONT"};
    int fileStepsToLoad = 0;
    int fileSteps = 0;
    int updates = 0;
};

TEST_F(LayoutScreenTest, AScreenLoadsItsOwnFilesBesideItsMoviesAndMayStepThemWithoutItsWork) {
    WithFile screen;
    screen.fileStepsToLoad = 1000;
    screen.Create();
    EXPECT_TRUE(screen.IsLoading());
    EXPECT_EQ(screen.fileSteps, 1) << "the file takes its step while the movie still loads";
    ASSERT_TRUE(WaitUntil([&] { return screen.UpdateMovies(), screen.movie.IsCreated(); }));
    EXPECT_EQ(screen.updates, 0) << "the movies' step is not the screen's";
    EXPECT_TRUE(screen.IsLoading()) << "the movie has loaded, the file not";
    // If fileSteps is 2, the goal becomes 4: the next call makes it 3 < 4, still loading, and the
    // one after 4 < 4, loaded.
    screen.fileStepsToLoad = screen.fileSteps + 2;
    EXPECT_TRUE(screen.IsLoading());
    EXPECT_FALSE(screen.IsLoading());

    screen.movie.In();
    screen.UpdateMovies();
    EXPECT_TRUE(screen.movie.IsInOutPlaying()) << "the request was written by the movies' step";

    const LayoutScreen& base = screen;
    // updates is still 0, since UpdateMovies does not call OnUpdate. The two full updates below
    // bring it to 2, where IsEnd turns true.
    EXPECT_FALSE(base.IsEnd());
    screen.Update();
    screen.Update();
    EXPECT_TRUE(base.IsEnd()) << "the screen's own end answers through the skeleton";
}

/// Two movies that are released together.
class Together final : public LayoutScreen {
public:
    Together() {
        AddMovie(back);
        AddMovie(front);
    }

    // Replaces the skeleton's rule, under which one movie being removed is enough.
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }

    FlashCommonInOut back{"TEST/BACK"};
    FlashCommonInOut front{"TEST/FRONT"};
};

TEST_F(LayoutScreenTest, AScreenWhoseMoviesGoTogetherIsRemovingOnlyWhileEveryOneIs) {
    Together screen;
    screen.Create();
    ASSERT_TRUE(WaitUntil([&] { return screen.Update(), !screen.IsLoading(); }));
    screen.front.Remove();
    EXPECT_FALSE(screen.IsRemoving());
    // The qualified name bypasses the override, so both rules are asked about the same state:
    // front is going and back is not.
    EXPECT_TRUE(screen.LayoutScreen::IsRemoving()) << "where the skeleton waits for any";
    screen.back.Remove();
    EXPECT_TRUE(screen.IsRemoving());
    screen.Update();
    EXPECT_FALSE(screen.IsRemoving());
}

}  // namespace
}  // namespace test
