/*
 * Loads the vinyl textures and meshes of player cars and notes their indices by car, variant and
 * vinyl slot. A request first becomes a list of files, either those of its layers or those of
 * every color. The list is then loaded at once or queued, and both ways end in registerFile, which
 * sorts a file's entries into the car's table. A slot belongs to a car once its id is written
 * there; the asynchronous calls just check that one can be had, and the first file registered
 * claims it.
 */
#include "APP/Game/Car/Loading/CarVinylManager.h"

#include <bit>

#include "APP/System/Log/Log.h"

using namespace CarResource;

namespace {

// First part of a queue key. The last two are joined with a car id, so each car can have one batch
// of either kind waiting.
enum RequestKind { kCommonTexture, kAllColors, kSelectedLayers };

/// The body or the bonnet.
struct Panel {
    bool isBonnet;
    // Compared with the low half of an entry's id, so entries meant for something else in the
    // container are passed over.
    int entryId;
    int variantCount;
    const char* filledTopText;      ///< Logged, with the car's name, the slot and the variant, for a filled slot
    const char* filledVariantText;  ///< when every variant is loaded, and when one layer's is.

    int getVariant(const VinylLayer& layer) const {
        // Turns the layer's part id into a variant number. The result can be out of range, so
        // hasVariant is asked before it indexes a table.
        return isBonnet ? layer.bonnet - CAR_PARTS_ID_BONNET : layer.aero - CAR_PARTS_ID_AERO;
    }
    bool hasVariant(int variant) const { return variant >= 0 && variant < variantCount; }
};

constexpr Panel kBody = {false, CarFile::EntryId::kVinylBody, kAeroVariantCount,
                         "CarVinyl::setVinylTexBody() : have Texture [%s] vinylType[%d] AeroTop[%d]\n",
                         "CarVinyl::setVinylTexBody() : have Texture [%s] vinylType[%d] aero[%d]\n"};
constexpr Panel kBonnet = {true, CarFile::EntryId::kVinylBonnet, kBonnetVariantCount,
                           "CarVinyl::setVinylTexBonnnet() : have Texture [%s] vinylType[%d] BntTop[%d]\n",
                           "CarVinyl::setVinylTexBonnnet() : have Texture [%s] vinylType[%d] bonnet[%d]\n"};

/// For the variant of `layer` or, without one, for every variant.
int SetTextures(CarVinyl& car, const Panel& panel, const CarContainer& file, int slot, int textureBase, int bank,
                const VinylLayer* layer) {
    CarVinyl::Textures& textures = panel.isBonnet ? car.bonnetTextures : car.bodyTextures;
    int count = 0;
    for (const CarFileEntry& entry : file) {
        // One texture can dress several variants; this collects those of the panel that the entry
        // serves.
        std::vector<int> served;
        for (int variant = 0; variant < panel.variantCount; ++variant) {
            if (entry.id.GetLowHalf() == panel.entryId && entry.id.Serves(variant)) {
                served.push_back(variant);
            }
        }
        // With a layer, an entry counts only if it serves that layer's variant. Without one,
        // serving a single variant is enough.
        if (served.empty() || (layer != nullptr && std::ranges::count(served, panel.getVariant(*layer)) == 0)) {
            continue;
        }
        // Decides the texture's index. For an entry that serves 1, 2 and 4, loading every variant
        // takes 4, while a layer with variant 2 takes 2.
        const int own = layer != nullptr ? panel.getVariant(*layer) : served.back();
        const auto isFilled = [&](int variant) { return textures[variant][slot] != -1; };
        // For one layer just its own variant is tested. For every variant, a single filled one
        // among those served holds the whole entry back.
        if (layer != nullptr ? isFilled(own) : std::ranges::any_of(served, isFilled)) {
            Sys::Printf(Sys::kLogInfo, layer != nullptr ? panel.filledVariantText : panel.filledTopText,
                        getCarIdName(car.carId), slot, own);
            continue;
        }
        const int index = textureBase + CarIndex::VinylSource(panel.isBonnet, own, slot);
        count += LoadTextures(entry.bytes, index, kNumberedPaced, bank);
        for (const int variant : served) {
            // Noted whatever the load answered, so a texture that failed counts as filled and is
            // not tried again until the textures are released.
            textures[variant][slot] = index;
        }
    }
    return count;
}

// The plain vinyl exists for some cars only, and a slot of -1 means that the layer has no place in
// the texture table.
bool HasFile(const VinylLayer& layer, int carId) {
    return (layer.type != kPlainVinyl || hasPlainVinyl(carId)) && getVinylTexNo(layer, carId) != -1;
}

}  // namespace

CarVinyl::CarVinyl() {
    bodyTextures.fill(makeUnsetIndices<kVinylSlotCount>());
    bonnetTextures = bodyTextures;
}

int CarVinyl::setVinylTexBody(const CarContainer& file, int slot, const VinylRequest& request, int bank,
                              bool allVariants, int layer) {
    // The layer number is used only when a single variant is wanted; otherwise it may be anything.
    return SetTextures(*this, kBody, file, slot, request.textureBase, bank,
                       allVariants ? nullptr : &request.layers[layer]);
}

int CarVinyl::setVinylTexBonnnet(const CarContainer& file, int slot, const VinylRequest& request, int bank,
                                 bool allVariants, int layer) {
    return SetTextures(*this, kBonnet, file, slot, request.textureBase, bank,
                       allVariants ? nullptr : &request.layers[layer]);
}

// The whole bank goes at once, so every index in both tables is void and reset. Meshes and car id
// stay, and the slot still belongs to the car.
void CarVinyl::releaseTextures() {
    ReleaseBank(textureBank);
    bodyTextures.fill(makeUnsetIndices<kVinylSlotCount>());
    bonnetTextures = bodyTextures;
}

void CarVinyl::release() {
    releaseTextures();
    ReleaseModels(meshes);
    // This is what frees the slot, as FindSlot recognizes a free one by CAR_ID_NON.
    carId = CAR_ID_NON;
}

// Each usable layer adds a body file and a bonnet file, in that order. With three usable layers of
// which the second is plain, stopAtPlain gives 4 files, and without it there are 6.
std::vector<CarVinylManager::File> CarVinylManager::listLayerFiles(int carId, const VinylRequest& request,
                                                                   bool stopAtPlain) {
    std::vector<File> files;
    bool hasPlain = false;
    for (int index = 0; index < std::ssize(request.layers) && !(hasPlain && stopAtPlain); ++index) {
        const VinylLayer& layer = request.layers[index];
        if (layer.aero == -1 || !HasFile(layer, carId)) {
            continue;
        }
        // Tested at the head of the next round, so the files of the plain layer itself are still
        // listed.
        hasPlain = hasPlain || layer.type == kPlainVinyl;
        for (const bool isBonnet : {false, true}) {
            files.push_back({.path = CarFile::Vinyl(carId, isBonnet, layer.type, getVinylFileNo(layer, carId)),
                             .isBonnet = isBonnet,
                             .slot = getVinylTexNo(layer, carId),
                             .layer = index});
        }
    }
    return files;
}

// Only the first layer's type matters: its colors are listed by file number, and the slot is
// worked out from that number.
std::vector<CarVinylManager::File> CarVinylManager::listColorFiles(int carId, const VinylRequest& request) {
    const VinylLayer& layer = request.layers[0];
    if (!HasFile(layer, carId)) {
        return {};
    }
    std::vector<File> files;
    const auto add = [&](bool isBonnet, int first, int count) {
        for (int number = first; number < first + count; ++number) {
            files.push_back({.path = CarFile::Vinyl(carId, isBonnet, layer.type, number),
                             .isBonnet = isBonnet,
                             .slot = getVinylSlotOfFile(layer.type, number),
                             .allVariants = true});
        }
    };
    // Two counts are packed into one number. Were the radix 100, 1203 would mean files 1 to 3, and
    // 12 more that start after kCarbonVinylFileOffset.
    const int fileCount = getVinylFileCount(layer.type, carId);
    add(false, 1, fileCount % kVinylFileCountRadix);
    add(false, 1 + kCarbonVinylFileOffset, fileCount / kVinylFileCountRadix);
    // The carbon files have no bonnet counterpart, so just the first count is used.
    add(true, 1, fileCount % kVinylFileCountRadix);
    return files;
}

// Answers the car's slot or else a free one, and logs when there is neither. It does not claim the
// slot: the caller has to write the car id. A car that is not a player car gets null even when a
// slot is free.
CarVinyl* CarVinylManager::findSlot(int carId, const char* fullText) {
    if (carId == CAR_ID_NON) {
        return nullptr;
    }
    CarVinyl* slot = FindCarOrFreeSlot(m_cars, carId);
    if (slot == nullptr) {
        Sys::Printf(Sys::kLogWarning, fullText, getCarIdName(carId));
    }
    return isPlayerCar(carId) ? slot : nullptr;
}

// Asked before a file is loaded, and again for queued files through the queue, since a file loaded
// meanwhile may have filled the entry.
bool CarVinylManager::isWanted(int carId, const VinylRequest& request, const File& file) const {
    if (file.allVariants) {
        // Whether such a file is still needed differs from entry to entry, which SetTextures
        // settles once the file is open.
        return true;
    }
    const Panel& panel = file.isBonnet ? kBonnet : kBody;
    const int variant = panel.getVariant(request.layers[file.layer]);
    // A bare bonnet has no file of the car-specific vinyl.
    const bool isBare = file.isBonnet && request.layers[file.layer].type == kCarSpecificVinyl &&
                        getVinylFileNo(request.layers[file.layer], carId) > kCarbonVinylFileOffset;
    if (!panel.hasVariant(variant) || isBare) {
        return false;
    }
    const CarVinyl* car = getCar(carId);
    // A car without a slot has nothing loaded yet, so the file is wanted.
    return car == nullptr || (file.isBonnet ? car->bonnetTextures : car->bodyTextures)[variant][file.slot] == -1;
}

int CarVinylManager::registerFile(const CarContainer& container, int carId, const VinylRequest& request, int bank,
                                  const File& file) {
    // Looked up anew for each file, because the slots may have changed hands while a queued file
    // was waiting.
    CarVinyl* car = findSlot(carId, "CarVinylManager::readVinylTex() : [ %s ]Vinyl Buf Over.\n");
    if (car == nullptr) {
        return 0;
    }
    car->carId = carId;
    // Without the bank in the slot, releaseTextures could not give the textures back.
    car->textureBank = bank;
    return file.isBonnet ? car->setVinylTexBonnnet(container, file.slot, request, bank, file.allVariants, file.layer)
                         : car->setVinylTexBody(container, file.slot, request, bank, file.allVariants, file.layer);
}

int CarVinylManager::readVinylTex(int carId, const VinylRequest& request, int bank, bool allColors) {
    CarVinyl* car = findSlot(carId, "CarVinylManager::readVinylTex() : [ %s ]Vinyl Buf Over.\n");
    if (car == nullptr) {
        return 0;
    }
    // Claimed before the loop, so the car holds the slot even if none of its files is wanted.
    car->carId = carId;
    car->textureBank = bank;

    int count = 0;
    for (const File& file : allColors ? listColorFiles(carId, request) : listLayerFiles(carId, request, true)) {
        if (isWanted(carId, request, file)) {
            count += registerFile(ConvFileData(file.path).getContainer(), carId, request, bank, file);
        }
    }
    return count;
}

void CarVinylManager::readVinylTexAsync(int carId, const VinylRequest& request, int bank, bool allColors) {
    if (allColors) {
        readVinylTexAsync_All(carId, request, bank);
    } else {
        readVinylTexAsync_Sel(carId, request, bank);
    }
}

void CarVinylManager::readVinylTexAsync_Sel(int carId, const VinylRequest& request, int bank) {
    if (findSlot(carId, "CarVinylManager::readVinylTexAsync_Sel() : [ %s ]Vinyl Buf Over.\n") != nullptr) {
        std::vector<File> files = listLayerFiles(carId, request, false);
        // Puts the body files before the bonnet files and keeps the layers in order within each:
        // body 0, bonnet 0, body 1, bonnet 1 becomes body 0, body 1, bonnet 0, bonnet 1.
        std::ranges::stable_sort(files, {}, &File::isBonnet);
        queueFiles(kSelectedLayers, carId, request, bank, files);
    }
}

void CarVinylManager::readVinylTexAsync_All(int carId, const VinylRequest& request, int bank) {
    if (findSlot(carId, "CarVinylManager::readVinylTexAsync_All() : [ %s ]Vinyl Buf Over.\n") != nullptr) {
        queueFiles(kAllColors, carId, request, bank, listColorFiles(carId, request));
    }
}

void CarVinylManager::queueFiles(int kind, int carId, const VinylRequest& request, int bank,
                                 const std::vector<File>& files) {
    // While a batch of this kind waits for the car, a new one is dropped whole, even if its layers
    // differ. The test stands before the loop because the files of one batch share a key, and
    // would otherwise shut each other out.
    if (m_queue.contains({kind, carId})) {
        return;
    }
    for (const File& file : files) {
        // Request and file are captured by value, since the job runs after this call has returned
        // and the caller's objects may be gone.
        m_queue.push(
            {.key = {kind, carId},
             .path = file.path,
             .consume = [=,
                         this](ConvFileData& data) { registerFile(data.getContainer(), carId, request, bank, file); },
             .isWanted = [=, this] { return isWanted(carId, request, file); }});
    }
}

int CarVinylManager::readVinylModel(const CarContainer& container, int carId, int modelBase) {
    CarVinyl* car = findSlot(carId, "CarVinylManager::readVinylModel() : [ %s ]Vinyl Buf Over.\n");
    if (car == nullptr) {
        return 0;
    }
    int count = 0;
    for (const CarFileEntry& entry : container) {
        const int partId = entry.id.GetPart();
        if (!isPartIn(partId, CAR_PARTS_ID_VINYL_A_N, CAR_PARTS_ID_VINYL_G_F)) {
            continue;
        }
        const int inRun = partId < CAR_PARTS_ID_VINYL_B_N
                              ? partId - CAR_PARTS_ID_VINYL_A_N
                              : CarVinyl::kMeshesPerFamily + partId - CAR_PARTS_ID_VINYL_B_N;
        // The first cell of the entry's type, in the layout that getCarModelIdx reads: family,
        // then type, then variant. With 7 variants, type 1 of part CAR_PARTS_ID_VINYL_A_N starts
        // at 7.
        const int first = kAeroVariantCount * entry.id.GetVinylType() + inRun;
        const std::uint32_t mask = entry.id.GetMask();
        // The lowest bit set in the mask gives the first variant, so a mask of 6 moves mesh 7 to
        // 8. A mask of 0 has to be singled out, because counting its zeros would give the full 32
        // bits.
        const int mesh = first + (mask != 0 ? std::countr_zero(mask) : 0);
        // Passes over a type beyond the table, and a mesh that is already loaded.
        if (mesh >= CarVinyl::kMeshCount || car->meshes[mesh] != -1) {
            continue;
        }
        // Left in a free slot, the mesh would never be released, and the next car would wear it.
        car->carId = carId;
        car->meshes[mesh] = LoadModel(entry.bytes, modelBase + mesh);
        ++count;
        // Lets the other variants that the entry serves share the model, without touching cells
        // already filled. The repeated index does no harm on release, as ReleaseModels gives it
        // back once.
        for (int variant = 0; variant < kAeroVariantCount && first + variant < CarVinyl::kMeshCount; ++variant) {
            if (entry.id.Serves(variant) && car->meshes[first + variant] == -1) {
                car->meshes[first + variant] = car->meshes[mesh];
            }
        }
    }
    return count;
}

int CarVinylManager::readVinylTexCommon(int bank) {
    // The bank doubles as the mark that the clear vinyl has been asked for. It is unset again in
    // term.
    if (m_niCommonBank != -1) {
        Sys::Printf(Sys::kLogInfo, "CarVinylManager::readVinylTexCommon() : already set Bank [ %d ]\n", m_niCommonBank);
        return 0;
    }
    m_niCommonBank = bank;
    return LoadTextureFile(CarFile::kClearVinyl, CarIndex::kClearVinyl, kNumbered, bank);
}

void CarVinylManager::readVinylTexCommonAsync(int bank) {
    if (m_niCommonBank != -1) {
        Sys::Printf(Sys::kLogInfo, "CarVinylManager::readVinylTexCommonAsync() : already set Bank [ %d ]\n",
                    m_niCommonBank);
        return;
    }
    // Set when the file is queued and not when it is loaded, so a second call in between is turned
    // away.
    m_niCommonBank = bank;
    m_queue.push({{kCommonTexture}, CarFile::kClearVinyl, [bank](ConvFileData& file) {
                      LoadTextures(file.getBytes(), CarIndex::kClearVinyl, kNumberedPaced, bank);
                  }});
}

int CarVinylManager::getCarSlot(int carId) const {
    return GetSlotNumber(m_cars, carId);
}

void CarVinylManager::releaseTextures(int carId) {
    if (CarVinyl* car = FindCar(m_cars, carId)) {
        car->releaseTextures();
    }
}

void CarVinylManager::releaseCar(int carId) {
    if (CarVinyl* car = FindCar(m_cars, carId)) {
        car->release();
    }
}

void CarVinylManager::term() {
    // Ended before anything is released, since a waiting job would otherwise load into a bank that
    // is gone or claim a slot again.
    m_queue.term();
    ReleaseBank(m_niCommonBank);
    // Slots released earlier are gone through as well: they hold -1, which the release functions
    // pass over.
    std::ranges::for_each(m_cars, &CarVinyl::release);
}
