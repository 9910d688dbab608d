/*
 * Tests the player that runs effect sets read from Lua files while the course asks for them. Start
 * loads the stage's files, reads the sets and binds their entries to those files. From then on
 * each frame makes its requests and calls Update, which gives a requested set a slot, creates its
 * instances, and winds down the slots of sets no longer asked for. Slots and bank ids are the
 * shared, limited resources, so most tests end by checking that they are free again. The last
 * tests run the same path through EffectManager and with the starter data.
 */
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/Effect/Stage/StgEffectSetPlayer.h"
#include "engine/Motion/Actor.h"
#include "tests/APP/Game/Effect/Stage/StageEffectFixture.h"

namespace test {
namespace {

constexpr const char* kPrefix = "EnvEffect00";  ///< What the course puts before a set's name.
// vec2 is the entry's position, which the delay test reads back from row 3 of its world matrix. No
// int4 is given, so this entry sets no delay.
constexpr const char* kLamp = R"({name = "spin.ACT", model = "lamp.qod", vec2 = {1, 2, 3}, float5 = 1})";

// Requests carry the prefix, but a slot stores the bare set name. This prefix and the
// "EFFECT_POS_" used with the starter data are both eleven characters long, so no other length is
// tried here.
std::string Key(const std::string& name) {
    return kPrefix + name;
}

class StgEffectSetPlayerTest : public StageEffectFixture {
protected:
    // Puts one model and one motion on disk for every test. The set files are left to the tests,
    // which must write them before Start, since that is when they are read.
    void SetUp() override {
        StageEffectFixture::SetUp();
        WriteModel(std::string(kModelFolder) + "lamp");
        WriteMotion(std::string(kModelFolder) + "spin.ACT");
    }

    // The order matters: the player lets go of its models first, then their files are released,
    // and only then does the base class shut down the loader and the file service that both depend
    // on.
    void TearDown() override {
        m_player.Term();
        ReleaseStgEffectResource(m_server);
        StageEffectFixture::TearDown();
    }

    /// Loads the stage's files and its sets, and binds them.
    void Start() {
        // The load has to be complete before ResolveParams, which ties the entries of the sets to
        // files the server already holds.
        LoadStgEffectResource(m_lists, m_server);
        ASSERT_TRUE(WaitUntil([&] { return IsLoadEndStgEffectResource(m_server); }));
        m_player.Reset();
        m_player.LoadSets(GetEffectStageName());
        m_player.ResolveParams();
    }

    /// One frame that asks for these sets.
    void Frame(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            EXPECT_TRUE(m_player.Request(Key(name)));
        }
        m_player.Update();
    }

    /// Frames that ask for the set until the model of its first entry has been built.
    void RunUntilBuilt(const std::string& name, int slot) {
        // The number of frames varies with the loader. The null check comes first because a slot
        // may not have its instance yet.
        ASSERT_TRUE(WaitUntil([&] {
            Frame({name});
            const auto& instance = m_player.GetSlot(slot).instances[0];
            return instance && instance->GetModelObject()->IsRunning();
        }));
    }

    StgEffectResourceList m_lists;
    EffectResServerEnv m_server;
    EffectModelBankObject m_bank;
    // Declared last because it is constructed with m_server and m_bank; it is also destroyed
    // before them.
    StgEffectSetPlayer m_player{m_server, m_bank};
};

TEST_F(StgEffectSetPlayerTest, SetRunsWhileAskedForAndItsModelsGoFiveUpdatesAfter) {
    WriteSet("SET_Lens.lua", "SET_EF_Lens", {kLamp});
    Start();
    ASSERT_EQ(m_player.GetSets().GetSetNum(), 1);

    Frame({"SET_EF_Lens"});
    const auto& slot = m_player.GetSlot(0);
    EXPECT_EQ(slot.state, StgEffectSetPlayer::kRunning);  // Set up and armed in the same update.
    // Kept for the comparison after the build: repeated requests must go on using this instance
    // and not create a new one. Slot 1 staying free shows the same for slots.
    const EffectActModelEnv* const first = slot.instances[0].get();
    ASSERT_NE(first, nullptr);
    RunUntilBuilt("SET_EF_Lens", 0);
    EXPECT_EQ(slot.instances[0].get(), first);
    EXPECT_EQ(m_player.GetSlot(1).state, StgEffectSetPlayer::kFree);
    EXPECT_EQ(m_bank.GetUsedCount(), 1);

    // The first update without a request starts the ending. The instance outlives updates 0 to 4,
    // and the sixth update removes it, frees the slot and returns the id together.
    for (int update = 0; update < 5; ++update) {
        m_player.Update();
        EXPECT_NE(slot.instances[0], nullptr) << "update " << update;
        EXPECT_TRUE(m_player.IsStopping());
    }
    m_player.Update();
    EXPECT_EQ(slot.instances[0], nullptr);
    EXPECT_EQ(slot.state, StgEffectSetPlayer::kFree);
    EXPECT_FALSE(m_player.IsStopping());
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
}

TEST_F(StgEffectSetPlayerTest, EntriesWaitTheirDelayAndLoopsRestartEndedOnes) {
    // The four entries differ in int4 and int7: a delay of 30, an entry that ends without running,
    // the same with looping on, and a delay too long to run out during the frames below.
    WriteSet("SET_Delay.lua", "SET_EF_Delay",
             {R"({name = "spin.ACT", model = "lamp.qod", vec2 = {1, 2, 3}, int4 = 30})",
              R"({name = "spin.ACT", model = "lamp.qod", vec2 = {1, 2, 3}, int4 = -1})",
              R"({name = "spin.ACT", model = "lamp.qod", vec2 = {1, 2, 3}, int4 = -1, int7 = 1})",
              R"({name = "spin.ACT", model = "lamp.qod", vec2 = {1, 2, 3}, int4 = 600})"});
    Start();
    const auto& entries = m_player.GetSlot(0).entries;
    // An entry's world matrix gets the position only once the entry runs, so this tells a started
    // entry from a waiting one.
    const auto placed = [&](int entry) { return entries[entry].world.Row(3) == qoVector3{1, 2, 3}; };
    // A delay of 30 is waited out in updates 1 to 30 and the entry runs in update 31. The looping
    // entry ends first, is restarted, and is placed from update 3 on. Entry 1 is never placed.
    for (int update = 1; update <= 31; ++update) {
        Frame({"SET_EF_Delay"});
        EXPECT_EQ(placed(0), update >= 31) << "update " << update;
        EXPECT_FALSE(placed(1)) << "update " << update;
        EXPECT_EQ(placed(2), update >= 3) << "update " << update;
    }
    EXPECT_EQ(entries[0].timer, 0.0f);
    EXPECT_TRUE(m_player.GetSlot(0).instances[1]->IsFinished());
    // True although the set was asked for in every frame, so IsStopping does not mean that a set
    // has gone unrequested.
    EXPECT_TRUE(m_player.IsStopping());

    // Once the set ends, the entries that never ran, one still in its delay, hold its slot no longer than the rest.
    int updates = 0;
    ASSERT_TRUE(WaitUntil([&] {
        m_player.Update();
        ++updates;
        return m_player.GetSlot(0).state == StgEffectSetPlayer::kFree;
    }));
    EXPECT_FALSE(m_player.IsStopping());
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
    EXPECT_LT(updates, 600);
}

TEST_F(StgEffectSetPlayerTest, RequestsShareSlotsAndANinthSetWaitsForAFreeOne) {
    std::vector<std::string> names;
    for (int set = 0; set < 9; ++set) {
        names.push_back("SET_EF_Nine" + std::to_string(set));
        WriteSet("SET_Nine" + std::to_string(set) + ".lua", names.back(), {kLamp});
    }
    Start();

    // The same set twice in one frame takes a single slot, so slot 1 stays free.
    Frame({names[0], names[0]});
    EXPECT_EQ(m_player.GetSlot(0).state, StgEffectSetPlayer::kRunning);
    EXPECT_EQ(m_player.GetSlot(1).state, StgEffectSetPlayer::kFree);
    // Set 0 needs a built model here, because that is what keeps its slot occupied for a while
    // after the set ends.
    RunUntilBuilt(names[0], 0);

    // Set 0 already has slot 0, so sets 1 to 7 fill slots 1 to 7 in the order of their requests.
    for (int set = 0; set < 8; ++set) {
        EXPECT_TRUE(m_player.Request(Key(names[set])));
    }
    EXPECT_FALSE(m_player.Request(Key(names[8])));  // Eight a frame.
    m_player.Update();
    for (int slot = 0; slot < StgEffectSetPlayer::kSlotCount; ++slot) {
        EXPECT_EQ(m_player.GetSlot(slot).name, names[slot]);
    }

    // Set 0 ends; set 8 gets its slot once the built model of set 0 has gone.
    const std::vector<std::string> last(names.begin() + 1, names.end());
    int frames = 0;
    // Sets 1 to 8 make exactly eight requests, so each one is accepted, but set 8 finds no free
    // slot at first and has to ask again every frame. The limit of 100 only ends the loop if the
    // slot never changes hands.
    while (m_player.GetSlot(0).name != names[8] && frames < 100) {
        Frame(last);
        ++frames;
    }
    // A count of 1 would mean that set 8 got the slot in the same update in which set 0 began to
    // end.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(m_player.GetSlot(0).name, names[8]);
}

TEST_F(StgEffectSetPlayerTest, SlotWithoutModelsIsFreedWhenItsSetEnds) {
    // Two ways to have no instance: an entry whose model does not exist, and a set without
    // entries. Both still occupy a slot while asked for.
    WriteSet("SET_Empty.lua", "SET_EF_Empty", {R"({name = "spin.ACT", model = "missing.qod"})"});
    WriteSet("SET_None.lua", "SET_EF_None", {});
    Start();
    Frame({"SET_EF_Empty", "SET_EF_None"});
    EXPECT_EQ(m_player.GetSlot(0).state, StgEffectSetPlayer::kRunning);
    EXPECT_EQ(m_player.GetSlot(1).state, StgEffectSetPlayer::kRunning);
    EXPECT_EQ(m_player.GetSlot(0).instances[0], nullptr);
    // One update is enough here, as there is no built model whose removal the slot would have to
    // wait for.
    m_player.Update();
    EXPECT_EQ(m_player.GetSlot(0).state, StgEffectSetPlayer::kFree);
    EXPECT_EQ(m_player.GetSlot(1).state, StgEffectSetPlayer::kFree);
}

TEST_F(StgEffectSetPlayerTest, SetAskedForAgainWhileEndingStartsAfresh) {
    WriteSet("SET_Lens.lua", "SET_EF_Lens", {kLamp});
    Start();
    RunUntilBuilt("SET_EF_Lens", 0);
    m_player.Update();
    ASSERT_TRUE(m_player.GetSlot(0).instances[0]->IsFinished());

    // An ending instance is not revived. The request takes slot 1 with a new instance while slot 0
    // still winds down, so for a time two slots carry the same set.
    Frame({"SET_EF_Lens"});
    const auto& fresh = m_player.GetSlot(1);
    EXPECT_EQ(fresh.state, StgEffectSetPlayer::kRunning);
    ASSERT_NE(fresh.instances[0], nullptr);
    EXPECT_FALSE(fresh.instances[0]->IsFinished());
    // With the frame above these make eleven updates, more than slot 0 needs to finish. Its end
    // must not touch the newer slot of the same name.
    for (int frame = 0; frame < 10; ++frame) {
        Frame({"SET_EF_Lens"});
    }
    EXPECT_EQ(m_player.GetSlot(0).state, StgEffectSetPlayer::kFree);
    EXPECT_EQ(fresh.state, StgEffectSetPlayer::kRunning);
    EXPECT_FALSE(fresh.instances[0]->IsFinished());
}

TEST_F(StgEffectSetPlayerTest, DrivingInAndOutManyTimesLeavesEverySlotAndIdFree) {
    WriteSet("SET_Lens.lua", "SET_EF_Lens", {kLamp, kLamp});
    WriteSet("SET_Arch.lua", "SET_EF_Arch", {kLamp});
    Start();
    // The remainders mix the cases: stays of 1 to 7 frames, pauses of 0 to 3 updates, and a second
    // set on every third visit. Visit 9 stays 3 frames with both sets and pauses for 1 update. The
    // pauses are shorter than the ending of a built model, so a new visit can begin while old
    // slots are still winding down.
    for (int visit = 0; visit < 40; ++visit) {
        const int stay = 1 + visit % 7;  // Some visits end before the models are built.
        for (int frame = 0; frame < stay; ++frame) {
            Frame(visit % 3 == 0 ? std::vector<std::string>{"SET_EF_Lens", "SET_EF_Arch"}
                                 : std::vector<std::string>{"SET_EF_Lens"});
        }
        for (int frame = 0; frame < visit % 4; ++frame) {
            m_player.Update();
        }
    }
    // Without further requests everything still running has to end, so these updates drain the
    // player before the slots are checked.
    ASSERT_TRUE(WaitUntil([&] {
        m_player.Update();
        return !m_player.IsStopping();
    }));
    for (int slot = 0; slot < StgEffectSetPlayer::kSlotCount; ++slot) {
        EXPECT_EQ(m_player.GetSlot(slot).state, StgEffectSetPlayer::kFree) << slot;
    }
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
}

TEST_F(StgEffectSetPlayerTest, TermReleasesEveryModelAtOnceEvenWhileQueued) {
    WriteSet("SET_Lens.lua", "SET_EF_Lens", {kLamp, kLamp, kLamp});
    Start();
    Frame({"SET_EF_Lens"});
    Frame({"SET_EF_Lens"});  // The first model is now queued or built.
    // Term does not go through the usual updates of an ending: ids, slots and instances are free
    // on return. It also drops the sets and their binding, so they must be loaded and resolved
    // again before further use. TearDown calls it once more, so a second call has to be harmless.
    m_player.Term();
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
    EXPECT_EQ(m_player.GetSlot(0).state, StgEffectSetPlayer::kFree);
    EXPECT_EQ(m_player.GetSlot(0).instances[0], nullptr);
    EXPECT_EQ(m_player.GetSets().GetSetNum(), 0);
    EXPECT_FALSE(m_player.IsResolved());
}

TEST_F(StgEffectSetPlayerTest, EffectManagerReadsTheStageSetsAndTakesEightRequestsAFrame) {
    WriteSet("SET_Lens.lua", "SET_EF_Lens", {kLamp});
    EffectManager* const manager = EffectManager::Initialize(EffectManager::kRaceFlags);
    EXPECT_EQ(manager->GetEffectSetPlayer().GetSets().GetSetNum(), 1);
    // The limit counts calls, not different sets: eight requests for one set use it up. Update
    // empties the list, so the next frame can ask again.
    for (int request = 0; request < 8; ++request) {
        EXPECT_TRUE(manager->RequestEffectSet(Key("SET_EF_Lens")));
    }
    EXPECT_FALSE(manager->RequestEffectSet(Key("SET_EF_Lens")));
    manager->Update();
    EXPECT_EQ(manager->GetEffectSetPlayer().GetRequestCount(), 0);
    manager->Term();

    // The set file is still there, so the count of zero comes from the mode. The pointer from the
    // first Initialize is used again, which relies on both calls giving the same manager.
    Mode::GameInfo::GetInstance().SetModeIds({.current = Mode::kModeVersusRace});
    EffectManager::Initialize(EffectManager::kRaceFlags);
    EXPECT_EQ(manager->GetEffectSetPlayer().GetSets().GetSetNum(), 0);
    manager->Term();
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// Kept apart from StgEffectSetPlayerTest, whose SetUp writes into data/Effect/StgEffect. The test
// below needs that path unused, as creating a link over an existing folder fails.
class StarterStageEffectsTest : public StageEffectFixture {};

TEST_F(StarterStageEffectsTest, EverySetOfTheStarterDataFindsItsRingAndItsMotion) {
    std::filesystem::create_directory_symlink(BuildPath("tree/data/Effect/StgEffect"), "data/Effect/StgEffect");
    EffectResServerEnv server;
    EffectModelBankObject bank;
    StgEffectResourceList lists;
    LoadStgEffectResource(lists, server);
    ASSERT_TRUE(WaitUntil([&] { return IsLoadEndStgEffectResource(server); }));
    StgEffectSetPlayer player(server, bank);
    player.LoadSets(GetEffectStageName());
    player.ResolveParams();
    EffectSetData& sets = player.GetSets();
    ASSERT_GT(sets.GetSetNum(), 0);
    for (int index = 0; index < sets.GetSetNum(); ++index) {
        EffectSet set;
        ASSERT_TRUE(sets.GetEffectSet(index, &set));
        ASSERT_EQ(set.mParam.size(), 1u) << set.mName;
        // After ResolveParams the entry holds the server's indices for its model and motion. This
        // checks that both were found and loaded with data.
        EXPECT_TRUE(server.IsLoadEndResource(set.mParam[0].mModelID[0], set.mParam[0].mPathID)) << set.mName;
    }
    EffectSet first;
    ASSERT_TRUE(sets.GetEffectSet(0, &first));
    ASSERT_TRUE(player.Request("EFFECT_POS_" + std::string(first.mName)));
    player.Update();
    ASSERT_NE(player.GetSlot(0).instances[0], nullptr);
    const Sys::Actor* const actor = player.GetSlot(0).instances[0]->GetActor();
    ASSERT_NE(actor, nullptr);
    // The set is asked for in every frame so that its instance stays alive; otherwise it would be
    // removed after a few updates and actor would point to freed memory.
    for (int frame = 0; frame < 30; ++frame) {
        player.Request("EFFECT_POS_" + std::string(first.mName));
        player.Update();
    }
    // The absolute value accepts a turn in either direction.
    EXPECT_GT(std::abs(actor->Nodes()[0].rotation.z), 0.1f) << "the ring turns";
    player.Term();
    ReleaseStgEffectResource(server);
}

}  // namespace
}  // namespace test
