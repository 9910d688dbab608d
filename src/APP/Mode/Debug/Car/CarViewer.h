// What the car display mode asks of the car display: the one car that it shows as race car 0, its parts, paint,
// plate and sticker. The game's is CarDisplayViewer; tests hand the mode a recorder. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Car/Color/BodyColor.h"
#include "APP/Game/Car/Display/Setup/CarLook.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Mode/Debug/Car/CarPartTable.h"

namespace Mode {

class CarViewer {
public:
    virtual ~CarViewer() = default;

    /// The car anew in its standard parts.
    virtual void ResetCar(int carId) = 0;
    /// The car ahead or behind in the loaded set; answers the car now shown.
    virtual int StepCar(int carId, bool isForward, int vinyl, int vinylColor) = 0;
    virtual void SetPart(const PartRequest& request) = 0;
    virtual void SetVinyl(int vinyl, int vinylColor) = 0;
    /// `cusColor` from 1; 0 shows the default colour.
    virtual void SetColor(int defColor, int cusColor) = 0;
    virtual void SetNumberPlate(const NumberPlateSelection& plate) = 0;
    virtual void SetTeamSticker(const TeamSticker& sticker) = 0;
    /// A row of the tuning table.
    virtual void ChangeParts(int tuning) = 0;
    /// 0 to 3: standard or lowered, each unlit or lit.
    virtual void SetHeightDown(int value) = 0;
    /// 0 every part, 1 the far parts, 2 the fewest.
    virtual void SetLodMode(int mode) = 0;
    /// Extra car 0 to 11 shown beside the special car on view, or not.
    virtual void SetExtraCarFlag(int extra, bool isShown) = 0;
    virtual bool IsLoading() = 0;
    /// The shown car has its data.
    virtual bool IsCarSetup() const = 0;
    virtual int GetCarId() const = 0;
};

/// The car display manager's race car 0.
std::unique_ptr<CarViewer> MakeCarDisplayViewer();

}  // namespace Mode
