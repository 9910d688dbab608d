#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "APP/Layout/Player/MovieMemory.h"

namespace test {
namespace {

namespace MovieMemory = Sys::Flash::MovieMemory;

bool IsAligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(MovieMemory, ASmallBlockGivenBackServesTheNextOfItsSizeAndALargeOneIsItsOwn) {
    // Each of a size of its own, of the sizes that are kept apart in steps of 16 bytes up to 256.
    constexpr std::size_t kSizes[] = {0, 17, 100, 255, 257, 5000};
    std::map<std::size_t, void*> first;
    for (const std::size_t size : kSizes) {
        void* const block = MovieMemory::Allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(IsAligned(block)) << size;
        std::memset(block, 0xA5, size);
        first[size] = block;
    }
    for (const std::size_t size : kSizes) {
        MovieMemory::Free(first[size]);
    }
    MovieMemory::Free(nullptr);
    // A block serves any size of its step again.
    for (const std::size_t size : kSizes) {
        const std::size_t sameStep = size == 0 ? 16 : (size + 15) / 16 * 16;
        void* const block = MovieMemory::Allocate(sameStep);
        if (size <= 256) {
            EXPECT_EQ(block, first[size]) << size;
        }
        std::memset(block, 0x5A, sameStep);
        MovieMemory::Free(block);
    }
}

TEST(MovieMemory, BlocksMadeOnOneThreadAndFreedOnAnotherKeepTheirBytes) {
    constexpr int kThreads = 4;
    constexpr int kBlocks = 20000;
    // Each thread fills blocks of all sizes with its number and hands them on to the next, which checks and frees them
    // and so keeps them for its own next blocks.
    std::vector<std::vector<std::pair<unsigned char*, std::size_t>>> made(kThreads);
    std::vector<int> damaged(kThreads, 0);
    const auto fill = [&](int thread) {
        for (int each = 0; each < kBlocks; ++each) {
            const std::size_t size = static_cast<std::size_t>(each * 7 + thread) % 300 + 1;
            auto* block = static_cast<unsigned char*>(MovieMemory::Allocate(size));
            std::memset(block, thread, size);
            made[thread].emplace_back(block, size);
        }
    };
    const auto check = [&](int thread) {
        const int maker = (thread + 1) % kThreads;
        for (const auto& [block, size] : made[maker]) {
            for (std::size_t at = 0; at < size; ++at) {
                damaged[thread] += block[at] != maker;
            }
            MovieMemory::Free(block);
        }
        made[maker].clear();
    };
    for (const auto& step : {std::function<void(int)>(fill), std::function<void(int)>(check),
                             std::function<void(int)>(fill), std::function<void(int)>(check)}) {
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back(step, thread);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(damaged, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace test
