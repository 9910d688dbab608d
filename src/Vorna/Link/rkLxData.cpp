/*
 * Decides whether the bytes of a received packet may be used as numbers, and prints parts of
 * packets. Sender and receiver both run LinkChecksum, so it has to give the same sum on either
 * side. IsPlausible then tests the values themselves, since a matching sum says nothing about
 * their range; SLxPeer::Receive stores a packet only if it passes both.
 */
#include "Vorna/Link/rkLxData.h"

#include <algorithm>
#include <span>

#include "Vorna/Base/rkFile.h"
#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

// Far beyond anything that a race produces, yet small enough for all sums and conversions of the receiver.
constexpr float kLargestDistance = 1e9f;
// In mm/s this is 10 km/s. Over 0.1 s it moves a car by 1e6 mm, little against the distance limit.
constexpr float kLargestRate = 1e7f;
constexpr float kLargestSmallValue = 1e6f;

bool IsWithin(float value, float limit) {
    // Takes the absolute value, so the limit holds for both signs, and infinity fails as well.
    return std::abs(value) <= limit;  // False for NaN.
}

bool IsWithin(Vec3 v, float limit) {
    return IsWithin(v.x, limit) && IsWithin(v.y, limit) && IsWithin(v.z, limit);
}

bool AreWithin(std::span<const float> values, float limit) {
    return std::ranges::all_of(values, [&](float value) { return IsWithin(value, limit); });
}

// Keeps the id within 0 to kAreaCount - 1, so that it can index a table of areas.
bool IsAreaIdOrNone(int id) {
    return id >= 0 && id < kAreaCount;
}

bool IsPlausibleOther(const SOtherLinkRecord& other) {
    if (other.serial == 0) {
        // Extrapolate skips such a slot too, so leftover values in it must not cost the whole
        // packet.
        return true;  // Nobody reads an empty slot.
    }
    return IsValid(other.rotation.order) && IsAreaIdOrNone(other.areaId) && other.carType >= kFirstTrafficCarType &&
           other.carType <= kLastTrafficCarType && IsWithin(other.position, kLargestDistance) &&
           IsWithin(other.odo, kLargestDistance) && IsWithin(other.px, kLargestSmallValue) &&
           IsWithin(other.soundSeed, 1.0f) && IsWithin(other.velocity, kLargestRate);
}

bool IsPlausibleCar(const SLxCarState& car) {
    return IsValid(car.rotation.order) && IsAreaIdOrNone(car.areaId) && IsWithin(car.position, kLargestDistance) &&
           AreWithin(std::array{car.odo, car.odoMax}, kLargestDistance) &&
           AreWithin(std::array{car.px, car.engineSpeed, car.height}, kLargestSmallValue) &&
           AreWithin(car.travel, kLargestSmallValue) && AreWithin(car.contactHeight, kLargestSmallValue) &&
           IsWithin(car.odoSpeed, kLargestRate) && IsWithin(car.velocity, kLargestRate) &&
           IsWithin(car.acceleration, kLargestDistance);
}

}  // namespace

std::uint32_t LinkChecksum(const LxData& packet) {
    // The checksum is the first member, so skipping its size leaves the 644 bytes behind it.
    // Including it would make the sum depend on itself.
    const auto summed = std::as_bytes(std::span(&packet, 1)).subspan(sizeof packet.checksum);
    return static_cast<std::uint32_t>(ByteSum(summed.data(), static_cast<int>(summed.size())));
}

void LinkClear(LxData& packet) {
    // On a little-endian machine the low byte of the word is the first in memory; the other three
    // keep their values.
    packet.checksum &= ~0xffu;
}

// All traffic slots are tested, including those beyond the peer's share. Echo, token, counter and
// frame count are not: Receive tests the frame count itself, and SLxPeer::Step copes with any
// counter.
bool IsPlausible(const LxData& packet) {
    return packet.state >= ERaceState::None && packet.state <= ERaceState::Suspend &&
           packet.branchState >= EBranchState::None && packet.branchState <= EBranchState::WaitAll &&
           AreWithin(packet.vote.odo, kLargestDistance) && AreWithin(packet.vote.lateral, kLargestSmallValue) &&
           AreWithin(packet.finish.odo, kLargestDistance) && std::ranges::all_of(packet.others, IsPlausibleOther) &&
           IsPlausibleCar(packet.car);
}

const char* BranchStateName(EBranchState state) {
    constexpr const char* kNames[] = {"[NONE]", "Not", "SelfCrs", "WaitAll"};
    // A negative state turns into a huge index, so the single comparison below catches both ends:
    // -1 and 4 give the error text, 2 gives SelfCrs.
    const auto index = static_cast<std::size_t>(state);
    return index < std::size(kNames) ? kNames[index] : "ERROR! (GetBranchState())";
}

void PrintLinkFinish(const SLinkFinish& finish) {
    Print("bFinished = %s\n", finish.bFinished != 0 ? "true" : "FALSE !!");
    Print("PcbId/Odo : ");
    // Goes through all link ids, including those that take no part in the race.
    for (int id = 0; id < kMaxCabinets; ++id) {
        Print(" (%d/ %8.2f), ", id, finish.odo[id] * kToMetres);
    }
    Print("\n");
}

}  // namespace rk
