/*
 * Checks how default ghost tables are read and how ghost cars are made from their rows. A
 * container built byte by byte pins down the layout and the handling of damage, while the tests on
 * the real content check the random draws and that each level can be served. Tables are loaded
 * into the singleton manager, which the fixture creates anew for each test and destroys
 * afterwards.
 */
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "tests/APP/Game/Ghost/GhostTest.h"
#include "tools/Ghost/DefaultGhostWriter.h"

namespace {

using k529::protobuf::GhostCar;

class DefaultGhosts : public test::GhostTest {
protected:
    DefaultGhosts() { test::UseData({"data/Common/DefaultTarget"}); }
    ~DefaultGhosts() override {
        DefaultGhostManager::Destroy();
        Mode::NetService::Finalize();
    }

    void Load(const common::Bytes& file) {
        test::WriteFile("table", file);
        // Unloading first makes sure that a name found afterwards comes from this file and not
        // from an earlier one.
        m_ghosts.unload();
        m_ghosts.load("sim:table");
    }

    DefaultGhostManager& m_ghosts = DefaultGhostManager::Create();
};

/// A big-endian container whose one row has the values 100 to 122, but for its search number.
common::Bytes MakeFileByHand() {
    // The header's last two words are big-endian: one entry, and the offset 32.
    common::Bytes file = {'X', 'M', 'D', 1, '0', '0', '1', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32};
    // After the 32-byte header come 16 bytes and then one row of 100: 8 bytes at its start and 23
    // values of 4 bytes.
    file.resize(32 + 16 + 100);
    file[32 + 8] = 1;
    // The row's numbers have their lowest byte first. This one is the name's offset counted from
    // byte 32: 32 + 116 = 148, just where the text is appended below.
    file[48] = 116;
    for (int kind = 0; kind < 23; ++kind) {
        file[48 + 8 + 4 * kind] = 100 + kind;
    }
    // This sets the third byte of column 2, making it 102 + 2 * 65,536 = 131,174. The search code
    // expected below is its first five digits, 13117.
    file[48 + 16 + 2] = 2;
    file.insert(file.end(), {'A', 'n', 'n', 0});
    return file;
}

TEST_F(DefaultGhosts, EveryColumnReachesItsField) {
    Load(MakeFileByHand());
    GhostCar ghost;
    // No row has car 99, so the message must stay without a car. The same message is then filled
    // for car 100.
    m_ghosts.setDefaultGhostCarFromCarID(ghost, 99);
    EXPECT_FALSE(ghost.has_car());
    m_ghosts.setDefaultGhostCarFromCarID(ghost, 100);
    ASSERT_TRUE(ghost.IsInitialized());
    EXPECT_TRUE(ghost.nonhuman());
    EXPECT_EQ(ghost.ghost_level(), 120u);

    k529::protobuf::Car car = ghost.car();
    // These three fields are cleared because they do not come from the row's columns, so the
    // comparison covers only values the table decides.
    car.clear_last_played_at();
    car.clear_last_played_place();
    car.clear_team_name();
    EXPECT_EQ(car.ShortDebugString(),
              R"(car_id: 100 region_id: 101 name: "Ann" search_code: "13117" manufacturer: 103 model: 104 )"
              "visual_model: 105 default_color: 106 custom_color: 107 wheel: 108 wheel_color: 109 aero: 110 "
              "bonnet: 111 wing: 112 mirror: 113 sticker: 114 sticker_color: 115 neon: 116 trunk: 117 plate: 0 "
              "plate_color: 0 special_sticker: 0 special_sticker_color: 0 tune_power: 118 tune_handling: 119 "
              "title: 121 level: 122 team_sticker: false team_id: 0 team_sticker_font: 0 ghost_level: 120");
    // Column 22 is the last one and holds 122; column 23 does not exist and gives 0. A row past
    // the end has no name.
    EXPECT_EQ(m_ghosts.getCarID(0, 22, false), 122);
    EXPECT_EQ(m_ghosts.getCarID(0, 23, false), 0);
    EXPECT_EQ(m_ghosts.getName(1, false), nullptr);
    EXPECT_EQ(m_ghosts.getName(0, true), nullptr);
}

TEST_F(DefaultGhosts, ADamagedFileIsAbsent) {
    const common::Bytes whole = MakeFileByHand();
    // Every shorter length must be refused, up to 151 of 152 bytes, where only the name's closing
    // zero is cut off.
    for (size_t size = 0; size < whole.size(); ++size) {
        Load({whole.begin(), whole.begin() + size});
        EXPECT_EQ(m_ghosts.getName(0, false), nullptr) << size;
    }
    // The four places hit the signature, the low byte of the header's offset, the top byte of a
    // count-like value of 1, and the top byte of the name's offset.
    for (const size_t place : {0, 19, 32 + 11, 48 + 3}) {
        common::Bytes file = whole;
        file[place] = 0xFF;
        Load(file);
        EXPECT_EQ(m_ghosts.getName(0, false), nullptr) << place;
    }
    // A good table must still load after all the refused ones.
    Load(tools::WriteDefaultGhosts({{.name = "Bo"}}));
    EXPECT_STREQ(m_ghosts.getName(0, false), "Bo");
}

TEST_F(DefaultGhosts, AGhostWasDrivenOnAnAfternoonOfTheLastWeekFromARampOfItsArea) {
    m_ghosts.load(DefaultGhostManager::kPath);
    DefaultGhostManager::Connect(m_info.GetLinks());
    // Adding the local offset to UTC seconds lets division and remainder by 86,400 give the local
    // day and the time within it.
    const std::time_t offset = std::chrono::seconds(Sys::Utility::GetLocalTimeOffset()).count();
    std::set<int> ramps;
    std::set<int> days;
    // There must be enough draws to meet each ramp and each of the seven days at least once. With
    // far fewer, the two set checks at the end could fail by chance.
    for (int draw = 0; draw < 1000; ++draw) {
        GhostCar ghost;
        m_info.SetDefaultGhostCar(ghost);
        const Mode::AreaEntry area = Mode::GameInfo::GetAreaEntry(ghost.area());
        ASSERT_TRUE(int(ghost.ramp()) >= area.firstRamp && int(ghost.ramp()) <= area.lastRamp);
        const std::time_t local = ghost.car().last_played_at() + offset;
        ASSERT_TRUE(local % 86400 >= 13 * 3600 && local % 86400 <= 18 * 3600);
        ASSERT_TRUE(ghost.car().last_played_place().shop_name().ends_with(" Arcade"));
        ramps.insert(ghost.ramp());
        // Whole local days are subtracted, so yesterday counts as 1 whatever the hour; today, 0,
        // must not occur.
        days.insert((kStart + offset) / 86400 - local / 86400);
    }
    EXPECT_EQ(ramps.size(), Mode::kRampCount);
    EXPECT_EQ(days, (std::set{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(DefaultGhosts, TheContentHasEveryLevelAndPrefectureWithOrWithoutTheirTable) {
    m_ghosts.load(DefaultGhostManager::kPath);
    m_ghosts.loadEx(DefaultGhostManager::kExPath);
    // The run without the prefecture table has to come first, because the table stays loaded once
    // loadJp has been called.
    for (const bool hasTable : {false, true}) {
        if (hasTable) {
            m_ghosts.loadJp(DefaultGhostManager::kJpPath);
        }
        for (unsigned level = 1; level <= 10; ++level) {
            for (unsigned region = 1; region <= 47; ++region) {
                GhostCar ghost;
                m_ghosts.setDefaultGhostCarFromLevel(ghost, level, region, 65535);
                ASSERT_EQ(ghost.ghost_level(), level);
                // Without that table only the level is certain, and the region may be another one.
                ASSERT_TRUE(!hasTable || ghost.car().region_id() == region);
            }
        }
    }
    GhostCar ace;
    // Asking for level 9 with the flag set must log something and leave the message empty; level
    // 10 then fills the same message.
    EXPECT_NE(test::CaptureLog([&] { m_ghosts.setDefaultGhostCarFromLevel(ace, 9, true); }), "");
    EXPECT_FALSE(ace.has_car());
    m_ghosts.setDefaultGhostCarFromLevel(ace, 10, true);
    EXPECT_TRUE(ace.IsInitialized());
}

}  // namespace
