/*
 * Fills fixed-size buckets of course models and orders each by category, by way of one scratch
 * array that all sorts of an object share, so two sorts must not run at once.
 */
#include "APP/Game/Course/DrawLists.h"

#include <algorithm>

namespace Game {

void DrawLists::Add(int bucket, const Entry& entry) {
    if (m_counts[bucket] < kBucketCapacity) {
        m_buckets[bucket][m_counts[bucket]++] = entry;
    }
}

void DrawLists::SortBucket(int bucket) {
    constexpr std::ptrdiff_t kLargestUnsorted = 20;

    auto end = m_sorted.begin();
    const auto append = [&](ModelCategory category) {
        const auto first = end;
        end = std::ranges::copy_if(Get(bucket), first, [=](const Entry& entry) {
                  return entry.category == category;
              }).out;
        // A run of up to 20 entries keeps the order in which they were added; one of 21 is sorted
        // by distance.
        if (end - first > kLargestUnsorted) {
            std::ranges::sort(first, end, {}, &Entry::distance);
        }
    };
    if (m_counts[bucket] > 1) {
        std::ranges::for_each(kDrawOrder, append);
        append(kCategoryResident);
        std::copy(m_sorted.begin(), end, m_buckets[bucket].begin());
    }
}

}  // namespace Game
