// Trying parts on a menu car, and reading back what it wears.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Game/Car/Display/Setup/DressUpParts.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/Log/Log.h"

using namespace Sys;

namespace {

// Puts parts, paint, vinyl and plate frames on the cars in the menu slots, and reads their look
// back as records or car fields. Vinyl and frame share one path: the choice is stored in the slot
// as pending, worn at once if its texture is loaded, and otherwise requested from the loader while
// the setter returns false. SetMenuCarDressUp drives both paths from one record and sets models
// and paint directly. The readers build on GetMenuCarDressUp, whose record ToCarFields translates
// for the race side.
bool HasSamePaint(const DressUpRecord& a, const DressUpRecord& b) {
    return a.defColor == b.defColor && a.cusColor == b.cusColor;
}

/// Without an item, its group and its colour do not count.
bool NeedsRepaint(const DressUpRecord& a, const DressUpRecord& b) {
    // Wheels, wing, mirror and trunk are left out, so a change of those alone asks for no repaint.
    const auto getPainted = [](const DressUpRecord& r) {
        using Choice = std::array<int, 3>;
        // Stickers with group 2, item 0, colour 5 and group 3, item 0, colour 1 both become {0, 0,
        // 0} and compare equal. With item 4 in both, the group and colour would tell them apart.
        return std::tuple(r.aero, r.bonnet,
                          r.stickerItem != 0 ? Choice{r.stickerGroup, r.stickerItem, r.stickerColor} : Choice{},
                          r.neonItem != 0 ? Choice{r.neonGroup, r.neonItem} : Choice{},
                          r.plateItem != 0 ? Choice{r.plateGroup, r.plateItem, r.plateColor} : Choice{});
    };
    return getPainted(a) != getPainted(b) || !HasSamePaint(a, b);
}

// The record names wheels, stickers, neon and plate frames by group and item, while the fields
// hold a single type, so those pairs go through the lookup functions. The rest is copied as it is.
Mode::DressUp ToCarFields(const DressUpRecord& record) {
    Mode::DressUp fields;
    fields.defaultColor = record.defColor;
    fields.customColor = record.cusColor;
    fields.wheel = getDressUpWheel(record.wheelGroup, record.wheelItem);
    fields.wheelColor = record.wheelColor;
    fields.aero = record.aero;
    fields.bonnet = record.bonnet;
    fields.wing = record.wing;
    fields.mirror = record.mirror;
    // A special sticker has its own two fields and keeps its item number without a lookup; the
    // ordinary sticker fields then stay at their defaults. Item 0 of the special group goes
    // through the lookup like any other sticker.
    if (record.stickerGroup == kDressUpSpecialSticker && record.stickerItem != 0) {
        fields.specialSticker = record.stickerItem;
        fields.specialStickerColor = record.stickerColor;
    } else {
        fields.sticker = getDressUpStickerType(record.stickerGroup, record.stickerItem);
        fields.stickerColor = record.stickerColor;
    }
    fields.neon = getDressUpNeon(record.neonGroup, record.neonItem);
    fields.trunk = record.trunk;
    fields.plate = getDressUpPlateFrame(record.plateGroup, record.plateItem);
    fields.plateColor = record.plateColor;
    return fields;
}

// The plate is taken by value, so the caller's plate stays as it was and everything but the frame
// carries over.
NumberPlateSelection WithFrame(NumberPlateSelection plate, int frame) {
    plate.flame = frame;
    return plate;
}

}  // namespace

// Returns true if the vinyl went on during this call. False covers a bad slot, a slot without a
// car and a texture that still has to load.
bool CarDispManager::SetMenuCarVinylType(int slot, int vinyl, int color) {
    if (!IsMenuSlot(slot)) {
        Printf(kLogWarning, "CarDispManager::SetMenuCarVinylType() : [ %d ] id Over \n", slot);
        return false;
    }
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    // The choice is stored before the car is looked at, so it stays pending in the slot even when
    // there is no car or no texture yet.
    menuCar.vinylPending = true;
    menuCar.pendingVinyl = vinyl;
    menuCar.pendingVinylColor = color;
    const int carId = mMenuCar[slot].getCarId();
    if (carId == CAR_ID_NON) {
        Printf(kLogWarning, "CarDispManager::SetMenuCarVinylType() : mMenuCar[ %d ] CAR_ID is CAR_ID_NON \n", slot);
        return false;
    }

    const VinylLayer layer = GetPendingLayer(slot);
    if (IsVinylLoaded(carId, layer)) {
        ApplyMenuCarVinyl(slot);
        return true;
    }
    // Asking again for the same layer while it loads queues nothing new. An empty requestedVinyl
    // differs from every layer, so the first call does send a request.
    if (menuCar.requestedVinyl != layer) {
        Printf(kLogInfo, "CarDispManager::SetMenuCarVinylType() : [%s] call Load Vinyl[ %d ] Bank[ %d + %d ]\n",
               getCarIdName(carId), vinyl, mCarModelManager.getCarTexBank(carId), CarModel::kVinylBank);
        mCarModelManager.readTexCarVinylRequest(MakeVinylRequest(carId, layer), carId, GetVinylBank(carId), false);
        menuCar.requestedVinyl = layer;
    }
    return false;
}

// Replaces just the type and colour; whatever else the layer holds comes from the car as it is at
// the time of the call.
VinylLayer CarDispManager::GetPendingLayer(int slot) const {
    VinylLayer layer = mMenuCar[slot].getVinylLayer();
    layer.type = mMenuCarParam[slot].pendingVinyl;
    layer.color = mMenuCarParam[slot].pendingVinylColor;
    return layer;
}

// Ends the wait that SetMenuCarVinylType began, so the pending values must be set before. Emptying
// requestedVinyl lets the same layer be requested again later, and both counters start anew from
// kMenuHoldFrames.
void CarDispManager::ApplyMenuCarVinyl(int slot) {
    ApplyVinyl(mMenuCar[slot], GetPendingLayer(slot));
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    menuCar.vinylPending = false;
    menuCar.requestedVinyl.reset();
    menuCar.isVinylReleased = false;
    menuCar.m_DrawCnt = kMenuHoldFrames;
    menuCar.m_VinylDelCnt = kMenuHoldFrames;
}

// Works like SetMenuCarVinylType, but checks the frame's range first: a frame outside 0 to
// kPlateFrameCount - 1 leaves an earlier pending frame untouched.
bool CarDispManager::SetMenuCarNumberFlame(int slot, int frame) {
    if (!IsMenuSlot(slot)) {
        Printf(kLogWarning, "CarDispManager::SetMenuCarNumberFlame() : [ %d ] id Over \n", slot);
        return false;
    }
    if (frame < 0 || frame >= kPlateFrameCount) {
        Printf(kLogWarning, "CarDispManager::SetMenuCarNumberFlame() : flame[ %d ] id Over \n", frame);
        return false;
    }
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    menuCar.flamePending = true;
    menuCar.pendingFlame = frame;
    const int carId = mMenuCar[slot].getCarId();
    if (carId == CAR_ID_NON) {
        Printf(kLogWarning, "CarDispManager::SetMenuCarNumberFlame() : mMenuCar[ %d ] CAR_ID is CAR_ID_NON \n", slot);
        return false;
    }

    // A frame that is not loaded has the plain one's texture.
    const NumberPlateSelection plate = WithFrame(mMenuCar[slot].getLook().np, frame);
    // Frame 0 is the plain one and would compare equal to itself, so without its own test it would
    // be taken for a frame that is not loaded.
    if (frame == 0 || GetTextures(carId, {}, plate).frame != GetTextures(carId, {}).frame) {
        ApplyMenuCarFrame(slot);
        return true;
    }
    Printf(kLogInfo, "CarDispManager::SetMenuCarNumberFlame() : [%s] call Load Flame[ %d ] Bank[ %d ]\n",
           getCarIdName(carId), frame, CarPlan::kPlateBank);
    mCarModelManager.requestReadNumberPlate(plate, CarPlan::kPlateBank);
    menuCar.requestedFlame = frame;
    return false;
}

// Builds the plate from the car's present look, so the plate's other settings survive the change
// of frame.
void CarDispManager::ApplyMenuCarFrame(int slot) {
    MenuCarSlot& menuCar = mMenuCarParam[slot];
    CarDisp& display = mMenuCar[slot];
    const NumberPlateSelection plate = WithFrame(display.getLook().np, menuCar.pendingFlame);
    display.setNumberPlate(GetTextures(display.getCarId(), {}, plate), plate);
    menuCar.flamePending = false;
    menuCar.requestedFlame.reset();
    menuCar.m_DrawCnt = kMenuHoldFrames;
}

// The result is that of setDressUp alone; the vinyl and the frame may still be loading when it
// returns true.
bool CarDispManager::SetMenuCarDressUp(int slot, const DressUpRecord* record, bool forceRepaint) {
    if (record == nullptr || !IsMenuSlot(slot)) {
        return false;
    }
    CarDisp& display = mMenuCar[slot];
    DressUpRecord worn;
    // Read before setDressUp changes the car, because the comparisons below need the former look.
    display.GetDressUp(&worn);
    // The result can be ignored, as a frame that has to load stays pending in the slot.
    SetMenuCarNumberFlame(slot, getDressUpFrameId(*record));

    const int vinyl = getDressUpStickerType(record->stickerGroup, record->stickerItem);
    const WheelSelection wheels =
        SelectWheel(getDressUpWheel(record->wheelGroup, record->wheelItem), record->wheelColor);
    const CarModelIndices models = GetModels(display.getCarId(), wheels, vinyl);
    const bool isApplied = display.setDressUp(&models, record);
    if (!HasSamePaint(worn, *record) && display.getCarId() != CAR_ID_NON) {
        display.setColor(record->defColor, record->cusColor);
    }
    // A change that still waits would otherwise arrive after this one.
    if (forceRepaint || NeedsRepaint(worn, *record) || mMenuCarParam[slot].vinylPending) {
        // A new aero part, bonnet, neon or plate leads here too, so the vinyl passed may be the
        // one already worn.
        SetMenuCarVinylType(slot, vinyl, record->stickerColor);
    }
    return isApplied;
}

// FitTuning hands back a layer when the vinyl has to follow the new parts; an empty result leaves
// the vinyl alone.
void CarDispManager::applyCarParts(int slot, int tuning, bool withModel) {
    if (!IsMenuSlot(slot)) {
        return;
    }
    if (const std::optional<VinylLayer> vinyl = FitTuning(mMenuCar[slot], tuning, withModel)) {
        SetMenuCarVinylType(slot, vinyl->type, vinyl->color);
    }
}

void CarDispManager::SetMenuCarPartVisible(int slot, int part, bool isShown, int a, int b) {
    if (IsMenuSlot(slot)) {
        ShowPart(mMenuCar[slot], part, isShown, a, b);
    }
}

void CarDispManager::SetMenuCarTeamSticker(int slot, const TeamSticker& sticker) {
    if (!IsMenuSlot(slot) || !mMenuCarParam[slot].setUp) {
        return;
    }
    CarDisp& display = mMenuCar[slot];
    display.setTeamSticker(sticker);
    // A waiting vinyl is built on the car's layer when it is applied, by GetPendingLayer. Setting
    // the worn vinyl here would overwrite that waiting choice.
    if (!mMenuCarParam[slot].vinylPending) {
        SetMenuCarVinylType(slot, display.getLook().vinyl, display.getLook().vinylColor);
    }
}

void CarDispManager::SetMenuCarKind(int slot, int kind) {
    if (IsMenuSlot(slot)) {
        mMenuCar[slot].getSwitches().kind = kind;
    }
}

void CarDispManager::SetMenuCarDrawMode(int slot, int mode) {
    if (IsMenuSlot(slot)) {
        mMenuCar[slot].getSwitches().drawMode = mode;
    }
}

// The record is initialised first, so a bad slot leaves the caller with an initial record and not
// with old contents.
bool CarDispManager::GetMenuCarDressUp(int slot, DressUpRecord& record) const {
    record.init();
    return IsMenuSlot(slot) && mMenuCar[slot].GetDressUp(&record);
}

// Starts from the parameters stored in the slot and lays the present look over them. On failure
// param is not touched.
bool CarDispManager::GetMenuCarParam(MenuCarCreateParam& param, int slot) const {
    DressUpRecord record;
    if (!GetMenuCarDressUp(slot, record)) {
        return false;
    }
    param = mMenuCarParam[slot].param;
    param.setParamDressUp(record, false);
    return true;
}

// The fields are written even when the result is false.
bool CarDispManager::GetMenuCarCarFields(Mode::DressUp& fields, int slot) const {
    DressUpRecord record;
    const bool exists = GetMenuCarDressUp(slot, record);
    fields = ToCarFields(record);
    return exists;
}

// Everything besides the dress-up comes from the info of race car 0. On failure info is set back
// to a default one, so no old values stay in it.
bool CarDispManager::GetMenuCarAsCar(Mode::RaceCarInfo& info, int slot) const {
    Mode::DressUp fields;
    if (!GetMenuCarCarFields(fields, slot)) {
        info = Mode::RaceCarInfo();
        return false;
    }
    info = Mode::GameInfo::GetInstance().GetRaceCarInfo(0);
    Mode::SetDressUp(info.car, fields);
    return true;
}

// A bad slot gives cleared positions, as the reset comes before the check.
void CarDispManager::GetMenuCarPartsPos(CarTirePos& tires, int slot) const {
    tires = {};
    if (IsMenuSlot(slot)) {
        const CarDisp& display = mMenuCar[slot];
        GetCarPartsPos(tires, display.getCarId(), display.getAeroVariant(), display.hasCustomWheel());
    }
}
