// The download state and the daily update check.
#include "APP/Network/Error/VantuCategory.h"
#include "APP/System/Error/DebugCategory.h"
#include "tests/APP/Network/MakerService/Manager/ManagerFixture.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using Sys::Error::DebugError;
using Sys::Vantu::Error::VantuError;

using DownloadTest = ManagerFixture;

constexpr std::uint32_t V(std::uint32_t major, std::uint32_t minor) {
    return major << 16 | minor;
}

void SetEngine(FakeLibraryState& library, std::uint32_t complete, std::uint32_t latest, std::uint32_t downloading,
               bool isComplete) {
    const std::scoped_lock lock(library.mutex);
    library.completeVersion = complete;
    library.latestVersion = latest;
    library.currentVersion = downloading;
    library.targetVersion = latest;
    library.isComplete = isComplete;
    library.sizes[downloading] = {300, 1000};
}

TEST_F(DownloadTest, TheDownloadStateFollowsTheEngine) {
    struct Row {
        std::uint32_t complete, latest, downloading;
        bool isComplete;
        int state;
    };
    // The running version is 2.10.
    constexpr Row kRows[] = {
        {0, 0, 0, true, Manager::kDownloadIdle},
        {0, V(2, 11), V(2, 11), false, Manager::kDownloading},
        {V(2, 10), V(2, 10), 0, true, Manager::kDownloadIdle},
        {V(2, 10), V(2, 10), V(1, 3), false, Manager::kDownloading},
        {V(2, 11), V(2, 12), V(2, 12), false, Manager::kDownloading},
        {V(2, 11), V(2, 11), 0, true, Manager::kDownloaded},
    };
    ASSERT_TRUE(BootDrive());
    for (const Row& row : kRows) {
        SetEngine(*library, row.complete, row.latest, row.downloading, row.isComplete);
        Manager::Poll();
        EXPECT_EQ(Manager::GetDownloadState(), row.state) << row.complete << " " << row.latest;
    }
    Manager::Info info;
    Manager::PeekInfo(info);
    EXPECT_EQ(info.completeVersion, V(2, 11));
    EXPECT_EQ(info.downloadVersion, 0U);
    EXPECT_TRUE(Manager::IsUpdate());
}

TEST_F(DownloadTest, AFailedRequestStaysVisibleUntilARequestSucceeds) {
    library->requestResults = {-2};
    ASSERT_TRUE(BootDrive());
    SetEngine(*library, V(2, 10), V(2, 10), 0, false);
    for (int poll = 0; poll < 10; ++poll) {
        Manager::Poll();
        ASSERT_EQ(Manager::GetDownloadState(), Manager::kDownloadFailed);
    }
    Manager::Info info;
    Manager::PeekInfo(info);
    EXPECT_EQ(info.error, make_error_code(VantuError::TimedOut));

    // Without a target the engine has nothing to finish: the next day's request comes all the same.
    SetEngine(*library, 0, 0, 0, false);
    clock.Advance(70min);
    ASSERT_TRUE(PollUntil([this] { return library->Get(&FakeLibraryState::requests) == 2; }));
    ASSERT_TRUE(PollUntil([] { return Manager::GetDownloadState() == Manager::kDownloadIdle; }));
}

TEST(DownloadSchedule, TheDailyRequestComesAtTenPastSevenLocalTime) {
    struct Row {
        std::chrono::seconds afterNine;  ///< When the request runs, from 21:00 UTC.
        std::chrono::seconds wait;       ///< Until the next one: at 22:10 UTC, 07:10 in UTC+9.
    };
    constexpr Row kRows[] = {{0s, 70min}, {2h, 23h + 10min}, {70min, 24h}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.afterNine.count());
        struct Schedule : ManagerFixture {
            explicit Schedule(common::Clock::UtcTime start) : ManagerFixture(start) {}
            void TestBody() override {}
            using ManagerFixture::BootDrive;
            using ManagerFixture::clock;
            using ManagerFixture::library;
            using ManagerFixture::PollUntil;
        } test(kNinePm + row.afterNine);
        ASSERT_TRUE(test.BootDrive());
        test.clock.Advance(row.wait - 1s);
        for (int poll = 0; poll < 10; ++poll) {
            Sys::Vantu::Manager::Poll();
        }
        EXPECT_EQ(test.library->Get(&FakeLibraryState::requests), 1);
        test.clock.Advance(1s);
        EXPECT_TRUE(test.PollUntil([&] { return test.library->Get(&FakeLibraryState::requests) == 2; }));
    }
}

TEST_F(DownloadTest, ACabinetWithoutAStoreAnnouncesNoUpdate) {
    // Also when the first update check failed, and the start-up did not look at the store.
    for (const std::vector<int>& requests : {std::vector<int>{}, std::vector<int>{-2}}) {
        library = std::make_shared<FakeLibraryState>();
        library->partitionSize = 0;
        library->requestResults = requests;
        ASSERT_TRUE(BootDrive());
        SetEngine(*library, 0, V(2, 11), 0, true);
        Manager::Poll();
        EXPECT_EQ(Manager::GetDownloadState(), Manager::kDownloadFailed);
        EXPECT_FALSE(Manager::IsUpdate());
        Manager::Finalize();
    }
    EXPECT_EQ(Reports(), std::vector{make_error_code(DebugError::General)})
        << "the look at the store, which the failed check skips, reports it";
}

TEST_F(DownloadTest, DownloadsAreSwitchedOnlyWhileTheDownloadMainRuns) {
    Initialize();
    EXPECT_FALSE(Manager::SetDownloadEnable(true));
    EXPECT_EQ(library->Count("Enable"), 0);
    Manager::SetBoardInfo({.serial = "ABCD00000001"});
    EXPECT_TRUE(Manager::SetDownloadEnable(true));
    EXPECT_EQ(library->Count("Enable"), 1);
}

}  // namespace
}  // namespace test
