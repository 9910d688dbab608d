// The stage effects in the race picture: a ring of the starter data, a lantern and a firework drawn in front of the
// camera on the generated course.
#include <algorithm>

#include "APP/Game/Course/Path/CoursePathManager.h"
#include "APP/Game/Effect/Rail/RailEffectManager.h"
#include "APP/Game/Effect/Rail/RailFormat.h"
#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/Effect/Stage/StgEffectSetPlayer.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace test {
namespace {

using namespace Game;

// Ends in the set name that both tests write into their Lua files; the two must stay alike, or the
// request finds no set.
constexpr const char* kKey = "EFFECT_POS_SET_EF_Picture";

class StageEffectPictureTest : public CourseFixture {
protected:
    /// At a driver's height over a road of the map, looking along it; answers a point 30 m ahead and 4 m up.
    static qoVector3 StandOnRoad() {
        // Ten units are one metre, so the eye stands 2 m above the road. The answered point adds
        // another 20 to that, which makes the 4 m.
        constexpr qoVector3 kUp = {0, 20, 0};
        CoursePathManager::Initialize();
        CoursePathManager::IsLoading();
        const qoVector3 eye = CoursePathManager::GetPoint({5}, 41).value() + kUp;
        const qoVector3 target = CoursePathManager::GetPoint({5}, 44).value() + kUp;
        MoveTo(eye, target);
        const qoVector3 along = target - eye;
        const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
        // Scales the step between the two path points to 300 units, that is 30 m. The points must
        // differ, or this divides by zero.
        return eye + along * (300.0f / length) + qoVector3{0, 20, 0};
    }

    // Both pictures must have the same size, since the loop runs over the first and reads the
    // second at the same index.
    static int CountChanged(const Picture& a, const Picture& b) {
        int changed = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            const Pixel p = a.pixels[i];
            const Pixel q = b.pixels[i];
            // The three differences are added before the comparison: 10 + 10 + 10 does not count
            // as changed, 10 + 10 + 11 does.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
        }
        return changed;
    }

    // Writes the vector as a Lua table, with six decimals for each number.
    static std::string Text(const qoVector3& v) {
        return "{" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "}";
    }
};

TEST_F(StageEffectPictureTest, RingOfTheStarterDataShowsInFrontOfTheCamera) {
    Open(Mode::kMapMetro, true);
    const qoVector3 ahead = StandOnRoad();
    Replace("data/Effect/StgEffect/TKYN/Info/SET_EF_Picture.lua",
            "SET = {name = \"SET_EF_Picture\", {name = \"halo.ACT\", model = \"halo.qod\", vec2 = " + Text(ahead) +
                ", float5 = 1}}\n");
    EffectResServerEnv server;
    EffectModelBankObject bank;
    StgEffectResourceList lists;
    LoadStgEffectResource(lists, server);
    ASSERT_TRUE(WaitUntil([&] { return IsLoadEndStgEffectResource(server); }));
    StgEffectSetPlayer player(server, bank);
    player.LoadSets(GetEffectStageName());
    player.ResolveParams();
    // The set is requested anew before each Update, here as in the picture below. The wait ends
    // when the first instance exists and its model runs; a picture taken earlier might show no
    // ring.
    ASSERT_TRUE(WaitUntil([&] {
        player.Request(kKey);
        player.Update();
        const auto& instance = player.GetSlot(0).instances[0];
        return instance && instance->GetModelObject()->IsRunning();
    }));

    const Picture plain = Look();
    const Picture ring = Look([&] {
        player.Request(kKey);
        player.Update();
        player.Draw();
    });
    EXPECT_GT(CountChanged(plain, ring), 200);
    // The player was built on the server, so it ends before the resources are released.
    player.Term();
    ReleaseStgEffectResource(server);
}

TEST_F(StageEffectPictureTest, LanternsAndFireworksShowOnTheirRails) {
    Open(Mode::kMapMetro, true);
    const qoVector3 ahead = StandOnRoad();
    for (const char* folder : {"RailRunner", "FireWorks"}) {
        const std::string stage = std::string("data/Effect/") + folder + "/TKYN/";
        // The second rail point is only 1 unit above the first, so whatever runs along the rail
        // stays where the camera looks.
        const qoVector3 next = ahead + qoVector3{0, 1, 0};
        const std::vector<RailPointRecord> rail = {{ahead.x, ahead.y, ahead.z}, {next.x, next.y, next.z}};
        // A rail file is the bare records, 12 bytes each, so these two points make 24 bytes.
        Replace(stage + "Rail/zzpicture.bin",
                std::string(reinterpret_cast<const char*>(rail.data()), rail.size() * 12));
        // The std::string makes this compare the text; two plain pointers would compare addresses.
        const std::string model = folder == std::string("RailRunner") ? "lantern" : "burst";
        Replace(stage + "Info/SET_EF_Picture.lua",
                "SET = {name = \"SET_EF_Picture\", {name = \"zzpicture\", model = \"" + model +
                    "\", vec2 = {3, 3, 3}, int6 = 1}}\n");
    }
    RailRunnerManager::Initialize();
    FireworksManager::Initialize();
    while (RailRunnerManager::IsLoading() || FireworksManager::IsLoading()) {
    }
    const Picture plain = Look();
    // Both kinds are requested and stepped in each frame, whichever of them is drawn.
    const auto frame = [] {
        RailRunnerManager::RequestEffectSet(kKey);
        FireworksManager::RequestEffectSet(kKey);
        RailRunnerManager::Update(1.0f);
        FireworksManager::Update(1.0f);
    };
    frame();
    for (const bool lanterns : {true, false}) {
        const Picture shown = Look([&] {
            frame();
            // Only one kind is drawn into each picture, so the changed pixels belong to that kind
            // alone.
            lanterns ? RailRunnerManager::Draw() : FireworksManager::Draw();
        });
        EXPECT_GT(CountChanged(plain, shown), 100) << (lanterns ? "lanterns" : "fireworks");
    }
    RailRunnerManager::Finalize();
    FireworksManager::Finalize();
}

}  // namespace
}  // namespace test
