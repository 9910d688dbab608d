/*
 * Implements MenuCarStage on the game's car display for menu car 0, and hands it out through
 * MakeMenuCarStage, whose caller owns it.
 */
#include "APP/Mode/Debug/Car/MenuCarStage.h"

#include "APP/Game/Car/Color/CarColorManager.h"

namespace Mode {
namespace {

constexpr int kMenuCar = 0;

// The display manager is looked up in each call that needs it and not kept, so it may come or go
// between calls. Without one, IsLoading, IsReady and IsNoDraw answer false, and Recreate and
// SetDressUp do nothing; a false IsLoading alone therefore does not mean that a car is there.
class CarDisplayStage final : public MenuCarStage {
public:
    bool IsLoading() override {
        CarDispManager* cars = CarDispManager::GetInstance();
        return cars != nullptr && cars->IsLoading();
    }
    bool IsReady() const override {
        const CarDispManager* cars = CarDispManager::GetInstance();
        return cars != nullptr && cars->IsMenuCarReady(kMenuCar);
    }
    bool IsNoDraw() const override {
        const CarDispManager* cars = CarDispManager::GetInstance();
        return cars != nullptr && cars->IsMenuCarNoDraw(kMenuCar);
    }
    void Recreate(const CarDispManager::MenuCarCreateParam& param) override {
        CarDispManager* cars = CarDispManager::GetInstance();
        if (cars == nullptr) {
            return;
        }
        // A car already made in the slot is removed before the new one is created; an empty slot
        // goes straight to creation.
        if (const CarDispManager::MenuCarSlot* slot = cars->GetMenuCarSlot(kMenuCar);
            slot != nullptr && slot->created) {
            cars->MenuCar_Remove(kMenuCar);
        }
        cars->MenuCar_Create(kMenuCar, &param);
    }
    void SetDressUp(const DressUpRecord& record) override {
        if (CarDispManager* cars = CarDispManager::GetInstance()) {
            cars->SetMenuCarDressUp(kMenuCar, &record);
        }
    }
    int GetColorMax(int carId) const override {
        const CarColorRequest request{.carId = carId};
        return Game::CarColorManager::GetColorMax(&request);
    }
};

}  // namespace

std::unique_ptr<MenuCarStage> MakeMenuCarStage() {
    return std::make_unique<CarDisplayStage>();
}

}  // namespace Mode
