/*
 * Adapts the CarViewer interface to the car display manager, in most calls for the one car in slot
 * 0. The manager instance is looked up afresh on each call and nothing is cached, so a viewer has
 * no state of its own and can be made before the manager exists. Without a manager the setters do
 * nothing and the queries give neutral answers.
 */
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Mode/Debug/Car/CarViewer.h"

namespace Mode {
namespace {

constexpr int kShownCar = 0;

class CarDisplayViewer final : public CarViewer {
public:
    void ResetCar(int carId) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetupCarDefault(kShownCar, carId, true);
        }
    }
    // Returns the id that the manager settles on, which the caller has to take as the current car.
    // Without a manager the id comes back unchanged, so stepping stays where it is.
    int StepCar(int carId, bool isForward, int vinyl, int vinylColor) override {
        CarDispManager* cars = CarDispManager::GetInstance();
        return cars != nullptr ? cars->ReadOneByOne(carId, isForward, vinyl, vinylColor) : carId;
    }
    void SetPart(const PartRequest& request) override {
        // The meaning of a and b depends on the part: CarPartTable puts the tire or wheel variant
        // or the neon type in a, and the wheel colour in b.
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarPartVisible(kShownCar, request.id, request.isShown, request.a, request.b);
        }
    }
    void SetVinyl(int vinyl, int vinylColor) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->setCarVinylType(kShownCar, vinyl, vinylColor);
        }
    }
    void SetColor(int defColor, int cusColor) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarColor(kShownCar, defColor, cusColor);
        }
    }
    void SetNumberPlate(const NumberPlateSelection& plate) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarNumberPlate(kShownCar, &plate);
        }
    }
    void SetTeamSticker(const TeamSticker& sticker) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarTeamSticker(kShownCar, sticker);
        }
    }
    void ChangeParts(int tuning) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->ChangeCarParts(kShownCar, tuning);
        }
    }
    void SetHeightDown(int value) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarKind(kShownCar, value);
        }
    }
    void SetLodMode(int mode) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetCarPartsMode(kShownCar, mode);
        }
    }
    void SetExtraCarFlag(int extra, bool isShown) override {
        // Addresses the extra car by its own number, not through kShownCar.
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetExtraCarFlag(extra, isShown);
        }
    }
    bool IsLoading() override {
        CarDispManager* cars = CarDispManager::GetInstance();
        // A missing manager counts as not loading, so a caller that waits for the end of loading
        // is not held up.
        return cars != nullptr && cars->IsLoading();
    }
    // Derived from GetCarId, so it is also false while there is no manager.
    bool IsCarSetup() const override { return GetCarId() != CAR_ID_NON; }
    int GetCarId() const override {
        const CarDispManager* cars = CarDispManager::GetInstance();
        return cars != nullptr ? cars->GetCarID(kShownCar) : CAR_ID_NON;
    }
};

}  // namespace

std::unique_ptr<CarViewer> MakeCarDisplayViewer() {
    return std::make_unique<CarDisplayViewer>();
}

}  // namespace Mode
