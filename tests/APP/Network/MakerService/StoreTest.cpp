#include <filesystem>
#include <numeric>

#include "tests/APP/Network/MakerService/StoreFixture.h"

namespace test {
namespace {

using namespace kovra;
using testing::HasSubstr;

constexpr std::uint32_t kChunk = 8192;
constexpr std::uint64_t kFirstTable = 262144;
constexpr std::size_t kHeaderSize = 8192;
constexpr std::uint64_t kCopySpacing = 65536;
const Version kV1 = MakeVersion(1, 0);

std::string_view Text(common::ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class ChunkStoreTest : public StoreFixture {
protected:
    std::uint64_t Stored(Version version) {
        const auto lock = m_store->FileLock();
        return m_store->FileGetStoredBytes(version);
    }

    std::optional<ChunkRun> Missing(Version version) {
        const auto lock = m_store->FileLock();
        return m_store->StoreNextMissingRun(version, 0);
    }

    const common::Bytes m_image = MakeImage(3 * kChunk + 1000, 1);
    const std::vector<ChunkRecord> m_records = CutImage(m_image, kChunk);
};

TEST_F(ChunkStoreTest, KeepsAnImageOverARestartAndExportsItByteForByte) {
    Open();
    StoreImage(kV1, m_image, kChunk);
    Reopen();

    const auto lock = m_store->FileLock();
    ASSERT_EQ(m_store->StoreVersionCount(), 1u);
    EXPECT_TRUE(m_store->StoreComplete(kV1));
    EXPECT_EQ(m_store->FileGetStoredBytes(kV1), m_image.size());
    EXPECT_EQ(m_store->GetStatus().StoreChkDone(), m_records.size());
    ASSERT_EQ(m_store->FileExportVersion("out.pkg", kV1), kOk);
    EXPECT_EQ(ReadFile("out.pkg"), Text(m_image));

    const std::shared_ptr<const ChunkImage> served = m_store->FileGetChunkImageGetBuffer(kV1, 3);
    ASSERT_NE(served, nullptr);
    EXPECT_TRUE(std::ranges::equal(served->Bytes(), std::span(m_image).subspan(3 * kChunk)));
    EXPECT_EQ(DeviceLength(), kCapacity);
}

TEST_F(ChunkStoreTest, ResumesWithWhatReachedTheDiskBeforeAKill) {
    Open();
    Register(kV1, m_records, m_image.size());
    Put(kV1, m_image, m_records, std::array{0u, 2u});
    Put(kV1, m_image, m_records, std::array{3u}, false);
    Reopen();

    EXPECT_EQ(Stored(kV1), m_records[0].size + m_records[2].size);
    EXPECT_EQ(Missing(kV1), (ChunkRun{1, 1}));
    Put(kV1, m_image, m_records, std::array{1u, 3u});
    Reopen();
    EXPECT_EQ(Stored(kV1), m_image.size());
    EXPECT_EQ(Missing(kV1), std::nullopt);
}

TEST_F(ChunkStoreTest, ForgetsAVersionWhoseHeaderWasNeverSaved) {
    Open();
    {
        const auto lock = m_store->FileLock();
        ASSERT_TRUE(m_store->FileCreateVersion(kV1, m_image.size(), 4));
    }
    Reopen();
    const auto lock = m_store->FileLock();
    EXPECT_EQ(m_store->StoreVersionCount(), 0u);
}

TEST_F(ChunkStoreTest, FindsADamagedChunkMissingAndFetchesOnlyThat) {
    Open();
    StoreImage(kV1, m_image, kChunk);
    const std::uint64_t dataOffset = kFirstTable + 4096;
    WriteDevice(dataOffset + kChunk + 100, "damage");
    Reopen();

    EXPECT_EQ(Stored(kV1), m_image.size() - kChunk);
    EXPECT_EQ(Missing(kV1), (ChunkRun{1, 1}));
    const auto lock = m_store->FileLock();
    EXPECT_EQ(m_store->FileExportVersion("out.pkg", kV1), kFailure);
    EXPECT_FALSE(std::filesystem::exists("out.pkg"));
}

TEST_F(ChunkStoreTest, AVersionWhoseTableWasDamagedHasNoChunkInformation) {
    Open();
    StoreImage(kV1, m_image, kChunk);
    WriteDevice(kFirstTable + 8, "x");
    Reopen();

    const auto lock = m_store->FileLock();
    ASSERT_EQ(m_store->StoreVersionCount(), 1u);
    EXPECT_FALSE(m_store->StoreChunkInfoKnown(kV1));
    EXPECT_EQ(m_store->FileGetStoredBytes(kV1), 0u);
    EXPECT_EQ(m_store->GetStatus().StoreChkTotal(), 0u);
}

TEST_F(ChunkStoreTest, AChunkThatCannotBeReadIsNotHeldEvenWhenItsZerosWouldMatch) {
    // A chunk of zeros: a read that failed and left zeros would pass its CRC.
    const common::Bytes zeros(2 * kChunk);
    const std::vector<ChunkRecord> records = CutImage(zeros, kChunk);
    MakeDevice(1 << 20);
    Open(0);
    StoreImage(kV1, zeros, kChunk);
    const std::uint64_t dataOffset = kFirstTable + 4096;
    std::filesystem::resize_file(kDevice, dataOffset + kChunk + 100);

    const auto lock = m_store->FileLock();
    m_store->FileCheckChunk(kV1, 0);
    m_store->FileCheckChunk(kV1, 1);
    EXPECT_EQ(m_store->FileGetStoredBytes(kV1), kChunk);
    EXPECT_EQ(m_store->StoreNextMissingRun(kV1, 0), (ChunkRun{1, 1}));
}

TEST_F(ChunkStoreTest, RefusesTablesThatDoNotTileTheImageInWholePages) {
    struct Case {
        const char* name;
        std::vector<ChunkRecord> records;
        bool isValid;
    };
    const std::uint64_t size = 12000;
    const Case cases[] = {
        {"pages", {{0, 8192, 0}, {8192, 3808, 0}}, true},
        {"not on a page", {{0, 5000, 0}, {5000, 7000, 0}}, false},
        {"gap", {{0, 4096, 0}, {8192, 3808, 0}}, false},
        {"overlap", {{0, 8192, 0}, {4096, 7904, 0}}, false},
        {"empty chunk", {{0, 12000, 0}, {12000, 0, 0}}, false},
        {"short of the end", {{0, 8192, 0}, {8192, 3000, 0}}, false},
    };
    Open();
    const auto lock = m_store->FileLock();
    for (const Case& c : cases) {
        ASSERT_TRUE(m_store->FileCreateVersion(kV1, size, static_cast<std::uint32_t>(c.records.size()))) << c.name;
        for (std::uint32_t index = 0; index < c.records.size(); ++index) {
            m_store->FileSetChunkInfo(kV1, index, c.records[index]);
        }
        EXPECT_EQ(m_store->StoreChunkInfoKnown(kV1), c.isValid) << c.name;
        EXPECT_EQ(m_store->FileGetChunkImagePutBuffer(kV1, 0) != nullptr, c.isValid) << c.name;
        m_store->FileTruncateVersions(kV1);
    }
}

TEST_F(ChunkStoreTest, NeverWritesBeyondItsCapacity) {
    Open();
    StoreImage(kV1, m_image, kChunk);
    const auto lock = m_store->FileLock();

    // A replacement of the same major is wiped; this one lies far beyond the store.
    const Version huge = MakeVersion(1, 1);
    ASSERT_TRUE(m_store->FileCreateVersion(huge, std::uint64_t{1} << 40, 1 << 16));
    EXPECT_TRUE(m_store->StoreVersionTooBig(huge));
    EXPECT_EQ(m_store->FileGetChunkInfo(huge, 0), std::nullopt);
    EXPECT_EQ(m_store->FileGetChunkImagePutBuffer(huge, 0), nullptr);
    EXPECT_FALSE(m_store->FileSetChunkInfo(huge, 0, {0, kChunk, 0}));
    EXPECT_EQ(m_store->FileFlush(), kOk);
    EXPECT_EQ(DeviceLength(), kCapacity);

    // One that ends just past the capacity does not fit either.
    const std::uint64_t room = kCapacity - kFirstTable - 4096;
    EXPECT_TRUE(m_store->StoreCheckFits(MakeVersion(1, 2), room, 1));
    EXPECT_FALSE(m_store->StoreCheckFits(MakeVersion(1, 2), room + 1, 2));
    EXPECT_EQ(DeviceLength(), kCapacity);
}

TEST_F(ChunkStoreTest, RefusesImpossibleFigures) {
    struct Case {
        std::uint64_t size;
        std::uint32_t chunkCount;
        bool isPossible;
    };
    const Case cases[] = {
        {65536, 0, true},  // the count is not known yet
        {65536, 16, true},
        {65536, 17, false},  // chunks of less than a page
        {std::uint64_t{1} << 40, 1, false},
        {std::uint64_t{1} << 50, 1 << 20, false},
        {0, 1, false},
    };
    Open();
    const auto lock = m_store->FileLock();
    for (const Case& c : cases) {
        EXPECT_EQ(m_store->FileCreateVersion(kV1, c.size, c.chunkCount), c.isPossible) << c.size << " " << c.chunkCount;
    }
}

TEST_F(ChunkStoreTest, HoldsNinetyNineVersionsAndRefusesAHundredth) {
    Open();
    const auto lock = m_store->FileLock();
    for (std::uint32_t major = 1; major <= 99; ++major) {
        ASSERT_TRUE(m_store->FileCreateVersion(MakeVersion(major, 0), 4096, 1)) << major;
    }
    EXPECT_FALSE(m_store->StoreCheckFits(MakeVersion(100, 0), 4096, 1));
    EXPECT_FALSE(m_store->FileCreateVersion(MakeVersion(100, 0), 4096, 1));
    EXPECT_EQ(m_store->StoreVersionCount(), 99u);
    EXPECT_EQ(m_store->StoreVersionAt(98), MakeVersion(99, 0));
}

TEST_F(ChunkStoreTest, ANewVersionOfALowerMajorRemovesTheHigherOnes) {
    Open();
    for (std::uint32_t major = 1; major <= 3; ++major) {
        StoreImage(MakeVersion(major, 0), MakeImage(2 * kChunk, static_cast<std::uint8_t>(major)), kChunk);
    }
    const auto lock = m_store->FileLock();
    const VersionEntry old = *m_store->StoreVersionRecord(m_store->StoreVersionAt(1));
    ASSERT_TRUE(m_store->FileCreateVersion(MakeVersion(2, 5), 2 * kChunk, 2));
    ASSERT_EQ(m_store->StoreVersionCount(), 2u);
    EXPECT_EQ(m_store->StoreVersionRecord(m_store->StoreVersionAt(1))->dataOffset, old.dataOffset);
    EXPECT_EQ(ReadDevice(old.dataOffset, 2 * kChunk), std::string(2 * kChunk, '\0'));
    EXPECT_TRUE(m_store->StoreComplete(MakeVersion(1, 0)));
    EXPECT_EQ(m_store->StoreChunkCount(MakeVersion(2, 5)), 2u);
    EXPECT_EQ(m_store->StoreImageSize(MakeVersion(2, 5)), 2 * kChunk);
    for (const Version gone : {MakeVersion(2, 0), MakeVersion(3, 0)}) {
        EXPECT_EQ(m_store->StoreChunkCount(gone), 0u);
        EXPECT_EQ(m_store->StoreImageSize(gone), 0u);
        EXPECT_EQ(m_store->StoreMarked(gone), 0u);
    }
}

TEST_F(ChunkStoreTest, ImportsAFileAndExportsItAgain) {
    const common::Bytes package = MakeImage(3 * 65536 + 5000, 7);
    WriteFile("in.pkg", package);
    Open();
    const auto lock = m_store->FileLock();
    EXPECT_EQ(m_store->FileImportVersion("missing.pkg", kV1, 65536), kFailure);
    EXPECT_EQ(m_store->FileImportVersion("in.pkg", kV1, 5000), kFailure);
    ASSERT_EQ(m_store->FileImportVersion("in.pkg", kV1, 65536), kOk);
    EXPECT_TRUE(m_store->StoreComplete(kV1));
    ASSERT_EQ(m_store->FileExportVersion("out.pkg", kV1), kOk);
    EXPECT_EQ(ReadFile("out.pkg"), Text(package));
}

TEST_F(ChunkStoreTest, ADeviceSmallerThanItsSettingIsReportedOnceAndStaysClosed) {
    MakeDevice(kCapacity - 1);
    Open();
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_THAT(m_errors[0], HasSubstr("line=2110 func=(RAW partition size too small)"));
    EXPECT_FALSE(m_store->StoreIsOpen());
    EXPECT_FALSE(m_store->GetStatus().StoreOpenFlag());
    const auto lock = m_store->FileLock();
    EXPECT_FALSE(m_store->FileCreateVersion(kV1, m_image.size(), 4) && m_store->FileFlush() == kOk);
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(DeviceLength(), kCapacity - 1);
}

TEST_F(ChunkStoreTest, NeverCreatesItsDeviceAndReportsOneFailedOpening) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {{"missing", ENOENT}, {"a directory", EISDIR}};
    for (const Case& c : cases) {
        m_store.reset();
        m_errors.clear();
        std::filesystem::remove(kDevice);
        if (c.error == EISDIR) {
            std::filesystem::create_directory(kDevice);
        }
        Open();
        ASSERT_EQ(m_errors.size(), 1u) << c.name;
        EXPECT_THAT(m_errors[0], HasSubstr("line=1047 func=open errno=" + std::to_string(c.error))) << c.name;
        EXPECT_FALSE(m_store->StoreIsOpen()) << c.name;
        EXPECT_TRUE(m_store->GetStatus().StoreOpenFlag()) << c.name;
        EXPECT_EQ(m_store->GetStatus().StoreLastFileError(), c.error) << c.name;
        EXPECT_EQ(std::filesystem::exists(kDevice), c.error == EISDIR) << c.name;
        std::filesystem::remove(kDevice);
    }
}

/// A header copy, written out by hand. With a version, that version holds one page and its chunks are not known.
std::string HeaderCopy(std::uint32_t generation, std::uint32_t magic = StoreFixture::kMagic,
                       std::uint32_t format = 0x10040700, std::uint32_t versionCount = 1) {
    std::string copy(kHeaderSize, '\0');
    const auto put = [&copy](std::size_t offset, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            copy[offset + i] = static_cast<char>(value >> (8 * i));
        }
    };
    put(0, magic, 4);
    put(4, generation, 4);
    put(8, format, 4);
    put(12, versionCount, 4);
    if (versionCount == 1) {
        put(16, kFirstTable, 8);       // table offset
        put(24, kFirstTable, 8);       // data offset, after a table of no chunks
        put(32, 4096, 8);              // size
        put(40, generation << 16, 4);  // the version tells the generation
    }
    const auto bytes = std::as_bytes(std::span(copy)).first(8136);
    put(8136, Crc32Update({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}), 4);
    return copy;
}

std::string Corrupt(std::string copy) {
    copy[100] ^= 1;
    return copy;
}

TEST_F(ChunkStoreTest, ElectsTheNewestHeaderOfWhichTwoCopiesAgreeAndRepairsTheOthers) {
    struct Case {
        const char* name;
        std::array<std::string, 4> copies;
        std::uint32_t generation;  ///< Elected; 0 for an empty store.
    };
    const Case cases[] = {
        {"newest pair", {HeaderCopy(8), HeaderCopy(8), HeaderCopy(7), HeaderCopy(7)}, 8},
        {"newest alone", {HeaderCopy(9), HeaderCopy(8), HeaderCopy(8), HeaderCopy(8)}, 8},
        {"one sound copy", {HeaderCopy(8), Corrupt(HeaderCopy(8)), "", ""}, 0},
        {"none sound", {Corrupt(HeaderCopy(8)), Corrupt(HeaderCopy(8)), Corrupt(HeaderCopy(8)), ""}, 0},
        {"other magic", {HeaderCopy(8, 1), HeaderCopy(8, 1), "", ""}, 0},
        {"other format", {HeaderCopy(8, kMagic, 1), HeaderCopy(8, kMagic, 1), "", ""}, 0},
        {"hundred versions", {HeaderCopy(8, kMagic, 0x10040700, 100), HeaderCopy(8, kMagic, 0x10040700, 100)}, 0},
        {"bad copy among a newer pair", {Corrupt(HeaderCopy(9)), HeaderCopy(9), HeaderCopy(9), HeaderCopy(3)}, 9},
    };
    for (const Case& c : cases) {
        MakeDevice(kCapacity);
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            WriteDevice(i * kCopySpacing, c.copies[i]);
        }
        const std::string before = ReadDevice(0, kFirstTable);
        Reopen();
        const auto lock = m_store->FileLock();
        if (c.generation == 0) {
            EXPECT_EQ(m_store->StoreVersionCount(), 0u) << c.name;
            EXPECT_EQ(ReadDevice(0, kFirstTable), before) << c.name << ": an empty store writes nothing";
            continue;
        }
        ASSERT_EQ(m_store->StoreVersionCount(), 1u) << c.name;
        EXPECT_EQ(m_store->StoreVersionAt(0), c.generation << 16) << c.name;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            EXPECT_EQ(ReadDevice(i * kCopySpacing, kHeaderSize), HeaderCopy(c.generation)) << c.name << " copy " << i;
        }
    }
}

TEST_F(ChunkStoreTest, SavesTheHeaderInTheLayoutThatOthersRead) {
    Open();
    StoreImage(kV1, m_image, kChunk);
    const std::string copy = ReadDevice(0, kHeaderSize);
    const auto word = [&copy](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= std::uint32_t{static_cast<std::uint8_t>(copy[offset + i])} << (8 * i);
        }
        return value;
    };
    EXPECT_EQ(word(0), kMagic);
    EXPECT_EQ(word(8), 0x10040700u);
    EXPECT_EQ(word(12), 1u);
    EXPECT_EQ(word(16), kFirstTable);
    EXPECT_EQ(word(24), kFirstTable + 4096);
    EXPECT_EQ(word(32), m_image.size());
    EXPECT_EQ(word(40), kV1);
    EXPECT_EQ(word(44), m_records.size());
    const std::string table = ReadDevice(kFirstTable, m_records.size() * 16);
    EXPECT_EQ(word(64), Crc32Update({reinterpret_cast<const std::uint8_t*>(table.data()), table.size()}));
    const auto bytes = std::as_bytes(std::span(copy)).first(8136);
    EXPECT_EQ(word(8136), Crc32Update({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(ReadDevice(i * kCopySpacing, kHeaderSize), copy) << i;
    }
}

}  // namespace
}  // namespace test
