// The starter data's stage effects, rail runners and fireworks: every set that the course asks for finds its models,
// its motion or its rail.
#include <filesystem>

#include "APP/Game/Effect/Rail/RailEffectManager.h"
#include "tests/APP/Game/Effect/Stage/StageEffectFixture.h"

namespace test {
namespace {

using Game::FireworksManager;
using Game::RailRunnerManager;

// Links the built data tree into the test's own data folder, so the real sets, models and rails
// are loaded instead of files made up for the test.
class StarterEffectsTest : public StageEffectFixture {
protected:
    void SetUp() override {
        StageEffectFixture::SetUp();
        std::filesystem::create_directory_symlink(BuildPath("tree/data/Effect/RailRunner"), "data/Effect/RailRunner");
        std::filesystem::create_directory_symlink(BuildPath("tree/data/Effect/FireWorks"), "data/Effect/FireWorks");
        // Creating a link does not create the folders above it, so this one has to be made first.
        std::filesystem::create_directories("data/Course/EnvParam");
        std::filesystem::create_symlink(BuildPath("tree/data/Course/EnvParam/TKY_Effects.lua"),
                                        "data/Course/EnvParam/TKY_Effects.lua");
    }

    template <class Manager>
    static void ExpectBound() {
        // A failed ASSERT leaves only this function, so the other manager is still checked.
        ASSERT_TRUE(Manager::Initialize());
        // The body is empty because each IsLoading call does the next loading step itself.
        while (Manager::IsLoading()) {
        }
        EffectSetData& sets = Manager::GetInstance()->GetSets();
        ASSERT_GT(sets.GetSetNum(), 0);
        for (int index = 0; index < sets.GetSetNum(); ++index) {
            EffectSet set;
            ASSERT_TRUE(sets.GetEffectSet(index, &set));
            ASSERT_FALSE(set.mParam.empty()) << set.mName;
            for (const EffectSetParam& param : set.mParam) {
                // A single model would mean that the numbered frames were not gathered.
                EXPECT_GT(param.mModelNum, 1) << set.mName;
                EXPECT_GE(param.mPathID, 0) << set.mName;
                // A rail is accepted when its name merely begins the parameter's, as lane_a does
                // for lane_a_left, so the full name is compared here.
                EXPECT_EQ(Manager::GetInstance()->GetRailName(param.mPathID), param.mName + ".bin");
            }
            // The course asks for the set by its name.
            const std::string key = "EFFECT_POS_" + std::string(set.mName);
            EXPECT_NE(ReadFile("data/Course/EnvParam/TKY_Effects.lua").find('"' + key + '"'), std::string::npos);
        }
        Manager::Finalize();
    }
};

TEST_F(StarterEffectsTest, EveryLanternAndFireworkFindsItsFramesAndItsRail) {
    ExpectBound<RailRunnerManager>();
    ExpectBound<FireworksManager>();
}

}  // namespace
}  // namespace test
