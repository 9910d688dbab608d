/*
 * Exercises file loading and two kinds of file jobs on real files in the working directory. Plain
 * loads fill a handle, FilePack jobs move on with the frames, and FilePackX jobs read, write or
 * remove a save that is kept in two copies. The save tests lay out intact, older, damaged or
 * absent copies by hand and then check which one is written first and which body a reader gets. To
 * force a failure or a standstill, tests take up the file handles, limit the file size or hold
 * back flushes.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <deque>
#include <optional>

#include "APP/System/File/FilePack.h"
#include "APP/System/File/FilePackX.h"
#include "APP/System/File/SavePackFormat.h"
#include "APP/System/Heap/MemHeap.h"
#include "engine/File/File.h"
#include "tests/APP/System/Fixture/HeldFlushes.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Sys::Utility {
namespace {

using namespace std::string_literals;
using common::AsBytes;
using common::AsText;
using FileTest = test::SystemFixture;

/// While it lives, no file can grow beyond a few bytes, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // leaves the write to fail with an error code, which is what the tests need. The signal
        // stays ignored after the destructor.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit goes down. An unprivileged process could not raise the hard limit
        // again, and the destructor has to restore the old value. The limit holds for the whole
        // process, so worker threads meet it too.
        const rlimit tiny = {4, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_previous); }

private:
    rlimit m_previous{};
};

TEST_F(FileTest, LoadsWholeFilesAndNamesFailures) {
    // The different last character shows up a load that stops one byte early.
    std::string large(100001, 'a');
    large.back() = 'z';
    test::WriteFile("data/large", large);
    test::WriteFile("data/empty", "");

    File::Handle handle;
    ASSERT_TRUE(File::LoadSync("sim:data/large", handle, nullptr, 256));
    EXPECT_EQ(AsText(handle.GetBytes()), large);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(handle.data) % 256, 0u);
    File::FreeData(handle);

    // LoadSync returns true here although the file is missing: the failure is told by the handle's
    // result, not by the return value.
    EXPECT_TRUE(File::LoadSync("sim:data/missing", handle));
    EXPECT_EQ(handle.result, QO::File::NO_SUCH_FILE);
    File::LoadSync("sim:data/empty", handle);
    // An empty file counts as a failed load, not as a success with size 0.
    EXPECT_LT(handle.result, 0);

    // Far too small for the 100001 bytes of the large file, yet enough for the one-byte file
    // below, whose allocation is 16 bytes.
    alignas(16) std::uint8_t region[128];
    VXL::MemHeap heap;
    heap.Create({region, sizeof region});
    File::LoadSync("sim:data/large", handle, &heap);
    EXPECT_EQ(handle.result, QO::File::ALLOC_MEMORY_FAILED);
    EXPECT_EQ(handle.data, nullptr);
    test::WriteFile("data/byte", "x");
    File::LoadSync("sim:data/byte", handle, &heap);
    EXPECT_EQ(handle.size, 1u);
    EXPECT_EQ(VXL::GetAllocSize(handle.data, &heap), 16u);

    File::Finalize();
    // After Finalize a load is refused at once, and the handle must not look as if it were
    // loading, or a caller polling it would wait forever.
    EXPECT_FALSE(File::Load("sim:data/byte", handle));
    EXPECT_FALSE(File::IsLoading(handle));
}

TEST_F(FileTest, AMissingFileIsAWarningEveryTimeItIsAskedFor) {
    File::Handle handle;
    const auto loadTwice = [&] {
        for (int load = 0; load < 2; ++load) {
            File::LoadSync("sim:data/Scene/gone/movie.MED", handle);
        }
    };
    EXPECT_EQ(test::CaptureLog(loadTwice), "") << "a cabinet prints no line for it";
    const std::string log = test::CaptureEveryLevel(loadTwice);
    const std::string line = "2 [FS] file not found. (sim:data/Scene/gone/movie.MED)\n";
    // The second load logs the same two lines again, so a missing file is neither remembered nor
    // reported just once.
    EXPECT_EQ(log, "1 [FS] load request sim:data/Scene/gone/movie.MED\n" + line +
                       "1 [FS] load request sim:data/Scene/gone/movie.MED\n" + line);
}

TEST_F(FileTest, TakesMoreLoadsThanSlotsAndRetriesWhileNoFileCanBeOpened) {
    test::WriteFile("file", "text");
    std::vector<std::int32_t> open;
    const auto openOne = [] {
        return qoFileOpen("sim:file", QO::File::Access::Read, QO::File::Disposition::OpenExisting);
    };
    // Opens the file until that fails, so that no handle is left for the loads below.
    for (std::int32_t file = openOne(); file >= 0; file = openOne()) {
        open.push_back(file);
    }
    // Pending loads write into these handles. A deque leaves its elements in place when it grows
    // at the end; a vector would move them away from under the loads.
    std::deque<File::Handle> handles;
    const auto load = [&](int count) {
        for (int index = 0; index < count; ++index) {
            File::Load("sim:file", handles.emplace_back());
        }
    };
    load(1000);
    // Being unable to open a file does not fail a load: all 1000 are still pending.
    EXPECT_TRUE(std::ranges::all_of(handles, File::IsLoading));
    std::ranges::for_each(open, qoFileClose);
    // These 200 join the queue while the first 1000 may still be draining.
    load(200);
    ASSERT_TRUE(test::WaitUntil([&] { return std::ranges::none_of(handles, File::IsLoading); }));
    for (const File::Handle& handle : handles) {
        ASSERT_EQ(AsText(handle.GetBytes()), "text");
    }
}

TEST_F(FileTest, PackJobsBeyondTheEighthWaitTheirTurnAndOutliveTheirCallers) {
    test::WriteFile("file", "text");
    // With every file handle taken, no load can end.
    std::vector<std::int32_t> open(16);
    std::ranges::generate(
        open, [] { return qoFileOpen("sim:file", QO::File::Access::Read, QO::File::Disposition::OpenExisting); });
    std::vector<std::shared_ptr<FilePack>> readers(10);
    std::ranges::generate(readers, [] { return FilePack::CreateReader("sim:file", FilePack::Mode::Async); });
    // Holding only a weak pointer shows that something other than this test keeps the running
    // writer alive.
    const std::weak_ptr<FilePack> writer = FilePack::CreateWriter("sim:written", AsBytes("new"), FilePack::Mode::Async);
    const std::weak_ptr<FilePackManager> manager = FilePackManager::GetInstance();
    UpdateManager::Update();
    EXPECT_FALSE(writer.expired());
    // The tenth reader is still waiting for its turn, which must not be taken for an error.
    EXPECT_FALSE(readers.back()->IsError());

    std::ranges::for_each(open, qoFileClose);
    // The manager goes away once its jobs have ended, so its expiry stands for the end of all
    // eleven, including the writer that no one here can ask.
    ASSERT_TRUE(RunFramesUntil([&] { return manager.expired(); }));
    EXPECT_EQ(test::ReadFile("written"), "new");
    for (const auto& reader : readers) {
        EXPECT_EQ(AsText(reader->GetBytes()), "text");
    }
}

TEST_F(FileTest, PackJobsReportFailures) {
    for (const FilePack::Mode mode : {FilePack::Mode::Sync, FilePack::Mode::Async}) {
        const auto reader = FilePack::CreateReader("sim:missing", mode);
        // Update returns true once the job is over, so the same loop serves both modes.
        ASSERT_TRUE(RunFramesUntil([&] { return reader->Update(); }));
        EXPECT_TRUE(reader->IsError());
        EXPECT_EQ(reader->GetData(), nullptr);
        // A folder that does not exist shows as an error as soon as the writer is created, even in
        // Async mode.
        EXPECT_TRUE(FilePack::CreateWriter("sim:no/folder", AsBytes("text"), mode)->IsError());
        const auto writer = [mode] {
            // The limit ends when the lambda returns, so it covers just the creation of the
            // writer. The 8 bytes of the text do not fit into the 4 allowed.
            const FullDisk fullDisk;
            return FilePack::CreateWriter("sim:file", AsBytes("too long"), mode);
        }();
        EXPECT_TRUE(writer->IsError());
    }
}

// Gives each save test the two folders, since a writer does not create them, and helpers that run
// a job to its end without frames.
class SavePackTest : public test::SystemFixture {
protected:
    SavePackTest() {
        std::filesystem::create_directories("00");
        std::filesystem::create_directories("01");
    }

    // Finishes all queued jobs, not just this one, and hands the job back so that a test can go on
    // asking it in the same expression.
    static std::shared_ptr<FilePackX> Finish(std::shared_ptr<FilePackX> job) {
        FilePackManager2::FinishAll();
        EXPECT_TRUE(job->IsFinished());
        return job;
    }
    std::shared_ptr<FilePackX> Save(std::string_view body) {
        return Finish(FilePackX::CreateWriter(m_paths, AsBytes(body), 0));
    }
    // Gives an empty string when neither copy can be used, so a lost save and an empty body look
    // the same here.
    std::string Restore() { return std::string(AsText(Finish(FilePackX::CreateReader(m_paths))->GetBody())); }

    /// The version 100, the Adler-32 of "abc" started from 100, and "abc".
    const std::string m_good = "\x64\0\0\0\x8A\x01\x76\x03"s + "abc";
    // The order counts: a reader takes the first intact copy in this list.
    const std::vector<FileName> m_paths = {"sim:00/save", "sim:01/save"};
};

TEST_F(SavePackTest, WritesBothCopiesWithAPauseBetween) {
    const auto job = FilePackX::CreateWriter(m_paths, AsBytes("abc"), 10);
    ASSERT_TRUE(RunFramesUntil([&] { return job->GetState() == FilePackX::State::WriteDelay; }));
    // Ten more frames after the pause was first seen still leave the second copy unwritten. Finish
    // then ends the job without running the rest of the pause frame by frame.
    for (int frame = 0; frame < 10; ++frame) {
        UpdateManager::Update();
    }
    EXPECT_FALSE(std::filesystem::exists("01/save"));
    EXPECT_TRUE(Finish(job)->IsSucceeded());
    EXPECT_EQ(test::ReadFile("00/save"), m_good);
    EXPECT_EQ(test::ReadFile("01/save"), m_good);
}

TEST_F(SavePackTest, WritesLastTheCopyThatAReaderWouldTakeNow) {
    // Each state of the two copies that a save cut short by the power can leave behind.
    const std::string packed = m_good;
    // Intact, but with another body: the sums start from 100, so "abd" gives 197, 295 and 395
    // (0x18B), which add up to 887 (0x377).
    const std::string older = "\x64\0\0\0\x8B\x01\x77\x03"s + "abd";
    // The 8 bytes of the head and only "ab" of the body, so the checksum does not match.
    const std::string damaged = m_good.substr(0, 10);
    struct Case {
        std::string first;
        std::string second;
        const char* writtenFirst;
    };
    const Case kCases[] = {
        {packed, packed, "00/save"},   // the same in both: in the list's order
        {packed, older, "01/save"},    // the second behind the first
        {packed, damaged, "01/save"},  // the second damaged
        {damaged, packed, "00/save"},  // the first damaged: the second is what a reader takes
        {"", "", "00/save"},           // neither there
    };
    for (const Case& row : kCases) {
        for (const auto& [path, bytes] : {std::pair{"00/save", row.first}, std::pair{"01/save", row.second}}) {
            // The row before has left its copies behind, and an empty string has to mean that the
            // file is absent.
            std::filesystem::remove(path);
            if (!bytes.empty()) {
                test::WriteFile(path, bytes);
            }
        }
        const auto job = FilePackX::CreateWriter(m_paths, AsBytes("new"), 10);
        ASSERT_TRUE(RunFramesUntil([&] { return job->GetState() == FilePackX::State::WriteDelay; }));
        // Were the power cut now, a reader would find the old body or the new.
        const std::string other = std::string(row.writtenFirst) == "00/save" ? "01/save" : "00/save";
        // What the copy not yet written held at the start; it has to be unchanged during the
        // pause.
        const std::string kept = std::string(row.writtenFirst) == "00/save" ? row.second : row.first;
        EXPECT_EQ(test::ReadFile(row.writtenFirst).substr(sizeof(SavePackHead)), "new") << row.writtenFirst;
        EXPECT_EQ(std::filesystem::exists(other) ? test::ReadFile(other) : "", kept) << other;
        EXPECT_TRUE(Finish(job)->IsSucceeded());
        EXPECT_EQ(Restore(), "new");
    }
}

TEST_F(SavePackTest, SaysOnceACutWouldLeaveTheNewBodyAndFromThenOnItDoes) {
    // The power is cut at each step of the save: what the disk holds then is read back as a start would read it.
    const std::string pack = std::string(AsText(MakeSavePack(AsBytes("old"))));
    const std::string older = std::string(AsText(MakeSavePack(AsBytes("older"))));
    const std::string image = std::string(AsText(MakeSavePack(AsBytes("new"))));
    // The points at which the disk is recorded, in the order in which a save passes them. The
    // half-written one cannot be caught between two frames and is put together from the snapshot
    // before it.
    enum Cut { kFirstWritten, kSecondOpened, kSecondHalfWritten, kBothWritten, kCuts };
    struct Found {
        const char* body;
        bool isOnDisk;  ///< What the save said at the cut.
    };
    struct Case {
        const char* name;
        std::string first;  ///< Empty: not there.
        std::string second;
        const char* writtenSecond;
        Found found[kCuts];
    };
    // In the last row the writer starts with 01/save, so a reader still finds "old" in 00/save.
    // Once 00/save has been opened for writing it is no longer intact, and the reader falls
    // through to "new" in 01/save. The job still answers false there, and true only when both
    // copies are written.
    const Case kCases[] = {
        {"the same in both", pack, pack, "01/save", {{"new", true}, {"new", true}, {"new", true}, {"new", true}}},
        {"neither there", "", "", "01/save", {{"new", true}, {"new", true}, {"new", true}, {"new", true}}},
        {"the first damaged",
         pack.substr(0, 10),
         pack,
         "01/save",
         {{"new", true}, {"new", true}, {"new", true}, {"new", true}}},
        // The first copy, which a start reads, is written last: until then the save is not on the disk.
        {"the second behind", pack, older, "00/save", {{"old", false}, {"new", false}, {"new", false}, {"new", true}}},
    };
    // Waits for a flush requested now, so that what the job says at a cut does not depend on how
    // fast the disk is.
    const auto settleFlushes = [] {
        const std::uint64_t flush = File::RequestSync();
        ASSERT_TRUE(test::WaitUntil([&] { return File::HasSynced(flush); }));
    };
    // Tells a missing file from one that is there but empty, as a copy just opened for writing may
    // be.
    const auto readCopy = [](const char* path) {
        return std::filesystem::exists(path) ? std::optional(test::ReadFile(path)) : std::nullopt;
    };
    for (const Case& row : kCases) {
        for (const auto& [path, bytes] : {std::pair{"00/save", row.first}, std::pair{"01/save", row.second}}) {
            std::filesystem::remove(path);
            if (!bytes.empty()) {
                test::WriteFile(path, bytes);
            }
        }
        const auto job = FilePackX::CreateWriter(m_paths, AsBytes("new"), 3);
        std::array<std::pair<std::optional<std::string>, std::optional<std::string>>, kCuts> disks;
        std::array<bool, kCuts> onDisk{};
        bool delayed = false;
        // The loop runs once per frame and moves to the next cut only when the job has reached the
        // current one.
        for (int cut = kFirstWritten; cut < kCuts;) {
            UpdateManager::Update();
            const FilePackX::State state = job->GetState();
            // WriteQueue stands for the second copy only after a pause has been seen; without that
            // condition the first copy's turn in the queue could be taken for it.
            const bool isCut =
                (cut == kFirstWritten && state == FilePackX::State::WriteDelay) ||
                (cut >= kSecondOpened && cut < kBothWritten && delayed && state == FilePackX::State::WriteQueue) ||
                (cut == kBothWritten && job->IsFinished());
            delayed = delayed || state == FilePackX::State::WriteDelay;
            if (!isCut) {
                // Without this check, a job that ended without showing the awaited state would
                // keep the loop going forever.
                ASSERT_FALSE(job->IsFinished()) << row.name << " ended before cut " << cut;
                continue;
            }
            settleFlushes();
            onDisk[cut] = job->IsBodyOnDisk();
            disks[cut] = {readCopy("00/save"), readCopy("01/save")};
            // Builds the torn state by replacing the copy written second with the first half of
            // the new image, for instance 5 of 11 bytes. The extra step then skips that cut, so
            // that the loop waits for the finished job next.
            if (cut == kSecondOpened) {
                disks[kSecondHalfWritten] = disks[cut];
                auto& torn = row.writtenSecond == std::string("00/save") ? disks[kSecondHalfWritten].first
                                                                         : disks[kSecondHalfWritten].second;
                torn = image.substr(0, image.size() / 2);
                onDisk[kSecondHalfWritten] = onDisk[cut];
                ++cut;
            }
            ++cut;
        }
        EXPECT_TRUE(job->IsSucceeded()) << row.name;
        // The snapshots are read back from folders of their own, once the job that wrote the real
        // copies has ended.
        std::filesystem::create_directories("cut00");
        std::filesystem::create_directories("cut01");
        for (int cut = kFirstWritten; cut < kCuts; ++cut) {
            for (const auto& [path, bytes] :
                 {std::pair{"cut00/save", disks[cut].first}, std::pair{"cut01/save", disks[cut].second}}) {
                std::filesystem::remove(path);
                if (bytes) {
                    test::WriteFile(path, *bytes);
                }
            }
            const auto reader = Finish(FilePackX::CreateReader({"sim:cut00/save", "sim:cut01/save"}));
            EXPECT_EQ(AsText(reader->GetBody()), row.found[cut].body) << row.name << ", cut " << cut;
            EXPECT_EQ(onDisk[cut], row.found[cut].isOnDisk) << row.name << ", cut " << cut;
        }
    }
}

TEST_F(SavePackTest, AWrittenCopyHoldsTheBodyForAStartOnlyOnceTheFlushAfterItHasEnded) {
    test::HeldFlushes flushes;
    const auto job = FilePackX::CreateWriter(m_paths, AsBytes("new"), 3);
    ASSERT_TRUE(RunFramesUntil([&] { return job->GetState() == FilePackX::State::WriteDelay; }));
    // One flush is held for each written copy, so the count also tells how far the save has come:
    // 1 in the pause and 2 at the end.
    ASSERT_TRUE(test::WaitUntil([&] { return flushes.CountHeld() == 1; }));
    EXPECT_EQ(test::ReadFile("00/save").substr(sizeof(SavePackHead)), "new");
    EXPECT_FALSE(job->IsBodyOnDisk()) << "the first copy is written and its flush has not ended";
    EXPECT_TRUE(job->IsBodyFlushing());
    // A job succeeds once its copies are written. Whether they would outlast a power cut is a
    // separate question, which only IsBodyOnDisk answers.
    EXPECT_TRUE(Finish(job)->IsSucceeded());
    ASSERT_TRUE(test::WaitUntil([&] { return flushes.CountHeld() == 2; }));
    EXPECT_FALSE(job->IsBodyOnDisk()) << "both copies are written and neither flush has ended";
    EXPECT_TRUE(job->IsBodyFlushing());
    flushes.Release();
    EXPECT_TRUE(job->IsBodyOnDisk());
    EXPECT_FALSE(job->IsBodyFlushing());
}

TEST_F(SavePackTest, ReadsTheFirstIntactCopy) {
    // An empty file fails to load, 8 bytes are a head without a body, 10 bytes fail the checksum,
    // and a first byte of 0x65 makes the version 101 instead of 100.
    const std::pair<std::string, std::uint32_t> kDamages[] = {
        {"", FilePackX::kLoadFailed},
        {m_good.substr(0, 8), FilePackX::kCopyTooShort},
        {m_good.substr(0, 10), FilePackX::kCopyDamaged},
        {"\x65" + m_good.substr(1), FilePackX::kCopyDamaged},
    };
    test::WriteFile("01/save", m_good);
    for (const auto& [firstCopy, flag] : kDamages) {
        test::WriteFile("00/save", firstCopy);
        const auto job = Finish(FilePackX::CreateReader(m_paths));
        EXPECT_EQ(AsText(job->GetBody()), "abc");
        // Flags add up over the copies: what was wrong with the first stays set beside the two for
        // the good second one.
        EXPECT_EQ(job->GetFlags(), flag | FilePackX::kCopyLoaded | FilePackX::kCopyGood);
        job->ReleaseData();
        EXPECT_EQ(job->GetBodySize(), 0u);
    }
    // The extra byte spoils the second copy as well, and 00/save still holds the last damage from
    // the loop, so no intact copy is left.
    test::WriteFile("01/save", m_good + "d");
    EXPECT_THAT(test::CaptureLog([&] { EXPECT_FALSE(Finish(FilePackX::CreateReader(m_paths))->IsSucceeded()); }),
                testing::HasSubstr("sim:01/save"));
}

TEST_F(SavePackTest, TellsALostRecordFromOneThatWasNeverSavedWhole) {
    // The list of lost files outlives a single test, so entries from earlier reads have to be
    // taken out first.
    FilePackX::TakeLostFiles();
    const std::string damaged = m_good.substr(0, 10);
    // A record is lost only if both copies are there and neither is intact. One damaged copy
    // without the other is what a first save leaves when it is cut short, so nothing that was ever
    // whole has gone.
    const struct {
        std::string first;
        std::string second;  ///< Empty: the copy is not there.
        bool isLost;
    } kCases[] = {
        {damaged, damaged, true}, {m_good.substr(0, 8), "\x65" + m_good.substr(1), true},
        {damaged, "", false},     {"", "", false},
        {damaged, m_good, false},
    };
    for (const auto& [first, second, isLost] : kCases) {
        for (const auto& [path, bytes] : {std::pair{"00/save", first}, std::pair{"01/save", second}}) {
            std::filesystem::remove(path);
            if (!bytes.empty()) {
                test::WriteFile(path, bytes);
            }
        }
        Finish(FilePackX::CreateReader(m_paths));
        // A lost record goes by the path of its first copy. Taking the list also empties it for
        // the next row.
        EXPECT_EQ(FilePackX::TakeLostFiles(), isLost ? std::vector<FileName>{"sim:00/save"} : std::vector<FileName>{})
            << first.size() << " and " << second.size() << " bytes";
    }
}

TEST_F(SavePackTest, AFullDiskFailsTheSaveAndSparesTheSecondCopy) {
    ASSERT_TRUE(Save("old")->IsSucceeded());
    // The job is created before the limit applies, so the failure comes from the write inside
    // FinishAll and not from its creation.
    const auto job = FilePackX::CreateWriter(m_paths, AsBytes("new"), 0);
    {
        const FullDisk fullDisk;
        FilePackManager2::FinishAll();
    }
    EXPECT_EQ(job->GetState(), FilePackX::State::Failed);
    EXPECT_EQ(job->GetFlags(), FilePackX::kWriteFailed);
    // Both copies were the same, so 00/save was written first. Its failure ends the job before
    // 01/save is touched, which still holds "old".
    EXPECT_EQ(Restore(), "old");
    EXPECT_TRUE(Save("newer")->IsSucceeded());
    EXPECT_EQ(Restore(), "newer");
}

TEST_F(SavePackTest, PassesOverAMissingFolderAndRemovesWhatThereIs) {
    Save("abc");
    EXPECT_TRUE(Finish(FilePackX::CreateRemover(m_paths))->IsSucceeded());
    // No copy is left after the removal, so the read gives nothing.
    EXPECT_EQ(Restore(), "");

    // This works only because the remover has emptied the folder: std::filesystem::remove fails on
    // a folder with files in it.
    std::filesystem::remove("00");
    const auto job = Save("abc");
    EXPECT_TRUE(job->IsSucceeded());
    // One written copy is enough for success; the flags still tell that the other could not be
    // opened.
    EXPECT_EQ(job->GetFlags(), FilePackX::kOpenFailed | FilePackX::kCopyWritten);
    // The remover reports failure for the copy it cannot find, but goes on and removes the other.
    EXPECT_FALSE(Finish(FilePackX::CreateRemover(m_paths))->IsSucceeded());
    EXPECT_FALSE(std::filesystem::exists("01/save"));
}

}  // namespace
}  // namespace Sys::Utility
