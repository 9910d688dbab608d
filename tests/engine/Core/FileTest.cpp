/*
 * Runs the file layer's blocking and asynchronous calls against real files and checks their
 * results, their error codes and what is left on the host. Files are set up and inspected with the
 * host's own calls, so the layer is judged from outside. Asynchronous tests give Collect a vector,
 * which the request thread fills without a lock in the order of completion, and read it once the
 * requests are done.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <utime.h>

#include <cstring>

#include "tests/engine/Core/FileFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace QO::File;
using test::ReadFile;
using test::WriteFile;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

using Files = FileFixture;

/// A callback whose user pointer is a vector of results.
std::int32_t Collect(std::int32_t, std::int64_t result, void* results) {
    static_cast<std::vector<std::int64_t>*>(results)->push_back(result);
    return kFinish;
}

void WaitFor(std::int32_t request) {
    ASSERT_TRUE(test::WaitUntil([&] { return !qoFileIsRequestPending(request); }));
}

/// Directories end in a slash; a failure is listed by its name.
std::vector<std::string> List(const char* path) {
    FindData found;
    const std::int32_t search = qoFileFindFirst(path, &found);
    if (search < 0) {
        return {qoFileGetErrorName(search)};
    }
    std::vector<std::string> names;
    do {
        names.push_back(found.name + std::string(found.IsDirectory() ? "/" : ""));
    } while (qoFileFindNext(search, &found) == 0);
    // The loop ends on any nonzero code; asking once more shows that it was the end of the list
    // and not another failure.
    EXPECT_EQ(qoFileFindNext(search, &found), NO_FILE_ENTRY);
    EXPECT_EQ(qoFileFindClose(search), 0);
    return names;
}

TEST(FileCodes, HaveNames) {
    EXPECT_STREQ(qoFileGetErrorName(5), "SUCCEEDED");
    EXPECT_STREQ(qoFileGetErrorName(-1), "NO_SUCH_ERROR");
    EXPECT_STREQ(qoFileGetErrorName(-16777234), "SYSTEM");
    EXPECT_STREQ(qoFileGetErrorName(-33554443), "SAVE_NOT_OPENED");
}

TEST_F(Files, WritesSeeksAndReadsInSteps) {
    std::string text(100000, 'x');
    // Puts "tail" at 99990 to 99993, where the seeks below arrive: 12 before the end is 99988, and
    // 2 further on is 99990.
    text.replace(99990, 4, "tail");
    ASSERT_EQ(qoFileCreateDirectory("sim:save"), 0);
    const std::int32_t file = qoFileOpen("sim:/save\\\\a", Access::ReadWrite, Disposition::CreateNew);
    EXPECT_EQ(qoFileWrite(file, text.data(), 100000), 100000);
    EXPECT_EQ(qoFileGetSize(file), 100000);

    std::string back(100005, '\0');
    EXPECT_EQ(qoFileSeek(file, 0, Origin::Start), 0);
    EXPECT_EQ(qoFileRead(file, back.data(), 100005), 100000);
    EXPECT_TRUE(back.starts_with(text));
    EXPECT_EQ(qoFileRead(file, back.data(), 1), 0);
    EXPECT_EQ(qoFileSeek(file, -12, Origin::End), 99988);
    EXPECT_EQ(qoFileSeek(file, 2, Origin::Current), 99990);
    EXPECT_EQ(qoFileRead(file, back.data(), 4), 4);
    EXPECT_TRUE(back.starts_with("tail"));
    EXPECT_EQ(qoFileRead(file, back.data(), 0), INVALID_ARGUMENT);
    EXPECT_EQ(qoFileClose(file), 0);
    EXPECT_EQ(qoFileClose(file), BAD_FILE_DESCRIPTOR);

    EXPECT_EQ(qoFileRemoveDirectory("sim:save"), SYSTEM);
    EXPECT_EQ(qoFileGetLastSystemError(), ENOTEMPTY);
    EXPECT_EQ(qoFileDelete("sim:save/a"), 0);
    EXPECT_EQ(qoFileDelete("sim:save/a"), NO_SUCH_FILE);
    EXPECT_EQ(qoFileRemoveDirectory("sim:save"), 0);
    EXPECT_EQ(qoFileGetLastSystemError(), 0);
}

TEST_F(Files, Dispositions) {
    // The size of the opened file, or the code.
    const std::tuple<Disposition, std::int64_t, std::int64_t> cases[] = {
        {Disposition::CreateNew, 0, EXISTENT_FILE},       {Disposition::CreateAlways, 0, 0},
        {Disposition::OpenExisting, NO_SUCH_FILE, 3},     {Disposition::OpenAlways, 0, 3},
        {Disposition::TruncateExisting, NO_SUCH_FILE, 0}, {Disposition{6}, INVALID_ARGUMENT, INVALID_ARGUMENT},
    };
    // The files are set up anew for each row, since the row before may have created "missing" or
    // emptied "there". A size of 3 means that the old content was kept, 0 that the file is new or
    // was cut.
    for (const auto& [disposition, whenMissing, whenThere] : cases) {
        fs::remove("root/missing");
        WriteFile("root/there", "old");
        for (const auto& [path, expected] :
             {std::pair("sim:missing", whenMissing), std::pair("sim:there", whenThere)}) {
            const std::int32_t file = qoFileOpen(path, Access::Write, disposition);
            EXPECT_EQ(file < 0 ? file : qoFileGetSize(file), expected) << path << " " << int(disposition);
            qoFileClose(file);
        }
    }
    EXPECT_EQ(qoFileOpen("sim:there", Access::None, Disposition::OpenExisting), INVALID_ARGUMENT);
}

TEST_F(Files, PathsStayBelowTheRootAndAreNeverCut) {
    WriteFile("x", "outside");
    WriteFile("root/a/x", "inside");
    // What counts is the steps and not where they end: "./a//../../root/a/x" goes into a, back to
    // the root and above it, and is refused though it comes back to a file that exists. The last
    // path names no device.
    for (const char* path : {"sim:../x", "sim:/..\\x", "sim:a/../../x", "sim:./a//../../root/a/x", "x"}) {
        EXPECT_EQ(OpenToRead(path), INVALID_ARGUMENT) << path;
        EXPECT_EQ(qoFileDelete(path), INVALID_ARGUMENT) << path;
    }
    EXPECT_THAT(List("sim:../*"), ElementsAre("INVALID_ARGUMENT"));
    EXPECT_EQ(qoFileChangeDirectory("sim:.."), INVALID_ARGUMENT);
    EXPECT_GT(OpenToRead("sim:a/../a/x"), 0);

    // "./root/" takes 7 of 255 characters, which leaves 248 for the name. With one more the path
    // is refused; if it were cut to fit instead, the first delete would hit this file and the
    // second would find nothing.
    const std::string longest(255 - std::strlen("./root/"), 'n');
    WriteFile("root/" + longest, "kept");
    EXPECT_EQ(qoFileDelete(("sim:" + longest + "n").c_str()), INVALID_ARGUMENT);
    EXPECT_EQ(qoFileDelete(("sim:" + longest).c_str()), 0);
}

TEST_F(Files, CurrentDirectory) {
    WriteFile("root/data/Font/a", "12345");
    char directory[16];
    EXPECT_EQ(qoFileChangeDirectory("sim:data\\Font"), 0);
    EXPECT_EQ(qoFileChangeDirectory("sim:nowhere"), NO_SUCH_FILE);
    EXPECT_EQ(qoFileGetCurrentDirectory("sim:", sizeof(directory), directory), 0);
    EXPECT_STREQ(directory, "data/Font/");

    FindData info;
    EXPECT_EQ(qoFileGetInfo("sim:../Font/a", &info), 0);
    EXPECT_EQ(std::tuple(std::string(info.name), info.size, info.attributes), std::tuple("a", 5, 0x14u));

    EXPECT_EQ(qoFileChangeDirectory("sim:/"), 0);
    qoFileGetCurrentDirectory("sim:", sizeof(directory), directory);
    EXPECT_STREQ(directory, "");
}

TEST_F(Files, Mounts) {
    WriteFile("second/only", "");
    EXPECT_EQ(qoFileMount("a-b:", "."), INVALID_ARGUMENT);
    EXPECT_EQ(qoFileMount("rel:", "root"), NO_SUCH_DEVICE);
    for (int mount = 2; mount <= 8; ++mount) {
        EXPECT_EQ(qoFileMount("sim:", "./second"), 0);
    }
    EXPECT_EQ(qoFileMount("ninth:", "."), TOO_MANY_MOUNT_DEVICE);
    // The oldest mount of a name answers, here "root", which has no "only"; the later ones are not
    // searched.
    EXPECT_EQ(OpenToRead("sim:only"), NO_SUCH_FILE);
    EXPECT_EQ(OpenToRead("SIM:only"), NO_SUCH_DEVICE);

    // Takes away the oldest mount, "root", so that "second" answers; mounting "root" again puts it
    // last in line.
    EXPECT_EQ(qoFileUnmount("sim:"), 0);
    EXPECT_EQ(qoFileMount("sim:", "./root"), 0);
    EXPECT_GT(OpenToRead("sim:only"), 0);
    EXPECT_EQ(qoFileUnmount("sim:"), INVALID_OPERATION);
}

TEST_F(Files, ARefusedSeventeenthOpenDestroysNothing) {
    WriteFile("root/a", "precious");
    for (int count = 0; count < 16; ++count) {
        ASSERT_GT(OpenToRead("sim:a"), 0);
    }
    // CreateAlways empties an existing file, so the limit must be checked before the host opens
    // it.
    EXPECT_EQ(qoFileOpen("sim:a", Access::Write, Disposition::CreateAlways), TOO_MANY_OPEN_FILE);
    EXPECT_EQ(ReadFile("root/a"), "precious");
}

TEST_F(Files, HostFailuresAreSystemErrors) {
    fs::create_symlink("/dev/full", "root/full");
    const std::int32_t file = qoFileOpen("sim:full", Access::Write, Disposition::OpenExisting);
    char byte = 0;
    EXPECT_EQ(qoFileWrite(file, &byte, 1), SYSTEM);
    EXPECT_EQ(qoFileGetLastSystemError(), ENOSPC);
    // The descriptor is valid but was opened for writing, so the refusal comes from the host as
    // EBADF and not from the layer as BAD_FILE_DESCRIPTOR.
    EXPECT_EQ(qoFileRead(file, &byte, 1), SYSTEM);
    EXPECT_EQ(qoFileGetLastSystemError(), EBADF);
}

TEST_F(Files, CopiesAndMovesKeepTheModificationTime) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0", 1);
    tzset();
    const std::string text(200000, 'c');
    WriteFile("root/a", text);
    WriteFile("root/b", "replaced");
    const utimbuf inSummer = {.actime = 1342000000, .modtime = 1342000000};
    utime("root/a", &inSummer);

    EXPECT_EQ(qoFileCopy("sim:a", "sim:b"), 0);
    EXPECT_EQ(qoFileMove("sim:b", "sim:c"), 0);
    EXPECT_EQ(ReadFile("root/c"), text);
    EXPECT_EQ(fs::last_write_time("root/c"), fs::last_write_time("root/a"));
    EXPECT_EQ(qoFileCopy("sim:b", "sim:c"), NO_SUCH_FILE);

    FindData info;
    qoFileGetInfo("sim:c", &info);
    // 1342000000 is 09:46:40 UTC on 11 July 2012; the zone set above is two hours ahead in summer,
    // which gives 11:46:40.
    EXPECT_EQ(info.modified, (DateTime{.second = 40, .minute = 46, .hour = 11, .day = 11, .month = 7, .year = 2012}));
}

TEST_F(Files, AFailedMoveKeepsItsSource) {
    WriteFile("root/a", std::string(5000, 'a'));
    // Both devices lead to the same directory, so source and target are one file, which a copy
    // followed by a delete would destroy.
    ASSERT_EQ(qoFileMount("twin:", "./root/."), 0);
    EXPECT_EQ(qoFileMove("sim:a", "twin:/a"), INVALID_ARGUMENT);

    // A limit on the size of files makes the write a short one.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers just the soft limit, which the process may raise again. The 5000 bytes then don't fit
    // into 1000, and the limit is put back before an assertion can write its output.
    const rlimit small = {1000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const std::int32_t moved = qoFileMove("sim:a", "sim:b");
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(moved, SYSTEM);

    // This file claims a page and ends after a few bytes.
    fs::create_symlink("/sys/devices/system/cpu/online", "root/shrinking");
    EXPECT_LT(qoFileMove("sim:shrinking", "sim:b"), 0);
    EXPECT_EQ(fs::file_size("root/a"), 5000u);
    EXPECT_TRUE(fs::is_symlink("root/shrinking"));
}

TEST_F(Files, Searches) {
    for (const char* path : {"root/d/a.qot", "root/d/b.qot", "root/d/sub/c", "root/[x]/inner", "root/top.txt"}) {
        WriteFile(path, "");
    }
    EXPECT_THAT(List("sim:/d/*"), UnorderedElementsAre("./", "../", "a.qot", "b.qot", "sub/"));
    EXPECT_THAT(List("sim:d/sub"), UnorderedElementsAre("./", "../", "c"));
    EXPECT_THAT(List("sim:d\\[^a].q?t"), ElementsAre("b.qot"));
    EXPECT_THAT(List("sim:*.txt"), ElementsAre("top.txt"));
    // A directory with exactly this name exists, so it is listed; read as a pattern it would match
    // a name x.
    EXPECT_THAT(List("sim:[x]"), testing::Contains("inner"));
    EXPECT_THAT(List("sim:d/*.qod"), ElementsAre("NO_FILE_ENTRY"));
    EXPECT_THAT(List("sim:d/*/c"), ElementsAre("NO_SUCH_FILE"));
    EXPECT_THAT(List("sim:top.txt"), ElementsAre("NO_SUCH_FILE"));

    FindData found;
    EXPECT_EQ(qoFileFindNext(OpenToRead("sim:top.txt"), &found), BAD_FIND_DESCRIPTOR);
    for (int count = 0; count < 4; ++count) {
        EXPECT_GT(qoFileFindFirst("sim:", &found), 0);
    }
    EXPECT_EQ(qoFileFindFirst("sim:", &found), TOO_MANY_FIND_FILE);
}

TEST_F(Files, RequestsRunByPriorityThenByAgeAndSixteenFit) {
    WriteFile("root/a", "0123456789");
    const std::int32_t ordinary = OpenToRead("sim:a");
    const std::int32_t urgent = OpenToRead("sim:a", kStreamPriority);
    std::vector<std::int64_t> results;
    char byte = 0;

    HoldRequests();
    qoFileSeekAsync(ordinary, 1, Origin::Start, Collect, &results);
    qoFileSeekAsync(urgent, 2, Origin::Start, Collect, &results);
    qoFileCloseAsync(ordinary, Collect, &results);
    // Queued between the close and the read, so a file is opened right after "ordinary" is closed.
    // The read with the old descriptor must still fail and not reach the new file.
    qoFileOpenAsync("sim:a", Access::Read, Disposition::OpenExisting, kDefaultPriority, 0, nullptr, nullptr);
    qoFileReadAsync(ordinary, &byte, 1, Collect, &results);
    qoFileSeekAsync(urgent, 3, Origin::Start, Collect, &results);
    std::int32_t last = 0;
    // The held request and the six above make 7, so 9 more fill the 16 places.
    for (int count = 7; count < 16; ++count) {
        last = qoFileDeviceCommandAsync("sim:", nullptr, nullptr);
    }
    EXPECT_TRUE(qoFileIsRequestPending(last));
    EXPECT_EQ(qoFileGetSizeAsync(urgent, Collect, &results), TOO_MANY_REQUEST);
    ResumeRequests();

    WaitFor(last);
    // The two urgent seeks come first, then the ordinary requests by age: seek, close, and the
    // read that finds its descriptor closed.
    EXPECT_THAT(results, ElementsAre(2, 3, 1, 0, BAD_FILE_DESCRIPTOR));
}

TEST_F(Files, AnUrgentReadOvertakesALongOneWhichCanBeCanceled) {
    fs::create_symlink("/dev/zero", "root/zeros");
    const std::int32_t slow = OpenToRead("sim:zeros");
    const std::int32_t urgent = OpenToRead("sim:zeros", kStreamPriority);
    ASSERT_EQ(qoFileSetReadUnit(slow, 1), 0);
    std::vector<char> buffer(64 << 20, 'x');
    std::vector<std::int64_t> results;
    const std::int32_t longRead = qoFileReadAsync(slow, buffer.data(), std::ssize(buffer), Collect, &results);

    // Only the request thread may look at the buffer while the read runs.
    struct Probe {
        const char* firstByte;
        std::atomic<bool> sawProgress = false;
    } probe = {buffer.data()};
    const auto look = [](std::int32_t, std::int64_t, void* user) {
        static_cast<Probe*>(user)->sawProgress = *static_cast<Probe*>(user)->firstByte == 0;
        return kFinish;
    };
    char byte = 0;
    // Each turn runs one urgent read, whose callback looks for the first 'x' to have become 0, the
    // sign that the long read has begun.
    while (!probe.sawProgress) {
        WaitFor(qoFileReadAsync(urgent, &byte, 1, look, &probe));
    }
    EXPECT_TRUE(qoFileIsRequestPending(longRead));

    EXPECT_EQ(qoFileCancel(slow), 0);
    // The cancel holds for the descriptor: a read made after it fails too. As this read blocks,
    // the long read's callback has run by the time it returns.
    EXPECT_EQ(qoFileRead(slow, &byte, 1), CANCELED);
    EXPECT_THAT(results, ElementsAre(CANCELED));
    EXPECT_EQ(qoFileClose(slow), 0);
    EXPECT_EQ(qoFileCancel(slow), BAD_FILE_DESCRIPTOR);
}

TEST_F(Files, ACallbackMayAskForARetryOfAFailure) {
    const auto createAndRetry = [](std::int32_t id, std::int64_t result, void* results) {
        WriteFile("root/late", "");
        Collect(id, result, results);
        // Also returned after the second run, which succeeded; results has two entries, so a
        // success is not retried.
        return kRetry;
    };
    std::vector<std::int64_t> results;
    WaitFor(qoFileDeleteAsync("sim:late", createAndRetry, &results));
    EXPECT_THAT(results, ElementsAre(NO_SUCH_FILE, 0));
}

TEST_F(Files, StoppingLeavesNobodyWaiting) {
    const auto retryForEver = [](std::int32_t, std::int64_t, void*) { return kRetry; };
    const std::int32_t endless = qoFileDeleteAsync("sim:missing", retryForEver, nullptr);
    auto blocked = std::async(std::launch::async, qoFileDeviceCommand, "sim:");
    // Request ids count upwards, so endless + 1 is the blocked command. It must be queued before
    // the stop, or the test would not show that a waiting caller is released.
    ASSERT_TRUE(test::WaitUntil([&] { return qoFileIsRequestPending(endless + 1); }));

    qoFileTerm();
    EXPECT_EQ(blocked.get(), CANCELED);
    EXPECT_EQ(qoFileMount("sim:", "."), INVALID_OPERATION);
}

}  // namespace
