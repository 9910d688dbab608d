/*
 * Runs a subject program with the counting library preloaded and checks the report that the
 * library leaves. CountSubject starts the child, waits for it and adds up the report's numbers by
 * thread name; the test compares them with what the subject is known to allocate. Both runs share
 * one folder, which must be emptied before each, or an old report would be read as the new one.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

/// What the subject's threads allocated over its whole run, by thread name, as the report that it left says.
std::map<std::string, unsigned> CountSubject(const std::filesystem::path& folder, const std::string& programs) {
    // The report's name ends in that of the child's working directory, hence count.drive below.
    const std::filesystem::path cabinet = folder / "drive";
    std::filesystem::create_directories(cabinet);
    const std::string report = "COUNT_ALLOCATIONS_REPORT=" + (folder / "count").string();
    const std::string preload = std::string("LD_PRELOAD=") + COUNTER_LIBRARY;
    const std::string counted = "COUNT_ALLOCATIONS_PROGRAM=" + programs;
    // The strings are built before the fork, so that the child calls nothing but chdir, execve and
    // _exit, which are allowed even if the parent has other threads.
    const pid_t child = fork();
    if (child == 0) {
        char* const arguments[] = {const_cast<char*>(COUNTED_SUBJECT), nullptr};
        // This is the child's whole environment, so the preload does not touch the test itself.
        char* const environment[] = {const_cast<char*>(report.c_str()), const_cast<char*>(preload.c_str()),
                                     const_cast<char*>(counted.c_str()), nullptr};
        if (chdir(cabinet.c_str()) == 0) {
            execve(COUNTED_SUBJECT, arguments, environment);
        }
        // Reached only if chdir or execve failed. Unlike exit, this does not flush the buffers
        // copied from the parent, and the status check below sees 127.
        _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::map<std::string, std::string> names;
    std::map<std::string, unsigned> counts;
    // Without a report the loop does not run and the result is empty, which the uncounted run
    // relies on.
    std::ifstream lines(folder / "count.drive");
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string first, thread;
        fields >> first >> thread;
        if (first == "thread") {
            fields >> names[thread];
        } else if (first != "mark") {
            unsigned game = 0, driver = 0;
            fields >> game >> driver;
            // The thread's line must come before its counts, or they are added under an empty
            // name.
            counts[names[thread]] += game + driver;
        }
    }
    return counts;
}

TEST(CountAllocations, EveryEntryPointOfEveryThreadCountsOnceAndWhatIsSetAsideNot) {
    const std::filesystem::path folder = testing::TempDir() + "count_allocations";
    std::filesystem::remove_all(folder);
    const std::map<std::string, unsigned> counts = CountSubject(folder, "cabinet,count_allocations_subject");
    // Each round: malloc, calloc, malloc and realloc, posix_memalign, aligned_alloc, new and an aligned new[].
    EXPECT_EQ(counts.at("subject_first"), 8 * 1000u);
    EXPECT_EQ(counts.at("subject_second"), 8 * 2000u);
    // A thread that counted nothing may be absent from the report, where at() would throw.
    EXPECT_EQ(counts.contains("subject_aside") ? counts.at("subject_aside") : 0u, 0u);

    // A program that is not named runs uncounted.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(CountSubject(folder, "cabinet").empty());
}

}  // namespace
