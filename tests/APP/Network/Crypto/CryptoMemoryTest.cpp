#include "APP/Network/Crypto/CryptoMemory.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

using namespace Sys::Net;

/// The digest of "abc", taken by the library: true when it is the right one.
bool DigestsWell() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    return EVP_Digest("abc", 3, digest, &length, EVP_sha256(), nullptr) == 1 && length == 32 && digest[0] == 0xBA &&
           digest[31] == 0xAD;
}

TEST(CryptoMemory, ASettingAfterTheLibraryHasAllocatedIsRefusedAndChangesNothing) {
    // In a child of its own, as the test program's other cases set the pool before the library's first allocation.
    EXPECT_EXIT(
        {
            void* const block = OPENSSL_malloc(64);
            const bool refused = !CryptoMemory::Install();
            OPENSSL_free(block);  // Back to the C library that gave it.
            std::_Exit(refused && DigestsWell() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CryptoMemory, BlocksKeepTheirBytesAndTheirAlignmentAcrossResizes) {
    std::vector<void*> blocks;
    for (const std::size_t size : {1u, 15u, 16u, 17u, 100u, 2031u, 2032u, 2033u, 4080u, 4081u, 70000u}) {
        auto* const block = static_cast<std::uint8_t*>(CryptoMemory::Take(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, static_cast<int>(size & 0xFF), size);
        blocks.push_back(block);
    }
    // Grown across the classes and into the C library's blocks and back, each keeps what it held.
    std::size_t size = 1;
    auto* block = static_cast<std::uint8_t*>(CryptoMemory::Take(size));
    block[0] = 7;
    for (const std::size_t next : {24u, 500u, 3000u, 9000u, 40u, 8u}) {
        for (std::size_t at = 1; at < size; ++at) {
            block[at] = static_cast<std::uint8_t>(at);
        }
        block = static_cast<std::uint8_t*>(CryptoMemory::Resize(block, next));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 7) << next;
        for (std::size_t at = 1; at < std::min(size, next); ++at) {
            ASSERT_EQ(block[at], static_cast<std::uint8_t>(at)) << size << " to " << next;
        }
        size = next;
    }
    EXPECT_EQ(CryptoMemory::Resize(block, 0), nullptr);
    for (void* each : blocks) {
        CryptoMemory::Give(each);
    }
    EXPECT_EQ(CryptoMemory::Take(0), nullptr);
    CryptoMemory::Give(nullptr);

    // A size with no room left beside it for the block's header is refused, not wrapped around to a small block.
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    for (const std::size_t huge : {kMost, kMost - 1, kMost - 15}) {
        EXPECT_EQ(CryptoMemory::Take(huge), nullptr) << huge;
    }
    auto* const kept = static_cast<std::uint8_t*>(CryptoMemory::Take(40));
    std::memset(kept, 0x5A, 40);
    EXPECT_EQ(CryptoMemory::Resize(kept, kMost - 8), nullptr);
    EXPECT_EQ(kept[39], 0x5A);  // A refused resize leaves the block as it was.
    CryptoMemory::Give(kept);

    // A block given back is the next of its size to be taken, and takes nothing from the C library.
    void* const first = CryptoMemory::Take(300);
    CryptoMemory::Give(first);
    EXPECT_EQ(CryptoMemory::Take(290), first);
    CryptoMemory::Give(first);
}

TEST(CryptoMemory, ChunksWhoseBlocksAreAllGivenBackAreStillTheProgramsMemory) {
    // Several chunks' worth of blocks, all given back: a sanitizer's build checks at the program's end that no chunk
    // is lost, with every block of each in a list.
    std::vector<void*> blocks;
    for (int block = 0; block < 64; ++block) {
        blocks.push_back(CryptoMemory::Take(4000));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (void* each : blocks) {
        CryptoMemory::Give(each);
    }
    EXPECT_EQ(CryptoMemory::Take(4000), blocks.back());
    CryptoMemory::Give(blocks.back());
}

TEST(CryptoMemory, ThreadsTakeAndGiveAtOnceWithoutSharingABlock) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> damaged(kThreads, 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &damaged] {
            const auto mark = static_cast<std::uint8_t>(thread + 1);
            std::vector<std::pair<std::uint8_t*, std::size_t>> held;
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t size = 1 + (round * 37 + thread * 11) % 3000;
                auto* block = static_cast<std::uint8_t*>(CryptoMemory::Take(size));
                std::memset(block, mark, size);
                if (round % 3 == 0) {
                    block = static_cast<std::uint8_t*>(CryptoMemory::Resize(block, size * 2));
                    std::memset(block, mark, size * 2);
                    held.emplace_back(block, size * 2);
                } else {
                    held.emplace_back(block, size);
                }
                if (held.size() > 16) {
                    // A block that another thread was also given would hold that thread's mark.
                    for (const auto& [each, bytes] : held) {
                        damaged[thread] += std::count(each, each + bytes, mark) != static_cast<long>(bytes);
                        CryptoMemory::Give(each);
                    }
                    held.clear();
                }
            }
            for (const auto& [each, bytes] : held) {
                CryptoMemory::Give(each);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(damaged, std::vector<int>(kThreads, 0));
}

TEST(CryptoMemory, TheLibraryWorksOnThePool) {
    // The test program has not used the library before its first test.
    ASSERT_TRUE(CryptoMemory::Install());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (int round = 0; round < 3; ++round) {
        EVP_MD_CTX* const context = EVP_MD_CTX_new();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(EVP_DigestInit_ex(context, EVP_sha256(), nullptr), 1);
        ASSERT_EQ(EVP_DigestUpdate(context, "abc", 3), 1);
        ASSERT_EQ(EVP_DigestFinal_ex(context, digest, &length), 1);
        EVP_MD_CTX_free(context);
        ASSERT_EQ(length, 32u);
        EXPECT_EQ(digest[0], 0xBA);
        EXPECT_EQ(digest[31], 0xAD);
    }
    // What the library takes is a block of the pool's.
    void* const block = OPENSSL_malloc(300);
    CryptoMemory::Give(block);
    EXPECT_EQ(CryptoMemory::Take(290), block);
    OPENSSL_free(block);
}

}  // namespace
