// The manager's loads and releases. Its jobs and its queries have files of their own.
#include "APP/Game/Car/Loading/CarModelManager.h"

#include <optional>

#include "APP/System/Log/Log.h"

using namespace CarResource;

namespace {

// Car loads pass `allVariants` here and menu badge loads pass `bothSizes`, so a car loaded with
// all its variants also gets both sizes of its badge.
constexpr int GetLogoSizes(bool both) {
    return both ? kLogoBothSizes : kLogoSmall;
}

/// The full text names the car with its %s.
void LogCarBufOver(const char* fullText, int carId) {
    Sys::Printf(Sys::kLogWarning, fullText, getCarIdName(carId));
}

}  // namespace

// The caller must hold m_dataMutex, so that the slot does not change between choosing it and
// filling it. m_slotMutex is held only for the move, and `loaded` must not be used for its values
// afterwards.
void CarModelManager::publish(CarModel& slot, CarModel& loaded) {
    const std::lock_guard lock(m_slotMutex);
    slot = std::move(loaded);
}

// A slot is free while its carId is CAR_ID_NON. Finding one reserves nothing: it is taken only
// when a load writes the car's id into it, so a caller that waits for a file must search again.
CarModel* CarModelManager::findFreeSlot(int carId, const char* fullText) {
    CarModel* car = FindSlot(mCar, CAR_ID_NON);
    if (car == nullptr) {
        LogCarBufOver(fullText, carId);
    }
    return car;
}

OtherCarModel* CarModelManager::findFreeOtherSlot(int carId) {
    OtherCarModel* car = FindSlot(m_otherCars, CAR_ID_NON);
    if (car == nullptr) {
        LogCarBufOver("CarModelManager::readModelOther() : [ %s ] Car Buf Over.\n", carId);
    }
    return car;
}

// Textures come first because they give the car its slot, which readModel and readShadow then look
// up by id. The answer adds up the car's own textures and those of its wheels, number, vinyls and
// badge.
int CarModelManager::readTexCar(const VinylRequest& request, int carId, int bank, bool allVariants) {
    const std::lock_guard lock(m_dataMutex);
    // An id that is not a full car skips the search, so it answers 0 without the log line about
    // full slots.
    CarModel* car =
        isFullCar(carId) ? findFreeSlot(carId, "CarModelManager::readTexCar() : [ %s ] Car Buf Over.\n") : nullptr;
    if (car == nullptr) {
        return 0;
    }
    const std::string path = CarFile::Textures(getCarIdNameFile(carId));
    ConvFileData file(path);
    const CarContainer container = file.getContainer();

    Sys::Printf(Sys::kLogInfo, "CarModelManager::readTexCar() : mCar[ %d ].readTexCar() Bank[%d] [ %s ]\n",
                static_cast<int>(car - mCar.data()), bank, path.c_str());
    // The slot stays free until its textures are in; no other load can take it, as they all hold m_dataMutex.
    CarModel loaded;
    int count = loaded.readTexCar(container, request, carId, bank, allVariants);
    publish(*car, loaded);
    // The slot carries the id only if the load took it. Without that, releaseData could not find
    // the car again, so nothing more is loaded in its name and the answer is 0.
    if (car->carId != carId) {
        return 0;
    }
    Sys::Printf(Sys::kLogInfo, "CarModelManager::readTexCar() : mWheelManager.setTexWheel() Bank[%d] [ %s ]\n", bank,
                path.c_str());
    count += mWheelManager.setTexWheel(container, carId, bank);
    if (isPlayerCar(carId)) {
        Sys::Printf(Sys::kLogInfo, "CarModelManager::readTexCar() : mNumPlate.readNumberTex() Bank[%d] [ %s ]\n", bank,
                    path.c_str());
        count += mNumPlate.readNumberTex(container, carId, bank);
    }
    // The container was taken from this file, so nothing below may use it. The vinyl and badge
    // loads are not given it, and the bytes need not stay in memory while they run.
    file.release();

    Sys::Printf(Sys::kLogInfo, "CarModelManager::readTexCar() : mVinylManager.readVinylTex() Bank[%d + %d]\n", bank,
                CarModel::kVinylBank);
    // A car fills three banks in a row. With `bank` 10 its body textures go to 10, its part
    // textures to 11 and its vinyls to 12.
    count += mVinylManager.readVinylTex(carId, request, bank + CarModel::kVinylBank, false);
    Sys::Printf(Sys::kLogInfo, "CarModelManager::readTexCar() : mLogoManager.readLogoTex() Bank[%d]\n", bank);
    return count + mLogoManager.readLogoTex(carId, bank, GetLogoSizes(allVariants), kRaceLogos);
}

// Queues the texture file and does the rest when it arrives. The closure holds copies of the
// request and the numbers, so the caller's request may go away after the call. A second call for
// the same car is ignored while the first is queued, even if its bank differs.
void CarModelManager::readTexCarAsync(const VinylRequest& request, int carId, int bank, bool allVariants) {
    const std::lock_guard lock(m_dataMutex);
    if (!isFullCar(carId) ||
        findFreeSlot(carId, "CarModelManager::readTexCarAsync() : [ %s ] Car Buf Over.\n") == nullptr ||
        m_queue.contains({kReadTexCar, carId})) {
        return;
    }
    const auto consume = [=, this](ConvFileData& file) {
        // The slot seen when the file was queued was not reserved, and another car may have taken
        // it since, so the search is repeated here.
        CarModel* car = findFreeSlot(carId, "CarModelManager::readTexCarAsync() : [ %s ] Car Buf Over.\n");
        if (car == nullptr) {
            return;
        }
        const CarContainer container = file.getContainer();
        // Fills the slot in place, not beside it as readTexCar does. This runs from `update` on
        // the main thread, where the questions about the slots are asked too, so none of them can
        // see it half filled.
        car->readTexCar(container, request, carId, bank, allVariants);
        if (car->carId == carId) {
            mWheelManager.setTexWheel(container, carId, bank);
            mNumPlate.readNumberTex(container, carId, bank);
            // The badge and vinyl loads only start here, once the car has its slot. That is why a
            // car can still be loading after its own file has left m_queue.
            mLogoManager.readLogoTexAsync(carId, bank, GetLogoSizes(allVariants), kRaceLogos);
            mVinylManager.readVinylTexAsync(carId, request, bank + CarModel::kVinylBank, allVariants);
        }
    };
    m_queue.push({{kReadTexCar, carId}, CarFile::Textures(getCarIdNameFile(carId)), consume});
}

void CarModelManager::setParts(CarModel& car, const CarContainer& container, int modelBase,
                               const CarPartsSelection* selection) {
    if (selection != nullptr) {
        car.readConvFileSelect(container, modelBase, *selection);
    } else {
        car.readConvFileALL(container, modelBase);
    }
}

// Needs the slot that the car's textures took, and answers 0 without one. One container holds the
// models of the car, its vinyl and its wheels. Each group is placed at its own offset from
// modelBase, so the caller's range must have room for all of them.
int CarModelManager::readModel(int carId, int modelBase, const CarPartsSelection* selection) {
    const std::lock_guard lock(m_dataMutex);
    CarModel* car = FindCar(mCar, carId);
    if (car == nullptr) {
        return 0;
    }
    ConvFileData file(CarFile::Models(getCarIdNameFile(carId)));
    const CarContainer container = file.getContainer();
    // The questions keep reading the slot as it was until its models are in: all but its shadow's bytes are plain
    // values, which a move copies, and the shadow they point to moves with its bytes.
    CarModel loaded;
    {
        // Moving the car out changes the slot's shadow bytes, so the questions must be kept away
        // for that moment, though not for the slow load that follows.
        const std::lock_guard slotLock(m_slotMutex);
        loaded = std::move(*car);
    }
    setParts(loaded, container, modelBase, selection);
    ConvFileData shadow(CarFile::kShadow);
    loaded.setShadow(shadow);
    publish(*car, loaded);
    if (selection == nullptr) {
        mVinylManager.readVinylModel(container, carId, modelBase + CarIndex::kVinylModels);
    }
    return mWheelManager.setModelWheel(container, modelBase + CarIndex::kWheelModels, carId);
}

void CarModelManager::readModelAsync(int carId, int modelBase, const CarPartsSelection* selection) {
    if (!isFullCar(carId) || m_queue.contains({kReadModel, carId})) {
        return;
    }
    // The selection is copied because the caller's pointer may be gone by the time the file
    // arrives. An empty optional stands for null, which means all parts.
    const auto parts = selection != nullptr ? std::optional(*selection) : std::nullopt;
    const auto consume = [=, this](ConvFileData& file) {
        // The slot is looked up only on arrival, so the models may be requested while the car's
        // textures are still on their way. If the textures have not arrived by then, the models
        // are logged and dropped.
        CarModel* car = FindCar(mCar, carId);
        if (car == nullptr) {
            Sys::Printf(Sys::kLogError, "CarModelManager::readModelAsync() : [ %s ] has no slot\n",
                        getCarIdName(carId));
            return;
        }
        const CarContainer container = file.getContainer();
        setParts(*car, container, modelBase, parts ? &*parts : nullptr);
        mVinylManager.readVinylModel(container, carId, modelBase + CarIndex::kVinylModels);
        // This pushes onto m_queue from inside one of its own consumers, so the queue must allow
        // itself to grow while it is being updated.
        readShadowAsync(carId);
        mWheelManager.setModelWheel(container, modelBase + CarIndex::kWheelModels, carId);
    };
    m_queue.push({{kReadModel, carId}, CarFile::Models(getCarIdNameFile(carId)), consume});
}

bool CarModelManager::readShadow(int carId) {
    const std::lock_guard lock(m_dataMutex);
    CarModel* car = FindCar(mCar, carId);
    if (car != nullptr) {
        // The path does not depend on the car: every slot takes the bytes of the same shadow file
        // for itself.
        ConvFileData file(CarFile::kShadow);
        car->setShadow(file);
    }
    return car != nullptr;
}

// True means that the car has a slot and its shadow is queued, not that the shadow has arrived. If
// the car is released in the meantime, the lookup on arrival finds nothing and the file is
// dropped.
bool CarModelManager::readShadowAsync(int carId) {
    if (getCarSlot(carId) == -1) {
        return false;
    }
    if (!m_queue.contains({kReadShadow, carId})) {
        m_queue.push({{kReadShadow, carId}, CarFile::kShadow, [=, this](ConvFileData& file) {
                          if (CarModel* car = FindCar(mCar, carId)) {
                              car->setShadow(file);
                          }
                      }});
    }
    return true;
}

// Needs no slot, unlike the textures of a full car: a traffic car takes its slot with its models.
void CarModelManager::readTexCarBankAsync(int carId, int bank) {
    if (carId != CAR_ID_NON && !m_queue.contains({kReadTexCarBank, carId})) {
        m_queue.push(
            {{kReadTexCarBank, carId}, CarFile::TextureBank(getCarIdName(carId)), [=, this](ConvFileData& file) {
                 // One member remembers the bank for the traffic cars, and `term` releases that
                 // one, so their calls are expected to share a bank. It is set on arrival, so it
                 // stays -1 while nothing has been loaded.
                 m_niOtherCarBank = bank;
                 LoadTextures(file.getBytes(), 0, kOwnIndices, bank);
             }});
    }
}

void CarModelManager::readModelOther(int carId, int modelBase) {
    if (isCarId(carId) && findFreeOtherSlot(carId) != nullptr && !m_queue.contains({kReadModelOther, carId})) {
        m_queue.push({{kReadModelOther, carId}, CarFile::Models(getCarIdName(carId)), [=, this](ConvFileData& file) {
                          // Several cars can pass the first check on the same free slot. With four
                          // of the five taken and two cars queued, the first to arrive gets the
                          // last slot and the second is logged and left out.
                          if (OtherCarModel* car = findFreeOtherSlot(carId)) {
                              car->readConvFileALL(file.getContainer(), carId, modelBase);
                          }
                      }});
    }
}

int CarModelManager::readCommonTex(int bank) {
    const std::lock_guard lock(m_dataMutex);
    int count = LoadTextureFile(CarFile::kCommonTextures, CarIndex::kCommon, kNumberedPaced, bank);
    count += LoadTextureFile(CarFile::kShadowTextures, 0, kOwnIndices, bank);
    count += mWheelManager.readTireTex(bank);
    count += mVinylManager.readVinylTexCommon(bank);
    return count + mNumPlate.readPlate({.place = 0}, bank);
}

void CarModelManager::readCommonTexAsync(int bank) {
    const std::lock_guard lock(m_dataMutex);
    // Both files below are queued under this one key, so the check must come before the first
    // push. Made between the two, it would find the first and leave out the second.
    if (m_queue.contains({kReadCommonTex})) {
        return;
    }
    m_queue.push({{kReadCommonTex}, CarFile::kCommonTextures, [bank](ConvFileData& file) {
                      LoadTextures(file.getBytes(), CarIndex::kCommon, kNumberedPaced, bank);
                  }});
    m_queue.push({{kReadCommonTex}, CarFile::kShadowTextures, [bank](ConvFileData& file) {
                      LoadTextures(file.getBytes(), 0, kOwnIndices, bank);
                  }});
    mWheelManager.readTireTexAsync(bank);
    mVinylManager.readVinylTexCommonAsync(bank);
}

// Needs no slot, only the id of a full car. `bank` is used as it stands: for a car whose textures
// start at bank 10, the caller passes 12 to reach its vinyl bank.
int CarModelManager::readVinylTex(const VinylRequest& request, int carId, int bank, bool allColors) {
    const std::lock_guard lock(m_dataMutex);
    return isFullCar(carId) ? mVinylManager.readVinylTex(carId, request, bank, allColors) : 0;
}

void CarModelManager::readVinylTexAsync(const VinylRequest& request, int carId, int bank, bool allColors) {
    const std::lock_guard lock(m_dataMutex);
    if (isFullCar(carId)) {
        mVinylManager.readVinylTexAsync(carId, request, bank, allColors);
    }
}

int CarModelManager::readLogoTex(int carId, int bank, bool bothSizes) {
    const std::lock_guard lock(m_dataMutex);
    // Menu badges are registered under kMenuLogos, whereas the car loads use kRaceLogos.
    return isFullCar(carId) ? mLogoManager.readLogoTex(carId, bank, GetLogoSizes(bothSizes), kMenuLogos) : 0;
}

void CarModelManager::readLogoTexAsync(int carId, int bank, bool bothSizes) {
    const std::lock_guard lock(m_dataMutex);
    if (isFullCar(carId)) {
        mLogoManager.readLogoTexAsync(carId, bank, GetLogoSizes(bothSizes), kMenuLogos);
    }
}

int CarModelManager::readNumberPlate(const NumberPlateSelection& plate, int bank) {
    const std::lock_guard lock(m_dataMutex);
    return mNumPlate.readPlate(plate, bank);
}

void CarModelManager::readNumberPlateAsync(const NumberPlateSelection& plate, int bank) {
    const std::lock_guard lock(m_dataMutex);
    mNumPlate.readPlateAsync(plate, bank);
}

int CarModelManager::readAllNumberPlates(int bank) {
    const std::lock_guard lock(m_dataMutex);
    return mNumPlate.readAllPlates(bank);
}

int CarModelManager::readWheelModel(const WheelColorMap& wheels, int modelBase) {
    const std::lock_guard lock(m_dataMutex);
    return mWheelManager.readWheelModel(wheels, modelBase);
}

void CarModelManager::readWheelModelAsync(const WheelColorMap& wheels, int modelBase) {
    const std::lock_guard lock(m_dataMutex);
    mWheelManager.readWheelModelAsync(wheels, modelBase);
}

int CarModelManager::readWheelTex(const WheelColorMap& wheels, int bank) {
    const std::lock_guard lock(m_dataMutex);
    return mWheelManager.readWheelTex(wheels, bank);
}

void CarModelManager::readWheelTexAsync(const WheelColorMap& wheels, int bank) {
    mWheelManager.readWheelTexAsync(wheels, bank);
}

int CarModelManager::readTireModel(int modelBase) {
    const std::lock_guard lock(m_dataMutex);
    return mWheelManager.readTireModel(modelBase);
}

void CarModelManager::readTireModelAsync(int modelBase) {
    mWheelManager.readTireModelAsync(modelBase);
}

bool CarModelManager::update() {
    const bool areJobsDone = updateJobs();
    // A running job holds m_dataMutex throughout, so going on would stall the frame until the job
    // ends. Files queued by the asynchronous calls therefore wait too. Past this point no job can
    // start, since jobs are offered from the main thread.
    if (isJobRunning()) {
        return false;
    }
    const std::lock_guard lock(m_dataMutex);
    mWheelManager.update();
    mVinylManager.update();
    mNumPlate.update();
    mLogoManager.update();
    // Last, and before the members are asked: a car's textures give them more to load.
    m_queue.update();
    return areJobsDone && m_queue.isEmpty() && mWheelManager.isIdle() && mVinylManager.isIdle() && mNumPlate.isIdle() &&
           mLogoManager.isIdle();
}

void CarModelManager::releaseData(int carId, bool releaseWheels) {
    const std::lock_guard lock(m_dataMutex);
    CarModel* car = FindCar(mCar, carId);
    if (car == nullptr) {
        return;
    }
    // Kept from before the release, which gives up the slot, so that the closing log line can
    // still name the bank.
    const int bank = car->textureBank;
    Sys::Printf(Sys::kLogInfo, "CarModelManager::releaseData() : Start [%s] Relerse Bank %d\n", getCarIdName(carId),
                bank);
    mNumPlate.releaseNumber(carId);
    car->release();
    mVinylManager.releaseCar(carId);
    mLogoManager.releaseCar(carId);
    if (releaseWheels) {
        mWheelManager.releaseCar(carId);
    }
    Sys::Printf(Sys::kLogInfo, "CarModelManager::releaseData() : End [%s] Relerse Bank %d\n", getCarIdName(carId),
                bank);
}

void CarModelManager::releasePartsTex(int carId) {
    const std::lock_guard lock(m_dataMutex);
    if (CarModel* car = FindCar(mCar, carId)) {
        car->releasePartsBank();
    }
    // Runs even for a car without a slot, as readVinylTex can load vinyls for one.
    mVinylManager.releaseTextures(carId);
}

void CarModelManager::releaseVinylTex(int carId) {
    const std::lock_guard lock(m_dataMutex);
    mVinylManager.releaseTextures(carId);
}

void CarModelManager::releaseLogoBank(int bank) {
    const std::lock_guard lock(m_dataMutex);
    mLogoManager.releaseBank(bank);
}

// The destructor calls this too, so each step must bear being repeated after an explicit call.
void CarModelManager::term() {
    // Must come before the lock. A running job needs m_dataMutex to finish, so waiting for it with
    // the mutex held would never end.
    dropJobs();
    const std::lock_guard lock(m_dataMutex);
    // The queue goes before the slots, so that no file still on its way can fill a slot that has
    // just been released.
    m_queue.term();
    std::ranges::for_each(mCar, &CarModel::release);
    ReleaseBank(m_niOtherCarBank);
    std::ranges::for_each(m_otherCars, &OtherCarModel::release);
    mWheelManager.term();
    mVinylManager.term();
    mLogoManager.term();
    mNumPlate.term();
}
