/*
 * Serializes motion descriptions into flat byte blocks whose parts are found by offset. A motion
 * block nests groups and a group nests channels; each level is built in a buffer of its own, so
 * its offsets count from its own head and stay right wherever the parent puts it. The resource
 * reserves its head, appends tables and motion blocks while it collects their offsets, and patches
 * the finished head in last.
 */
#include "tools/Motion/MotionWriter.h"

#include "common/ByteWriter.h"

namespace tools {

namespace {

constexpr std::size_t kTableAlignment = 16;

std::uint32_t Word(std::size_t value) {
    return static_cast<std::uint32_t>(value);
}

/// A head, the offsets of its children from the head, and the children.
template <class Head, class Child>
common::Bytes BuildList(const Head& head, const std::vector<Child>& children, common::Bytes (*build)(const Child&)) {
    common::ByteWriter writer;
    writer.Write(head);
    // The slots must stand before the children, but an offset is known only once its child is
    // written, so each slot starts as zero and is patched in turn.
    std::size_t slot = writer.WriteZeros(children.size() * sizeof(std::uint32_t));
    for (const Child& child : children) {
        writer.Patch(slot, Word(writer.WriteBytes(build(child))));
        slot += sizeof(std::uint32_t);
    }
    return writer.Take();
}

common::Bytes BuildChannel(const ChannelDescription& channel) {
    const std::size_t keySize = floatsPerMotionKey(channel.kind);
    // A trailing partial key is dropped: 8 floats at 3 a key count as 2 keys, and 6 floats are
    // written. A kind without floats gets no keys, which also avoids dividing by zero.
    const std::size_t keyCount = keySize != 0 ? channel.keys.size() / keySize : 0;
    common::ByteWriter writer;
    writer.Write(Sys::MotionChannel{channel.property, channel.kind, Word(keyCount)});
    writer.WriteArray(std::span(channel.keys).first(keyCount * keySize));
    return writer.Take();
}

common::Bytes BuildGroup(const GroupDescription& group) {
    return BuildList(Sys::MotionGroup{group.target, Word(group.channels.size())}, group.channels, BuildChannel);
}

/// These two return the part's offset, or 0 when it is absent.
template <class Entry>
std::uint32_t WriteTable(common::ByteWriter& writer, const std::vector<Entry>& table) {
    // Zero can stand for absence because the resource's head already occupies that offset.
    const std::size_t offset = table.empty() ? 0 : writer.WriteArray(table);
    writer.Align(kTableAlignment);
    return Word(offset);
}

std::uint32_t WriteMotion(common::ByteWriter& writer, const std::optional<MotionDescription>& motion) {
    return motion ? Word(writer.WriteBytes(buildMotionBlock(*motion))) : 0;
}

}  // namespace

common::Bytes buildMotionBlock(const MotionDescription& motion) {
    const Sys::MotionBlock head = {
        .groupCount = Word(motion.groups.size()), .start = motion.start, .end = motion.end, .speed = motion.speed};
    return BuildList(head, motion.groups, BuildGroup);
}

common::Bytes buildMotionResource(const ActorDescription& actor) {
    common::ByteWriter writer;
    writer.WriteZeros(sizeof(Sys::MotionResource));
    // A braced list is evaluated in the order it is written, so these calls also fix the order of
    // the parts in the resource.
    Sys::MotionResource head = {
        .nodeCount = Word(actor.nodes.size()),
        .materialCount = Word(actor.materials.size()),
        .mappingCount = Word(actor.mappings.size()),
        .paletteCount = Word(actor.palette.size()),
        .nodeOffset = WriteTable(writer, actor.nodes),
        .materialOffset = WriteTable(writer, actor.materials),
        .mappingOffset = WriteTable(writer, actor.mappings),
        .paletteOffset = WriteTable(writer, actor.palette),
        .transformMotionOffset = WriteMotion(writer, actor.transformMotion),
        .materialMotionOffset = WriteMotion(writer, actor.materialMotion),
        .mappingMotionOffset = WriteMotion(writer, actor.mappingMotion),
    };
    Sys::kMotionResourceMagic.copy(head.magic, sizeof(head.magic));
    writer.Patch(0, head);
    return writer.Take();
}

}  // namespace tools
