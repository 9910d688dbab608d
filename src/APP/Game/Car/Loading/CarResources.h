// How the car loaders hand models and textures to the engine, and find a car among their slots.
#pragma once

#include <algorithm>
#include <span>
#include <string>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "common/ByteReader.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace CarResource {

/// The most full cars that can be loaded at a time.
inline constexpr int kSlotCount = 12;

// Texture flags.
inline constexpr std::uint32_t kNumbered = QO::Texture::kNumberFromFirst;
inline constexpr std::uint32_t kNumberedPaced = QO::Texture::kNumberFromFirst | QO::Texture::kPaced;
inline constexpr std::uint32_t kOwnIndices = QO::Texture::kPaced;

inline constexpr std::uint32_t kModelFlags = QO::Model::kUseCallerIndex | QO::Model::kGpuBuffers;

/// The number of textures, or the engine's negative result; 0 for a file that cannot be read.
int LoadTextures(common::ByteSpan image, int firstIndex, std::uint32_t flags, int bank);
int LoadTextureFile(const std::string& path, int firstIndex, std::uint32_t flags, int bank);

/// Answers the index. A model that the engine refuses is logged, and draws nothing.
int LoadModel(common::ByteSpan image, int index, std::uint32_t flags = kModelFlags);

/// Both pass over -1, and leave -1 behind. A model that stands in the table several times is released once.
void ReleaseBank(int& bank);
void ReleaseModels(std::span<int> indices);

/// The first slot with that car id, or null. CAR_ID_NON finds a free one.
template <class Slots>
auto* FindSlot(Slots& slots, int carId) {
    const auto slot = std::ranges::find_if(slots, [&](const auto& each) { return each.carId == carId; });
    return slot != slots.end() ? &*slot : nullptr;
}

/// The same, but never a free one.
template <class Slots>
auto* FindCar(Slots& slots, int carId) {
    return carId != CAR_ID_NON ? FindSlot(slots, carId) : nullptr;
}

/// -1 for a car without a slot.
template <class Slots>
int GetSlotNumber(const Slots& slots, int carId) {
    const auto* slot = FindCar(slots, carId);
    return slot != nullptr ? static_cast<int>(slot - slots.data()) : -1;
}

template <class Slots>
auto* FindCarOrFreeSlot(Slots& slots, int carId) {
    auto* slot = FindSlot(slots, carId);
    return slot != nullptr ? slot : FindSlot(slots, CAR_ID_NON);
}

}  // namespace CarResource
