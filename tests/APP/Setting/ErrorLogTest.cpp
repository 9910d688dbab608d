/*
 * Checks the error log's two lists, kDisp and kSend, by reporting errors and reading the entries
 * back, in part through a restart. Restart drops the manager, makes another and runs frames until
 * the stored lists are loaded; a report before that is refused. The number and category of an
 * error decide which of the lists take it.
 */
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Error/MgCardCategory.h"
#include "APP/System/Error/OtherCategory.h"
#include "APP/System/Error/ProtocolCategory.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

using namespace Sys::ErrorLog;

namespace {

class ErrorLog : public test::SystemFixture {
protected:
    ~ErrorLog() override { Manager::Finalize(); }

    static Manager& Restart() {
        Manager::Finalize();
        Manager& log = *Manager::Initialize();
        log.Load();
        EXPECT_FALSE(log.Put(101, 0, kBothLists)) << "not yet loaded";
        EXPECT_TRUE(RunFramesUntil([&] { return log.IsLoaded(); }));
        return log;
    }
};

TEST_F(ErrorLog, KeepsTheTwentyNewestFromAnyThreadAcrossARestart) {
    Manager& first = Restart();
    for (uint32_t number = 1; number <= 25; ++number) {
        const auto report = [&] { first.Put(number, 1000 + number, kBothLists); };
        // Numbers 1, 4, 7 and so on up to 25 are reported from a thread of their own. It is joined
        // at once, so the order of the reports stays fixed.
        number % 3 == 1 ? std::thread(report).join() : report();
    }
    Manager& log = Restart();
    for (const Lists list : {kDisp, kSend}) {
        EXPECT_EQ(log.GetEntry(0, list).time, 1025u);
        // Entry 0 is the newest, so the last of the twenty is 25 - 19 = 6. An index past the end
        // gives an empty entry with number 0.
        EXPECT_EQ(log.GetEntry(19, list).number, 6u);
        EXPECT_EQ(log.GetEntry(20, list).number, 0u);
    }
    EXPECT_EQ(std::filesystem::file_size("save/errorlog01/error_log_send.bin"), 168u);

    log.Put(301, 0, kBothLists);
    log.Clear(kDisp);
    Manager& cleared = Restart();
    EXPECT_EQ(cleared.GetCount(kDisp), 0u) << "cleared while its write ran";
    EXPECT_EQ(cleared.GetEntry(0, kSend).number, 301u);
}

TEST_F(ErrorLog, NumberAndCategoryChooseTheLists) {
    using Sys::Net::Error::ProtocolError;
    const auto plain = [](int number) { return boost::system::error_code(number, Sys::Error::GetDebugCategory()); };
    const struct {
        boost::system::error_code error;
        size_t shown, sent;
    } kCases[] = {
        {plain(4), 0, 1},
        {plain(100), 0, 0},
        {plain(303), 1, 1},
        {plain(540), 0, 0},
        {plain(-1), 0, 0},
        {plain(554), 0, 1},
        {ProtocolError::Certificate, 1, 1},
        {ProtocolError::ServiceUnavailable, 0, 1},
        {plain(604), 1, 1},
        {Sys::Error::MgCardError::Read, 0, 0},
        {Sys::Error::OtherError::DuplicateBoardId, 0, 0},
        {Sys::Error::OtherError::TouchPanel, 1, 1},
    };
    Manager& log = Restart();
    for (const auto& each : kCases) {
        // Emptied for each case, so a count is 1 if the list took this error and 0 if it did not.
        log.Clear(kBothLists);
        Put(each.error);
        EXPECT_EQ(log.GetCount(kDisp), each.shown) << each.error;
        EXPECT_EQ(log.GetCount(kSend), each.sent) << each.error;
    }
    log.Disable();
    EXPECT_FALSE(log.Put(101, 0, kBothLists));
}

}  // namespace
