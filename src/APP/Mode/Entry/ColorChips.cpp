/*
 * Asks the car colour manager for a paint and hands back plain values: its two tones as whole
 * numbers from 0 to 255 with the icon kind, or its name. Both lookups build the same kind of
 * request and keep no state.
 */
#include "APP/Mode/Entry/ColorChips.h"

#include "APP/Game/Car/Color/CarColorManager.h"

namespace Mode {

namespace {

// Cuts off rather than rounds: 1.0 gives 255 and 0.5 gives 127.
int Byte(float value) {
    return static_cast<int>(value * 255.0f);
}

}  // namespace

std::optional<ChipTones> GetChipTones(int makerId, int carId, int defaultColor, int customColor) {
    const CarColorRequest request{makerId, carId, defaultColor, customColor};
    CarShaderParam param{};
    if (!Game::CarColorManager::GetCarBodyColor2D(&param, &request)) {
        return std::nullopt;
    }
    ChipTones tones;
    tones.kind = Game::CarColorManager::GetShaderInt(&request, Game::CarColorManager::kIconId);
    tones.red1 = Byte(param.bodyColor1.x);
    tones.green1 = Byte(param.bodyColor1.y);
    tones.blue1 = Byte(param.bodyColor1.z);
    tones.red2 = Byte(param.bodyColor2.x);
    tones.green2 = Byte(param.bodyColor2.y);
    tones.blue2 = Byte(param.bodyColor2.z);
    return tones;
}

std::string GetPaintName(int carId, int defaultColor, int customColor) {
    const CarColorRequest request{0, carId, defaultColor, customColor};
    const char* name = Game::CarColorManager::GetColorName(&request);
    // A std::string can't be built from a null pointer, hence the empty text.
    return name != nullptr ? name : "";
}

}  // namespace Mode
