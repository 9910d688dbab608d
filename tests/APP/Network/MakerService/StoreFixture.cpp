#include "tests/APP/Network/MakerService/StoreFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

namespace test {

using namespace kovra;

void StoreFixture::MakeDevice(std::uint64_t size) {
    const int file = open(kDevice, O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, static_cast<off_t>(size)), 0);
    close(file);
}

std::uint64_t StoreFixture::DeviceLength() {
    return std::filesystem::file_size(kDevice);
}

void StoreFixture::WriteDevice(std::uint64_t offset, std::string_view bytes) {
    const int file = open(kDevice, O_RDWR);
    ASSERT_GE(file, 0);
    ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)), std::ssize(bytes));
    close(file);
}

std::string StoreFixture::ReadDevice(std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    const int file = open(kDevice, O_RDONLY);
    EXPECT_EQ(pread(file, bytes.data(), length, static_cast<off_t>(offset)), std::ssize(bytes));
    close(file);
    return bytes;
}

void StoreFixture::Open(std::uint64_t configured) {
    m_store = std::make_unique<ChunkStore>();
    m_store->FileInitialize(kMagic, {.storePath = kDevice, .size = configured},
                            [this](const std::string& text) { m_errors.push_back(text); });
    ASSERT_TRUE(WaitUntil([this] { return m_store->FileIsStartupDone(); }));
}

common::Bytes StoreFixture::MakeImage(std::size_t size, std::uint8_t seed) {
    common::Bytes image(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& byte : image) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return image;
}

std::vector<ChunkRecord> StoreFixture::CutImage(common::ByteSpan image, std::uint32_t chunkSize) {
    std::vector<ChunkRecord> records;
    for (std::uint64_t offset = 0; offset < image.size(); offset += chunkSize) {
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize, image.size() - offset));
        records.push_back({offset, size, Crc32Update(image.subspan(offset, size))});
    }
    return records;
}

void StoreFixture::Register(Version version, std::span<const ChunkRecord> records, std::uint64_t size) {
    const auto lock = m_store->FileLock();
    ASSERT_TRUE(m_store->FileCreateVersion(version, size, static_cast<std::uint32_t>(records.size())));
    for (std::uint32_t index = 0; index < records.size(); ++index) {
        m_store->FileSetChunkInfo(version, index, records[index]);
    }
    ASSERT_TRUE(m_store->StoreChunkInfoKnown(version));
    ASSERT_EQ(m_store->FileFlush(), kOk);
}

void StoreFixture::Put(Version version, common::ByteSpan image, std::span<const ChunkRecord> records,
                       std::span<const std::uint32_t> indices, bool isFlushed) {
    const auto lock = m_store->FileLock();
    for (const std::uint32_t index : indices) {
        std::unique_ptr<ChunkImage> put = m_store->FileGetChunkImagePutBuffer(version, index);
        ASSERT_NE(put, nullptr);
        const ChunkRecord& record = records[index];
        std::ranges::copy(image.subspan(record.offset, record.size), put->Bytes().begin());
        m_store->FilePutChunkImage(std::move(put));
    }
    if (isFlushed) {
        ASSERT_EQ(m_store->FileFlush(), kOk);
        ASSERT_EQ(m_store->StoreUnflushedTotal(), 0u);
    }
}

void StoreFixture::StoreImage(Version version, common::ByteSpan image, std::uint32_t chunkSize) {
    const std::vector<ChunkRecord> records = CutImage(image, chunkSize);
    Register(version, records, image.size());
    std::vector<std::uint32_t> all(records.size());
    std::iota(all.begin(), all.end(), 0u);
    Put(version, image, records, all);
}

}  // namespace test
