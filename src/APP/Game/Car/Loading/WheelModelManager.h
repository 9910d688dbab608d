// Loads the tyres, the dress-up wheels, and each car's own wheels and brakes. Loads answer how much they registered.
#pragma once

#include "APP/Game/Car/Loading/CarFileQueue.h"
#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Game/Car/Tables/WheelTable.h"

/// A set of wheels, each in some of its colours.
class WheelColorMap {
public:
    /// Every dress-up wheel.
    static WheelColorMap Full();

    /// Passes over what is no colour of a dress-up wheel.
    void set(int wheel, int color);
    bool has(int wheel, int color) const;
    bool hasWheel(int wheel) const;

private:
    std::array<std::array<bool, kWheelColorCount>, kWheelTypeCount> m_colors = {};
};

class WheelModelManager {
public:
    static constexpr int kFirstPart = CAR_PARTS_ID_TIRE_FR;
    static constexpr int kLastPart = CAR_PARTS_ID_BRAKE_EFF_RR;
    static constexpr int kPartCount = kLastPart - kFirstPart + 1;

    /// Global model indices by part id, from kFirstPart; -1 for none.
    using Models = std::array<int, kPartCount>;

    /// From the car's own containers. Its models are only taken once its textures have been.
    int setTexWheel(const CarContainer& container, int carId, int bank);
    int setModelWheel(const CarContainer& container, int modelBase, int carId);

    /// A wheel that is wanted in any colour has all its colours loaded.
    int readWheelModel(const WheelColorMap& wanted, int modelBase);
    int readWheelTex(const WheelColorMap& wanted, int bank);
    int readTireModel(int modelBase);
    int readTireTex(int bank);

    /// Each does nothing while a request of its kind is queued.
    void readWheelModelAsync(const WheelColorMap& wanted, int modelBase);
    void readWheelTexAsync(const WheelColorMap& wanted, int bank);
    void readTireModelAsync(int modelBase);
    void readTireTexAsync(int bank);

    bool update() { return m_queue.update(); }
    bool isIdle() const { return m_queue.isEmpty(); }

    /// -1, null and false for what is not there.
    int getCarSlot(int carId) const;
    const Models* getCarModels(int carId) const;
    const Models* getWheelModels(int wheel) const;
    int getTireModel(int tireNumber) const;
    bool isWheelLoaded(int wheel, int color) const { return m_loadedColors.has(wheel, color); }

    void releaseCar(int carId);
    void term();

private:
    struct ModelSet {
        int load(const CarContainer& container, int modelBase);
        void release();

        int carId = CAR_ID_NON;
        int textureBank = -1;
        bool isLoaded = false;
        Models models = makeUnsetIndices<kPartCount>();
    };

    int setWheelModel(const CarContainer& container, int wheel, int modelBase);
    int setWheelTex(const CarContainer& container, int wheel, int bank);
    int setTireModel(const CarContainer& container, int modelBase);

    std::array<ModelSet, CarResource::kSlotCount> m_cars;
    std::array<ModelSet, kWheelTypeCount> m_wheels;
    WheelColorMap m_loadedColors;
    std::array<int, kTireModelCount> m_tires = makeUnsetIndices<kTireModelCount>();
    int m_niTireBank = -1;
    CarFileQueue m_queue{{"WheelModelManager::term() vector num check [ %d ] \n",
                          "WheelModelManager::term() TEST itearator count[ %d ] \n"}};
};
