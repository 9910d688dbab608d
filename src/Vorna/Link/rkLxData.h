// The packet that each linked cabinet sends once a frame. The structs are its 648 little-endian bytes.
#pragma once

#include "Vorna/Base/rkMath.h"
#include "Vorna/Interface/rkEnums.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace rk {

inline constexpr int kMaxLinkedOthers = 6;  ///< Traffic cars that the link carries, in a packet and in all.

/// One traffic car.
struct SOtherLinkRecord {
    SEuler rotation;
    Vec3 position;     ///< mm.
    float odo = 0.0f;  ///< mm.
    float px = 0.0f;   ///< mm.
    Angle steer = 0;   ///< Of the front wheels.
    Angle wheelSpin = 0;
    float soundSeed = 0.0f;   ///< 0 to 1: varies the engine's pitch.
    std::uint32_t lamps = 0;  ///< Bit 0 is the brake lamp.
    std::int32_t carType = 0;
    std::int32_t serial = 0;  ///< 0 marks an empty slot.
    std::int32_t areaId = 0;
    Vec3 velocity;  ///< mm/s.
};

/// The sender's own car. The wheels are front left, front right, rear left and rear right.
struct SLxCarState {
    SEuler rotation;
    Angle steer = 0;  ///< Of the front wheels.
    std::int16_t padding0 = 0;
    Vec3 position;  ///< mm.
    Angle frontSpin = 0;
    Angle rearSpin = 0;
    std::array<float, 4> travel{};         ///< Of each wheel's suspension, mm.
    std::array<float, 4> contactHeight{};  ///< Of the body above each wheel's road contact, mm.
    float odo = 0.0f;                      ///< mm.
    float odoSpeed = 0.0f;                 ///< mm/s.
    float odoMax = 0.0f;                   ///< Furthest odometer reached.
    float px = 0.0f;                       ///< mm.
    std::uint8_t brakeLamp = 0;
    std::uint8_t headLamp = 0;
    std::int16_t padding1 = 0;
    float engineSpeed = 0.0f;  ///< rpm.
    Vec3 velocity;             ///< mm/s.
    Vec3 acceleration;         ///< mm/s².
    float height = 0.0f;       ///< Of the body above the road, mm.
    std::int32_t areaId = 0;
};

/// How far a cabinet is in agreeing on the branch of the next fork.
enum class EBranchState : std::int32_t { None, Not, SelfCrs, WaitAll };

/// Where the cars were, by link id, when the leader reached the fork.
struct SBranchVote {
    std::array<float, kMaxCabinets> odo{};
    std::array<float, kMaxCabinets> lateral{};  ///< -1 at the left edge, 1 at the right.
};

/// A cabinet's view of the finish.
struct SLinkFinish {
    std::array<float, kMaxCabinets> odo{};  ///< By link id.
    std::int32_t bFinished = 0;
};

struct LxData {
    std::uint32_t checksum = 0;
    // These three are indexed by the receiver's link id.
    std::array<std::int32_t, kMaxCabinets> echo{};     ///< The token last accepted from it.
    std::array<std::int32_t, kMaxCabinets> token{};    ///< The token that it must echo.
    std::array<std::int32_t, kMaxCabinets> counter{};  ///< The frame count last accepted from it.
    std::int32_t nCnt = 0;                             ///< The sender's frame count.
    ERaceState state = ERaceState::None;

    std::uint32_t lineSeed = 0;  ///< Decides the forks that are too close to the goal to be chosen.
    EBranchState branchState = EBranchState::None;
    SBranchVote vote;
    SLinkFinish finish;

    std::array<SOtherLinkRecord, kMaxLinkedOthers> others{};
    SLxCarState car;
};

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(SOtherLinkRecord) == 68 && offsetof(SOtherLinkRecord, position) == 12 &&
              offsetof(SOtherLinkRecord, carType) == 44 && offsetof(SOtherLinkRecord, velocity) == 56);
static_assert(sizeof(SLxCarState) == 120 && offsetof(SLxCarState, odo) == 64 && offsetof(SLxCarState, velocity) == 88);
static_assert(sizeof(LxData) == 648 && offsetof(LxData, others) == 120 && offsetof(LxData, car) == 528);

/// The sum of the bytes after the checksum word, each taken as signed.
std::uint32_t LinkChecksum(const LxData& packet);
/// Marks the packet empty by clearing its first byte.
void LinkClear(LxData& packet);
/// Whether every number is one that a cabinet could have sent, and so is safe to index and to compute with.
bool IsPlausible(const LxData& packet);

const char* BranchStateName(EBranchState state);
void PrintLinkFinish(const SLinkFinish& finish);

}  // namespace rk
