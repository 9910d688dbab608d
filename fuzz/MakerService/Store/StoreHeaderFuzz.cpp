// A chunk store whose device holds anything. The input is a header, laid over one to four of its copies with their
// checksum made right when the first byte asks for it, and then the first chunk table; what is left of the device is
// zeros. The store takes only a sound header of which two copies agree, and never reads or grows beyond the device.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "APP/Network/MakerService/engine/Store/ChunkStore.h"
#include "fuzz/Support/Require.h"
#include "fuzz/Support/Seeds.h"

namespace {

using namespace kovra;

constexpr std::uint32_t kMagic = 0x56150544;
constexpr std::uint64_t kDeviceSize = 2 << 20;
constexpr std::size_t kMaxTable = 64 << 10;

using fuzz::Require;

std::string DevicePath() {
    return (std::filesystem::temp_directory_path() / ("store-header-fuzz-" + std::to_string(getpid()))).string();
}

void MakeDevice(const std::string& path) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary).flush();
    std::filesystem::resize_file(path, kDeviceSize);
}

common::Bytes ReadDevice(const std::string& path, std::uint64_t offset, std::size_t size) {
    common::Bytes bytes(size);
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

void WriteDevice(const std::string& path, std::uint64_t offset, common::ByteSpan bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Bit i of the first byte lays the header over copy i; bit 4 makes its checksum right.
constexpr std::uint8_t kFixCrc = 0x10;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Stores that the engine itself has written: an empty one, and one with two versions, one of them complete.
    std::vector<common::Bytes> seeds;
    const std::string path = DevicePath();
    for (const int versions : {0, 1, 2}) {
        MakeDevice(path);
        {
            ChunkStore store;
            store.FileInitialize(kMagic, {.storePath = path}, nullptr);
            while (!store.FileIsStartupDone()) {
                usleep(1000);
            }
            const auto lock = store.FileLock();
            for (int n = 0; n < versions; ++n) {
                const Version version = MakeVersion(n + 1, 3);
                const std::uint32_t chunkCount = 3;
                constexpr std::uint64_t kChunk = 8192;
                store.FileCreateVersion(version, chunkCount * kChunk - 100, chunkCount);
                for (std::uint32_t index = 0; index < chunkCount; ++index) {
                    const std::uint32_t size = index + 1 < chunkCount ? kChunk : kChunk - 100;
                    store.FileSetChunkInfo(version, index, {index * kChunk, size, 0x1234 + index});
                }
            }
            store.FileFlush();
        }
        common::Bytes seed = {kFixCrc | 0xF};
        const common::Bytes header = ReadDevice(path, 0, sizeof(StoreHeader));
        seed.insert(seed.end(), header.begin(), header.end());
        const common::Bytes table = ReadDevice(path, StoreChunkAreaStart(), kPageSize);
        seed.insert(seed.end(), table.begin(), table.end());
        seeds.push_back(seed);
        // Only two copies, so that the others are repaired.
        seed[0] = kFixCrc | 0x6;
        seeds.push_back(std::move(seed));
    }
    std::filesystem::remove(path);
    fuzz::WriteSeeds(*argc, *argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scratch device goes when the fuzzer exits.
    static const struct Scratch {
        ~Scratch() { std::filesystem::remove(path); }
        std::string path = DevicePath();
    } scratch;
    const std::string& path = scratch.path;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t layout = data[0];
    common::ByteReader reader(common::ByteSpan(data + 1, size - 1));
    StoreHeader header;
    const common::ByteSpan given = reader.ReadBytes(std::min(reader.Remaining(), sizeof(header)));
    std::ranges::copy(given, BytesOf(header).begin());
    if ((layout & kFixCrc) != 0) {
        header.crc = header.ComputeCrc();
    }
    const common::ByteSpan table = reader.ReadBytes(std::min(reader.Remaining(), kMaxTable));

    MakeDevice(path);
    int copies = 0;
    for (std::size_t i = 0; i < kHeaderCopies; ++i) {
        if ((layout >> i & 1) != 0) {
            WriteDevice(path, i * kHeaderSpacing, BytesOf(header));
            ++copies;
        }
    }
    WriteDevice(path, StoreChunkAreaStart(), table);

    std::vector<VersionEntry> versions;
    {
        ChunkStore store;
        store.FileInitialize(kMagic, {.storePath = path}, nullptr);
        while (!store.FileIsStartupDone()) {
            usleep(100);
        }
        const auto lock = store.FileLock();
        // Nothing that the device holds is an error of the device.
        Require(store.StoreIsOpen());
        for (std::uint32_t index = 0; index < store.StoreVersionCount(); ++index) {
            versions.push_back(*store.StoreVersionRecord(store.StoreVersionAt(index)));
        }
        Require(versions.size() <= kMaxVersions && store.GetStatus().StoreProgressCount() == versions.size());
        for (std::size_t i = 0; i < versions.size(); ++i) {
            Require(i == 0 || MajorOf(versions[i].version) > MajorOf(versions[i - 1].version));
            Require(store.FileGetStoredBytes(versions[i].version) <= versions[i].size);
            if (const std::optional run = store.StoreNextMissingRun(versions[i].version, 0)) {
                Require(run->first <= run->last && run->last < versions[i].chunkCount);
            }
        }
    }
    // A header of zeros is no store, and neither is one that has no twin. A header that is taken is repaired into
    // every copy.
    Require(versions.empty() || (copies >= 2 && header.magic == kMagic));
    if (!versions.empty()) {
        for (std::size_t i = 0; i < kHeaderCopies; ++i) {
            Require(std::ranges::equal(ReadDevice(path, i * kHeaderSpacing, sizeof(header)), BytesOf(header)));
        }
    }
    Require(std::filesystem::file_size(path) == kDeviceSize);
    return 0;
}
