// Turns the numbers on a card of the previous title into the fields of a stored car. A number that its table lacks
// gives 0.
#pragma once

int convPrevCarManufacturer(int oldCar);
int convPrevCarModel(int oldCar);
int convPrevCarVisualModel(int oldCar);
int convPrevCarDefaultColor(int oldCar);

int convPrevWheel(int oldWheel);
int convPrevWheelColor(int oldWheel);

int convPrevVinylSticker(int oldVinyl);
int convPrevVinylStickerColor(int oldVinyl);

int convPrevBonnet(int oldBonnet);
int convPrevWing(int oldWing);

/// For the custom colour, the aero kit, the mirror and the neon, which both titles number alike.
constexpr int convPrevUnchanged(int oldNumber) {
    return oldNumber < 0 ? 0 : oldNumber;
}
