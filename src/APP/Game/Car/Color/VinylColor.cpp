/*
 * Chooses the tint of a vinyl layer and writes it into the car's shader parameters. A table of
 * contrast colours, keyed by vinyl type and car, is asked first; then come the types that are
 * plain white, and last the types whose colours are read from a Lua script. Only red, green and
 * blue are replaced, so each colour's w stays as the caller set it.
 */
#include "APP/Game/Car/Color/VinylColor.h"

#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/System/Lua/Query.h"

namespace {

constexpr qoVector3 kWhite = {1, 1, 1};
constexpr qoVector3 kBlack = {0.03f, 0.03f, 0.03f};

/// Some of a car's paints: a bit for each custom colour from 1, and one for each default colour from 0.
struct Paints {
    // Custom colour 1 is bit 1, so bit 0 of custom is never asked for, while default colour 0 is
    // bit 0. The range check comes before the shift because shifting a 32-bit value by 32 or more,
    // or by a negative count, is undefined; such a colour counts as not listed.
    bool Contains(const VinylLayer& layer) const {
        constexpr int kBits = 32;
        const bool isCustom = layer.cusColor >= 1;
        const int bit = isCustom ? layer.cusColor : layer.defColor;
        return bit >= 0 && bit < kBits && ((isCustom ? custom : standard) >> bit & 1) != 0;
    }

    std::uint32_t custom = 0;
    std::uint32_t standard = 0;
};

/// A vinyl whose colour is chosen to stand out from the paint. It is white on the paints that are not listed.
struct Contrast {
    int type;
    int carId;
    Paints black;
    Paints green = {};
    float greenLevel = 0.0f;
};

// Each pair of type and car occurs once. For the car-specific vinyl of car 69, default colour 0
// gives green at 0.3, colour 1 is in neither set and gives white, and colour 2 gives black.
constexpr Contrast kContrasts[] = {
    {kCarSpecificVinyl, 14, {0x1b2342, 0b000111}},
    {kCarSpecificVinyl, 17, {0x1f4bc4, 0b010010}},
    {kCarSpecificVinyl, 18, {0x1dfa2, 0b001100}},
    {kCarSpecificVinyl, 19, {0xce300, 0b011101}},
    {kCarSpecificVinyl, 20, {0x942c2, 0b110001}},
    {kCarSpecificVinyl, 21, {0x167822, 0b111001}},
    {kCarSpecificVinyl, 23, {0x1b2900 | 0x1c5a54, 0b001110}},
    {kCarSpecificVinyl, 24, {0x1c5a54, 0b001010}},
    {kCarSpecificVinyl, 25, {0x17fa7e, 0b000110}},
    {kCarSpecificVinyl, 69, {0x15ab0, 0b110100}, {1 << 1 | 1 << 2, 0b001001}, 0.3f},
    {kCarSpecificVinyl, 70, {0xad554, 0b100100}, {1 << 1 | 1 << 13, 0b001001}, 0.6f},
    {kCarSpecificVinyl, 71, {0x14805a, 0b001100}, {1 << 5, 0b010010}, 0.5f},
    {kContrastVinyl, 69, {0x15ab6, 0b111101}},
    {kContrastVinyl, 70, {0xaf556, 0b101101}},
    {kContrastVinyl, 71, {0x14c07a, 0b011110}},
};

void SetRgb(qoVector4& color, const qoVector3& rgb) {
    color = {rgb.x, rgb.y, rgb.z, color.w};
}

// Asks the script once per component. One that it does not answer becomes 0, so a script without
// the function yields black.
qoVector3 ReadColor(LuaObject& script, int color) {
    const auto read = [&](int component) {
        return Sys::Lua::AskFloat(script, "getNeonColor", color, component).value_or(0);
    };
    return {read(0), read(1), read(2)};
}

}  // namespace

bool getVinylColor(CarShaderParam* param, int carId, const VinylLayer* layer) {
    if (param == nullptr || layer == nullptr) {
        return false;
    }
    // Must come before the white case below, which also takes kCarSpecificVinyl and would hide
    // these rows.
    for (const Contrast& row : kContrasts) {
        if (row.type == layer->type && row.carId == carId) {
            const qoVector3 light = row.green.Contains(*layer) ? qoVector3{0, row.greenLevel, 0} : kWhite;
            // Black is tested last and so wins over green if a paint is in both sets.
            SetRgb(param->vinylColor1, row.black.Contains(*layer) ? kBlack : light);
            return true;
        }
    }
    if (layer->type == kPlainVinyl || layer->type == kCarSpecificVinyl) {
        SetRgb(param->vinylColor1, kWhite);
        return true;
    }
    if (!isTintedVinyl(layer->type)) {
        return false;
    }
    LuaObject script(CarFile::VinylColorScript(layer->type).c_str());
    SetRgb(param->vinylColor1, ReadColor(script, layer->color));
    if (isTwoToneVinyl(layer->type)) {
        // The second tones follow the first ones in the script's numbering, kVinylColorCount
        // further on. For a one-tone type vinylColor2 is left alone.
        SetRgb(param->vinylColor2, ReadColor(script, layer->color + kVinylColorCount));
    }
    return true;
}
