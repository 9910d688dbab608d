// Loads and owns all that must be in memory before a car can be drawn, for twelve full cars and five traffic cars.
//
// There are three ways to load, and the caller chooses banks and index bases in each:
//   read...        at once, answering how many models or textures were registered;
//   read...Async   a file at a time, each registered by `update` when it has arrived;
//   request...     as a job for the load-request worker.
// A car's textures come first, for they take its slot. What cannot be read is logged and left out.
//
// Main thread only. While a job runs, every call but `update`, the requests and the questions about a car's slot
// (its lamps, pipes, tyres, size, shadow, bank, slot and model table) waits for it to end.
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "APP/Game/Car/Loading/CarLogoTexlManager.h"
#include "APP/Game/Car/Loading/CarModel.h"
#include "APP/Game/Car/Loading/CarNumberPlate.h"
#include "APP/Game/Car/Loading/CarVinylManager.h"
#include "APP/Game/Car/Loading/WheelModelManager.h"
#include "APP/System/File/LoadRequest.h"

/// Which wheels and tyres a car is drawn with.
struct WheelSelection {
    int wheelType = kStockWheel;
    int wheelColor = 0;
    int tireSize = 0;      ///< 1 for inch-up.
    bool useWheel = true;  ///< False takes the tyres' closed twins, for a car that is drawn without its wheels.
};

/// The sources of a car's paint and plate, as global texture indices. A vinyl that is not loaded is the clear one.
struct CarVinylTexIndices {
    int body = -1;
    int bodyPlain = -1;  ///< The vinyl source of a car without a vinyl.
    int bodyVinyl = -1;
    int bonnet = -1;  ///< -1 when the bonnet has no paint of its own.
    int bonnetPlain = -1;
    int bonnetVinyl = -1;
    int number = -1;
    int place = -1;
    int frame = -1;
};

class CarModelManager final : public LoadRequestExecute {
public:
    static constexpr int kOtherCarSlotCount = 5;

    /// A job for the worker.
    struct ReadFileType {
        enum class Kind { TexCar, Model, NumberPlate, Vinyl, Logo, WheelModel, WheelTex, TireModel, CommonTex };
        enum class State { Waiting, Requested, Done };

        Kind kind = Kind::TexCar;
        State state = State::Waiting;
        bool flag = false;  ///< All variants, all colours, both sizes or all parts, as the kind has it.
        int carId = CAR_ID_NON;
        VinylRequest textures = {};
        int bank = -1;
        int modelBase = -1;
        CarPartsSelection selection = {};
        NumberPlateSelection plate = {};
        WheelColorMap wheels = {};
    };

    CarModelManager() : LoadRequestExecute("CarModelManager") {}
    ~CarModelManager() override { term(); }

    // A full car: its textures into `bank` and the two after it, with its wheel, number, vinyl and badge textures.
    int readTexCar(const VinylRequest& request, int carId, int bank, bool allVariants);
    void readTexCarAsync(const VinylRequest& request, int carId, int bank, bool allVariants);
    void requestReadTexCar(const VinylRequest& request, int carId, int bank, bool allVariants);

    // Its models, all without a selection, and its shadow. The first answers the number of wheel models only.
    int readModel(int carId, int modelBase, const CarPartsSelection* selection);
    void readModelAsync(int carId, int modelBase, const CarPartsSelection* selection);
    void requestReadModel(int carId, int modelBase, const CarPartsSelection* selection);

    /// False for a car without a slot.
    bool readShadow(int carId);
    bool readShadowAsync(int carId);

    // A traffic car. Both are asynchronous.
    void readTexCarBankAsync(int carId, int bank);
    void readModelOther(int carId, int modelBase);

    // What all cars share. The asynchronous form leaves out the default plate.
    int readCommonTex(int bank);
    void readCommonTexAsync(int bank);
    void requestReadCommonTex(int bank);

    int readVinylTex(const VinylRequest& request, int carId, int bank, bool allColors);
    void readVinylTexAsync(const VinylRequest& request, int carId, int bank, bool allColors);
    void readTexCarVinylRequest(const VinylRequest& request, int carId, int bank, bool allColors);

    // A badge for the menus: the small one, or both.
    int readLogoTex(int carId, int bank, bool bothSizes);
    void readLogoTexAsync(int carId, int bank, bool bothSizes);
    void requestReadLogoTex(int carId, int bank, bool bothSizes);

    int readNumberPlate(const NumberPlateSelection& plate, int bank);
    void readNumberPlateAsync(const NumberPlateSelection& plate, int bank);
    void requestReadNumberPlate(const NumberPlateSelection& plate, int bank);
    int readAllNumberPlates(int bank);

    int readWheelModel(const WheelColorMap& wheels, int modelBase);
    void readWheelModelAsync(const WheelColorMap& wheels, int modelBase);
    void requestReadWheelModel(const WheelColorMap& wheels, int modelBase);

    int readWheelTex(const WheelColorMap& wheels, int bank);
    void readWheelTexAsync(const WheelColorMap& wheels, int bank);
    void requestReadWheelTex(const WheelColorMap& wheels, int bank);

    int readTireModel(int modelBase);
    void readTireModelAsync(int modelBase);
    void requestReadTireModel(int modelBase);

    /// Once a frame. True when nothing is left to load.
    bool update();

    void releaseData(int carId, bool releaseWheels);
    /// The sources of its paint: the part textures and the vinyls.
    void releasePartsTex(int carId);
    void releaseVinylTex(int carId);
    /// The menu badges of that bank.
    void releaseLogoBank(int bank);
    /// Waits for what is being loaded, drops what is queued, and releases everything.
    void term();

    // For a car that is not loaded these answer false, -1 or null, and give empty records.

    bool getHeadLight(int carId, CarLampRecord& record, int aeroVariant) const;
    bool getTailLamp(int carId, CarLampRecord& record, int aeroVariant) const;
    bool getMuffler(int carId, CarMufflerRecord& record, int aeroVariant, bool isTwin) const;
    bool getTireRecord(int carId, CarPartsPos& record) const;
    bool getBodySize(int carId, qoVector3& size) const;
    bool getBodyBound(int carId, qoVector4& bound) const;
    const Sys::MotionResource* getShadowData(int carId) const;
    int getCarTexBank(int carId) const;
    int getCarSlot(int carId) const;
    int getOtherCarSlot(int carId) const;
    const CarModelIndices* getModelIndexTable(int carId) const;
    const OtherCarModelIndices* getOtherModelIndices(int carId) const;
    bool isWheelLoaded(int wheel, int color) const;
    /// Also under the other ids of the same body.
    int getCarLogoTex(int carId, int selector, int size, int range) const;

    /// The car's own models, with those of its tyres, its wheels and its vinyl. CAR_ID_NON has tyres and wheels only.
    bool getCarModelIdx(CarModelIndices& indices, int carId, const WheelSelection& wheels, int vinylType) const;

    /// Answers the frame's texture.
    int getCarVinylTexIdx(CarVinylTexIndices& indices, int carId, const VinylLayer& layer,
                          const NumberPlateSelection& plate) const;

    /// On the worker: runs the front job.
    int execute() override;

private:
    using Job = std::shared_ptr<ReadFileType>;

    /// The kinds of request in m_queue.
    enum QueuedRead { kReadTexCar, kReadModel, kReadShadow, kReadTexCarBank, kReadModelOther, kReadCommonTex };

    /// Null, after the full text with the car's name, when all are taken.
    CarModel* findFreeSlot(int carId, const char* fullText);
    OtherCarModel* findFreeOtherSlot(int carId);
    /// Puts a car built beside its slot into it.
    void publish(CarModel& slot, CarModel& loaded);
    static void setParts(CarModel& car, const CarContainer& container, int modelBase,
                         const CarPartsSelection* selection);
    bool getLamps(int carId, CarLampRecord& record, int aeroVariant, bool isTail) const;
    void fillWheelModels(CarModelIndices& indices, const CarModel& car, const WheelSelection& wheels) const;

    /// Queues the job unless one like it is queued already.
    void requestReadFile(const ReadFileType& request);
    void offerFrontJob();
    void runJob(const ReadFileType& job);
    bool isJobRunning();
    bool updateJobs();
    void dropJobs();

    /// Guards all that is loaded, and is held throughout a job.
    mutable std::recursive_mutex m_dataMutex;
    /// Guards the car slots against the questions that read only them. A load holds m_dataMutex throughout, builds
    /// its car beside the slot, and takes this one only to put the car in, so that those questions never wait for a
    /// file or an upload.
    mutable std::mutex m_slotMutex;
    std::array<CarModel, CarResource::kSlotCount> mCar;
    std::array<OtherCarModel, kOtherCarSlotCount> m_otherCars;
    WheelModelManager mWheelManager;
    CarVinylManager mVinylManager;
    CarLogoTexlManager mLogoManager;
    CarNumberPlate mNumPlate;
    int m_niOtherCarBank = -1;
    CarFileQueue m_queue{{"CarModelManager::term() vector num check [ %d ] \n",
                          "CarModelManager::term() TEST itearator count[ %d ] \n"}};

    /// Guards the jobs and their states, and is never held while one runs.
    std::mutex m_jobMutex;
    std::deque<Job> mLoadRequset;
};
