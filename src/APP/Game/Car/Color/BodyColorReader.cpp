/*
 * Finds one colour of a car in its Lua files and answers with shader parameters, an icon, a feel
 * type or a name. ReadColor makes its own checks; the other lookups first pass IsAccepted, which
 * needs no file. Between calls the reader keeps just the last colour and the last name.
 */
#include "APP/Game/Car/Color/BodyColorReader.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/System/Lua/Query.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

// The index is held against the kind's fixed limit, not the car's own count, so an accepted index
// can still lie past the end of the car's list.
bool IsAccepted(int kind, int index, int carId) {
    const bool isCarKind = kind == kDefaultColors || kind == kCustomColors;
    return isCarId(carId) && isCarKind && index >= 0 &&
           index < (kind == kCustomColors ? kCustomColorMax : kDefaultColorMax);
}

// Any kind but kCustomColors leads to the default colours' file.
std::string GetPath(int kind, int carId) {
    return getBodyColorPath(kind == kCustomColors ? kCustomColors : kDefaultColors, getCarColorFileName(carId));
}

int ReadInt(int kind, int index, int carId, BodyColorInt which) {
    if (!IsAccepted(kind, index, carId)) {
        return 0;
    }
    LuaObject file(GetPath(kind, carId).c_str());
    return readBodyColorInt(file, index, which);
}

}  // namespace

bool BodyColorReader::ReadColor(int carId, int index, int kind) {
    if (kind == kLibraryColors) {
        return false;
    }
    // Reset after the library check: a library request keeps the previous colour, while a bad car
    // or index leaves a fresh record.
    m_color = {};
    if (!isCarId(carId)) {
        return false;
    }
    LuaObject file(GetPath(kind, carId).c_str());
    if (index < 0 || index >= readBodyColorCount(file)) {
        return false;
    }
    m_color = readBodyColor(file, index);
    return true;
}

bool BodyColorReader::GetBodyColorParam(CarShaderParam& param, int kind, int index, int carId) {
    if (!IsAccepted(kind, index, carId)) {
        return false;
    }
    ReadColor(carId, index, kind);
    m_color.CopyTo(param);
    return true;
}

int BodyColorReader::GetIconId(int kind, int index, int carId) const {
    return ReadInt(kind, index, carId, kColorIconId);
}

int BodyColorReader::GetFeelType(int kind, int index, int carId) const {
    return ReadInt(kind, index, carId, kColorFeelType);
}

const char* BodyColorReader::GetColorName(int kind, int index, int carId) {
    if (!IsAccepted(kind, index, carId)) {
        return "";
    }
    const bool isCustom = kind == kCustomColors;
    LuaObject file((isCustom ? GetPath(kind, carId) : getColorNamePath(getCarColorFileName(carId))).c_str());
    if (file.isError()) {
        return "";
    }
    // A custom colour is named through its library number, a default one through the ID its names
    // file gives, or 0 without one.
    const int message =
        isCustom ? getLibraryColorNameMessage(readBodyColorInt(file, index, kColorLibraryNum))
                 : getDefaultColorNameMessage(Sys::Lua::AskInt(file, "GetDefColorNameID", index).value_or(0));
    // Held in the member so that the returned pointer outlives this call.
    m_name = Sys::MessageDBManager::GetInstance().GetMessageText(message);
    return m_name.c_str();
}

int getCarColorMaxLua(int custom, int carId) {
    // Index 0 stands in, since only car and kind are in question.
    if (!IsAccepted(custom, 0, carId)) {
        return 0;
    }
    LuaObject file(GetPath(custom, carId).c_str());
    return readBodyColorCount(file);
}
