// Loads the player cars' vinyl textures and vinyl meshes. Loads answer how much they registered.
#pragma once

#include "APP/Game/Car/Loading/CarFileQueue.h"
#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/Game/Car/Tables/VinylTable.h"

/// What one car has loaded: global indices, -1 for none.
struct CarVinyl {
    static constexpr int kMeshesPerFamily = kVinylTypeCount * kAeroVariantCount;
    static constexpr int kMeshCount = 2 * kMeshesPerFamily;

    /// By variant and texture slot.
    using Textures = std::array<std::array<int, kVinylSlotCount>, kAeroVariantCount>;

    CarVinyl();

    /// With `allVariants` every entry of the file, else those for the aero kit or the bonnet of that layer.
    int setVinylTexBody(const CarContainer& file, int slot, const VinylRequest& request, int bank, bool allVariants,
                        int layer);
    int setVinylTexBonnnet(const CarContainer& file, int slot, const VinylRequest& request, int bank, bool allVariants,
                           int layer);

    void releaseTextures();
    void release();

    int carId = CAR_ID_NON;
    int textureBank = -1;
    Textures bodyTextures;
    Textures bonnetTextures;
    /// By family (the second goes with the carbon bonnets), vinyl type and aero kit.
    std::array<int, kMeshCount> meshes = makeUnsetIndices<kMeshCount>();
};

class CarVinylManager {
public:
    /// The request's layers or, with `allColors`, every file of the first layer's type for every variant.
    int readVinylTex(int carId, const VinylRequest& request, int bank, bool allColors);
    void readVinylTexAsync(int carId, const VinylRequest& request, int bank, bool allColors);

    /// From the car's own model container.
    int readVinylModel(const CarContainer& container, int carId, int modelBase);

    /// The clear vinyl, which a car without one is painted with.
    int readVinylTexCommon(int bank);
    void readVinylTexCommonAsync(int bank);

    bool update() { return m_queue.update(); }
    bool isIdle() const { return m_queue.isEmpty(); }

    /// -1 and null for a car that has nothing loaded.
    int getCarSlot(int carId) const;
    const CarVinyl* getCar(int carId) const { return CarResource::FindCar(m_cars, carId); }

    void releaseTextures(int carId);
    void releaseCar(int carId);
    void term();

private:
    /// One file that a request needs.
    struct File {
        std::string path;
        bool isBonnet = false;
        int slot = 0;
        int layer = 0;
        bool allVariants = false;
    };

    static std::vector<File> listLayerFiles(int carId, const VinylRequest& request, bool stopAtPlain);
    static std::vector<File> listColorFiles(int carId, const VinylRequest& request);

    /// Null, after the full text with the car's name, when all are taken.
    CarVinyl* findSlot(int carId, const char* fullText);
    bool isWanted(int carId, const VinylRequest& request, const File& file) const;
    int registerFile(const CarContainer& container, int carId, const VinylRequest& request, int bank, const File& file);
    void readVinylTexAsync_Sel(int carId, const VinylRequest& request, int bank);
    void readVinylTexAsync_All(int carId, const VinylRequest& request, int bank);
    void queueFiles(int kind, int carId, const VinylRequest& request, int bank, const std::vector<File>& files);

    std::array<CarVinyl, CarResource::kSlotCount> m_cars;
    int m_niCommonBank = -1;
    CarFileQueue m_queue{{"CarVinylManager::term() vector num check [ %d ] \n",
                          "CarVinylManager::term() TEST itearator count[ %d ] \n"}};
};
