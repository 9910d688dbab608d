/*
 * Tests how the stage effects' models and motions get from files on disk to running objects, and
 * how they are given back. Files written into the scratch tree are registered with m_server by
 * LoadStage, which waits for them. A model object then takes an id from m_bank and reaches its
 * running state through repeated Update calls, with the build done by a queued job. The bank's
 * used count shows leaks: after a release or a destructor it must be zero. The two motion-draw
 * tests build a Sys::Actor in memory and need neither server nor bank.
 */
#include "APP/Game/Effect/Stage/EffectModelBankObject.h"
#include "APP/Game/Effect/Stage/EffectModelObjectEnv.h"
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "engine/Motion/Actor.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Game/Effect/Stage/StageEffectFixture.h"

namespace test {
namespace {

constexpr int kEffectTextureBank = 50;

class EffectModelTest : public StageEffectFixture {
protected:
    /// Registers the stage's files and loads them.
    void LoadStage() {
        LoadStgEffectResource(m_lists, m_server);
        // Nothing here calls UpdateLoad, so polling IsLoadEndStgEffectResource has to be enough
        // for the load to finish.
        ASSERT_TRUE(WaitUntil([&] { return IsLoadEndStgEffectResource(m_server); }));
    }

    /// Steps the model until its job has run.
    static void StepUntilRunning(EffectModelObjectEnv& model) {
        // The number of Update calls made here varies with the loader's timing. Tests that count
        // steps must begin counting after this returns.
        ASSERT_TRUE(WaitUntil([&] {
            model.Update();
            return model.IsRunning();
        }));
    }

    // Models and effects local to a test body are destroyed before these members, so server and
    // bank are still there when a destructor returns its ids.
    StgEffectResourceList m_lists;
    EffectResServerEnv m_server;
    EffectModelBankObject m_bank;
};

TEST_F(EffectModelTest, BankIdsAreTheLowestFreeAndRunOutAt512) {
    EXPECT_EQ(m_bank.PushModelBankId(), 0);
    EXPECT_EQ(m_bank.PushModelBankId(), 1);
    // The second pop of 0 must not list the id as free twice. If it did, the push below would give
    // 0 and the first push of the loop would give 0 again, where 2 is expected because 1 is still
    // held.
    m_bank.PopModelBankId(0);
    m_bank.PopModelBankId(0);  // Only warned about.
    EXPECT_EQ(m_bank.PushModelBankId(), 0);
    for (int id = 2; id < EffectModelBankObject::kIdCount; ++id) {
        ASSERT_EQ(m_bank.PushModelBankId(), id);
    }
    EXPECT_EQ(m_bank.PushModelBankId(), EffectModelBankObject::kNone);
    // The index is a fixed base plus the id: 511 is 0x1FF, and 0x42000000 + 0x1FF gives
    // 0x420001FF.
    EXPECT_EQ(EffectModelBankObject::GetModelIndex(511), 0x420001FFu);
}

TEST_F(EffectModelTest, ServerFindsEntriesByIndexAndByTheFirstPrefix) {
    m_server.CreateEffectResModel("ab", "sim:data/none/ab");
    m_server.CreateEffectResModel("abc", "sim:data/none/abc");
    // The registered name has to be a prefix of the name asked for, not the other way round.
    // "abcd" begins with both "ab" and "abc" and gets 0, the first registered and not the longest
    // match. "a" is shorter than both entries, so it finds none.
    EXPECT_EQ(m_server.FindModelByPrefix("abcd"), 0);
    EXPECT_EQ(m_server.FindModelByPrefix("abx"), 0);
    EXPECT_EQ(m_server.FindModelByPrefix("a"), EffectResServerEnv::kNone);
    // Two entries exist, so index 1 is known but not yet loaded, while index 2 lies just past the
    // end and reports kNoEntry.
    EXPECT_EQ(m_server.FindModel(1).status, EffectResServerEnv::kNotLoaded);
    EXPECT_EQ(m_server.FindModel(2).status, EffectResServerEnv::kNoEntry);

    // Missing files are logged, and count as loaded without data.
    const std::string log = CaptureLog([&] {
        ASSERT_TRUE(WaitUntil([&] {
            m_server.UpdateLoad();
            return m_server.IsLoadEndModel();
        }));
    });
    EXPECT_NE(log.find("faild qod load"), std::string::npos) << log;
    const auto found = m_server.FindModel(1);
    // kLoaded alone does not promise data: a failed read ends in the same status with a null
    // GetModelData, so users of an entry have to check both.
    ASSERT_EQ(found.status, EffectResServerEnv::kLoaded);
    EXPECT_EQ(found.object->GetModelData(), nullptr);
    EXPECT_TRUE(m_server.IsLoadEndAct());  // None registered.

    // A name that is loaded already is registered a second time.
    EXPECT_NE(CaptureLog([&] { m_server.CreateEffectResModel("ab", "sim:data/none/ab"); }).find("created resource"),
              std::string::npos);
    // The repeated name is appended as entry 2 with a load of its own. Entry 0 keeps its place,
    // and a prefix search still meets it first.
    EXPECT_EQ(m_server.GetModelCount(), 3);
    EXPECT_EQ(m_server.FindModel(2).status, EffectResServerEnv::kNotLoaded);

    // Entry 0 was loaded without data and no motion is registered, so the answer is false. The
    // empty log shows that asking about such a pair is not reported as an error.
    EXPECT_TRUE(CaptureLog([&] { EXPECT_FALSE(m_server.IsLoadEndResource(0, -1)); }).empty());
}

TEST_F(EffectModelTest, StageFilesAreFoundInTheFolderOfMapAndTimeOfDay) {
    WriteModel(std::string(kModelFolder) + "lamp");
    WriteModel(std::string(kModelFolder) + "arch");
    WriteMotion(std::string(kModelFolder) + "spin.ACT");
    EXPECT_EQ(GetEffectStageName(), "TKYN");
    LoadStage();

    // The lists come out sorted by name, not in the order of writing: lamp was written first, yet
    // arch gets index 0 and lamp index 1. The .qot texture files do not appear as models of their
    // own.
    EXPECT_EQ(m_lists.modelFiles, (std::vector<std::string>{"arch.qod", "lamp.qod"}));
    EXPECT_EQ(m_lists.actFiles, std::vector<std::string>{"spin.ACT"});
    EXPECT_EQ(m_server.FindModelByPrefix("lamp.qod"), 1);
    EXPECT_EQ(m_server.FindActByPrefix("spin.ACT"), 0);
    EXPECT_TRUE(m_server.IsLoadEndResource(1, 0));
    EXPECT_NE(m_server.FindModel(0).object->GetModelData(), nullptr);
    EXPECT_NE(m_server.FindAct(0).object->GetActData(), nullptr);
    // Each model's textures went to bank 50.
    EXPECT_NE(qoTextureGetSize(qoTextureGetIndex(kEffectTextureBank, 1), nullptr, nullptr), 0);

    // The release is complete when the call returns: both counts are zero and
    // IsReleaseEndStgEffectResource is true without any polling.
    ReleaseStgEffectResource(m_server);
    EXPECT_EQ(m_server.GetModelCount(), 0);
    EXPECT_EQ(m_server.GetActCount(), 0);
    EXPECT_TRUE(IsReleaseEndStgEffectResource());
}

TEST_F(EffectModelTest, StageWithoutMotionsOrInVersusRaceLoadsAtOnce) {
    WriteModel(std::string(kModelFolder) + "lamp");
    LoadStage();
    EXPECT_EQ(m_server.GetActCount(), 0);
    ReleaseStgEffectResource(m_server);

    // The lamp file is still on disk, so the model count of zero below comes from the mode alone.
    // With nothing registered, the load counts as finished on the first question, without a wait.
    Mode::GameInfo::GetInstance().SetModeIds({.current = Mode::kModeVersusRace});
    LoadStgEffectResource(m_lists, m_server);
    EXPECT_EQ(m_server.GetModelCount(), 0);
    EXPECT_TRUE(IsLoadEndStgEffectResource(m_server));
}

TEST_F(EffectModelTest, ModelIsReleasedTwoStepsAfterTheRequest) {
    WriteModel(std::string(kModelFolder) + "lamp");
    LoadStage();
    EffectModelObjectEnv model("lamp.qod", 0, m_server, m_bank);
    StepUntilRunning(model);
    const int id = model.GetModelId(0);
    ASSERT_NE(id, EffectModelBankObject::kNone);
    // Taken while the model runs, because the checks below ask the engine for this index after the
    // model has gone.
    const std::uint32_t index = EffectModelBankObject::GetModelIndex(id);
    EXPECT_TRUE(HasModel(index));

    // The request itself frees nothing. Updates 1 to 3 leave the model and its id in place, update
    // 4 removes both, and only update 5 makes IsReleased true. An owner therefore has to keep
    // updating the object after the request.
    model.SetReleaseRequest();
    for (int step = 1; step <= 3; ++step) {
        model.Update();
        EXPECT_TRUE(HasModel(index)) << "step " << step;
        EXPECT_TRUE(m_bank.IsInUse(id));
    }
    model.Update();
    EXPECT_FALSE(HasModel(index));
    EXPECT_FALSE(m_bank.IsInUse(id));
    EXPECT_FALSE(model.IsReleased());
    model.Update();
    EXPECT_TRUE(model.IsReleased());
}

TEST_F(EffectModelTest, AnUnreadModelFileGivesAnEffectWithoutModel) {
    m_server.CreateEffectResModel("gone.qod", "sim:data/none/gone");
    ASSERT_TRUE(WaitUntil([&] { return IsLoadEndStgEffectResource(m_server); }));
    EffectModelObjectEnv model("gone.qod", 0, m_server, m_bank);
    // Two updates are enough because no job is queued for an entry without data. The effect counts
    // as running but holds no bank id, so there is nothing to give back.
    model.Update();
    model.Update();
    EXPECT_TRUE(model.IsRunning());
    EXPECT_FALSE(model.IsQueued());
    EXPECT_EQ(model.GetModelId(0), EffectModelBankObject::kNone);
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
}

TEST_F(EffectModelTest, AQueuedModelMayBeDeletedOrItsFilesReleased) {
    WriteModel(std::string(kModelFolder) + "lamp");
    LoadStage();
    for (int round = 0; round < 20; ++round) {
        auto model = std::make_unique<EffectModelObjectEnv>("lamp.qod", 0, m_server, m_bank);
        // Whether the poll ends on a queued or an already built model depends on the loader's
        // timing, so the rounds may meet either state. The destructor has to return the id at once
        // in both.
        ASSERT_TRUE(WaitUntil([&] {
            model->Update();
            return model->IsQueued() || model->IsRunning();
        }));
        model.reset();
        EXPECT_EQ(m_bank.GetUsedCount(), 0);
    }
    auto model = std::make_unique<EffectModelObjectEnv>("lamp.qod", 0, m_server, m_bank);
    ASSERT_TRUE(WaitUntil([&] {
        model->Update();
        return model->IsQueued() || model->IsRunning();
    }));
    ReleaseStgEffectResource(m_server);  // The queued job keeps its own hold on the file.
    // Unlike SetReleaseRequest, ReleaseModels needs no further updates: the object is released and
    // its id returned when the call ends.
    model->ReleaseModels();
    EXPECT_TRUE(model->IsReleased());
    EXPECT_EQ(m_bank.GetUsedCount(), 0);
}

TEST_F(EffectModelTest, MotionDrawUsesTheOutputTableInItsOrder) {
    const common::Bytes bytes = MotionBytes({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {5, 0, 0}}, {-1, 0, 1, -1}, {2, 0, 3});
    const Sys::MotionResource* resource = openMotionResource(bytes.data(), bytes.size(), "table");
    ASSERT_NE(resource, nullptr);
    // Called with null, createMotionResourceActor only returns the size it needs; the second call
    // builds the actor in the given memory. The 16 extra bytes leave room for moving the start to
    // a 16-byte boundary.
    std::vector<std::byte> memory(createMotionResourceActor(resource, nullptr) + 16);
    // An address with remainder 4 is moved by 12 bytes. For remainder 0 the inner term is 16, and
    // the outer modulo turns it into 0.
    void* aligned = memory.data() + (16 - reinterpret_cast<std::uintptr_t>(memory.data()) % 16) % 16;
    createMotionResourceActor(resource, aligned);
    const Sys::Actor& actor = *static_cast<Sys::Actor*>(aligned);
    ASSERT_TRUE(EffectModelObjectBaseEnv::IsDrawable(actor));

    std::array<qoMatrix, EffectModelObjectBaseEnv::kMaxNodes> output;
    // The count is the length of the table {2, 0, 3}, not the number of nodes. Node 1 gets no
    // matrix of its own, though its translation still reaches node 2 through the parent chain.
    ASSERT_EQ(EffectModelObjectBaseEnv::BuildNodeMatrices(actor, output), 3u);
    EXPECT_EQ(output[0].Row(3), (qoVector3{1, 2, 3}));  // Node 2, below nodes 1 and 0.
    EXPECT_EQ(output[1].Row(3), (qoVector3{1, 0, 0}));
    EXPECT_EQ(output[2].Row(3), (qoVector3{5, 0, 0}));
}

TEST_F(EffectModelTest, MotionsThatTheDrawCannotTakeAreRefused) {
    struct Row {
        const char* what;
        std::vector<qoVector3> nodes;
        std::vector<int> parents;
        std::vector<std::uint32_t> palette;
    };
    // The rules behind the rows: a parent's index must be lower than its child's, a table entry
    // must name an existing node (with two nodes, 2 is one too many), and 256 nodes are over the
    // limit. A row passes if either openMotionResource or IsDrawable refuses it.
    const Row rows[] = {
        {"a child before its parent", {{}, {}}, {1, -1}, {}},
        {"a node its own parent", {{}}, {0}, {}},
        {"an output beyond the nodes", {{}, {}}, {-1, 0}, {0, 2}},
        {"more nodes than a draw takes", std::vector<qoVector3>(256), std::vector<int>(256, -1), {}},
    };
    for (const Row& row : rows) {
        const common::Bytes bytes = MotionBytes(row.nodes, row.parents, row.palette);
        const Sys::MotionResource* resource = openMotionResource(bytes.data(), bytes.size(), row.what);
        if (resource == nullptr) {
            continue;  // The engine refused it already.
        }
        std::vector<std::byte> memory(createMotionResourceActor(resource, nullptr) + 16);
        void* aligned = memory.data() + (16 - reinterpret_cast<std::uintptr_t>(memory.data()) % 16) % 16;
        createMotionResourceActor(resource, aligned);
        EXPECT_FALSE(EffectModelObjectBaseEnv::IsDrawable(*static_cast<Sys::Actor*>(aligned))) << row.what;
    }
}

TEST_F(EffectModelTest, EffectBindsItsMotionAndEndsWhileItsModelIsStillQueued) {
    WriteModel(std::string(kModelFolder) + "lamp");
    WriteMotion(std::string(kModelFolder) + "spin.ACT");
    LoadStage();
    {
        // The inner scope destroys the effect after only two steps, when its model may still be
        // waiting for its job. The bank must be empty right after the closing brace.
        EffectActModelEnv effect("lamp.qod", 0, m_server, m_bank);
        effect.Create("lamp.qod", 0, "spin.ACT", 0);
        EXPECT_TRUE(effect.IsCreated());
        EXPECT_NE(effect.GetActor(), nullptr);
        effect.Step(1.0f);
        effect.Step(1.0f);
    }
    EXPECT_EQ(m_bank.GetUsedCount(), 0);

    EffectActModelEnv missing("none.qod", 7, m_server, m_bank);
    EXPECT_NE(CaptureLog([&] { missing.Create("none.qod", 7, "spin.ACT", 0); }).find("don't make resource"),
              std::string::npos);
    EXPECT_FALSE(missing.IsCreated());

    EffectActModelEnv still("lamp.qod", 0, m_server, m_bank);
    // A missing motion is tolerated where a missing model is not: the effect is created and only
    // its actor stays null.
    still.Create("lamp.qod", 0, "none.ACT", 5);
    EXPECT_TRUE(still.IsCreated());
    EXPECT_EQ(still.GetActor(), nullptr);  // Drawn without motion.
}

}  // namespace
}  // namespace test
