// The update job, the check of the update directory at the start, and the import of old packages.
#include "APP/System/Error/CabinetCategories.h"
#include "APP/System/Error/DebugCategory.h"
#include "tests/APP/Network/MakerService/Manager/ManagerFixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using Sys::Error::DebugError;
using Sys::Error::VersionUpError;

using UpdateTest = ManagerFixture;

constexpr std::uint32_t kLatest = 0x00030001;  ///< 3.01

std::vector<std::string> ListDirectory(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Versions 1.05, 2.03 and 3.01 downloaded, 3.01 announced.
void SetDownloaded(FakeLibraryState& library) {
    const std::scoped_lock lock(library.mutex);
    library.latestVersion = kLatest;
    library.completeVersion = kLatest;
    library.exports = {{1, 0x00010005}, {2, 0x00020003}, {3, kLatest}};
}

bool AwaitUpdateEnd() {
    return WaitUntil([] {
        Sys::Vantu::Manager::Poll();
        const int state = Sys::Vantu::Manager::GetUpdateState();
        return state == Sys::Vantu::Manager::kUpdateDone || state == Sys::Vantu::Manager::kUpdateFailed;
    });
}

TEST_F(UpdateTest, AnUpdateExportsEveryMajorAndMarksItOnceEachPackageHasPassed) {
    SetDownloaded(*library);
    ASSERT_TRUE(BootDrive());
    ASSERT_TRUE(PollUntil([] { return Manager::IsUpdate(); }));
    WriteFile("update/old_series/0102.pkg", "old");
    WriteFile("update/old_series/readme.txt", "notes");
    fs::create_directories("update/old_series/0103.pkg");

    Manager::StartUpdate();
    EXPECT_TRUE(Manager::IsBusy());
    ASSERT_TRUE(AwaitUpdateEnd());
    EXPECT_EQ(Manager::GetUpdateState(), Manager::kUpdateDone);
    EXPECT_TRUE(Manager::IsReboot());
    EXPECT_EQ(Checked(), (std::vector<std::string>{"0105.pkg", "0203.pkg", "0301.pkg"}));
    const std::vector<std::string> calls = library->Get(&FakeLibraryState::calls);
    const std::vector<std::string> order = {"Disable",  "UpdateClean", "Export 1",
                                            "Export 2", "Export 3",    "UpdateApply"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), order.begin(), order.end()), calls.end());
    EXPECT_EQ(ListDirectory("update/old_series"), (std::vector<std::string>{"0103.pkg", "readme.txt"}));

    ASSERT_TRUE(PollUntil([] { return !Manager::IsBusy(); }));
    EXPECT_TRUE(Manager::IsStarted());
    Manager::StartUpdate();
    EXPECT_EQ(library->Count("UpdateApply"), 1) << "a marked update is not made again";

    // The network core restarts the manager with every new authentication; the update made in this run stays.
    const int applies = library->Count("UpdatePathApply");
    Manager::Stop();
    Manager::Start();
    ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthFailed; }));
    EXPECT_TRUE(Manager::IsReboot());
    EXPECT_EQ(library->Count("UpdatePathApply"), applies);
    EXPECT_EQ(library->Count("UpdatePathClean"), 0);
    EXPECT_EQ(ListDirectory("update"), (std::vector<std::string>{"0105.pkg", "0203.pkg", "0301.pkg", "old_series"}));
}

TEST_F(UpdateTest, AnyFailureEndsTheUpdateWithItsErrorAndNothingMarked) {
    enum class Fault { FirstExport, Verdict, Unchecked };
    for (const Fault fault : {Fault::FirstExport, Fault::Verdict, Fault::Unchecked}) {
        SCOPED_TRACE(static_cast<int>(fault));
        library = std::make_shared<FakeLibraryState>();
        SetDownloaded(*library);
        if (fault == Fault::FirstExport) {
            library->exportResults[1] = static_cast<int>(0x80000000);
        }
        SetVerdict("0203.pkg", fault == Fault::Verdict ? kBad : fault == Fault::Unchecked ? 0 : kGood);
        ASSERT_TRUE(BootDrive());
        ASSERT_TRUE(PollUntil([] { return Manager::IsUpdate(); }));

        Manager::StartUpdate();
        ASSERT_TRUE(AwaitUpdateEnd());
        EXPECT_EQ(Manager::GetUpdateState(), Manager::kUpdateFailed);
        EXPECT_FALSE(Manager::IsReboot());
        EXPECT_EQ(library->Count("UpdateApply"), 0);
        EXPECT_TRUE(ListDirectory("update").empty()) << "cleaned";
        ASSERT_TRUE(PollUntil([] { return !Manager::IsBusy(); }));
        const std::vector<boost::system::error_code> reports = Reports();
        EXPECT_EQ(reports.back(), make_error_code(VersionUpError::Failed));

        Manager::StartUpdate();
        EXPECT_EQ(Manager::GetUpdateState(), Manager::kUpdateFailed) << "a failed update is not tried again";
        Manager::Finalize();
    }
}

TEST_F(UpdateTest, AnUpdateWithoutANewerVersionFailsAtOnce) {
    ASSERT_TRUE(BootDrive());
    Manager::StartUpdate();
    ASSERT_TRUE(AwaitUpdateEnd());
    Manager::Info info;
    Manager::PeekInfo(info);
    EXPECT_EQ(info.error, make_error_code(DebugError::General));
    EXPECT_EQ(library->Count("UpdateClean"), 0);
}

TEST_F(UpdateTest, FinalizeEndsAnUpdateThatWaitsForItsDownload) {
    SetDownloaded(*library);
    ASSERT_TRUE(BootDrive());
    ASSERT_TRUE(PollUntil([] { return Manager::IsUpdate(); }));
    library->Set(&FakeLibraryState::completeVersion, 0x00020003U);
    Manager::StartUpdate();
    ASSERT_TRUE(WaitUntil([this] { return clock.Now().time_since_epoch() > std::chrono::seconds(5); }));
    Manager::Finalize();
    EXPECT_TRUE(library->Get(&FakeLibraryState::finalized));
    EXPECT_EQ(library->Count("Export 1"), 0);
}

TEST_F(UpdateTest, TheStartCheckKeepsNoUpdateThatWasNotVerified) {
    struct Row {
        bool hasMarker;
        int applyResult;
        int cleans;
        int updateState;
    };
    // Packages without the marker never passed the update job's checks; with it, they were never installed.
    constexpr Row kRows[] = {
        {false, 1, 1, Manager::kNoUpdate},
        {true, -2, 1, Manager::kNoUpdate},
        {true, -1, 0, Manager::kUpdateFailed},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.applyResult);
        library = std::make_shared<FakeLibraryState>();
        library->pathApplyResult = row.applyResult;
        WriteFile("update/0301.pkg", "package");
        if (row.hasMarker) {
            WriteFile("update/UPDATE", "");
        }
        Boot("ABCD00000001");
        ASSERT_TRUE(PollUntil([] { return Manager::GetAuthState() == Manager::kAuthPassed; }));
        EXPECT_EQ(library->Count("UpdatePathClean"), row.cleans);
        EXPECT_EQ(library->Count("UpdatePathApply"), row.hasMarker ? 1 : 0);
        EXPECT_EQ(Manager::GetUpdateState(), row.updateState);
        EXPECT_FALSE(Manager::IsReboot());
        Manager::Finalize();
        fs::remove_all("update");
        fs::create_directory("update");
    }
}

TEST_F(UpdateTest, TheImportOffersIncompleteOldPackagesInVersionOrder) {
    for (const char* name : {"0102.pkg", "0101.pkg", "0103.pkg", "0104.pkg", "102.pkg", "01020.pkg", "0102.PKG",
                             "ab12.pkg", "0102.pkg.bak"}) {
        WriteFile(fs::path("update/old_series") / name, name);
    }
    fs::create_directories("update/old_series/0105.pkg");
    library->sizes[0x00010003] = {10, 10};  // Complete already.
    library->sizes[0x00010004] = {5, 10};
    SetVerdict("0102.pkg", kBad);
    ASSERT_TRUE(BootDrive());
    EXPECT_EQ(Checked(), (std::vector<std::string>{"0101.pkg", "0102.pkg", "0104.pkg"}))
        << "a total of 0 counts as incomplete";
    EXPECT_EQ(library->Get(&FakeLibraryState::imports), (std::vector<std::string>{"0101.pkg", "0104.pkg"}));
    EXPECT_EQ(ListDirectory("update/old_series"),
              (std::vector<std::string>{"0102.PKG", "0102.pkg.bak", "01020.pkg", "0103.pkg", "0105.pkg", "102.pkg",
                                        "ab12.pkg"}));
}

TEST_F(UpdateTest, APackageThatCouldNotBeImportedStays) {
    WriteFile("update/old_series/0101.pkg", "old");
    library->importResult = -1;
    ASSERT_TRUE(BootDrive());
    EXPECT_TRUE(fs::exists("update/old_series/0101.pkg"));
}

TEST_F(UpdateTest, StopWhileTheImportWaitsForAVerdictLeavesThePackage) {
    WriteFile("update/old_series/0101.pkg", "old");
    acceptsPackages = false;
    Boot("ABCD00000001");
    ASSERT_TRUE(PollUntil([this] { return !Checked().empty(); }));
    Manager::Stop();
    Manager::Finalize();
    EXPECT_TRUE(fs::exists("update/old_series/0101.pkg"));
    EXPECT_TRUE(library->Get(&FakeLibraryState::imports).empty());
}

}  // namespace
}  // namespace test
