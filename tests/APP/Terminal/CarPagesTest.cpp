// The car menu's dress-up button and its competition popup.
#include <gtest/gtest.h>

#include <chrono>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Time/TimeZone.h"
#include "APP/Terminal/Login/CarSelectPages.h"
#include "common/Clock.h"

namespace tlayout {
namespace {

namespace pb = k529::protobuf;
using namespace std::chrono_literals;

// The expected states are 0 when the button opens, 1 when nothing opens it and 2 for a special
// car, which wins over parts, clears and a cleared group. One part, one clear or one whole group
// is enough by itself.
TEST(CarMenu, TheDressUpOpensWithPartsAClearOrAWholeStageGroup) {
    struct Case {
        const char* what;
        bool special;
        std::uint32_t parts;
        std::uint32_t clears;
        int stages;                ///< Entries of the race progress.
        std::vector<int> cleared;  ///< Those of them at 2.
        int state;
    };
    std::vector<int> group1 = {1, 2, 3, 4, 5, 6};
    std::vector<int> group3 = {11, 12, 13, 47, 48, 49};
    // The stage number is the index into the progress list, so stage 49 needs 50 entries. With 49
    // entries a cleared group 1 does not count either, although its stages 1 to 6 are all there: a
    // short list is not used at all.
    const Case kCases[] = {
        {"a special car", true, 5, 1, 50, group1, 2},
        {"parts", false, 1, 0, 0, {}, 0},
        {"a clear", false, 0, 1, 0, {}, 0},
        {"group 1 cleared", false, 0, 0, 50, group1, 0},
        {"group 1 cleared, 49 entries", false, 0, 0, 49, group1, 1},
        {"group 3 lies in two ranges", false, 0, 0, 50, group3, 0},
        {"group 3 without its last stage", false, 0, 0, 50, {11, 12, 13, 47, 48}, 1},
        {"nothing", false, 0, 0, 50, {}, 1},
    };
    for (const Case& item : kCases) {
        pb::LoadCarResponse car;
        car.set_owned_dressup_parts(item.parts);
        car.set_rg_clear_count(item.clears);
        for (int stage = 0; stage < item.stages; ++stage) {
            car.add_rg_progress(std::ranges::count(item.cleared, stage) != 0 ? 2 : 1);
        }
        EXPECT_EQ(CC051_6::dressUpState(car, item.special), item.state) << item.what;
    }
}

TEST(CarMenu, ThePopupCountsTheCalendarDaysOfTheCompetitionsPhase) {
    // Noon of the terminal's local time (which may run apart from the zone's), on a day of the clock's choosing.
    const auto noon = std::chrono::sys_days(std::chrono::year(2031) / 6 / 10) + 12h;
    common::ManualClock clock{common::Clock::UtcTime(noon)};
    Mode::GameInfo::Initialize(clock);
    const auto offset = std::chrono::seconds(Sys::Utility::GetLocalTimeOffset());
    // Moves the clock by whatever the terminal's local time lacks to noon. If it read 07:00, the
    // clock would go forward five hours. All the cases below are measured from that noon.
    clock.Advance(std::chrono::seconds(std::chrono::system_clock::to_time_t(noon) -
                                       Mode::GameInfo::GetInstance().GetLocalTime().ToSeconds()));
    // The server's time of that local time.
    const auto at = [&](std::chrono::seconds fromNoon) {
        return static_cast<std::uint32_t>(std::chrono::system_clock::to_time_t(noon + fromNoon - offset));
    };
    struct Case {
        const char* what;
        std::chrono::seconds start, close, finalStart, finalClose;
        int state;
        const char* days;
    };
    constexpr auto d = 24h;
    // Days are counted to the next date that matters: to the start before the qualifying, to its
    // close during it, and to the final's close, not its start, in between. A close later on the
    // same day, 11 hours after noon at 23:00, has its own state and no number.
    const Case kCases[] = {
        {"before the qualifying", 2 * d, 4 * d, 5 * d, 8 * d, 1, "2"},
        {"qualifying", -d, 3 * d, 5 * d, 8 * d, 2, "3"},
        {"qualifying closes tonight", -d, 11h, 5 * d, 8 * d, 3, ""},
        {"between the qualifying and the final", -3 * d, -11h, d, 4 * d, 4, "4"},
        {"the final closes tonight", -3 * d, -2 * d, -d, 10h, 5, ""},
        {"closed", -5 * d, -4 * d, -3 * d, -11h, 6, ""},
    };
    // Has to come before `Create`, as it checks the answer while no manager exists.
    EXPECT_EQ(CC051_6::competitionPopup().state, -1) << "without a competition manager";
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    for (const Case& item : kCases) {
        pb::RegisterSystemInfoResponse registration;
        pb::GhostCompetitionSchedule& schedule = *registration.mutable_competition_schedule();
        schedule.set_competition_id(3);
        schedule.set_qualifying_period_start_at(at(item.start));
        schedule.set_qualifying_period_close_at(at(item.close));
        schedule.set_competition_start_at(at(item.finalStart));
        schedule.set_competition_close_at(at(item.finalClose));
        // The end lies a day after the final's close, so in the closed case, 11 hours past the
        // close, the competition has still not ended and the popup gives state 6.
        schedule.set_competition_end_at(at(item.finalClose + d));
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(registration);
        const CC051_6::Popup popup = CC051_6::competitionPopup();
        EXPECT_EQ(popup.state, item.state) << item.what;
        EXPECT_EQ(popup.days, item.days) << item.what;
    }
    GhostCompetitionTargetMgr::Destroy();
    Mode::GameInfo::Finalize();
}

}  // namespace
}  // namespace tlayout
