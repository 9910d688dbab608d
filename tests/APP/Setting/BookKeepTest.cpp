/*
 * Drives the bookkeeping Manager through counting, timing, saving and reloading, with a clock that
 * moves only when a test advances it. Restart stands for a new start of the machine: it drops the
 * manager, makes another and runs frames until the stored files are loaded, before which counts
 * and saves are refused. What a test reads after it has therefore been through the copies on disk.
 * Saves go on over later frames, and IsSaving tells when a kind's write has ended.
 */
#include <array>
#include <filesystem>
#include <fstream>

#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/File/SavePackFormat.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

using namespace Sys::BookKeep;
using namespace std::chrono_literals;

namespace {

class BookKeeping : public test::SystemFixture {
protected:
    ~BookKeeping() override { Manager::Finalize(); }

    // The reference it returns replaces those from earlier calls, whose manager has been
    // finalized.
    Manager& Restart() {
        Manager::Finalize();
        Manager& books = *Manager::Initialize(false, m_clock);
        books.OpenFiles();
        EXPECT_FALSE(books.CountUp(kDriveOpeCoin, kCoins, true)) << "not yet loaded";
        EXPECT_FALSE(books.Save(kDriveOpeCoin));
        EXPECT_TRUE(RunFramesUntil([&] { return books.Load(); }));
        return books;
    }

    common::ManualClock m_clock;
};

TEST_F(BookKeeping, CountsTimesAndRatiosSurviveARestart) {
    Manager& first = Restart();
    first.StartPowerOnTimers();
    // Each play is 15 minutes of use in an hour of power: over four plays 4 h on and 1 h used, so
    // the average is 3600 / 4 = 900 s and the operating rate 25%. One selection of kTA against
    // three of kStory gives kStory 75%.
    for (int play = 0; play < 4; ++play) {
        first.CountUp(kDriveOpeCoin, kCoins, true);
        first.CountUp(kDriveOpe, Ope::kUses, false);
        first.CountUp(play == 0 ? kTA : kStory, Race::kSelections, true);
        first.StartTimer(kDriveOpe, Ope::kUsageTime);
        m_clock.Advance(15min);
        first.StopTimer(kDriveOpe, Ope::kUsageTime, false, false, true);
        m_clock.Advance(45min);
    }
    first.Save(kDriveOpe);

    Manager& books = Restart();
    EXPECT_EQ(books.GetItem(kDriveOpeCoin, kCoins).GetCount(kTotal), 4u);
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kPowerOnTime).GetTime(kTotal).GetSeconds(), 4 * 3600u);
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kAverageTime).GetTime(kTotal).GetSeconds(), 900u);
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kOperatingRate).GetValue(kTotal), 25u);
    EXPECT_EQ(books.GetItem(kStory, Race::kSelectionRatio).GetValue(kSinceClear), 75u);

    books.ClearAll(kSinceClear, true);
    const Item coins = Restart().GetItem(kDriveOpeCoin, kCoins);
    EXPECT_EQ(coins.GetCount(kSinceClear), 0u);
    EXPECT_EQ(coins.GetCount(kTotal), 4u);

    // A head of 8 bytes and 20 for each item.
    const std::pair<const char*, uintmax_t> kFiles[] = {
        {"BK_DriveOpe.bin", 828}, {"BK_DriveOpeCoin.bin", 28},      {"BK_Story.bin", 108}, {"BK_VS.bin", 388},
        {"BK_Ghost.bin", 728},    {"BK_GhostSelectLevel.bin", 888}, {"BK_TA.bin", 488},    {"BK_Event.bin", 388},
        {"BK_TTOpe.bin", 608},    {"BK_TTOpeCoin.bin", 28},         {"BK_System.bin", 48},
    };
    // The size gives the number of items: 828 = 8 + 20 * 41 for kDriveOpe and 28 = 8 + 20 for a
    // coin file. An item added to a kind changes its file's size in both folders.
    for (const auto& [name, size] : kFiles) {
        for (const char* folder : {"save/bookkeep00/", "save/bookkeep01/"}) {
            EXPECT_EQ(std::filesystem::file_size(std::string(folder) + name), size) << folder << name;
        }
    }
}

TEST_F(BookKeeping, AKindIsSavingUntilItsLastCountIsOnTheDisk) {
    Manager& books = Restart();
    // The first copy, which a start reads first: a head of 8 bytes, then 20 for each item, its total at 12.
    const auto soldOnDisk = [] {
        std::ifstream file("save/bookkeep00/BK_TTOpe.bin", std::ios::binary);
        std::array<unsigned char, 4> total{};
        file.seekg(8 + 20 * TTOpe::kCardsSold + 12);
        file.read(reinterpret_cast<char*>(total.data()), total.size());
        // The value is stored low byte first; a file that cannot be read leaves the zeros, and so
        // a count of 0.
        return total[0] | total[1] << 8 | total[2] << 16 | total[3] << 24;
    };
    EXPECT_FALSE(books.IsSaving(kTTOpe));
    books.CountUp(kTTOpe, TTOpe::kCardsSold, true);
    // A second save while the first is written waits for it, and still counts as saving.
    books.CountUp(kTTOpe, TTOpe::kCardsSold, true);
    EXPECT_TRUE(books.IsSaving(kTTOpe));
    EXPECT_TRUE(RunFramesUntil([&] { return !books.IsSaving(kTTOpe); }));
    // A 1 here would mean that IsSaving turned false after the first write, with the second count
    // still in memory only.
    EXPECT_EQ(soldOnDisk(), 2u);
    EXPECT_FALSE(books.IsSaving(Kind{kKindCount}));
}

TEST_F(BookKeeping, AKindStopsSavingOnceItsWriteCannotReachTheCopyThatAStartReadsFirst) {
    Manager& books = Restart();
    books.CountUp(kTTOpe, TTOpe::kCardsSold, true);
    ASSERT_TRUE(RunFramesUntil([&] { return !books.IsSaving(kTTOpe); }));
    // The first copy can be neither read nor written: the save passes over it and writes the second alone, which
    // does not show that a start would find the count.
    const char* first = "save/bookkeep00/BK_TTOpe.bin";
    std::filesystem::remove(first);
    std::filesystem::create_directory(first);
    books.CountUp(kTTOpe, TTOpe::kCardsSold, true);
    EXPECT_TRUE(RunFramesUntil([&] { return !books.IsSaving(kTTOpe); })) << "still saving when the write has ended";
}

TEST_F(BookKeeping, TimerCarriesItsFractionAndTestModeDropsThePlay) {
    Manager& books = Restart();
    // The item follows the manager's record: it is taken before the timer starts and read after
    // it.
    const Item played = books.GetItem(kDriveOpe, Ope::kUsageTime);
    books.StartTimer(kDriveOpe, Ope::kUsageTime);
    m_clock.Advance(2700ms);
    // With the first flag true the timer runs on after its 2.7 s are added. The fraction of 0.7 s
    // is kept, so the next 1.4 s bring the total to 4.1 s, read as 4; dropping it would give 2 + 1
    // = 3. Clear adds those 1.4 s to the total before it zeroes the other period, and the hour
    // after it is lost to test mode.
    books.StopTimer(kDriveOpe, Ope::kUsageTime, true, false, true);
    m_clock.Advance(1400ms);
    books.Clear(kDriveOpe, Ope::kUsageTime, kSinceClear);
    m_clock.Advance(1h);
    books.EnterTestMode();
    EXPECT_FALSE(books.IsTimerRunning(kDriveOpe, Ope::kUsageTime));
    EXPECT_EQ(played.GetTime(kSinceClear).GetSeconds(), 0u);
    EXPECT_EQ(played.GetTime(kTotal).GetSeconds(), 4u);

    EXPECT_FALSE(books.CountUp(kDriveOpeCoin, kCoins, false));
    EXPECT_TRUE(books.CountUp(kDriveOpe, Ope::kUses, false));
    EXPECT_FALSE(books.CountUp(kDriveOpe, Ope::kUsageTime, false));
    EXPECT_EQ(books.GetItem(kDriveOpe, 41).GetType(), ItemType::None);
    EXPECT_FALSE(books.GetItem(kKindCount, 0).IsValid());
}

TEST_F(BookKeeping, TakesTheRecordsThatFitFromAStoredFileAndSaturates) {
    const common::Bytes records = {
        0, 0, 1, 0, 0x3F, 0x42, 0x0F, 59,   59, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // play time 999999:59:59
        2, 3, 5, 0, 9,    0,    0,    0,    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // of another kind
        1, 0, 5, 0, 9,    0,    0,    0,    0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // of another type
        2, 0, 4, 0, 0xFF, 0xC9, 0x9A, 0x3B, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 999999999 plays
    };
    // Only the second copy is written, so the load has to pass over the missing first one.
    test::WriteFile("save/bookkeep01/BK_DriveOpe.bin", Sys::Utility::MakeSavePack(records));
    Manager& books = Restart();
    EXPECT_EQ(books.GetItem(kDriveOpe, DriveOpe::kPlaysWithoutCard).GetCount(kSinceClear), 0u);

    books.CountUp(kDriveOpe, Ope::kUses, false);
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kUses).GetCount(kSinceClear), 999999999u);
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kUses).GetCount(kTotal), 1u);
    // 500000000 * 100 does not fit in 32 bits, so the product needs a wider type.
    EXPECT_EQ(Percentage(500000000, 999999999), 50u);

    books.StartTimer(kDriveOpe, Ope::kUsageTime);
    m_clock.Advance(1s);
    books.StopTimer(kDriveOpe, Ope::kUsageTime, false, false, true);
    // One second more would make 1000000:00:00. The hours stay at their limit of 999999 while
    // minutes and seconds roll over to 0. The product, 3599996400, is too large for an int.
    EXPECT_EQ(books.GetItem(kDriveOpe, Ope::kUsageTime).GetTime(kSinceClear).GetSeconds(), 999999 * 3600ull);
}

}  // namespace
