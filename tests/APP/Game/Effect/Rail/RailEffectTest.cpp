/*
 * Drives the rail runner and firework managers through their static functions, on small data files
 * that the tests write. The usual order is to write the files, call Initialize, call IsLoading
 * until it says false, then make one request and one Update per frame, and read the runners
 * through GetSlot. Loading turns the rail and model names of a set's parameters into indices, and
 * runner n of a slot follows parameter n of its set. Each manager is a single shared instance, so
 * one left over from a test has to be finalized before the next test begins.
 */
#include "APP/Game/Effect/Rail/RailEffectManager.h"
#include "APP/Game/Effect/Rail/RailFormat.h"
#include "tests/APP/Game/Effect/Stage/StageEffectFixture.h"

namespace test {
namespace {

using Game::FireworksManager;
using Game::RailEffectManager;
using Game::RailRunner;
using Game::RailRunnerManager;
using Game::RailRunnerSlot;

// Both folders have the same layout: Rail/ for the points, Model/ for the models and Info/ for the
// set scripts. Paths are made by plain concatenation, so the slash at the end is needed.
constexpr const char* kRunnerFolder = "data/Effect/RailRunner/TKYD/";
constexpr const char* kFireworksFolder = "data/Effect/FireWorks/TKYD/";
// A request carries these eleven characters before the set's name: SET_RR is asked for as
// EnvEffect00SET_RR.
constexpr const char* kPrefix = "EnvEffect00";

class RailEffectTest : public StageEffectFixture {
protected:
    void SetUp() override {
        StageEffectFixture::SetUp();
        // The night flag belongs to the shared GameInfo, so it gets a known value before each
        // test.
        Mode::GameInfo::GetInstance().SetNight(false);
    }

    // Finalize logs a message when there is no instance, so each manager is looked for first. A
    // test may therefore finalize one itself or never create it.
    void TearDown() override {
        if (RailRunnerManager::GetInstance() != nullptr) {
            RailRunnerManager::Finalize();
        }
        if (FireworksManager::GetInstance() != nullptr) {
            FireworksManager::Finalize();
        }
        StageEffectFixture::TearDown();
    }

    // A rail file is bare point records with no header or count, so two points make 24 bytes. The
    // length is counted as 12 bytes a point, so RailPointRecord must stay exactly that size.
    static void WriteRail(const std::string& path, const std::vector<qoVector3>& points) {
        std::vector<Game::RailPointRecord> records;
        for (const qoVector3& point : points) {
            records.push_back({point.x, point.y, point.z});
        }
        WriteFile(path, {reinterpret_cast<const std::uint8_t*>(records.data()), records.size() * 12});
    }

    // Each text in params is a whole lua table and becomes one parameter, in the order given. Only
    // the name inside the script is matched by requests; the file for SET_RR is called
    // SET_SET_RR.lua.
    static void WriteSet(const std::string& folder, const std::string& name, const std::vector<std::string>& params) {
        std::string text = "SET = {name = \"" + name + "\",\n";
        for (const std::string& param : params) {
            text += "  " + param + ",\n";
        }
        WriteFile(folder + "Info/SET_" + name + ".lua", text + "}\n");
    }

    /// Loading calls until IsLoading says false.
    template <class Manager>
    static int Load() {
        // The call that says false is counted too: true, true, false gives 3.
        int calls = 1;
        while (Manager::IsLoading()) {
            ++calls;
            // A loader that never finishes fails the test here instead of hanging it. ADD_FAILURE
            // does not leave the loop, so the break is needed.
            if (calls > 1000) {
                ADD_FAILURE() << "loading never ends";
                break;
            }
        }
        return calls;
    }

    /// One frame of the race that asks for the set.
    template <class Manager>
    static void Frame(const std::string& set, float timeStep = 1.0f) {
        // The request holds for one frame only. An Update without one before it frees the slot, so
        // it is repeated every frame.
        Manager::RequestEffectSet(kPrefix + set);
        Manager::Update(timeStep);
    }

    // The reference points into the manager's slot, so a test can keep it and see the new values
    // after each frame, but not beyond Finalize.
    static const RailRunner& Runner(const RailEffectManager& manager, int slot = 0, int runner = 0) {
        return manager.GetSlot(slot).mRunner[runner];
    }
};

TEST_F(RailEffectTest, VersusRaceLoadsNothingAndShowsNothing) {
    // The rail, model and set are all valid, so the zero counts below come from the race mode and
    // not from absent data.
    WriteRail(std::string(kRunnerFolder) + "Rail/r01.bin", {{0, 0, 0}, {0, 0, 100}});
    WriteModel(std::string(kRunnerFolder) + "Model/bird");
    WriteSet(kRunnerFolder, "SET_RR", {R"({name = "r01", model = "bird", float5 = 1})"});
    Mode::GameInfo::GetInstance().SetModeIds({.current = Mode::kModeVersusRace});
    ASSERT_TRUE(RailRunnerManager::Initialize());
    // The very first call says false, so no loading step is left to run.
    EXPECT_FALSE(RailRunnerManager::IsLoading());
    Frame<RailRunnerManager>("SET_RR");
    Frame<RailRunnerManager>("SET_RR");
    const RailRunnerManager& manager = *RailRunnerManager::GetInstance();
    EXPECT_EQ(manager.GetRailCount(), 0);
    EXPECT_EQ(manager.GetModelCount(), 0);
    EXPECT_EQ(manager.GetSlot(0).mState, RailRunnerSlot::kFree);
}

TEST_F(RailEffectTest, TwinsLoadInTheirOwnSteps) {
    for (const char* folder : {kRunnerFolder, kFireworksFolder}) {
        WriteRail(std::string(folder) + "Rail/r01.bin", {{0, 0, 0}, {0, 0, 100}});
        for (int frame = 1; frame <= 12; ++frame) {
            // The number is padded to three digits, bird009 and then bird010, so that name order
            // and frame order agree.
            WriteModel(std::string(folder) + "Model/bird" + (frame < 10 ? "00" : "0") + std::to_string(frame));
        }
    }
    ASSERT_TRUE(RailRunnerManager::Initialize());
    // Rails, texture names, model names, 12 textures, 12 models and the sets.
    EXPECT_EQ(Load<RailRunnerManager>(), 3 + 12 + 12 + 1 + 1);
    EXPECT_EQ(RailRunnerManager::GetInstance()->GetModelCount(), 12);
    // An index is the manager's base plus the model's place in the list. Rail runners count from
    // 0x41000000 and fireworks from 0x41600000, so the twelfth firework model is 0x4160000B and
    // both managers can hold models at once.
    EXPECT_EQ(RailRunnerManager::GetInstance()->GetModelIndex(3), 0x41000003u);
    EXPECT_TRUE(HasModel(0x41000000));

    // Rail runners take one model per call and need a last call that says false, 29 in all.
    // Fireworks take up to ten models per call and their last step itself says false, which makes
    // 6.
    ASSERT_TRUE(FireworksManager::Initialize());
    // Rails, all textures, model names, 10 and 2 models, and the sets, which end loading.
    EXPECT_EQ(Load<FireworksManager>(), 3 + 2 + 1);
    EXPECT_TRUE(HasModel(0x4160000B));
    FireworksManager::Finalize();
    EXPECT_FALSE(HasModel(0x4160000B));
    EXPECT_NE(CaptureLog(FireworksManager::Finalize).find("Game::FireworksManager::Finalize() : It has not been"),
              std::string::npos);
    // Without an instance the answer is false, so a loop that waits for loading ends.
    EXPECT_NE(CaptureLog([] { EXPECT_FALSE(FireworksManager::IsLoading()); }).find("has not been generated yet"),
              std::string::npos);
}

TEST_F(RailEffectTest, FramesAreSortedByTheirNumbersAndAModelOfItsOwnEndsTheScan) {
    // In name order the frames are found as 3, 1, then the stand-alone model, then 2, which is never reached.
    for (const char* name : {"bird_a003", "bird_ab001", "bird_abc", "bird_abc002"}) {
        // bird_a and bird_ab, the names without their three digits, both begin bird_abc, so these
        // files count as frames of that model.
        WriteModel(std::string(kRunnerFolder) + "Model/" + name);
    }
    WriteModel(std::string(kRunnerFolder) + "Model/x");
    WriteRail(std::string(kRunnerFolder) + "Rail/lane_a.bin", {{0, 0, 0}, {0, 0, 100}});
    // The second parameter names a model and a rail that do not exist. It must stay in the set
    // with no models and path -1, and not disturb its neighbours.
    WriteSet(kRunnerFolder, "SET_RR",
             {R"({name = "lane_a_left", model = "bird_abc"})", R"({name = "lane_b", model = "plane"})",
              R"({name = "lane_a", model = "x"})"});
    ASSERT_TRUE(RailRunnerManager::Initialize());
    Load<RailRunnerManager>();
    RailRunnerManager& manager = *RailRunnerManager::GetInstance();
    EffectSet set;
    ASSERT_TRUE(manager.GetSets().GetEffectSet(0, &set));
    const EffectSetParam& birds = set.mParam[0];
    ASSERT_EQ(birds.mModelNum, 3);
    // GetModelIndex counts in name order while mModelID is sorted by frame number, 0, 1, 3, so the
    // places run backwards: 2, 1, 0.
    EXPECT_EQ(birds.mModelID[0], static_cast<int>(manager.GetModelIndex(2)));  // bird_abc, number 0.
    EXPECT_EQ(birds.mModelID[1], static_cast<int>(manager.GetModelIndex(1)));  // bird_ab001.
    EXPECT_EQ(birds.mModelID[2], static_cast<int>(manager.GetModelIndex(0)));  // bird_a003.
    EXPECT_EQ(birds.mPathID, 0);                                               // "lane_a" begins its name.
    EXPECT_EQ(set.mParam[1].mModelNum, 0);
    EXPECT_EQ(set.mParam[1].mPathID, -1);
    EXPECT_EQ(set.mParam[2].mModelNum, 1);  // A name shorter than a frame number is a model of its own.
}

TEST_F(RailEffectTest, RunnerWaitsItsDelayFollowsTheRailAndFinishesShortOfTheEnd) {
    WriteRail(std::string(kRunnerFolder) + "Rail/r01.bin", {{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
    WriteModel(std::string(kRunnerFolder) + "Model/bird");
    // float5 is the distance covered in a frame of step 1, int4 the delay before the first move,
    // and int7 = 1 makes the runner start over.
    WriteSet(kRunnerFolder, "SET_RR",
             {R"({name = "r01", model = "bird", int4 = 2, float5 = 120, vec2 = {1, 1, 1}, vec3 = {1, 0, -1}})",
              R"({name = "r01", model = "bird", float5 = 120, int7 = 1})",
              R"({name = "none", model = "bird", float5 = 120})"});
    ASSERT_TRUE(RailRunnerManager::Initialize());
    Load<RailRunnerManager>();
    const RailRunnerManager& manager = *RailRunnerManager::GetInstance();

    Frame<RailRunnerManager>("SET_RR");
    ASSERT_EQ(manager.GetSlot(0).mState, RailRunnerSlot::kRunning);
    const RailRunner& runner = Runner(manager);
    // mTimer is also the runner's state: above zero it waits, at zero it moves, and -1 means
    // finished. The starting frame only sets the delay, so two more frames bring it from 2 to 0
    // without a move.
    EXPECT_EQ(runner.mTimer, 2.0f);
    EXPECT_EQ(Runner(manager, 0, 2).mTimer, -1.0f);  // Its rail is missing: finished at the start.
    Frame<RailRunnerManager>("SET_RR");
    Frame<RailRunnerManager>("SET_RR");
    EXPECT_EQ(runner.mTimer, 0.0f);
    EXPECT_EQ(runner.mPos.z, 0.0f);
    // The fifth move goes from 480 to 600, across the middle point at 500. Passing a point must
    // neither lose nor add distance.
    for (int move = 1; move <= 7; ++move) {
        Frame<RailRunnerManager>("SET_RR");
        EXPECT_NEAR(runner.mPos.z, 120.0f * move, 1.0f) << "move " << move;
        // The rail runs straight along z, so the runner's forward axis stays z and its up axis y.
        EXPECT_NEAR(runner.mMatrix.m[2][2], 1.0f, 0.001f);
        EXPECT_NEAR(runner.mMatrix.m[1][1], 1.0f, 0.001f);
    }
    // At 840 the middle point is behind, and mPoint is the last point, which the runner is heading
    // for. 160 are left, more than a step of 120, so it still runs.
    EXPECT_EQ(runner.mPoint, 2);
    EXPECT_EQ(runner.mTimer, 0.0f);
    Frame<RailRunnerManager>("SET_RR");  // 960 is 40 short of the end, less than one step.
    EXPECT_EQ(runner.mTimer, -1.0f);

    // The repeating runner started again at once, with no delay.
    const RailRunner& repeating = Runner(manager, 0, 1);
    // Positions come in steps of 120, so one of 100 or less can only be the start of the rail.
    while (repeating.mPos.z > 100.0f) {
        Frame<RailRunnerManager>("SET_RR");
    }
    EXPECT_EQ(repeating.mTimer, 0.0f);
    EXPECT_EQ(runner.mTimer, -1.0f);

    // Not asked for: the slot is free at once.
    RailRunnerManager::Update(1.0f);
    EXPECT_EQ(manager.GetSlot(0).mState, RailRunnerSlot::kFree);
}

TEST_F(RailEffectTest, SlowMotionStillStartsTheRunnerAndAOnePointRailStaysANumber) {
    WriteRail(std::string(kRunnerFolder) + "Rail/one.bin", {{5, 0, 5}});
    WriteRail(std::string(kRunnerFolder) + "Rail/two.bin", {{0, 0, 0}, {0, 0, 1000}});
    WriteModel(std::string(kRunnerFolder) + "Model/bird");
    WriteSet(
        kRunnerFolder, "SET_RR",
        {R"({name = "two", model = "bird", int4 = 1, float5 = 10})", R"({name = "one", model = "bird", float5 = 10})"});
    ASSERT_TRUE(RailRunnerManager::Initialize());
    const std::string log = CaptureLog([] { Load<RailRunnerManager>(); });
    // The single point is reported in the log, but the rail stays usable.
    EXPECT_NE(log.find("Game::RailRunnerManager::Rail::Set() : mPointNum <= 1 ."), std::string::npos) << log;
    const RailRunnerManager& manager = *RailRunnerManager::GetInstance();
    // The first frame sets the delay to 1, and the next four take it to 0.7, 0.4, 0.1 and past
    // zero. It must then stop at exactly 0, since a negative value means finished; the sixth frame
    // makes the first move.
    for (int frame = 0; frame < 6; ++frame) {
        Frame<RailRunnerManager>("SET_RR", 0.3f);
    }
    EXPECT_EQ(Runner(manager).mTimer, 0.0f);
    EXPECT_GT(Runner(manager).mPos.z, 0.0f);
    const RailRunner& still = Runner(manager, 0, 1);
    EXPECT_EQ(still.mTimer, 0.0f);
    EXPECT_EQ(still.mPos, (qoVector3{5, 0, 5}));
    // One point gives no direction, and dividing by its zero length would fill the matrix with
    // NaN.
    for (const float value : still.mMatrix.m[0]) {
        EXPECT_FALSE(std::isnan(value));
    }
    EXPECT_EQ(still.mMatrix.Row(1), (qoVector3{0, 1, 0}));
}

TEST_F(RailEffectTest, AnimationLoopsThenPausesAndLoopCountsAreUnsigned) {
    WriteRail(std::string(kRunnerFolder) + "Rail/r01.bin", {{0, 0, 0}, {0, 0, 1000}});
    ASSERT_TRUE(RailRunnerManager::Initialize());
    Load<RailRunnerManager>();
    const RailRunnerManager& manager = *RailRunnerManager::GetInstance();
    // Steps a runner that belongs to no slot and returns the frame shown after each step as one
    // digit, so a whole sequence is compared at once. The fields are set between ResetRunner,
    // which would overwrite them, and StartRunner.
    const auto frames = [&](int loops, float pause, int steps) {
        RailRunner runner;
        manager.ResetRunner(runner);
        runner.mRail = 0;
        runner.mModelNum = 3;
        runner.mRate = 1.0f;
        runner.mLoopNum = loops;
        runner.mPauseSec = 1;
        runner.mPauseTimer = pause;
        manager.StartRunner(runner);
        std::string shown;
        for (int step = 0; step < steps; ++step) {
            manager.StepRunner(runner, 1.0f);
            shown += static_cast<char>('0' + runner.mFrame);
        }
        return shown;
    };
    // Two loops of three frames, then a pause of 60 frames.
    EXPECT_EQ(frames(2, 0.0f, 12), "001201200000");
    // Steps 0 to 6 show the two loops. Then come 62 zeros, the 60 of the pause and the two seen at
    // the start, up to step 68, so step 69 is the first to show frame 1 again.
    EXPECT_EQ(frames(2, 0.0f, 70).substr(66), "0001");
    EXPECT_EQ(frames(0, 0.0f, 12), "001200000000");  // No count: a pause after every loop.
    // Read as unsigned, -1 is the largest possible count, so no pause comes.
    EXPECT_EQ(frames(-1, 0.0f, 12), "001201201201");
    EXPECT_EQ(frames(-1, 60.0f, 63), std::string(62, '0') + "1");  // As a firework starts.
}

TEST_F(RailEffectTest, FireworksRestartEndTheirSlotAndSoundByDistance) {
    WriteRail(std::string(kFireworksFolder) + "Rail/up.bin", {{0, 0, 0}, {0, 100, 0}});
    WriteModel(std::string(kFireworksFolder) + "Model/burst");
    WriteSet(kFireworksFolder, "SET_FW_Up", {R"({name = "up", model = "burst", float5 = 30, int7 = 1})"});
    WriteSet(kFireworksFolder, "SET_FW_None", {R"({name = "none", model = "burst", float5 = 30})"});
    ASSERT_TRUE(FireworksManager::Initialize());
    Load<FireworksManager>();
    const FireworksManager& manager = *FireworksManager::GetInstance();
    FireworksManager::SetSoundEnable(1);

    Frame<FireworksManager>("SET_FW_Up");
    EXPECT_EQ(Runner(manager).mRepeat, 0xF05B);
    // At 30 a frame, three moves reach 90, and the 10 left are less than a step. Ten more frames
    // therefore include at least one restart.
    for (int frame = 0; frame < 10; ++frame) {
        Frame<FireworksManager>("SET_FW_Up");
    }
    EXPECT_EQ(Runner(manager).mTimer, 0.0f);
    EXPECT_LT(Runner(manager).mPos.y, 100.0f);  // Back at the start of its rail.
    // The counter rises once per frame while sound is on, 1 + 10 here, and keeps its value when
    // sound is turned off.
    EXPECT_EQ(manager.GetSoundCounter(), 11);
    FireworksManager::SetSoundEnable(0);
    Frame<FireworksManager>("SET_FW_Up");
    EXPECT_EQ(manager.GetSoundCounter(), 11);

    // A slot whose runners have all finished is free again, though it is still asked for.
    Frame<FireworksManager>("SET_FW_None");
    // The set that is no longer asked for gives up slot 0 in the same frame, so the new one can
    // take it at once.
    EXPECT_EQ(manager.GetSlot(0).mName, "SET_FW_None");
    // The only runner has no rail and is finished from the start, yet the slot counts as running
    // until the next Update looks at it.
    EXPECT_EQ(manager.GetSlot(0).mState, RailRunnerSlot::kRunning);
    Frame<FireworksManager>("SET_FW_None");
    EXPECT_EQ(manager.GetSlot(0).mState, RailRunnerSlot::kFree);

    EXPECT_EQ(FireworksManager::GetVolume(13000.0f), 1.0f);
    EXPECT_EQ(FireworksManager::GetVolume(16500.0f), 0.5f);
    // Falling on at the rate of the two values above would give about -0.71 here, so the volume is
    // held at zero.
    EXPECT_EQ(FireworksManager::GetVolume(25000.0f), 0.0f);
}

TEST_F(RailEffectTest, TheRailListTakes256Files) {
    for (int rail = 0; rail < 257; ++rail) {
        // Counting from 1000 keeps four digits in every name, so name order is number order and
        // r1256, the last, is the one left out.
        WriteRail(std::string(kRunnerFolder) + "Rail/r" + std::to_string(1000 + rail) + ".bin", {{0, 0, 0}, {0, 0, 1}});
    }
    ASSERT_TRUE(RailRunnerManager::Initialize());
    Load<RailRunnerManager>();
    const RailRunnerManager& manager = *RailRunnerManager::GetInstance();
    EXPECT_EQ(manager.GetRailCount(), 256);
    EXPECT_EQ(manager.GetRailName(255), "r1255.bin");
    // A rail or point outside the list gives null. Each rail here has points 0 and 1, so point 2
    // is already outside.
    EXPECT_EQ(manager.GetRailPoint(-1, 0), nullptr);
    EXPECT_EQ(manager.GetRailPoint(0, 2), nullptr);
    EXPECT_NE(manager.GetRailPoint(255, 1), nullptr);
}

}  // namespace
}  // namespace test
