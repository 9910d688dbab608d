// Loads the cars' badges: with the car itself for a race, or on their own for menus.
#pragma once

#include "APP/Game/Car/Loading/CarFileQueue.h"
#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/Game/Car/Tables/LogoTable.h"

/// Any other value, as a `range`, means both.
enum LogoRange : int { kRaceLogos, kMenuLogos };

/// What one car has loaded.
struct CarLogoTex {
    /// Takes the slot for the car when the file has a texture, and answers their number.
    int setLogoTex(common::ByteSpan file, int id, int bank, int size, int variant, int range);

    /// With its whole bank.
    void release();

    int carId = CAR_ID_NON;
    int textureBank = -1;
    std::array<std::array<int, 2>, 2> textures = {{{-1, -1}, {-1, -1}}};  ///< By variant and size.
};

class CarLogoTexlManager {
public:
    /// `sizes` is a LogoSize. The first does nothing for a car that has a slot in the range.
    int readLogoTex(int carId, int bank, int sizes, int range);
    void readLogoTexAsync(int carId, int bank, int sizes, int range);

    bool update() { return m_queue.update(); }
    bool isIdle() const { return m_queue.isEmpty(); }

    /// A global index, or -1.
    int getLogoTex(int carId, int selector, int size, int range) const;

    /// Its race slot.
    void releaseCar(int carId);
    /// The menu slots that were loaded into it.
    void releaseBank(int bank);
    void term();

private:
    /// One for every full car in the menus, then those of a race.
    std::array<CarLogoTex, kFirstTrafficCarId + CarResource::kSlotCount> m_slots;
    CarFileQueue m_queue{{"CarLogoTexlManager::term() vector num check [ %d ] \n",
                          "CarLogoTexlManager::term() TEST itearator count[ %d ] \n"}};
};
