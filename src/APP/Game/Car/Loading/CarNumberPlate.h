// Loads the three layers of number plates: number, place and frame. Loads answer how many textures they registered.
#pragma once

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Loading/CarFileQueue.h"
#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Game/Car/Tables/PlateTable.h"

class CarNumberPlate {
public:
    /// From a player car's texture container, or else the default number.
    int readNumberTex(const CarContainer& container, int carId, int bank);

    int readPlace(int place, int plateKind, int bank);
    int readFlame(int frame, int bank);
    void readPlaceAsync(int place, int plateKind, int bank);
    void readFlameAsync(int frame, int bank);

    /// The selection's place and frame. The bank becomes the one that term releases.
    int readPlate(const NumberPlateSelection& selection, int bank);
    void readPlateAsync(const NumberPlateSelection& selection, int bank);

    /// Every place of every kind, and every frame.
    int readAllPlates(int bank);

    bool update() { return m_queue.update(); }
    bool isIdle() const { return m_queue.isEmpty(); }

    /// Global indices; -1 for what has not been asked for.
    int getNumberTex(int carId) const;
    int getPlaceTex(int place, int plateKind) const;
    int getFlameTex(int frame) const;

    /// Only forgets it: the texture goes with the car's own bank.
    void releaseNumber(int carId);
    void term();

private:
    static constexpr int kPlaceTotal = kPlateKindCount * kPlatePlaceCount;

    int m_niPlateBank = -1;
    int m_niAllPlatesBank = -1;
    std::array<int, kPlayerCarCount> m_numbers = makeUnsetIndices<kPlayerCarCount>();
    std::array<int, kPlaceTotal> m_places = makeUnsetIndices<kPlaceTotal>();
    std::array<int, kPlateFrameCount> m_frames = makeUnsetIndices<kPlateFrameCount>();
    CarFileQueue m_queue{
        {"CarNumberPlate::term() vector num check [ %d ] \n", "CarNumberPlate::term() TEST itearator count[ %d ] \n"}};
};
