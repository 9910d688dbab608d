/*
 * Opens an actor file's image in place and finds the records inside it. openMotionResource walks
 * the whole image once, following every offset that the accessors will use later, and then returns
 * the same memory as a resource. The block and group accessors therefore repeat no checks, and the
 * image must stay unchanged for as long as the resource is used. Offsets count from the record
 * that holds them: the resource, a block or a group.
 */
#include "engine/Motion/MotionResource.h"

#include <cmath>

#include "common/ByteReader.h"
#include "engine/Core/Print.h"

using namespace Sys;

namespace {

constexpr std::size_t kWordSize = 4;

template <class Record>
const Record* At(const void* base, std::uint32_t offset) {
    // Offset 0 stands for something absent, as it would point at the base itself.
    return offset != 0 ? reinterpret_cast<const Record*>(static_cast<const std::byte*>(base) + offset) : nullptr;
}

template <class Entry>
const Entry* TableEntry(const MotionResource* resource, std::uint32_t offset, std::uint32_t count, std::size_t index) {
    return offset != 0 && index < count ? At<Entry>(resource, offset) + index : nullptr;
}

/// The offsets that follow a block's or a group's head.
template <class Head>
const std::uint32_t* OffsetsAfter(const Head* head) {
    return reinterpret_cast<const std::uint32_t*>(head + 1);
}

/// Walks an image with a bounded reader, so that playing it never reads beyond its end.
class ImageChecker {
public:
    // The budget is one channel per byte of the image. Each entry in an offset table takes four
    // bytes, so an image whose groups share nothing cannot run out.
    ImageChecker(const void* image, std::size_t size) : m_image(image, size), m_budget(size) {}

    bool Check() {
        common::ByteReader reader = m_image;
        const auto head = reader.Read<MotionResource>();
        // Compared in 64 bits so that a negative index, which names nothing, passes. Against an
        // unsigned 32-bit count, -1 would turn into 4294967295 and fail.
        const auto isBelow = [](std::int32_t index, std::uint32_t count) { return index < std::int64_t{count}; };
        const auto hasParent = [&](const MotionNode& node) { return isBelow(node.parent, head.NodesPresent()); };
        const auto hasMappings = [&](const MotionMaterial& material) {
            // If the largest index is in range, so are the others.
            return isBelow(std::ranges::max(material.mappings), head.MappingsPresent());
        };
        const auto isNode = [&](std::uint32_t index) { return index < head.NodesPresent(); };

        return reader.IsOk() && CheckTable<MotionNode>(head.nodeOffset, head.nodeCount, hasParent) &&
               CheckTable<MotionMaterial>(head.materialOffset, head.materialCount, hasMappings) &&
               CheckTable<MotionMapping>(head.mappingOffset, head.mappingCount, [](const auto&) { return true; }) &&
               CheckTable<std::uint32_t>(head.paletteOffset, head.paletteCount, isNode) &&
               CheckBlock(head.transformMotionOffset) && CheckBlock(head.materialMotionOffset) &&
               CheckBlock(head.mappingMotionOffset);
    }

private:
    common::ByteReader Follow(std::size_t base, std::uint32_t offset) const {
        common::ByteReader reader = m_image.At(base + offset);
        // Records are later read in place through casts, so each must lie on a 4-byte boundary. A
        // bad offset only marks the reader as failed; callers notice it through IsOk.
        if (offset == 0 || offset % kWordSize != 0) {
            reader.Fail();
        }
        return reader;
    }

    template <class Entry, class Predicate>
    bool CheckTable(std::uint32_t offset, std::uint32_t count, Predicate isValid) const {
        // An absent or empty table is valid, whatever its other field holds.
        if (offset == 0 || count == 0) {
            return true;
        }
        common::ByteReader reader = Follow(0, offset);
        return std::ranges::all_of(reader.ReadArray<Entry>(count), isValid) && reader.IsOk();
    }

    bool CheckBlock(std::uint32_t offset) {
        if (offset == 0) {
            return true;
        }
        common::ByteReader reader = Follow(0, offset);
        const auto block = reader.Read<MotionBlock>();
        const auto groups = reader.ReadArray<std::uint32_t>(block.groupCount);
        // The difference is infinite or NaN if either end is, so one test covers both, as well as
        // a span too large for a float. BaseMotion uses this length as its lap.
        return reader.IsOk() && std::isfinite(block.end - block.start) && std::isfinite(block.speed) &&
               std::ranges::all_of(groups, [&](std::uint32_t at) { return CheckGroup(Follow(offset, at)); });
    }

    bool CheckGroup(common::ByteReader reader) {
        // Taken before anything is read, because channel offsets count from the group's start.
        const std::size_t base = reader.Position();
        const auto group = reader.Read<MotionGroup>();
        const auto channels = reader.ReadArray<std::uint32_t>(group.channelCount);
        return reader.IsOk() &&
               std::ranges::all_of(channels, [&](std::uint32_t at) { return CheckChannel(Follow(base, at)); });
    }

    bool CheckChannel(common::ByteReader reader) {
        const auto channel = reader.Read<MotionChannel>();
        const std::size_t keySize = floatsPerMotionKey(channel.kind) * sizeof(float);
        // Five keys of three floats need 5 * 12 = 60 bytes behind the channel's record.
        reader.Skip(keySize * channel.keyCount);
        // A kind without a key size passes with any count, since sampling it returns 0 without
        // touching keys. Other kinds need a key, because the sampler looks up the last one. The
        // budget comes last, so only channels that pass the rest use it up.
        return reader.IsOk() && (channel.keyCount != 0 || keySize == 0) && m_budget-- != 0;
    }

    const common::ByteReader m_image;
    std::size_t m_budget;  ///< Channels still allowed: groups that share their tables could otherwise name billions.
};

}  // namespace

// The index must be below channelCount. The offset cannot be 0 in an opened image, so there is
// always a record to refer to.
const MotionChannel& MotionGroup::Channel(std::size_t index) const {
    return *At<MotionChannel>(this, OffsetsAfter(this)[index]);
}

const MotionGroup& MotionBlock::Group(std::size_t index) const {
    return *At<MotionGroup>(this, OffsetsAfter(this)[index]);
}

const MotionResource* openMotionResource(const void* image, std::size_t size, const char* name) {
    const bool isAligned = reinterpret_cast<std::uintptr_t>(image) % kWordSize == 0;
    // The order matters: the image is only walked once it is known to be present and aligned.
    if (image == nullptr || !isAligned || !ImageChecker(image, size).Check()) {
        qoLog(qoLogLevel::Error, "openMotionResource() : damaged actor file %s\n", name);
        return nullptr;
    }
    return static_cast<const MotionResource*>(image);
}

// Null if the table is absent or the index is beyond its end.
const MotionNode* getMotionResourceNode(const MotionResource* resource, std::size_t index) {
    return TableEntry<MotionNode>(resource, resource->nodeOffset, resource->nodeCount, index);
}

const MotionMaterial* getMotionResourceMaterial(const MotionResource* resource, std::size_t index) {
    return TableEntry<MotionMaterial>(resource, resource->materialOffset, resource->materialCount, index);
}

const MotionMapping* getMotionResourceMapping(const MotionResource* resource, std::size_t index) {
    return TableEntry<MotionMapping>(resource, resource->mappingOffset, resource->mappingCount, index);
}

// Returns the start of the whole table. Asking for entry 0 makes an empty palette give null, just
// as an absent one does.
const std::uint32_t* getMotionResourcePalette(const MotionResource* resource) {
    return TableEntry<std::uint32_t>(resource, resource->paletteOffset, resource->paletteCount, 0);
}

// Null without such a motion, in which case an actor gets no player for it.
const MotionBlock* getMotionResourceTransformMotion(const MotionResource* resource) {
    return At<MotionBlock>(resource, resource->transformMotionOffset);
}

const MotionBlock* getMotionResourceMaterialMotion(const MotionResource* resource) {
    return At<MotionBlock>(resource, resource->materialMotionOffset);
}

const MotionBlock* getMotionResourceMappingMotion(const MotionResource* resource) {
    return At<MotionBlock>(resource, resource->mappingMotionOffset);
}
