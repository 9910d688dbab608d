/*
 * Checks how the set scripts of a folder become a list, and how a request's key finds a set in it.
 * The scripts are written first, Load reads them in the order of their file names, and the sets
 * are then read by index or looked up by key. Load succeeds even when single scripts fail: a
 * failed one keeps its place as an empty set, so the indices of the others do not shift.
 */
#include "APP/Game/Effect/Set/EffectSetData.h"

#include <vector>

#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {
namespace {

constexpr const char* kFolder = "data/Effect/RailRunner/TKYD/Info";

class EffectSetDataTest : public SystemFixture {
protected:
    // The tool script is put in place in the constructor, before a test body can call Load.
    EffectSetDataTest() {
        std::filesystem::create_directories("data/Effect/EffectSet");
        std::filesystem::copy_file(BuildPath("tree/data/Effect/EffectSet/EffectSetTool.lua"),
                                   "data/Effect/EffectSet/EffectSetTool.lua");
    }

    static void Write(const std::string& file, const std::string& text) {
        WriteFile(std::string(kFolder) + "/" + file, text);
    }

    EffectSetData m_sets;
};

// With the prefix taken off, the rest of the key must begin with the set's name:
// EnvEffect00SET_EF_Lens_B leaves SET_EF_Lens_B, which begins with SET_EF_Lens. The bare key
// SET_EF_Lens is itself eleven characters long, so nothing would be left to compare.
TEST_F(EffectSetDataTest, KeysMatchBehindTheirElevenCharacterPrefix) {
    struct Row {
        const char* key;
        const char* name;
        bool match;
    };
    constexpr Row kRows[] = {
        {"EnvEffect00SET_EF_Lens", "SET_EF_Lens", true},
        {"EnvEffect00SET_EF_Lens_B", "SET_EF_Lens", true},  // The key may go on beyond the name.
        {"EnvEffect00SET_EF_Len", "SET_EF_Lens", false},
        {"SET_EF_Lens", "SET_EF_Lens", false},
        {"short", "SET", false},       // Nothing is read beyond a short key.
        {"EnvEffect00SET", "", true},  // An empty name begins every key that has its prefix,
        {"EnvEffect00", "", true},
        {"EnvEffect0", "", false},  // and no key without one.
    };
    for (const Row& row : kRows) {
        EXPECT_EQ(EffectSetData::MatchKey(row.key, row.name), row.match) << row.key << " " << row.name;
    }
}

TEST_F(EffectSetDataTest, SetsLoadInNameOrderWithTheirFieldsConverted) {
    // SET_B is written before SET_A, so the order checked below can only come from the names.
    Write("SET_B.lua", R"(SET = {name = "SET_RR_Later",
        {name = "rail01.bin", model = "bird", vec2 = {1, 2, 3}, vec3 = {0.5, 2.9, -1},
         int4 = 2.9, float5 = 12.5, int6 = -2.9, int7 = 1},
        {name = 7, model = "plane", int4 = 2.99999999999, int6 = 2.99999999999}})");
    Write("SET_A.lua", R"(SET = {name = "SET_RR"})");
    Write("SET_C.lua", "this is no script");
    Write("SET_D.lua", R"(SET = {name = 42, {name = "x"}})");
    Write("SET_E.lua", R"(SET = {name = "", {name = "y"}})");
    const std::string log = CaptureLog([&] { EXPECT_TRUE(m_sets.Load(kFolder)); });
    EXPECT_NE(log.find("@EffectSetData::Load File Load Failed!"), std::string::npos) << log;
    EXPECT_NE(log.find("no set name [data/Effect/RailRunner/TKYD/Info/SET_D.lua]"), std::string::npos) << log;
    ASSERT_EQ(m_sets.GetSetNum(), 5);

    EffectSet set;
    ASSERT_TRUE(m_sets.GetEffectSet(0, &set));
    EXPECT_EQ(set.mName, "SET_RR");
    EXPECT_TRUE(set.mParam.empty());

    ASSERT_TRUE(m_sets.GetEffectSet(1, &set));
    EXPECT_EQ(set.mName, "SET_RR_Later");
    ASSERT_EQ(set.mParam.size(), 2u);
    const EffectSetParam& param = set.mParam[0];
    EXPECT_EQ(param.mName, "rail01.bin");
    EXPECT_EQ(param.mModel, "bird");
    EXPECT_EQ(param.mVec2, (qoVector3{1, 2, 3}));
    EXPECT_EQ(param.mVec3, (qoVector3{0.5f, 2.9f, -1}));
    EXPECT_EQ(param.mInt4, 2);  // Truncated toward zero, through a float.
    EXPECT_EQ(param.mFloat5, 12.5f);
    // Cut toward zero: rounding down would give -3.
    EXPECT_EQ(param.mInt6, -2);
    EXPECT_EQ(param.mInt7, 1);
    // Load only reads the script. Models and rail stay unbound, with count 0 and index -1, until a
    // manager fills them in.
    EXPECT_EQ(param.mModelNum, 0);
    EXPECT_EQ(param.mModelID[0], -1);
    EXPECT_EQ(param.mPathID, -1);
    EXPECT_EQ(set.mParam[1].mName, "");  // A number is no text.
    // The float nearest to 2.99999999999 is 3, so int4 becomes 3, while int6 is cut without that
    // step and stays 2.
    EXPECT_EQ(set.mParam[1].mInt4, 3) << "the first whole number passes through a float";
    EXPECT_EQ(set.mParam[1].mInt6, 2);

    // The damaged file and the one whose name is no text are in the list, and no key finds them; the set named by
    // an empty text, after them, is found by every key that no set before it matches.
    ASSERT_TRUE(m_sets.GetEffectSet(2, &set));
    EXPECT_TRUE(set.mName.empty());
    EXPECT_TRUE(set.mParam.empty());
    ASSERT_TRUE(m_sets.GetEffectSet(3, &set));
    EXPECT_TRUE(set.mName.empty());
    EXPECT_TRUE(set.mParam.empty());

    // The first set whose name begins the key's rest wins.
    EXPECT_EQ(m_sets.FindEffectSet("EnvEffect00SET_RR_Later"), 0);
    EXPECT_EQ(m_sets.FindEffectSet("EnvEffect00SET_XX"), 4);
    EXPECT_EQ(m_sets.FindEffectSet("EnvEffect0"), EffectSetData::kNotFound);
    EXPECT_FALSE(m_sets.GetEffectSet(-1, &set));
    EXPECT_FALSE(m_sets.GetEffectSet(5, &set));
}

TEST_F(EffectSetDataTest, ParameterCountsAreCheckedAndAnEmptyFolderLoadsNothing) {
    Write("SET_Zero.lua", R"(SET = {name = "SET_Zero"})");
    // The script brings its own GetEffSetParamNum, so it claims a billion parameters without
    // having one.
    Write("SET_Huge.lua", R"(SET = {name = "SET_Huge"}
        function GetEffSetParamNum() return 1e9 end)");
    const std::string log = CaptureLog([&] { EXPECT_TRUE(m_sets.Load(kFolder)); });
    EXPECT_NE(log.find("mParamNum <= 0 [data/Effect/RailRunner/TKYD/Info/SET_Zero.lua]"), std::string::npos) << log;
    EffectSet set;
    // SET_Huge comes before SET_Zero by name, so this is the set with the impossible count, and it
    // loses its name too. A count of zero is only logged and the set keeps its name.
    ASSERT_TRUE(m_sets.GetEffectSet(0, &set));
    EXPECT_TRUE(set.mName.empty());  // Refused whole.
    EXPECT_TRUE(set.mParam.empty());

    EXPECT_TRUE(m_sets.Release());
    // A folder that does not exist counts as an empty one: Load succeeds with no sets, and those
    // from before Release are gone.
    EXPECT_TRUE(m_sets.Load("data/Effect/RailRunner/NONE/Info"));
    EXPECT_EQ(m_sets.GetSetNum(), 0);
    EXPECT_EQ(m_sets.FindEffectSet("EnvEffect00SET_Zero"), EffectSetData::kNotFound);
}

TEST_F(EffectSetDataTest, ASetWhoseParametersFindNoRoomIsRefusedAndTheOthersLoad) {
    Write("SET_A.lua", R"(SET = {name = "SET_Small", {name = "rail01.bin"}})");
    Write("SET_B.lua", R"(SET = {name = "SET_Large"}
        function GetEffSetParamNum() return 1000 end)");
    // The engine's heap is left with room for a few parameters, not for a thousand.
    constexpr std::size_t kRoomLeft = 64 << 10;
    std::vector<qoMemoryPtr<>> filler;
    // Fills the heap with ever smaller blocks, each taken only if kRoomLeft remains afterwards.
    // With 100 KiB free, for example, the 32 KiB block fits and leaves 68, 16 and 8 do not fit,
    // and one of 4 brings it to about 64.
    for (std::size_t size = 32 << 20; size >= 4 << 10; size /= 2) {
        while (qoMemoryGetFree(qoMemoryKind::Main) >= kRoomLeft + size) {
            void* const block = qoMemoryAlloc(qoMemoryKind::Main, 0, size);
            // The free total may be split into pieces, so a block can fail although the sum is
            // large enough. The next smaller size is then tried.
            if (block == nullptr) {
                break;
            }
            // The pointer owns its block, so the memory goes back even if an ASSERT ends the test
            // early.
            filler.emplace_back(static_cast<std::byte*>(block));
        }
    }
    // Shows that the filling worked. With more room left, the large set might load and the test
    // would prove nothing.
    ASSERT_LT(qoMemoryGetFree(qoMemoryKind::Main), 2 * kRoomLeft);
    const std::string log = CaptureLog([&] { EXPECT_TRUE(m_sets.Load(kFolder)); });
    filler.clear();
    EXPECT_NE(log.find("@EffectSetData::Load MemoryAlloc Failed!\n"), std::string::npos) << log;

    ASSERT_EQ(m_sets.GetSetNum(), 2);
    EffectSet set;
    // The small set comes first by name and is loaded whole; the failed allocation after it must
    // not touch it.
    ASSERT_TRUE(m_sets.GetEffectSetByKey("EnvEffect00SET_Small", &set));
    ASSERT_EQ(set.mParam.size(), 1u);
    EXPECT_EQ(set.mParam[0].mName, "rail01.bin");
    EXPECT_EQ(m_sets.FindEffectSet("EnvEffect00SET_Large"), EffectSetData::kNotFound);
    // The refused set still has its place in the list, but it is empty and no key finds it.
    ASSERT_TRUE(m_sets.GetEffectSet(1, &set));
    EXPECT_TRUE(set.mName.empty());
    EXPECT_TRUE(set.mParam.empty());
}

}  // namespace
}  // namespace test
