/*
 * Loads a car's textures and part models from its container and keeps their indices until release.
 * Textures come first, because readTexCar stores the car id and bank that the later steps use.
 * Models are then read either all together or by a selection of parts; both ways go through
 * readPart, which fills a part once, and end in finishModels, which reads the script's positions
 * and counts the parts. OtherCarModel is a simpler counterpart that takes models by plain index
 * and has no parts selection.
 */
#include "APP/Game/Car/Loading/CarModel.h"

#include <bit>
#include <cstring>
#include <utility>

#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuaObject.h"
#include "engine/Model/ModelFormat.h"
#include "engine/Motion/MotionResource.h"

using namespace CarResource;

namespace {

constexpr int kTextureBankCount = 256;

constexpr bool IsWheelPart(int partId) {
    return isPartIn(partId, CAR_PARTS_ID_TIRE_FR, CAR_PARTS_ID_BRAKE_EFF_RR);
}

/// The vinyl and wheel managers read these from the same container.
constexpr bool BelongsElsewhere(int partId) {
    return isPartIn(partId, CAR_PARTS_ID_VINYL_A_N, CAR_PARTS_ID_VINYL_G_F) || IsWheelPart(partId);
}

/// These groups hold several runs, each of which follows the aero kit.
constexpr bool HasRunsByAero(int group) {
    return group == kGroupMuffler || group == kGroupTrunk || group == kGroupTrunkCut || group == kGroupVinyl;
}

constexpr bool HasShadowMorphTextures(int carId) {
    return carId == 162 || carId == 163;
}

// The body and the aero kits set the car's extents, except that cars 6 and 7 count the body alone.
constexpr bool CountsForExtents(int partId, int carId) {
    const bool isAeroLeftOut = carId == 6 || carId == 7;
    return partId == CAR_PARTS_ID_BODY || (isPartIn(partId, CAR_PARTS_ID_AERO, CAR_PARTS_ID_AERO_F) && !isAeroLeftOut);
}

// Each component grows by itself, so the result need not be a sphere around the parts: centres (0,
// 1, 2) and (1, 0, 2) with radii 3 and 2 give (1, 1, 2) and 3. An image too short for a head
// changes nothing.
void Widen(qoVector4& extents, common::ByteSpan image) {
    QO::Model::BlockHead head;
    if (image.size() >= sizeof(head)) {
        std::memcpy(&head, image.data(), sizeof(head));
        extents = {std::max(extents.x, head.sphere.x), std::max(extents.y, head.sphere.y),
                   std::max(extents.z, head.sphere.z), std::max(extents.w, head.sphere.radius)};
    }
}

}  // namespace

int CarModel::readTexCar(const CarContainer& container, const VinylRequest& request, int id, int bank,
                         bool allVariants) {
    if (bank < 0 || bank >= kTextureBankCount) {
        Sys::Printf(Sys::kLogWarning, "CarModel::readTexCar() : texBank is error. [%s] textBank = %d\n",
                    getCarIdName(id), bank);
        return 0;
    }
    carId = id;
    textureBank = bank;
    // For cars other than 162 and 163 the flag is raised in advance, which makes the entry reader
    // skip their shadow textures as if they were already loaded.
    hasShadowMorphTextures = hasShadowMorphTextures || !HasShadowMorphTextures(carId);

    int count = 0;
    for (const CarFileEntry& entry : container) {
        count += readTextureEntry(entry, request, allVariants);
    }
    return count;
}

int CarModel::readTextureEntry(const CarFileEntry& entry, const VinylRequest& request, bool allVariants) {
    // The flag is raised before the load, so a later entry or call adds 0 instead of registering
    // the textures again.
    const auto readOnce = [&](bool& isLoaded) {
        return std::exchange(isLoaded, true) ? 0 : LoadTextures(entry.bytes, 0, kOwnIndices, textureBank);
    };
    if (entry.id.value == CarFile::kBodyTexturesId) {
        return readOnce(hasBodyTextures);
    }
    const int id = static_cast<int>(entry.id.value);
    // These textures are left out here, and so do not add to the count.
    if (IsWheelPart(id) || id == CAR_PARTS_ID_NUM_COVER) {
        return 0;
    }
    if (id == CAR_PARTS_ID_SHADOW_MORPH) {
        Sys::Printf(Sys::kLogInfo, "CarModel::readTexCar() : read call SHADOW_MORPH Texture [%s]\n",
                    getCarIdName(carId));
        return readOnce(hasShadowMorphTextures);
    }
    const int group = getCarPartsGroup(id);
    if (group == kGroupAero || group == kGroupBonnet) {
        return readPaintSource(entry, group == kGroupBonnet, request, allVariants);
    }
    return LoadTextures(entry.bytes, request.textureBase, kNumberedPaced, textureBank);
}

int CarModel::readPaintSource(const CarFileEntry& entry, bool isBonnet, const VinylRequest& request, bool allVariants) {
    const int partId = entry.id.GetPart();
    const int variant = partId - (isBonnet ? CAR_PARTS_ID_BONNET : CAR_PARTS_ID_AERO);
    int& texture = isBonnet ? bonnetTextures[variant] : aeroTextures[variant];
    // A bonnet is matched against the layers of whatever request is given, an aero part only when
    // the request is for this car.
    const bool isForCar = isBonnet || request.carId == carId;
    const bool isNamed = isForCar && std::ranges::any_of(request.layers, [&](const VinylLayer& layer) {
                             return (isBonnet ? layer.bonnet : layer.aero) == partId;
                         });
    // Without allVariants, a paint source is loaded only if a layer names its part. One that has
    // an index is not loaded twice.
    if (texture != -1 || !(allVariants || isNamed)) {
        return 0;
    }
    texture = request.textureBase + CarIndex::PaintSource(isBonnet, variant);
    // Paint sources go into a bank of their own, so that releasePartsBank can drop them while the
    // car's other textures stay.
    return LoadTextures(entry.bytes, texture, kNumberedPaced, textureBank + kPartsBank);
}

int CarModel::readConvFileALL(const CarContainer& container, int modelBase) {
    int count = 0;
    for (const CarFileEntry& entry : container) {
        const int firstId = entry.id.GetPart();
        if (BelongsElsewhere(firstId)) {
            continue;
        }
        const std::uint32_t mask = entry.id.GetMask();
        // The lowest set bit names the variant under which a shared model is loaded. With a first
        // id of 40 and a mask of binary 0110, that is part 41.
        const int partId = firstId + (mask != 0 ? std::countr_zero(mask) : 0);
        // This has to precede readPart, which indexes the models by part without a check.
        if (partId >= kCarPartsCount) {
            Sys::Printf(Sys::kLogInfo, "CarModel::readConvFileALL()  partID = %d, cnt = %d, modelType = %d \n", partId,
                        count, carId);
            continue;
        }
        if (!readPart(entry, partId, modelBase)) {
            continue;
        }
        ++count;
        // A variant that has a model keeps it: that one would otherwise never be released.
        for (int variant = 0; variant < kAeroVariantCount && firstId + variant < kCarPartsCount; ++variant) {
            // The other variants that the entry serves get the same model index. The count above
            // still rises by one for the entry.
            if (entry.id.Serves(variant) && models[firstId + variant] == -1) {
                models[firstId + variant] = models[partId];
            }
        }
    }
    finishModels();
    return count;
}

int CarModel::readConvFileSelect(const CarContainer& container, int modelBase, CarPartsSelection selection) {
    if (isRivalCar(carId)) {
        for (int group = 0; group < kCarPartsGroupCount; ++group) {
            // A rival car uses the first part of each group that has a choice; -1 still means
            // none. The selection is a copy, so the caller's stays unchanged.
            selection[group] = selection[group] == -1 ? -1 : CAR_PARTS_ID_LIST[group];
        }
    }
    int count = 0;
    for (int group = 0; group < kCarPartsGroupCount; ++group) {
        const int chosen = selection[group];
        if (!isPartIn(chosen, 0, kCarPartsCount - 1)) {
            continue;
        }
        // In groups with several runs the aero kit gives the position within a run. If kit 2 is
        // chosen and the trunk is part 57, the variant is 2 and a masked entry must start at 57 -
        // 2 = 55 and serve variant 2. Elsewhere the position counts from the group's first part.
        const int variant =
            HasRunsByAero(group) ? selection[kGroupAero] - CAR_PARTS_ID_AERO : chosen - CAR_PARTS_ID_LIST[group];
        for (const CarFileEntry& entry : container) {
            // An entry without a mask stands for one part and must match the chosen id exactly.
            const bool isChosen = entry.id.HasMask()
                                      ? entry.id.GetPart() == chosen - variant && entry.id.Serves(variant)
                                      : entry.id.value == static_cast<std::uint32_t>(chosen);
            if (isChosen && !BelongsElsewhere(entry.id.GetPart())) {
                count += readPart(entry, chosen, modelBase);
            }
        }
    }
    finishModels();
    return count;
}

bool CarModel::readPart(const CarFileEntry& entry, int partId, int modelBase) {
    // The first entry read for a part wins, and later ones are reported as not read, so callers do
    // not count them.
    if (models[partId] != -1) {
        return false;
    }
    // The cast shadow is skinned anew for every draw, so its vertices stay in main memory.
    const std::uint32_t flags = partId == CAR_PARTS_ID_SHADOW_MORPH ? QO::Model::kUseCallerIndex : kModelFlags;
    // The index follows from the part id, so the caller's range from modelBase must have room for
    // kCarPartsCount models.
    models[partId] = LoadModel(entry.bytes, modelBase + partId, flags);
    if (CountsForExtents(partId, carId)) {
        Widen(extents, entry.bytes);
    }
    return true;
}

void CarModel::finishModels() {
    LuaObject script(CarFile::TireScript(getCarIdName(carId)).c_str());
    readHeadLightPos(script);
    readTailLampPos(script);
    readMufflerPos(script);
    readTirePos(script);

    groupCounts = {};
    for (int partId = 0; partId < kCarPartsCount; ++partId) {
        // Slots are counted, not files: a model shared by three variants adds three to its group.
        groupCounts[getCarPartsGroup(partId)] += models[partId] != -1;
    }
}

void CarModel::setShadow(ConvFileData& file) {
    const common::ByteSpan bytes = file.getBytes();
    // The first shadow file that has data is kept. The span is taken before the file gives up its
    // data, which shadowFile then holds for the resource opened on it.
    if (shadowFile == nullptr && !bytes.empty()) {
        shadowFile = file.takeData();
        shadow = openMotionResource(bytes.data(), bytes.size(), CarFile::kShadow);
    }
}

void CarModel::releasePartsBank() {
    // With no bank the exchange is not reached, so the flag stays down for a later call. Otherwise
    // a second call does nothing.
    if (textureBank != -1 && !std::exchange(isPartsBankReleased, true)) {
        int bank = textureBank + kPartsBank;
        ReleaseBank(bank);
    }
}

void CarModel::release() {
    // The parts bank is worked out from textureBank, so it must go while that still holds the
    // car's bank.
    releasePartsBank();
    ReleaseBank(textureBank);
    ReleaseModels(models);
    *this = {};
}

void OtherCarModel::readConvFileALL(const CarContainer& container, int id, int modelBase) {
    carId = id;
    // A differing total is only logged; the loop copes with it by skipping ids beyond the array
    // and ids already filled.
    if (container.size() != models.size()) {
        Sys::Printf(Sys::kLogInfo, "OtherCarModel::readConvFileALL()  modeldata->getTotal() = %d \n",
                    static_cast<int>(container.size()));
    }
    for (const CarFileEntry& entry : container) {
        if (entry.id.value < models.size() && models[entry.id.value] == -1) {
            // Indices are given out in container order, not by part: with a base of 500, entries 4
            // and 1 get 500 and 501. A skipped entry uses up none.
            models[entry.id.value] = LoadModel(entry.bytes, modelBase++);
        }
    }
    LuaObject script(CarFile::TireScript(getCarIdName(carId)).c_str());
    readHeadLightPos(script);
    readTailLampPos(script);
    readTirePos(script);
}

void OtherCarModel::release() {
    ReleaseModels(models);
    *this = {};
}
