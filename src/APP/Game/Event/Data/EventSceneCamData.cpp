/*
 * Turns camera sets into file images and back, and keeps the header's counts and sizes in step
 * with the key array. A load goes from SceneFile through readEventSceneCamData, which checks the
 * header, reads both arrays into locals and only then replaces the set; a save builds the whole
 * image in memory before SceneFile gets it. The key vector is the one source for the count, so
 * there must be as many copies as keys. After a change in the number of keys,
 * RecomputeEventSceneCamSizes has to run for the header in memory to agree.
 */
#include "APP/Game/Event/Data/EventSceneCamData.h"

#include <algorithm>
#include <cstring>

#include "APP/Game/Event/Movie/SceneFile.h"
#include "APP/System/Log/Log.h"
#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace {

constexpr std::int32_t kCopySize = sizeof(SInfoCarCameraCopy);
constexpr std::int32_t kKeySize = sizeof(EventScene2InfoCamera);

}  // namespace

// Counts the keys alone. With 255 keys the total is 424 + (80 + 352) * 255 = 110584 bytes.
void RecomputeEventSceneCamSizes(EventSceneCamData& set) {
    const std::int32_t count = set.GetKeyCount();
    set.header.m_CamDataNum = count;
    set.header.m_HeaderSize = EventSceneCamHeader::kSize;
    set.header.m_CamInofSize = kCopySize * count;
    set.header.m_CamInfoDataSize = kKeySize * count;
    set.header.totalSize = EventSceneCamHeader::kSize + (kCopySize + kKeySize) * count;
}

void InitEventSceneCamData(EventSceneCamData& set, int keys) {
    Sys::Printf(Sys::kLogInfo, " ==========================InitEventSceneCamData \n");
    keys = std::max(keys, 0);
    set.copies.assign(keys, SInfoCarCameraCopy{});
    set.keys.assign(keys, EventScene2InfoCamera{});
    RecomputeEventSceneCamSizes(set);
}

// Leaves the header as it was, so its count and sizes are stale until it is recomputed or
// replaced.
void DeleteEventSceneCamData(EventSceneCamData& set) {
    Sys::Printf(Sys::kLogInfo, " ==========================DeleteEventSceneCamData \n");
    set.copies = {};
    set.keys = {};
}

std::vector<std::uint8_t> writeEventSceneCamData(const EventSceneCamData& set) {
    // Works on a copy with the sizes derived afresh from the keys, so stale ones in the set do not
    // reach the file.
    EventSceneCamHeader header = set.header;
    header.version = kEventSceneFileVersion;
    header.m_CamDataNum = set.GetKeyCount();
    header.m_HeaderSize = EventSceneCamHeader::kSize;
    header.m_CamInofSize = kCopySize * header.m_CamDataNum;
    header.m_CamInfoDataSize = kKeySize * header.m_CamDataNum;
    header.totalSize = EventSceneCamHeader::kSize + header.m_CamInofSize + header.m_CamInfoDataSize;
    header.copySlot = 0;
    header.keySlot = 0;
    common::ByteWriter writer;
    writer.Write(header);
    writer.WriteArray(set.copies);
    writer.WriteArray(set.keys);
    return writer.Take();
}

bool readEventSceneCamData(std::span<const std::uint8_t> image, EventSceneCamData& set) {
    common::ByteReader reader(image);
    const EventSceneCamHeader header = reader.Read<EventSceneCamHeader>();
    if (!reader.IsOk() || header.version != kEventSceneFileVersion) {
        Sys::Printf(Sys::kLogInfo,
                    "==========================================EVENT_SCENE_CAM_DATA_VER_ERR "
                    "NO_READ====================== \n");
        return false;
    }
    // The count is bounded before it is multiplied, and the header size before it is subtracted,
    // so neither the product nor the unsigned difference can wrap. Two keys after a 424-byte
    // header need 864 bytes more, 1288 in all.
    const std::int32_t count = header.m_CamDataNum;
    // Counts and sizes that do not fit the file are refused before anything is taken over.
    const bool fits = count >= 0 && count <= kCameraKeyCount && header.m_HeaderSize >= EventSceneCamHeader::kSize &&
                      static_cast<std::size_t>(header.m_HeaderSize) <= image.size() &&
                      image.size() - header.m_HeaderSize >= static_cast<std::size_t>((kCopySize + kKeySize) * count);
    if (!fits) {
        Sys::Printf(Sys::kLogError, "camera data refused: %d keys, header of %d bytes, file of %zu bytes\n", count,
                    header.m_HeaderSize, image.size());
        return false;
    }
    constexpr const char* kHeaderLine = "  h->m_CamH.m_HeaderSize     == sizeof( EventScene2CamDatam ]  %d %d )\n";
    Sys::Printf(Sys::kLogInfo, kHeaderLine, header.m_HeaderSize, EventSceneCamHeader::kSize);
    Sys::Printf(Sys::kLogInfo,
                "  h->m_CamH.m_CamInofSize    == sizeof( SInfoCarCameraCopy[ h->m_CamH.m_CamDataNum ]  %d %d )\n",
                header.m_CamInofSize, kCopySize * count);
    if (header.m_HeaderSize != EventSceneCamHeader::kSize) {
        Sys::Printf(Sys::kLogInfo, kHeaderLine, header.m_HeaderSize, EventSceneCamHeader::kSize);
    }
    // Array sizes that differ are logged and nothing more: the reads below go by the count.
    if (header.m_CamInofSize != kCopySize * count) {
        Sys::Printf(Sys::kLogInfo,
                    "  h->m_CamH.m_CamInofSize     == sizeof( SInfoCarCameraCopy[ h->m_CamH.m_CamDataNum ]  %d %d )\n",
                    header.m_CamInofSize, kCopySize * count);
    }
    if (header.m_CamInfoDataSize != kKeySize * count) {
        Sys::Printf(Sys::kLogInfo,
                    "  h->m_CamH.m_CamInfoDataSize == sizeof( EventScene2InfoCamera[ i_data->m_CamH.m_CamDataNum ]  "
                    "%d %d )\n",
                    header.m_CamInfoDataSize, kKeySize * count);
    }
    // A header longer than 424 bytes is accepted, and the arrays are looked for after its stated
    // size.
    common::ByteReader blocks = reader.At(static_cast<std::size_t>(header.m_HeaderSize));
    std::vector<SInfoCarCameraCopy> copies = blocks.ReadArray<SInfoCarCameraCopy>(count);
    std::vector<EventScene2InfoCamera> keys = blocks.ReadArray<EventScene2InfoCamera>(count);
    if (!blocks.IsOk()) {
        return false;
    }
    DeleteEventSceneCamData(set);
    set.header = header;
    // A file of 10 keys gains 245 empty ones; the count check above means that nothing is cut off.
    copies.resize(kCameraKeyCount);
    keys.resize(kCameraKeyCount);
    set.copies = std::move(copies);
    set.keys = std::move(keys);
    // Needs the keys in place: it turns the file's count and sizes into those of the padded set.
    RecomputeEventSceneCamSizes(set);
    return true;
}

bool loadEventSceneCamData(std::string_view path, EventSceneCamData& set) {
    const std::optional<std::vector<std::uint8_t>> image = SceneFile::Load(path);
    return image && readEventSceneCamData(*image, set);
}

bool saveEventSceneCamData(std::string_view path, const EventSceneCamData& set) {
    return SceneFile::Save(path, writeEventSceneCamData(set));
}
