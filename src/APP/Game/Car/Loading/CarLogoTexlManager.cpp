/*
 * Loads car logo textures into slots, either at once or through the file queue, and looks up their
 * indices. One slot array serves both uses, with the race slots at its end and the menu slots
 * before them. Both ways of loading list a car's files by size and variant, find a slot and let
 * that slot register the textures. A slot counts as the car's once a texture has been loaded.
 */
#include "APP/Game/Car/Loading/CarLogoTexlManager.h"

#include "APP/System/Log/Log.h"

using namespace CarResource;

namespace {

struct LogoFile {
    std::string path;
    int size;
    int variant;
};

// A car with two logos gives four files when both sizes are asked for and two for a single size. A
// car without a logo row gives none.
std::vector<LogoFile> ListFiles(int carId, int sizes) {
    if (getLogoRow(carId) == -1) {
        return {};
    }
    const CarLogos logos = getCarLogos(carId);
    std::vector<LogoFile> files;
    for (const int size : {kLogoSmall, kLogoLarge}) {
        for (int variant = 0; variant < (logos.HasTwo() ? 2 : 1); ++variant) {
            if (sizes == size || sizes == kLogoBothSizes) {
                files.push_back({CarFile::Logo(logos.logo[variant], size, CarFile::IsExportSet()), size, variant});
            }
        }
    }
    return files;
}

template <class Slots>
auto GetRange(Slots& slots, int range) {
    const std::span all(slots.data(), slots.size());
    if (range == kRaceLogos) {
        // Any change to the race slots' place in the array has to be made here and in the menu
        // range below alike.
        return all.last(kSlotCount);
    }
    return range == kMenuLogos ? all.first(all.size() - kSlotCount) : all;
}

CarLogoTex* FindSlotOrLog(std::span<CarLogoTex> slots, int carId, const char* fullText) {
    CarLogoTex* slot = FindCarOrFreeSlot(slots, carId);
    if (slot == nullptr) {
        Sys::Printf(Sys::kLogWarning, fullText, getCarIdName(carId));
    }
    return slot;
}

}  // namespace

int CarLogoTex::setLogoTex(common::ByteSpan file, int id, int bank, int size, int variant, int range) {
    // The size is checked first because it indexes the array. A texture that is already loaded is
    // kept, so a repeated file costs no second registration.
    if (getLogoRow(id) == -1 || (size != kLogoSmall && size != kLogoLarge) || textures[variant][size] != -1) {
        return 0;
    }
    const int index = CarIndex::Logo(id, size, variant, range == kMenuLogos);
    Sys::Printf(Sys::kLogInfo, "==============CarLogoTex::setLogoTex() \n");
    const int count = LoadTextures(file, index, kNumbered, bank);
    Sys::Printf(Sys::kLogInfo, "==============CarLogoTex::setLogoTex end() \n");
    // An index left in a slot that stays free would pass for the next car's.
    if (count <= 0) {
        return 0;
    }
    textures[variant][size] = index;
    // A car with one logo answers to both variants with the same texture, whichever one a selector
    // picks.
    if (!getCarLogos(id).HasTwo()) {
        textures[1 - variant][size] = index;
    }
    carId = id;
    textureBank = bank;
    return count;
}

void CarLogoTex::release() {
    ReleaseBank(textureBank);
    *this = {};
}

int CarLogoTexlManager::readLogoTex(int carId, int bank, int sizes, int range) {
    CarLogoTex* slot = carId != CAR_ID_NON ? FindSlotOrLog(GetRange(m_slots, range), carId,
                                                           "CarLogoTexlManager::readLogoTex() : [ %s ] Car Buf Over.\n")
                                           : nullptr;
    if (slot == nullptr || slot->carId == carId) {
        return 0;
    }
    int count = 0;
    for (const LogoFile& file : ListFiles(carId, sizes)) {
        // The temporary file lives until the end of this statement, so its bytes stay valid
        // throughout the call.
        count += slot->setLogoTex(ConvFileData(file.path).getBytes(), carId, bank, file.size, file.variant, range);
    }
    return count;
}

void CarLogoTexlManager::readLogoTexAsync(int carId, int bank, int sizes, int range) {
    const std::span<CarLogoTex> slots = GetRange(m_slots, range);
    // The key leaves out size and bank: while a request for this car and range is queued, another
    // is ignored even if it asks for a different size. It is tested once, before the loop, because
    // the files of one request share it.
    const CarFileQueue::Key key = {.subject = carId, .detail = range};
    if (carId == CAR_ID_NON ||
        FindSlotOrLog(slots, carId, "CarLogoTexlManager::readLogoTexAsync() : [ %s ] Car Buf Over.\n") == nullptr ||
        m_queue.contains(key)) {
        return;
    }
    for (const LogoFile& file : ListFiles(carId, sizes)) {
        m_queue.push({key, file.path, [=](ConvFileData& data) {
                          // The slot is looked up again because the earlier search reserved
                          // nothing, and other loads or releases may have changed the slots since
                          // then.
                          if (CarLogoTex* slot = FindSlotOrLog(
                                  slots, carId, "CarLogoTexlManager::readLogoTexAsync() : [ %s ] Car Buf Over.\n")) {
                              slot->setLogoTex(data.getBytes(), carId, bank, file.size, file.variant, range);
                          }
                      }});
    }
}

int CarLogoTexlManager::getLogoTex(int carId, int selector, int size, int range) const {
    const auto slots = GetRange(m_slots, range);
    const CarLogoTex* slot = FindCar(slots, carId);
    if (slot == nullptr || (size != kLogoSmall && size != kLogoLarge)) {
        return -1;
    }
    // This is still -1 for a size that has not been loaded.
    return slot->textures[getCarLogos(carId).GetVariant(selector)][size];
}

void CarLogoTexlManager::releaseCar(int carId) {
    const auto slots = GetRange(m_slots, kRaceLogos);
    if (CarLogoTex* slot = FindCar(slots, carId)) {
        slot->release();
    }
}

void CarLogoTexlManager::releaseBank(int bank) {
    for (CarLogoTex& slot : GetRange(m_slots, kMenuLogos)) {
        // Several cars may share a bank, so the search goes on after a match; otherwise the others
        // would keep indices of released textures.
        if (slot.textureBank == bank) {
            slot.release();
        }
    }
}

void CarLogoTexlManager::term() {
    m_queue.term();
    std::ranges::for_each(m_slots, &CarLogoTex::release);
}
