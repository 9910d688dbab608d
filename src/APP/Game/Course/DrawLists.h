// The course models of one frame, in buckets by the scene that they are for. It allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "APP/Game/Course/Category.h"
#include "engine/Math/Types.h"

namespace Game {

class DrawLists {
public:
    static constexpr int kCastBuckets = 5;
    enum Bucket : int {
        kMain,
        kMirror,
        kReflection,
        kRoadLights,
        kFirstCast,
        kBucketCount = kFirstCast + kCastBuckets
    };

    struct Entry {
        std::uint32_t slot = 0;
        float distance = 0.0f;  ///< From the camera, horizontally.
        ModelCategory category = kCategoryResident;
        qoVector3 offset;  ///< Of its stage.
    };

    void Clear() { m_counts.fill(0); }
    /// A full bucket takes no more.
    void Add(int bucket, const Entry& entry);

    /// By the draw order of the categories; within a large one, the nearest first.
    void SortBucket(int bucket);

    std::span<const Entry> Get(int bucket) const { return std::span(m_buckets[bucket]).first(m_counts[bucket]); }

private:
    static constexpr std::size_t kBucketCapacity = 512;

    std::array<std::array<Entry, kBucketCapacity>, kBucketCount> m_buckets;
    std::array<std::size_t, kBucketCount> m_counts{};
    /// Where a bucket is sorted into, kept so that no sort fills a fresh bucket's worth of entries first.
    std::array<Entry, kBucketCapacity> m_sorted;
};

}  // namespace Game
