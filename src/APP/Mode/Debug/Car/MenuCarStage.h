// What the car data check asks of the menus' car display: menu car 0, made afresh or dressed, and whether it has
// loaded. The game's is MakeMenuCarStage; tests hand the check a stage of their own. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/DressUp.h"

namespace Mode {

class MenuCarStage {
public:
    virtual ~MenuCarStage() = default;

    /// Carries the loads on; true while the car display still loads.
    virtual bool IsLoading() = 0;
    /// The car has its data and its paint.
    virtual bool IsReady() const = 0;
    /// No frame in flight draws the car, so that it may go.
    virtual bool IsNoDraw() const = 0;
    /// Removes the car there is and makes this one.
    virtual void Recreate(const CarDispManager::MenuCarCreateParam& param) = 0;
    virtual void SetDressUp(const DressUpRecord& record) = 0;
    /// How many default colours the car has.
    virtual int GetColorMax(int carId) const = 0;
};

/// The car display manager's menu car 0.
std::unique_ptr<MenuCarStage> MakeMenuCarStage();

}  // namespace Mode
