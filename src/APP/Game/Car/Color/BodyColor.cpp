/*
 * Names the colour files, reads paints from an open one through its Lua functions, and gives the
 * message ids of colour names. readBodyColor gathers a paint value by value, and CopyTo carries it
 * into a car's shader block. The script is asked by position, so the positions here must match the
 * order in which a colour file lists its values.
 */
#include "APP/Game/Car/Color/BodyColor.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/System/Lua/Query.h"
#include "common/Text.h"

namespace {

constexpr int kBlankMessage = 50070;

// The first few names have messages of their own. The others follow one another from the table's start.

constexpr int kFirstLibraryNames[] = {kBlankMessage, 52431, 52433, 52265};
constexpr int kLibraryNameMessages = 90000;
constexpr int kFirstDefaultNames[] = {52311, 52396, 52475, 52227};
constexpr int kDefaultNameMessages = 90200;

// The table is indexed by the number itself, not by its distance from the end of firstNames.
// Library number 2 gives 52433, 5 gives 90005, and 162 is past the end and gives the blank.
int GetNameMessage(int number, int count, std::span<const int> firstNames, int tableStart) {
    if (number < 0 || number >= count) {
        return kBlankMessage;
    }
    return number < std::ssize(firstNames) ? firstNames[number] : tableStart + number;
}

}  // namespace

void BodyColor::CopyTo(CarShaderParam& param) const {
    param.bodyColor1 = bodycolor0;
    param.bodyColor2 = bodycolor1;
    param.specularColor = specColor;
    param.scalars[kPaintSpecular] = specular;
    param.scalars[kPaintReflect] = reflect;
    param.scalars[kPaintCosinePower] = cosinepower;
    param.scalars[kPaintFresnel] = fresnelColDef;
}

const char* getCarColorFileName(int carId) {
    return carId == kCarWithExportScripts ? getCarIdNameFile(carId) : getCarIdName(carId);
}

// The kind picks the format by its value, so kFormats must stay in the order of BodyColorKind.
std::string getBodyColorPath(BodyColorKind kind, const char* fileName) {
    constexpr const char* kFormats[] = {"data/Car/color/%s_DefaultColor.lua", "data/Car/color/%s_CustomColor.lua",
                                        "data/Car/color/LibraryColor.lua"};
    return common::FormatMessageText(kFormats[kind], {fileName});
}

std::string getColorNamePath(const char* fileName) {
    return common::FormatMessageText("data/Car/color/defColor/ColorName_%s.lua", {fileName});
}

int readBodyColorCount(LuaObject& file) {
    return Sys::Lua::AskInt(file, "ColorMax").value_or(0);
}

// The index counts from 0 and is looked up as the name "type" and the number. For a colour that
// the file lacks, every member comes back as 0 and not as the default that BodyColor gives it.
BodyColor readBodyColor(LuaObject& file, int index) {
    const auto readRow = [&](int row) {
        const auto read = [&](int component) {
            return Sys::Lua::AskFloat(file, "GetShaderCarVec4", index, row, component).value_or(0);
        };
        return qoVector4{read(0), read(1), read(2), read(3)};
    };
    const auto readFloat = [&](int which) {
        return Sys::Lua::AskFloat(file, "GetShaderCarFloat", index, which).value_or(0);
    };
    const auto readInt = [&](BodyColorInt which) { return readBodyColorInt(file, index, which); };
    // Filled by position: a member added to or moved within BodyColor needs the same change here.
    return {readRow(0),
            readRow(1),
            readRow(2),
            readFloat(0),
            readFloat(1),
            readFloat(2),
            readFloat(3),
            readInt(kColorIconId),
            readInt(kColorLibraryNum),
            readInt(kColorFeelType)};
}

// The enum's value is the zero-based place in the script's ListInt, so its order is part of the
// file format.
int readBodyColorInt(LuaObject& file, int index, BodyColorInt which) {
    return Sys::Lua::AskInt(file, "GetShaderCarInt", index, static_cast<int>(which)).value_or(0);
}

int getLibraryColorNameMessage(int libraryNum) {
    return GetNameMessage(libraryNum, kLibraryColorNameCount, kFirstLibraryNames, kLibraryNameMessages);
}

int getDefaultColorNameMessage(int nameId) {
    return GetNameMessage(nameId, kDefaultColorNameCount, kFirstDefaultNames, kDefaultNameMessages);
}
