// Setting a display up and changing what it wears, for race cars and menu cars alike.
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Setup/DressUpParts.h"
#include "APP/System/Log/Log.h"

using namespace Sys;

namespace {

// Stands for "no model": GetModels starts from it, and ShowPart hands it to the display to take a
// part away.
constexpr CarModelIndices kNoModels = makeUnsetIndices<kCarPartsCount>();

// True if the layer's textures are there or the car needs none, as with the plain vinyl on a car
// that has no such vinyl. Otherwise the missing texture is logged.
bool isVinylTexLoadCheck(int carId, const CarVinylTexIndices& textures, const VinylLayer& layer) {
    const bool isPlain = layer.type == kPlainVinyl;
    if (isPlain && !hasPlainVinyl(carId)) {
        return true;
    }
    const char* missingText = nullptr;  // With the car's name and the vinyl.
    if ((isPlain ? textures.bodyPlain : textures.bodyVinyl) == CarIndex::kClearVinyl) {
        missingText = isPlain ? "isVinylTexLoadCheck() : have No Def Vinyl Body Texture [%s] vinyl[%d]\n"
                              : "isVinylTexLoadCheck() : have No Vinyl Body Texture [%s] vinyl[%d]\n";
    } else if ((isPlain ? textures.bonnetPlain : textures.bonnetVinyl) == CarIndex::kClearVinyl &&
               !isCarbonBonnet(layer.bonnet) && textures.bonnet != -1) {
        missingText = isPlain ? "isVinylTexLoadCheck() : have No Def Vinyl Bonnet Texture [%s] vinyl[%d]\n"
                              : "isVinylTexLoadCheck() : have No Vinyl Bonnet Texture [%s] vinyl[%d]\n";
    }
    if (missingText != nullptr) {
        Printf(kLogInfo, missingText, getCarIdName(carId), layer.type);
    }
    return missingText == nullptr;
}

}  // namespace

CarModelIndices CarDispManager::GetModels(int carId, const WheelSelection& wheels, int vinyl) const {
    CarModelIndices models = kNoModels;
    mCarModelManager.getCarModelIdx(models, carId, wheels, vinyl);
    return models;
}

CarVinylTexIndices CarDispManager::GetTextures(int carId, const VinylLayer& layer,
                                               const NumberPlateSelection& plate) const {
    CarVinylTexIndices textures;
    mCarModelManager.getCarVinylTexIdx(textures, carId, layer, plate);
    return textures;
}

// A loaded wheel comes with tire size 1. For one that is not loaded the default selection is
// returned, and callers must go on with that instead of the wheel they asked for.
WheelSelection CarDispManager::SelectWheel(int wheel, int color) const {
    // Its colours are loaded together, and the display takes the first for one that it lacks.
    return mCarModelManager.isWheelLoaded(wheel, 0) ? WheelSelection{wheel, color, 1} : WheelSelection{};
}

// Only looks up what the model manager already holds and requests nothing, so the car's files must
// have been loaded before.
void CarDispManager::SetupDisplay(CarDisp& display, const CarSetup& setup, const CarPartsSelection* parts,
                                  bool isVisible) const {
    const int carId = setup.carType;
    CarLook look = setup;
    // The plate is settled once, so that the look kept by the display and the plate textures found
    // below agree.
    look.np = setup.GetOwnPlate();

    CarDispData data;
    data.models = GetModels(carId, {look.wheelType, look.wheelColor, look.tireSize});
    data.textureBase = GetTextureBase(carId);
    data.textures = GetTextures(carId, setup.GetVinylLayer(), look.np);
    data.shadow = mCarModelManager.getShadowData(carId);
    mCarModelManager.getTireRecord(carId, data.partsPos);
    display.setup(look, data, parts, isVisible);
}

void CarDispManager::SetupOtherCar(int other, int carId) {
    CarPartsPos partsPos;
    mCarModelManager.getTireRecord(carId, partsPos);
    mOtherCar[other].setup(carId, mCarModelManager.getOtherModelIndices(carId), partsPos, true, true);
}

// Lets a caller skip a load, for instance when another menu slot with the same car already brought
// this vinyl in. A missing texture also leaves a line in the log.
bool CarDispManager::IsVinylLoaded(int carId, const VinylLayer& layer) const {
    return isVinylTexLoadCheck(carId, GetTextures(carId, layer), layer);
}

// Claim the car's bank group first: the texture base is taken from the group's index number, and
// without a group from the car's id.
VinylRequest CarDispManager::MakeVinylRequest(int carId, const VinylLayer& layer) const {
    return {carId, GetTextureBase(carId), {layer}};
}

// The sum means something only while the car has a texture bank; ReleaseVinylSources tests for -1
// before it uses it.
int CarDispManager::GetVinylBank(int carId) const {
    return mCarModelManager.getCarTexBank(carId) + CarModel::kVinylBank;
}

// The vinyl's textures must be loaded by now. The wheels are left at their default in the lookup
// because only the part that findVinylPart names is exchanged.
int CarDispManager::ApplyVinyl(CarDisp& display, const VinylLayer& layer) const {
    const int carId = display.getCarId();
    display.setVinyl(GetTextures(carId, layer), layer.type, layer.color);
    const CarModelIndices models = GetModels(carId, {}, layer.type);
    return display.changeModelID(&models, display.findVinylPart(models));
}

void CarDispManager::FitWheel(CarDisp& display, int wheel, int color) const {
    // From here on only the selection counts, not the arguments, so that models, wheel and tire
    // size match even when the wheel is not loaded.
    const WheelSelection selection = SelectWheel(wheel, color);
    const CarModelIndices models = GetModels(display.getCarId(), selection);
    display.setWheel(&models, selection.wheelType, selection.wheelColor);
    display.changeModelID(&models, CAR_PARTS_ID_TIRE_FR, selection.tireSize);
}

// A returned layer is a vinyl that the caller still has to put on. For a sticker the display is
// untouched until then; for an aero or bonnet part the model has already been changed. Nothing is
// returned when no vinyl work is left.
std::optional<VinylLayer> CarDispManager::FitTuning(CarDisp& display, int tuning, bool withModel) const {
    if (tuning < 0 || tuning > kDressUpTuningCount) {
        Printf(kLogInfo, "CarDispManager::ChangeCarParts() eDRESS_UP_TUNING ERROR: %d\n", tuning);
        return std::nullopt;
    }
    // Zero is in range and means that there is nothing to fit, so it ends without a log line.
    if (tuning == 0) {
        return std::nullopt;
    }
    const DressUpPartsInfo row = getDressUpPartsInfo(tuning);
    VinylLayer layer = display.getVinylLayer();
    // The aero part's number counted from the first one: CAR_PARTS_ID_AERO + 2 gives 2. An aero
    // below the first, such as -1, is held at 0, so the wing and trunk sums below never fall under
    // row.partId.
    const int aero = std::max(layer.aero - CAR_PARTS_ID_AERO, 0);
    // Without `withModel` every index stays unset. The wheel cases are not affected, since
    // FitWheel looks its models up itself.
    const CarModelIndices models = withModel ? GetModels(display.getCarId(), {}, layer.type) : kNoModels;

    switch (row.type) {
    case kDressUpAero:
    case kDressUpBonnet:
        display.changeModelID(&models, row.partId);
        return layer;
    case kDressUpWheel1:
    case kDressUpWheel2:
    case kDressUpWheel3:
    case kDressUpWheel4:
        FitWheel(display, getDressUpWheel(row.type, row.item), 0);
        break;
    case kDressUpWing:
        // A fitted wing has one model whatever the aero; the others have one per aero part. With
        // aero 2, such a wing becomes row.partId + 2.
        display.changeModelID(&models, row.partId + (isFittedWingItem(row.item) ? 0 : aero));
        break;
    case kDressUpMirror:
        display.changeModelID(&models, row.partId);
        break;
    case kDressUpTrunk:
        display.changeModelID(&models, row.partId + aero);
        break;
    case kDressUpSticker1:
    case kDressUpSticker2:
    case kDressUpSticker3:
    case kDressUpSticker4:
    case kDressUpSpecialSticker:
        layer.type = getDressUpStickerType(row.type, row.item);
        // The old colour number belongs to the old sticker, so the new one starts at its first
        // colour.
        layer.color = 0;
        return layer;
    case kDressUpNeon1:
    case kDressUpNeon2:
        display.changeModelID(&models, row.partId);
        display.setNeon(getDressUpNeon(row.type, row.item));
        break;
    case kDressUpPlate1:
    case kDressUpPlate2:
    case kDressUpPlate3:
        // Plates change nothing on the display here; the empty case keeps them from being logged
        // as errors below.
        break;
    default:
        Printf(kLogInfo, "CarDispManager::ChangeCarParts() eDRESS_UP_TUNING_%d ERROR: dress.type = %d\n", tuning,
               row.type);
    }
    return std::nullopt;
}

// What `a` and `b` mean depends on the part: for tires `a` is the size, for wheels they are type
// and colour, and for other parts they are ignored.
void CarDispManager::ShowPart(CarDisp& display, int part, bool isShown, int a, int b) const {
    const int carId = display.getCarId();
    if (isPartIn(part, CAR_PARTS_ID_TIRE_FR, CAR_PARTS_ID_TIRE_RL)) {
        // Any positive `a` counts as size 1, so 3 gives 1 and 0 gives 0. Hiding passes the present
        // size on, so that it is not altered on the way.
        const int size = isShown ? a > 0 : display.getLook().tireSize;
        const CarModelIndices models = isShown ? GetModels(carId, {.tireSize = size}) : kNoModels;
        display.changeModelID(&models, CAR_PARTS_ID_TIRE_FR, size);
    } else if (!isPartIn(part, CAR_PARTS_ID_WHEEL_R, CAR_PARTS_ID_WHEEL_L_HIGH)) {
        const CarModelIndices models = isShown ? GetModels(carId, {}, display.getLook().vinyl) : kNoModels;
        display.changeModelID(&models, part);
    } else if (isShown) {
        FitWheel(display, a, b);
    } else {
        // A wheel is taken off through setWheel with no models and type -1, not through
        // changeModelID like the other parts.
        display.setWheel(nullptr, -1, 0);
    }
}
