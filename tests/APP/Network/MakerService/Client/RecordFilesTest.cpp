#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "APP/Network/MakerService/client/Records/RecordFiles.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "tests/Support/TestSupport.h"

namespace {

constexpr char kPattern[] = "records/state-%d.bin";

/// A copy file made by hand: header and record.
std::string MakeCopy(std::string_view record, std::int32_t generation, bool isDamaged = false) {
    std::uint8_t header[16] = {};
    put_u32_le(header, kovra::Crc32Update(common::AsBytes(record)) ^ (isDamaged ? 1u : 0u));
    put_u32_le(header + 4, static_cast<std::uint32_t>(generation));
    return std::string(reinterpret_cast<const char*>(header), 16) + std::string(record);
}

std::string CopyName(int copy) {
    return "records/state-" + std::to_string(copy) + ".bin";
}

class RecordFilesTest : public ::testing::Test {
protected:
    RecordFilesTest() { std::filesystem::create_directories("records"); }

    std::string Read(RecordStore* store, std::size_t capacity = 64) {
        std::string buffer(capacity, '\0');
        std::size_t length = 0;
        if (record_store_read(store, buffer.data(), capacity, &length) != 1) {
            return "<none>";
        }
        return buffer.substr(0, length);
    }

    test::ScratchDirectory m_scratch;
};

}  // namespace

TEST_F(RecordFilesTest, WritesEveryCopyWithHeaderAndRecord) {
    RecordStore* store = record_store_open("fresh/deep/state-%d.bin", 2);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(record_store_write(store, "hello", 5), 1);
    EXPECT_EQ(test::ReadFile("fresh/deep/state-0.bin"), MakeCopy("hello", 1));
    EXPECT_EQ(test::ReadFile("fresh/deep/state-1.bin"), MakeCopy("hello", 1));
    EXPECT_EQ(record_store_write(store, "again", 5), 1);
    EXPECT_EQ(test::ReadFile("fresh/deep/state-1.bin"), MakeCopy("again", 2));
    record_store_close(store);
}

TEST_F(RecordFilesTest, ReadsTheNewestValidCopyAndDeletesDamagedOnes) {
    test::WriteFile(CopyName(0), MakeCopy("five", 5));
    test::WriteFile(CopyName(1), MakeCopy("seven-a", 7));
    test::WriteFile(CopyName(2), MakeCopy("seven-b", 7));
    RecordStore* store = record_store_open(kPattern, 3);
    EXPECT_EQ(Read(store), "seven-a");
    EXPECT_EQ(store->generation, 7);
    EXPECT_EQ(Read(store, 3), "sev");

    test::WriteFile(CopyName(1), MakeCopy("seven-a", 7, true));
    EXPECT_EQ(Read(store), "seven-b");
    EXPECT_FALSE(std::filesystem::exists(CopyName(1)));

    test::WriteFile(CopyName(2), "short");
    test::WriteFile(CopyName(0), MakeCopy("five", 5, true));
    EXPECT_EQ(Read(store), "<none>");
    record_store_close(store);
}

TEST_F(RecordFilesTest, AnEmptyRecordHasCrcZero) {
    test::WriteFile(CopyName(0), MakeCopy("", 3));
    RecordStore* store = record_store_open(kPattern, 1);
    EXPECT_EQ(Read(store), "");
    record_store_close(store);
}

TEST_F(RecordFilesTest, AFreshHandleContinuesFromTheNewestGeneration) {
    test::WriteFile(CopyName(0), MakeCopy("old", 9));
    RecordStore* store = record_store_open(kPattern, 2);
    EXPECT_EQ(record_store_write(store, "new", 3), 1);
    EXPECT_EQ(test::ReadFile(CopyName(0)), MakeCopy("new", 10));
    EXPECT_EQ(test::ReadFile(CopyName(1)), MakeCopy("new", 10));
    record_store_close(store);
}

TEST_F(RecordFilesTest, AHandleRefusesToWriteOverAnotherWriter) {
    test::WriteFile(CopyName(0), MakeCopy("four", 4));
    RecordStore* store = record_store_open(kPattern, 1);
    EXPECT_EQ(Read(store), "four");
    test::WriteFile(CopyName(0), MakeCopy("five", 5));
    EXPECT_EQ(record_store_write(store, "mine", 4), 0);
    EXPECT_EQ(test::ReadFile(CopyName(0)), MakeCopy("five", 5));
    record_store_close(store);
}

TEST_F(RecordFilesTest, APatternWithoutConversionIsOneFile) {
    RecordStore* store = record_store_open("records/single.bin", 3);
    EXPECT_EQ(record_store_write(store, "one", 3), 1);
    EXPECT_EQ(Read(store), "one");
    record_store_close(store);
}

TEST_F(RecordFilesTest, CopyPathsSubstituteOnlyTheNumber) {
    struct Case {
        const char* pattern;
        const char* path;
    };
    for (const Case& c : {Case{"a-%d.bin", "a-7.bin"},
                          {"a-%03u.bin", "a-007.bin"},
                          {"%s-%n-%d", "%s-%n-7"},
                          {"100%%-%d-%d", "100%-7-%d"},
                          {"end%", "end%"}}) {
        char path[64];
        ASSERT_TRUE(record_copy_path(path, sizeof(path), c.pattern, 7));
        EXPECT_STREQ(path, c.path);
    }
    const std::string tooLong(kRecordPathSize - 5, 'x');
    EXPECT_EQ(record_store_open(tooLong.c_str(), 1), nullptr);
}

TEST_F(RecordFilesTest, LockedOperationsWaitForTheLock) {
    EXPECT_EQ(record_files_write_locked(kPattern, 2, "abc", 3, 100, false), 1);
    std::size_t length = 0;
    std::int32_t generation = 0;
    char buffer[8];
    EXPECT_EQ(record_files_read_locked(kPattern, 2, buffer, sizeof(buffer), &length, &generation, 100, false), 1);
    EXPECT_EQ(std::string(buffer, length), "abc");
    EXPECT_EQ(generation, 1);

    RecordStore* holder = record_store_open(kPattern, 2);
    ASSERT_EQ(record_store_lock_wait(holder, 0), 1);
    EXPECT_EQ(record_store_lock_wait(holder, 5), 0);
    EXPECT_EQ(record_files_write_locked(kPattern, 2, "xyz", 3, 5, false), 0);
    EXPECT_EQ(record_files_write_locked(kPattern, 2, "xyz", 3, 5, true), 1);
    EXPECT_FALSE(std::filesystem::exists(CopyName(0) + ".lock")) << "a forced write deletes the lock at its end";
    EXPECT_EQ(test::ReadFile(CopyName(1)), MakeCopy("xyz", 2));
    record_store_close(holder);

    record_files_remove(kPattern, 2);
    EXPECT_FALSE(std::filesystem::exists(CopyName(0)));
    EXPECT_EQ(record_files_write_locked(kPattern, 0, "abc", 3, 5, false), 0);
}

TEST(RecordHelpersTest, BoundedTextsAndFileCrc) {
    char text[6] = "ab";
    EXPECT_EQ(bounded_strcat(text, sizeof(text), "cd"), 0);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(bounded_strcat(text, sizeof(text), "e"), -1);
    EXPECT_EQ(bounded_strcpy(text, sizeof(text), "123456"), -1);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(bounded_strcpy(text, sizeof(text), "12345"), 0);

    test::ScratchDirectory scratch;
    test::WriteFile("file", std::string(1500, 'q'));
    EXPECT_EQ(file_crc32("file"), kovra::Crc32Update(common::AsBytes(std::string(1500, 'q'))));
    EXPECT_EQ(file_crc32("missing"), 0u);
}

TEST_F(RecordFilesTest, AWriteCountsOnlyCopiesThatReachedTheirFiles) {
    std::filesystem::create_directories(CopyName(0));
    RecordStore* store = record_store_open(kPattern, 2);
    EXPECT_EQ(record_store_write(store, "one", 3), 1);
    std::filesystem::create_directories(CopyName(1) + ".d");
    std::filesystem::remove(CopyName(1));
    std::filesystem::create_directories(CopyName(1));
    EXPECT_EQ(record_store_write(store, "two", 3), 0);
    record_store_close(store);
}
