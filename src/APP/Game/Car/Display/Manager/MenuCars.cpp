// The life of a menu car: created, loaded, set up, painted, shown and removed.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"

using namespace CarPlan;
using namespace Sys;

// Queues the textures and models that all menu cars share. Nothing has arrived when this returns;
// IsLoading has to be polled for that.
void CarDispManager::MenuCar_CommonCreate() {
    Printf(kLogInfo, "CarDispManager::MenuCar_CommonCreate() : Start\n");
    mCarModelManager.requestReadCommonTex(kCommonBank);
    mCarModelManager.requestReadWheelTex(WheelColorMap::Full(), kWheelBank);
    mCarModelManager.requestReadTireModel(kTireModels);
    mCarModelManager.requestReadWheelModel(WheelColorMap::Full(), kWheelModels);
    Printf(kLogInfo, "CarDispManager::MenuCar_CommonCreate() : End\n");
}

// All checks, and the claim of a bank group, come before the slot is written, so a refused call
// leaves the slot as it was.
void CarDispManager::MenuCar_Create(int slot, const MenuCarCreateParam* param) {
    if (!IsMenuSlot(slot)) {
        Printf(kLogError, "failed CarDispManager::MenuCar_Create() MENU_MANAGER_SET_CAR_MAX  err\n");
        return;
    }
    if (param == nullptr) {
        Printf(kLogWarning, "failed CarDispManager::MenuCar_Create() MenuCarCreateParam is NULL err\n");
        return;
    }
    const int carId = param->carType;
    if (!isFullCar(carId)) {
        Printf(kLogWarning, "failed CarDispManager::MenuCar_Create() : mMenuCar[ %d ] carID Param is CAR_ID_NON err\n",
               slot);
        return;
    }
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    if (menuCar.created) {
        Printf(kLogWarning, "failed CarDispManager::MenuCar_Create() : mMenuCar[ %d ] was Created err\n", slot);
        return;
    }
    // Stays empty if the car already has a group, as when another slot shows the same car. The
    // slots then share one set of files, and RequestMenuCar queues no body textures or model.
    std::optional<int> newBank;
    if (FindBankGroup(carId) == nullptr) {
        newBank = ClaimBankGroup(carId, carId);
        if (!newBank) {
            return;
        }
    }

    param->checkParam();
    menuCar.created = true;
    menuCar.param = *param;
    Printf(kLogInfo, "CarDispManager::MenuCar_Create() : [%s] mMenuCar[ %d ] Start\n", getCarIdName(carId), slot);
    // Reads the slot's param, so it must follow the copy above.
    RequestMenuCar(slot, newBank);
    // Menu slots take the numbers after the race cars, so slot 0 gets kRaceCarCount; PaintMenuCar
    // paints under the same number.
    m_menuTextures[slot].CreateRenderSameThread(kRaceCarCount + slot);
    // Only an idle manager turns to the menu, so a setup of another kind that is under way keeps
    // its state.
    if (mSetupType == SetupType::None) {
        mSetupType = SetupType::Menu;
    }
    Printf(kLogInfo, "CarDispManager::MenuCar_Create() : [%s] mMenuCar[ %d ] End\n", getCarIdName(carId), slot);
}

// With a bank, the whole car is queued. Without one, its files were requested before, and only a
// vinyl that is not there yet is fetched. The plate is requested in both cases, since two slots
// with the same car can wear different plates.
void CarDispManager::RequestMenuCar(int slot, std::optional<int> bank) {
    const MenuCarCreateParam& param = mMenuCarParam[slot].param;
    const int carId = param.carType;
    const char* const name = getCarIdName(carId);
    const VinylRequest request = MakeVinylRequest(carId, param.GetVinylLayer());
    const auto logLoad = [&](const char* queuedText) {  // With the car's name, its number and the count queued.
        Printf(kLogInfo, queuedText, name, slot, kQueued);
    };

    if (bank) {
        mCarModelManager.requestReadTexCar(request, carId, *bank, param.allPaintVariants);
        logLoad("CarDispManager::MenuCar_Create() : [%s] mMenuCar[ %d ] Load Body Texture Num -> %d\n");
    } else if (!IsVinylLoaded(carId, request.layers[0])) {
        Printf(kLogInfo, "CarDispManager::MenuCar_Create() : [%s] call Load Vinyl[ %d ] Bank[ %d + %d ]\n", name,
               param.vinyl, mCarModelManager.getCarTexBank(carId), CarModel::kVinylBank);
        mCarModelManager.readTexCarVinylRequest(request, carId, GetVinylBank(carId), false);
    }
    mCarModelManager.requestReadNumberPlate(param.GetOwnPlate(), kPlateBank);
    logLoad("CarDispManager::MenuCar_Create() : [%s] mMenuCar[ %d ] Load NumberPlate Texture Num -> %d\n");
    if (bank) {
        // Model indices are spaced by car id: id 2 starts at 0x30100000 + 2 * 781 = 0x3010061A.
        mCarModelManager.requestReadModel(carId, ModelBase(carId), nullptr);
        logLoad("CarDispManager::MenuCar_Create() : [%s] mMenuCar[ %d ] Load Model Num -> %d\n");
    }
}

bool CarDispManager::StepMenuCars() {
    // Cars that were removed while their files were on the way.
    for (const BankGroup& group : mUseCarTexBank) {
        // The loader is idle during this step, so data that MenuCar_Remove had to leave behind can
        // go now.
        if (!IsMenuCarWanted(group.carId)) {
            ReleaseCarData(group.carId);
        }
    }
    bool isWaiting = false;
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        // The slot is stepped whatever the earlier ones answered; one waiting car does not hold
        // back the others.
        isWaiting |= mMenuCarParam[slot].created && StepMenuCar(slot);
    }
    return isWaiting;
}

// Takes a change through two rounds: one requests the files, and the next, with the loader idle
// again, applies them. Returns true while the slot still has something pending.
bool CarDispManager::StepMenuCar(int slot) {
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    // The loader is idle: what was requested before this step has come, or never will.
    const std::optional<VinylLayer> triedVinyl = menuCar.requestedVinyl;
    // Both copies are taken before the calls below, which may record new requests that this round
    // cannot count as tried.
    const std::optional<int> triedFlame = menuCar.requestedFlame;

    if (!menuCar.setUp) {
        MenuCar_Setup(slot);
    }
    if (menuCar.vinylPending) {
        Printf(kLogInfo, "CarDispManager::SetupWaiting() : mMenuCarParam[ %d ] Vinyl[type col] = [ %d %d ]\n", slot,
               menuCar.pendingVinyl, menuCar.pendingVinylColor);
        // With vinyl 3 pending and vinyl 3 tried, it is applied even if its file never came, so a
        // missing file cannot keep the menu waiting. If 4 was chosen meanwhile, the two differ and
        // 4 is requested for the next round.
        if (triedVinyl == GetPendingLayer(slot)) {
            ApplyMenuCarVinyl(slot);
        } else {
            SetMenuCarVinylType(slot, menuCar.pendingVinyl, menuCar.pendingVinylColor);
        }
    }
    if (menuCar.flamePending) {
        Printf(kLogInfo, "CarDispManager::SetupWaiting() : mMenuCarParam[ %d ] Flame[flame] = [ %d ]\n", slot,
               menuCar.pendingFlame);
        // Same rule as for the vinyl: an empty `triedFlame` equals no flame, so the first round
        // always requests.
        if (triedFlame == menuCar.pendingFlame) {
            ApplyMenuCarFrame(slot);
        } else {
            SetMenuCarNumberFlame(slot, menuCar.pendingFlame);
        }
    }
    return menuCar.IsPending();
}

void CarDispManager::MenuCar_Setup(int slot) {
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    const MenuCarCreateParam& param = menuCar.param;
    Printf(kLogInfo, "CarDispManager::MenuCar_Setup() : mMenuCar[ %d ]->[ %s ]\n", slot, getCarIdName(param.carType));
    SetupDisplay(mMenuCar[slot], param, &param.useID.id, true);
    // A vinyl chosen while the car was still loading is already pending and takes precedence over
    // the one it was created with.
    if (!menuCar.vinylPending) {
        SetMenuCarVinylType(slot, param.vinyl, param.vinylColor);
    }
    if (Shader::IsLoading()) {
        Printf(kLogError, "failed CarDispManager::MenuCar_Setup() -> Sys::Shader::isLoading() err\n");
    }
    menuCar.setUp = true;
    // The counts start full, so the new car is neither reported as undrawn nor stripped of its
    // vinyl before kMenuHoldFrames updates have passed.
    menuCar.m_DrawCnt = kMenuHoldFrames;
    menuCar.m_VinylDelCnt = kMenuHoldFrames;
    mVinylWait = kMenuHoldFrames;
}

void CarDispManager::MenuCar_Remove(int slot) {
    if (!IsMenuSlot(slot)) {
        Printf(kLogError, "failed CarDispManager::MenuCar_Remove() MENU_MANAGER_SET_CAR_MAX  err\n");
        return;
    }
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    // Only logged; the removal goes on. IsMenuCarNoDraw tells a caller beforehand whether the
    // count has run out.
    if (menuCar.m_DrawCnt != 0) {
        Printf(kLogError, "failed CarDispManager::MenuCar_Remove() : mMenuCar[ %d ] m_DrawCnt err\n", slot);
    }
    if (!menuCar.created) {
        Printf(kLogWarning, "failed CarDispManager::MenuCar_Remove() : mMenuCar[ %d ] is not Created err\n", slot);
        return;
    }

    // Both values are read before the slot is cleared, which wipes what they depend on.
    const int carId = menuCar.param.carType;
    const bool mayBeLoading = !menuCar.setUp || menuCar.IsPending();
    Printf(kLogInfo, "CarDispManager::MenuCar_Remove() : mMenuCar[ %d ] -> [%s] Start\n", slot, getCarIdName(carId));
    menuCar = {};
    mMenuCar[slot].release();
    // The cleared slot no longer counts itself as wanting the car, so the data goes with its last
    // user. If files may still be on the way, it is kept, and StepMenuCars releases it once the
    // loader is idle.
    if (!mayBeLoading && !IsMenuCarWanted(carId)) {
        ReleaseCarData(carId);
    }
    Printf(kLogInfo, "CarDispManager::MenuCar_Remove() : mMenuCar[ %d ] -> [%s] End\n", slot, getCarIdName(carId));
}

bool CarDispManager::IsMenuCarWanted(int carId) const {
    return std::ranges::any_of(mMenuCarParam, [carId](const MenuCarSlot& each) { return each.param.carType == carId; });
}

// Each call takes one from the counts of every slot that is set up, so they measure frames only if
// it runs once a frame. It also drives loading through IsLoading.
bool CarDispManager::UpdateMenu() {
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        MenuCarSlot& menuCar = mMenuCarParam[slot];
        if (!menuCar.setUp) {
            continue;
        }
        menuCar.m_DrawCnt = std::max(menuCar.m_DrawCnt - 1, 0);
        menuCar.m_VinylDelCnt = std::max(menuCar.m_VinylDelCnt - 1, 0);
        // A new car is painted as soon as it is set up, not with its first pose: a carousel poses all its cars in one
        // frame, and painting them together would cost the raster threads several frames' time in one picture. A car
        // painted before may have given its vinyl back, which a new coat fetches with the next pose.
        if (!menuCar.IsPending() && !mMenuCar[slot].isPainted()) {
            PaintMenuCar(slot);
        }
    }
    return IsLoading();
}

// Poses one car and repaints it if needed; until the slot is set up, calls are ignored.
void CarDispManager::UpdateMenu2(int slot, const rk::SInfoCarDisp& pose, const CarLightRecord* light) {
    if (!IsMenuSlot(slot) || !mMenuCarParam[slot].setUp) {
        return;
    }
    const MenuCarSlot& menuCar = mMenuCarParam[slot];
    CarDisp& display = mMenuCar[slot];
    const CarLook& look = display.getLook();
    display.update(pose, {}, true, false);
    display.updateLight(pose, light);
    display.updateShadow();

    // A change of neon or frame paints the whole car again, for which the vinyl must be fetched back.
    if (display.needsPaint() && menuCar.isVinylReleased && !menuCar.IsPending()) {
        SetMenuCarVinylType(slot, look.vinyl, look.vinylColor);
    }
    // Tested again because the request just above may have made the slot pending; the paint then
    // waits for a later pose.
    if (!menuCar.IsPending() && PaintMenuCar(slot)) {
        Printf(kLogInfo,
               "CarDispManager::UpdateMenu2() : mMenuCar[ %d ] Vinyl Draw [vinyl,col] = [%d,%d] "
               "[DrawCnt,VinylDelCnt] = [%d,%d]\n",
               slot, look.vinyl, look.vinylColor, menuCar.m_DrawCnt, menuCar.m_VinylDelCnt);
    }
}

// Returns false and leaves the counts alone if the display painted nothing. A paint restarts the
// slot's counts and the common wait, so that the vinyl it used stays loaded for a while longer.
bool CarDispManager::PaintMenuCar(int slot) {
    if (!mMenuCar[slot].renderBodyTex(kRaceCarCount + slot)) {
        return false;
    }
    mMenuCarParam[slot].m_DrawCnt = kMenuHoldFrames;
    mMenuCarParam[slot].m_VinylDelCnt = kMenuHoldFrames;
    mVinylWait = kMenuHoldFrames;
    return true;
}

// Gives back the vinyl sources of cars whose paint is finished. The wait is common to all slots:
// setting up or painting any car restarts it and puts off the release for all.
void CarDispManager::ReleaseMenuCarVinylTex() {
    mVinylWait = std::max(mVinylWait - 1, 0);
    int position = -1;
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        const int carId = mMenuCar[slot].getCarId();
        // Each car is handled once, at its first slot. With cars 5, 7 and 5, the third slot is
        // skipped, and 5 and 7 get positions 0 and 1.
        if (carId == CAR_ID_NON ||
            std::ranges::count(std::span(mMenuCar).first(slot), carId, &CarDisp::getCarId) != 0) {
            continue;
        }
        ++position;
        if (!AreMenuCarsPainted(carId)) {
            continue;
        }
        // No vinyl is released while anything loads, and the full wait begins again. The loader is
        // asked only once a finished car has been found.
        if (!mCarModelManager.update()) {
            mVinylWait = kMenuHoldFrames;
            Printf(kLogInfo, "CarDispManager::ReleaseMenuCarVinylTex() : Data isLoading \n");
            return;
        }
        if (mVinylWait != 0) {
            Printf(kLogInfo, "CarDispManager::ReleaseMenuCarVinylTex() : Vinyl Load Wait [%d]\n", mVinylWait);
            return;
        }
        ReleaseVinylSources(carId, position);
    }
}

// Slots with the same car share its vinyl, so a single one that is pending, was painted too
// recently, or needs paint keeps it loaded for all.
bool CarDispManager::AreMenuCarsPainted(int carId) const {
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        const MenuCarSlot& menuCar = mMenuCarParam[slot];
        if (menuCar.param.carType == carId && (menuCar.IsPending() || menuCar.m_VinylDelCnt != 0 ||
                                               !mMenuCar[slot].isPainted() || mMenuCar[slot].needsPaint())) {
            return false;
        }
    }
    return true;
}

void CarDispManager::ReleaseVinylSources(int carId, int position) {
    // A car without a bank, or whose vinyl bank is already empty, ends here, so later calls do not
    // release it again.
    if (mCarModelManager.getCarTexBank(carId) == -1 || qoTextureGetCount(GetVinylBank(carId)) <= 0) {
        return;
    }
    Printf(kLogInfo, "CarDispManager::ReleaseMenuCarVinylTex() : Vinyl Release[%s] check -> mMenuCar[%d]\n",
           getCarIdName(carId), position);
    mCarModelManager.releaseVinylTex(carId);
    for (int slot = 0; slot < MENU_MANAGER_SET_CAR_MAX; ++slot) {
        if (mMenuCar[slot].getCarId() == carId) {
            // The display's old indices point at textures that are gone, so each slot with this
            // car gets those of the default layer, looked up after the release.
            mMenuCar[slot].setDefaultVinylTex(GetTextures(carId, {}));
            // Tells UpdateMenu2 to fetch the vinyl again before the next repaint.
            mMenuCarParam[slot].isVinylReleased = true;
        }
    }
}

void CarDispManager::DrawMenuCar(int slot, std::uint32_t envMap) {
    if (IsMenuSlot(slot) && mMenuCarParam[slot].IsSettled()) {
        mMenuCar[slot].drawDirect(envMap, true);
        // Drawing refills the count, so it reaches 0 only after kMenuHoldFrames updates without a
        // draw.
        mMenuCarParam[slot].m_DrawCnt = kMenuHoldFrames;
    }
}

// Holds the slot as if it had been drawn, for a frame in which its car is not.
void CarDispManager::KeepMenuCar(int slot) {
    if (IsMenuSlot(slot) && mMenuCarParam[slot].IsSettled()) {
        mMenuCarParam[slot].m_DrawCnt = kMenuHoldFrames;
    }
}

bool CarDispManager::IsMenuCarReady(int slot) const {
    if (!IsMenuSlot(slot) || !mMenuCarParam[slot].IsSettled()) {
        return false;
    }
    // The count stands one below full when a single UpdateMenu has passed since its last restart.
    // Only then does the paint decide; at any other count a settled car is ready.
    return mMenuCarParam[slot].m_DrawCnt != kMenuHoldFrames - 1 || mMenuCar[slot].isPainted();
}

// A slot out of range counts as undrawn, so a caller that waits for this does not wait forever.
bool CarDispManager::IsMenuCarNoDraw(int slot) const {
    return !IsMenuSlot(slot) || mMenuCarParam[slot].m_DrawCnt == 0;
}

// Null for a slot out of range. The pointer leads into the manager's own array, so its contents
// change when the slot is removed or created anew.
const CarDispManager::MenuCarSlot* CarDispManager::GetMenuCarSlot(int slot) const {
    return IsMenuSlot(slot) ? &mMenuCarParam[slot] : nullptr;
}
