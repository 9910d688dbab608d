// The main heap against the C library's, on one and the same sequence of allocations and frees.
#include <algorithm>
#include <cstdlib>
#include <future>
#include <random>
#include <vector>

#include "bench/Support/Figure.h"
#include "engine/Memory/Memory.h"

namespace {

constexpr std::size_t kLiveBlocks = 4096;
constexpr std::size_t kSteps = 1 << 16;
constexpr int kSmallestSizeBits = 4;
constexpr int kLargestSizeBits = 15;

/// Frees the block in a slot and puts a new one there.
struct Step {
    std::size_t slot;
    std::size_t size;
};

/// Sizes from 16 bytes to 64 KiB, with each power of two equally likely.
std::vector<Step> MakeSteps() {
    std::mt19937 random(1);
    std::uniform_int_distribution sizeBits(kSmallestSizeBits, kLargestSizeBits);
    std::vector<Step> steps(kSteps);
    for (Step& step : steps) {
        const std::size_t base = std::size_t{1} << sizeBits(random);
        step = {random() % kLiveBlocks, base + random() % base};
    }
    return steps;
}

double Measure(const std::vector<Step>& steps, void* (*allocate)(std::size_t), void (*release)(void*)) {
    std::vector<void*> blocks(kLiveBlocks);
    const double seconds = bench::SecondsPerCall([&] {
        for (const Step& step : steps) {
            release(blocks[step.slot]);
            blocks[step.slot] = allocate(step.size);
            *static_cast<volatile char*>(blocks[step.slot]) = 0;
        }
    });
    std::ranges::for_each(blocks, release);
    return seconds;
}

double HeapOverMalloc() {
    // Locks are cheaper in a process that has never had a second thread, which is not the game's case.
    std::async(std::launch::async, [] {}).wait();
    qoMemoryInit({});
    const std::vector<Step> steps = MakeSteps();
    const auto allocate = [](std::size_t size) { return qoMemoryAlloc(qoMemoryKind::Main, 0, size); };
    return Measure(steps, allocate, qoMemoryFree) / Measure(steps, std::malloc, std::free);
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("heap_vs_malloc", "x", HeapOverMalloc);
}
