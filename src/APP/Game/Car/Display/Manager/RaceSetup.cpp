// Loading the cars of a race, and replacing one of them.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"

using namespace CarPlan;
using namespace Sys;

namespace {

/// A car that several drive is loaded once, for the first of them.
bool IsFirstOfItsCar(std::span<const CarSetup> cars, int number) {
    // With cars A, B, A, C the numbers 0, 1 and 3 give true and 2 gives false, since the search
    // covers the places before number. A place without a full car gives false.
    const int carId = cars[number].carType;
    return isFullCar(carId) && std::ranges::count(cars.first(number), carId, &CarSetup::carType) == 0;
}

/// Of a rival, only the first part of each group is loaded.
CarPartsSelection GetRaceParts(const CarSetup& setup) {
    CarPartsSelection parts = setup.useID.id;
    // For a car that is no rival the loop ends at once and the parts stay as chosen. A group set
    // to -1 stays empty for a rival too.
    for (int group = 0; group < kCarPartsGroupCount && isRivalCar(setup.carType); ++group) {
        if (parts[group] != -1) {
            parts[group] = CAR_PARTS_ID_LIST[group];
        }
    }
    return parts;
}

}  // namespace

// Has to be called twice for a race: the first call requests the data, the second sets up the
// displays from it. In any other state it logs a warning and keeps the old parameters.
void CarDispManager::Setup(const SetupParam& param) {
    if (mSetupType != SetupType::None && mSetupType != SetupType::RaceRequested) {
        Printf(kLogWarning, "CarDispManager::Setup()  setup type ERORR [ %d ]\n", static_cast<int>(mSetupType));
        return;
    }
    mSetupParam = param;
    if (mSetupType == SetupType::None) {
        RequestRaceCars();
        mSetupType = SetupType::RaceRequested;
    } else {
        SetupRaceCars();
    }
}

// Textures come before models, because RequestRaceCarTextures narrows the part selections that
// readModelAsync is given further down.
void CarDispManager::RequestRaceCars() {
    const auto& cars = mSetupParam.cars;
    CarModelManager& loader = mCarModelManager;

    loader.readCommonTexAsync(kCommonBank);
    WheelColorMap wheels;
    for (int car = 0; car < kRaceCarCount; ++car) {
        if (IsFirstOfItsCar(cars, car)) {
            RequestRaceCarTextures(car);
        }
        loader.readNumberPlateAsync(cars[car].GetOwnPlate(), kPlateBank);
        // The wheels of all cars are gathered first, so that one request for textures and one for
        // models cover them.
        wheels.set(cars[car].wheelType, cars[car].wheelColor);
    }
    loader.readWheelTexAsync(wheels, kWheelBank);
    for (int model = 0; model < kTrafficModelCount; ++model) {
        loader.readTexCarBankAsync(kFirstTrafficCarId + model, kLogoBank);
    }

    loader.readTireModelAsync(kTireModels);
    loader.readWheelModelAsync(wheels, kWheelModels);
    for (int car = 0; car < kRaceCarCount; ++car) {
        const CarSetup& setup = cars[car];
        if (IsFirstOfItsCar(cars, car)) {
            // When several drive the car, no selection is passed, as the parts of one driver would
            // not speak for the others.
            const bool isShared = std::ranges::count(cars, setup.carType, &CarSetup::carType) > 1;
            loader.readModelAsync(setup.carType, ModelBase(car), isShared ? nullptr : &setup.useID.id);
        }
        // Drivers who share a model still get render textures of their own.
        if (setup.carType != CAR_ID_NON) {
            createCarRenderTextures(car);
        }
    }
    for (int model = 0; model < kTrafficModelCount; ++model) {
        loader.readModelOther(kFirstTrafficCarId + model, ModelBase(kFirstTrafficNumber + model));
    }
}

// One request serves all who drive this car. If no bank can be claimed, nothing is requested for
// it.
void CarDispManager::RequestRaceCarTextures(int car) {
    const int carId = mSetupParam.cars[car].carType;
    const std::optional<int> bank = ClaimBankGroup(carId, car);
    if (!bank) {
        return;
    }
    VinylRequest request = MakeVinylRequest(carId, {});
    for (int driver = 0; driver < kRaceCarCount; ++driver) {
        CarSetup& setup = mSetupParam.cars[driver];
        if (setup.carType == carId) {
            // Writes the narrowed selection back into mSetupParam, where the model request finds
            // it.
            setup.useID.id = GetRaceParts(setup);
            request.layers[driver] = setup.GetVinylLayer();
        }
    }
    mCarModelManager.readTexCarAsync(request, carId, *bank, false);
}

// Needs the data that RequestRaceCars asked for. Places without a car keep their display as it is.
void CarDispManager::SetupRaceCars() {
    for (int car = 0; car < kRaceCarCount; ++car) {
        const CarSetup& setup = mSetupParam.cars[car];
        if (setup.carType != CAR_ID_NON) {
            SetupDisplay(mCar[car], setup, &setup.useID.id, true);
            setCarVinylType(car, setup.vinyl, setup.vinylColor);
        }
    }
    for (int other = 0; other < kOtherCarCount; ++other) {
        // The models are dealt out in turn: if there were 3 of them, places 0 to 4 would get 0, 1,
        // 2, 0, 1.
        SetupOtherCar(other, kFirstTrafficCarId + other % kTrafficModelCount);
    }
}

// Also works in two calls. The first starts loading; the next completes the replacement with the
// car and ID stored by the first, so its own arguments are checked but not otherwise used.
void CarDispManager::SetupReplace(int car, int carId) {
    if (!IsRaceCar(car)) {
        Printf(kLogError, "failed CarDispManager::SetupReplace() player[ %d ] [ %s ] err\n", car, getCarIdName(carId));
    } else if (!isFullCar(carId)) {
        Printf(kLogError, "failed CarDispManager::SetupReplace() player[ %d ] [ %s ] CAR_ID_NON err\n", car,
               getCarIdName(carId));
    } else if (mReplaceRequest) {
        CompleteReplacement();
    } else {
        RequestReplacement(car, carId);
    }
}

bool CarDispManager::IsRaceCarShown(int carId) const {
    return std::ranges::count(mCar, carId, &CarDisp::getCarId) != 0;
}

// The number selects where the model goes, through ModelBase. The car viewer uses the car ID
// itself; a race takes the lowest number from kFirstReplacementNumber on that no bank group holds.
int CarDispManager::FindReplacementIndexNumber(int carId) const {
    if (CarScene::IsCarViewer()) {
        return carId;
    }
    // An earlier replacement may still be loaded.
    int number = kFirstReplacementNumber;
    while (std::ranges::count(mUseCarTexBank, number, &BankGroup::indexNumber) != 0) {
        ++number;
    }
    return number;
}

void CarDispManager::RequestReplacement(int car, int carId) {
    const char* const name = getCarIdName(carId);
    Printf(kLogError, "CarDispManager::SetupReplace() Data Load Start player[ %d ] [ %s ]\n", car, name);
    const int oldCarId = mCar[car].getCarId();
    // The same car again changes nothing and leaves no request open.
    if (oldCarId == carId) {
        Printf(kLogWarning, "CarDispManager::SetupReplace() same CarID player[ %d ] [ %s ]\n", car, name);
        return;
    }

    const auto logLoad = [&](const char* queuedText) {  // With the car's name, its number and the count queued.
        Printf(kLogInfo, queuedText, name, car, kQueued);
    };
    // A car that already has a bank group needs neither body textures nor a model; its number
    // plate is read in both cases.
    if (FindBankGroup(carId) == nullptr) {
        const int number = FindReplacementIndexNumber(carId);
        const std::optional<int> bank = ClaimBankGroup(carId, number);
        // Leaves before the display is reset, so the old car stays in its place.
        if (!bank) {
            return;
        }
        mCarModelManager.readTexCarAsync(MakeVinylRequest(carId, {}), carId, *bank, false);
        logLoad("CarDispManager::SetupReplace() : [%s] mCar[ %d ] Load Body Texture Num -> %d\n");
        mCarModelManager.readModelAsync(carId, ModelBase(number), nullptr);
        logLoad("CarDispManager::SetupReplace() : [%s] mCar[ %d ] Load Model Num -> %d\n");
    }
    mCarModelManager.readNumberPlateAsync(MakeStandardCar(carId).np, kPlateBank);
    logLoad("CarDispManager::SetupReplace() : [%s] mCar[ %d ] Load NumberPlate Texture Num -> %d\n");

    if (qoTextureGetSize(CAR_COLOR_TEXID(car), nullptr, nullptr) == 0) {
        createCarRenderTextures(car);  // The place had no car.
    }
    // Emptied before the check below, which counts the cars in mCar: the old car must not find
    // itself there.
    mCar[car].reset();
    mReleaseCarID = CAR_ID_NON;
    // The old car is marked for release if no other place shows it. The release itself waits until
    // CompleteReplacement.
    if (FindBankGroup(oldCarId) != nullptr && !IsRaceCarShown(oldCarId)) {
        Printf(kLogInfo, "CarDispManager::SetupReplace() Data ReleaseFlag check OK [ %s ]\n", getCarIdName(oldCarId));
        mReleaseCarID = oldCarId;
    }
    mReplaceRequest = true;
    mReplacePlayer = car;
    mReplaceCarID = carId;
    mSetupType = SetupType::ReplaceRequested;
}

// Finishes what RequestReplacement stored and clears mReplaceRequest, so that the next call of
// SetupReplace starts a new request.
void CarDispManager::CompleteReplacement() {
    Printf(kLogError, "CarDispManager::SetupReplace() Data Setup Start [ %s ]\n", getCarIdName(mReplaceCarID));
    SetupCarDefault(mReplacePlayer, mReplaceCarID, true);
    if (Shader::IsLoading()) {
        Printf(kLogError, "failed CarDispManager::SetupReplace() -> Sys::Shader::isLoading() err\n");
    }
    mCar[mReplacePlayer].setNeedsPaint(true);
    SetCarBodyTex();
    mReplaceRequest = false;
    mSetupType = SetupType::ReplaceDone;

    // The old data goes after the new car is set up. Nothing is released if the old car was still
    // shown elsewhere or the place was empty.
    if (FindBankGroup(mReleaseCarID) != nullptr) {
        Printf(kLogError, "CarDispManager::SetupReplace() Data Release [ %s ]\n", getCarIdName(mReleaseCarID));
        ReleaseCarData(mReleaseCarID);
    }
    // Forgotten here, so that a later replacement does not release the same car again.
    mReleaseCarID = CAR_ID_NON;
}
