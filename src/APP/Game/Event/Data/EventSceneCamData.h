// The camera data files of a scene, "CamData.EES" and "CamData0.EES" to "CamData3.EES": a header and one array of
// camera keys, each key active over a range of frames. The game reads them and the content tools write them, both
// through this layout. Any one thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "engine/Math/Types.h"

inline constexpr int kCameraKeyCount = 255;  ///< Of every set; a shorter file is filled with fresh keys.

/// One camera key, stored as it is. Angles in radians, lengths in world units, fields of view in degrees.
struct EventScene2InfoCamera {
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kOrbit = 0;
    static constexpr std::int32_t kBlend = 1;
    static constexpr std::int32_t kOrbitToo = 2;  ///< Evaluated as an orbit.

    std::int32_t m_CamType = kEmpty;
    std::int32_t m_StratFrame = -1;  ///< First frame.
    float m_ActFrame = -1.0f;        ///< Length in frames; a wait key holds its start frame this long.
    std::uint8_t m_WiatMode = 1;     ///< Non-zero: a wait key, which covers its start frame only.
    std::uint8_t padding0[3] = {};
    qoMatrix startMatrix = qoMatrix::Identity();  ///< Places the camera; of blend keys.
    qoMatrix endMatrix = kFreshEndMatrix;
    float m_StratFieldAngle = 0.0f;
    float m_EndFieldAngle = 0.0f;
    std::int32_t m_FieldAngleCalcId = 0;  ///< Easing kind, as the other *CalcId.
    std::uint8_t unused0[12] = {};
    std::int32_t m_GlobalLookAt = 0;  ///< Non-zero: the orbit ignores the target's rotation.
    std::uint8_t unused1[8] = {};
    std::int32_t m_LookAtId = 0;  ///< -1 the origin; else car slot id & 3, raised by 10 when id > 3.
    float m_LookAtStartRenge = 0.0f;
    float m_LookAtStartCamRotX = 0.0f;
    float m_LookAtStartCamRotY = 0.0f;
    float m_LookAtStartCamRotZ = 0.0f;
    float m_LookAtEndRenge = 0.0f;
    float m_LookAtEndCamRotX = 0.0f;
    float m_LookAtEndCamRotY = 0.0f;
    float m_LookAtEndCamRotZ = 0.0f;
    std::int32_t m_TransCalcId = 0;
    std::int32_t m_RotCalcId = 0;  ///< Blend keys: 5-9 ease as 0-4 and add a turn.
    float m_StratOpRotZ = 0.0f;    ///< Roll.
    float m_EndOpRotZ = 0.0f;
    std::int32_t m_OpRotZCalcId = 0;
    float m_LookAtStartOfsetPosX = 0.0f;  ///< Target offset, in the target's axes.
    float m_LookAtStartOfsetPosY = 0.0f;
    float m_LookAtStartOfsetPosZ = 0.0f;
    float m_LookAtEndOfsetPosX = 0.0f;
    float m_LookAtEndOfsetPosY = 0.0f;
    float m_LookAtEndOfsetPosZ = 0.0f;
    std::int32_t m_OfsetCalcId = 0;
    std::int32_t m_StartConnection = 0;  ///< Editor marks.
    std::int32_t m_EndConnection = 0;
    std::uint8_t unused2[80] = {};

    static constexpr qoMatrix kFreshEndMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -200.0f, 1}}};

    bool IsEmpty() const { return m_CamType == kEmpty; }
};
static_assert(sizeof(EventScene2InfoCamera) == 352);
static_assert(offsetof(EventScene2InfoCamera, m_LookAtId) == 180);
static_assert(offsetof(EventScene2InfoCamera, m_OfsetCalcId) == 260);

/// Stored beside each key and meaning nothing.
struct SInfoCarCameraCopy {
    std::uint8_t bytes[80] = {};
};
static_assert(sizeof(SInfoCarCameraCopy) == 80);

/// The file's header. Its last two words held array addresses once; they are written as zero and never read.
struct EventSceneCamHeader {
    static constexpr std::int32_t kSize = 424;

    std::int32_t version = kEventSceneFileVersion;
    std::uint8_t unused0[256] = {};
    std::int32_t m_CamDataNum = 0;
    std::uint8_t unused1[8] = {};
    std::int32_t totalSize = 0;
    std::int32_t m_HeaderSize = kSize;
    std::int32_t m_CamInofSize = 0;
    std::int32_t m_CamInfoDataSize = 0;
    std::uint8_t unused2[128] = {};
    std::uint32_t copySlot = 0;
    std::uint32_t keySlot = 0;
};
static_assert(sizeof(EventSceneCamHeader) == EventSceneCamHeader::kSize);

/// A camera set: its header and its two arrays, each of m_CamDataNum records.
struct EventSceneCamData {
    EventSceneCamHeader header;
    std::vector<SInfoCarCameraCopy> copies;
    std::vector<EventScene2InfoCamera> keys;

    int GetKeyCount() const { return static_cast<int>(keys.size()); }
};

void InitEventSceneCamData(EventSceneCamData& set, int keys = kCameraKeyCount);
void DeleteEventSceneCamData(EventSceneCamData& set);
/// The size fields from the key count.
void RecomputeEventSceneCamSizes(EventSceneCamData& set);

/// The whole file.
std::vector<std::uint8_t> writeEventSceneCamData(const EventSceneCamData& set);
/// Replaces the set; false, with the set unchanged, for an image of another version or one whose header size, count
/// or length do not fit. The set always ends with kCameraKeyCount keys.
bool readEventSceneCamData(std::span<const std::uint8_t> image, EventSceneCamData& set);
/// Through the engine's file layer; a missing file is logged and leaves the set.
bool loadEventSceneCamData(std::string_view path, EventSceneCamData& set);
/// A temporary file renamed over the old one, so that a failed save keeps it. False on failure, logged.
bool saveEventSceneCamData(std::string_view path, const EventSceneCamData& set);
