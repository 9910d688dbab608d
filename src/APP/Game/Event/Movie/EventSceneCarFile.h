// The car data files of a scene, "CarData0.EES" to "CarData3.EES": one recorded car run, a display pose, an effect
// state and an info record a frame. The game reads them and the content tools write them, both through this layout.
// The records in memory are the race library's; only the stored fields pass between the two. Any one thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "APP/Game/Event/Movie/SceneMovieData.h"

inline constexpr int kEventSceneCarFrames = 10800;  ///< Of a recording: three minutes at 60 frames a second.

/// The display pose of a frame, as stored.
struct SInfoCarDispCopy {
    std::int32_t carId = 0;
    std::uint8_t draw = 0;
    std::uint8_t unused0[11] = {};
    rk::Mtx body{};
    rk::Mtx wheel[rk::kWheelNum]{};
    std::int32_t wheelAngle[rk::kWheelNum] = {};  ///< 65536 to a turn.
    float wheelRate[rk::kWheelNum] = {};
    std::uint8_t brakeLamp = 0;
    std::uint8_t spare = 0;
    std::uint8_t headLamp = 0;
    std::uint8_t unused1[13] = {};
};
static_assert(sizeof(SInfoCarDispCopy) == 384);

/// The effect state of a frame, as stored: the record's first part, one of its sparks and its last flag.
struct SInfoCarEffectCopy {
    rk::Vec3 contact[rk::kWheelNum]{};
    rk::Vec3 velocity{};
    std::uint8_t smokeBurst = 0;
    std::uint8_t padding0[3] = {};
    float wheelValues[16] = {};  ///< Slip, smoke and the two sprays, four wheels each.
    float spark[7] = {};         ///< Strength, point and vector of the wall scrape.
    std::uint8_t afterFire = 0;
    std::uint8_t padding1[3] = {};
};
static_assert(sizeof(SInfoCarEffectCopy) == 160);

rk::SInfoCarDisp ToCarDisp(const SInfoCarDispCopy& stored);
SInfoCarDispCopy ToCarDispCopy(const rk::SInfoCarDisp& disp);
rk::SInfoCarEffect ToCarEffect(const SInfoCarEffectCopy& stored);
SInfoCarEffectCopy ToCarEffectCopy(const rk::SInfoCarEffect& effect);

/// Exactly the file: the header with its size fields and the three arrays.
std::vector<std::uint8_t> writeEventSceneCarData(const EventSceneCarData& set);
/// Replaces the set; false, with the set unchanged, for another version, or a header size, counts or length that do
/// not fit (counts above kEventSceneCarFrames included).
bool readEventSceneCarData(std::span<const std::uint8_t> image, EventSceneCarData& set);
bool loadEventSceneCarData(std::string_view path, EventSceneCarData& set);
bool saveEventSceneCarData(std::string_view path, const EventSceneCarData& set);

/// The set's size fields from its counts.
void RecomputeEventSceneCarSizes(EventSceneCarData& set);
/// Frees the set's arrays and copies the other's header and arrays.
void CreateEventSceneCarData(EventSceneCarData& set, const EventSceneCarData& other);

/// A car of a scene: its run, its display car id and the two tire positions of its model.
struct EventSceneCarSlot {
    const EventSceneCarData* cars = nullptr;
    int carId = 0;
    rk::Vec3 frontTire{};
    rk::Vec3 rearTire{};
};

/// The pose at a fractional frame, blended between the frame and the next one held; the effect of the frame. Both
/// cleared, and false, for frame -1 or an empty run; a frame past the run takes its last.
bool sampleEventSceneCarData(const EventSceneCarSlot& slot, float frame, rk::SInfoCarDisp& disp,
                             rk::SInfoCarEffect& effect);
