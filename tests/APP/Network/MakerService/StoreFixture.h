// A chunk store on a small sparse file in a scratch directory, and the bytes of images to put into it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"
#include "tests/Support/TestSupport.h"

namespace test {

class StoreFixture : public ::testing::Test {
public:
    static constexpr std::uint32_t kMagic = 0x56150544;
    static constexpr std::uint64_t kCapacity = 8 << 20;  ///< Bytes of the store file.
    static constexpr const char* kDevice = "chunk";

protected:
    StoreFixture() { MakeDevice(kCapacity); }

    /// A sparse file of that length.
    static void MakeDevice(std::uint64_t size);
    static std::uint64_t DeviceLength();
    static void WriteDevice(std::uint64_t offset, std::string_view bytes);
    static std::string ReadDevice(std::uint64_t offset, std::size_t length);

    /// Opens the store and waits for its check of what it holds.
    void Open(std::uint64_t configured = kCapacity);
    /// As after a crash: whatever was not flushed is lost.
    void Reopen(std::uint64_t configured = kCapacity) {
        m_store.reset();
        Open(configured);
    }

    /// Bytes that differ from chunk to chunk.
    static common::Bytes MakeImage(std::size_t size, std::uint8_t seed);
    static std::vector<kovra::ChunkRecord> CutImage(common::ByteSpan image, std::uint32_t chunkSize);

    /// Creates the version and registers its table, then flushes, which saves the table and the header.
    void Register(kovra::Version version, std::span<const kovra::ChunkRecord> records, std::uint64_t size);
    /// Puts those chunks, checked, and writes them when asked to.
    void Put(kovra::Version version, common::ByteSpan image, std::span<const kovra::ChunkRecord> records,
             std::span<const std::uint32_t> indices, bool isFlushed = true);
    /// Both of the above, for every chunk.
    void StoreImage(kovra::Version version, common::ByteSpan image, std::uint32_t chunkSize);

    ScratchDirectory m_scratch;
    std::vector<std::string> m_errors;
    std::unique_ptr<kovra::ChunkStore> m_store;
};

}  // namespace test
