/*
 * Builds the paths of the cars' data files from catalogue names and table numbers. The functions
 * only put text together and do not look whether a file exists. Where the export set differs, the
 * caller passes that choice in, except for the height script name, which depends on the car alone.
 */
#include "APP/Game/Car/Tables/CarFiles.h"

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Car/Tables/VinylTable.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

using common::FormatMessageText;

namespace CarFile {

// Relies on the order of the region codes: every code above REGION_JP counts as export.
bool IsExportSet() {
    return Sys::VersionInfo::GetInstance().GetRegionCode() > Sys::VersionInfo::REGION_JP;
}

std::string Models(const char* name) {
    return std::string("data/Car/") + name + ".mdl";
}

std::string Textures(const char* name) {
    return std::string("data/Car/") + name + ".tex";
}

std::string TextureBank(const char* name) {
    return std::string("data/Car/") + name + ".qot";
}

std::string TireScript(const char* name) {
    return FormatMessageText("data/Car/lua/getTirePos_%s.lua", {name});
}

std::string HeightScript(const char* name) {
    return FormatMessageText("data/Car/carHightDown/CarHightDown_%s.lua", {name});
}

std::string WheelModels(int wheel) {
    return std::string("data/Car/wheel/") + getWheelName(wheel) + ".mdl";
}

std::string WheelTextures(int wheel) {
    return std::string("data/Car/wheel/") + getWheelName(wheel) + ".tex";
}

// Any size but 0 picks the large logo. Logo 7 in size 1 of the home set gives
// "data/Car/tex/logo_l/cmn_car_logo_l07.qot".
std::string Logo(int logo, int size, bool isExport) {
    constexpr const char* kStems[2][2] = {{"logo_s/cmn_car_logo_s", "logo_l/cmn_car_logo_l"},
                                          {"logo_s_US/cmn_car_logo_s", "logo_l_US/cmn_car_logo_l"}};
    return std::string("data/Car/tex/") + kStems[isExport][size != 0] + FormatMessageText("%02d.qot", {logo});
}

std::string Place(int place, int plateKind, bool isExport) {
    const std::string folder = isExport ? "data/Car/numberPlate/place_us/" : "data/Car/numberPlate/place/";
    // In the home set, place 0 has one file for all plate kinds. In the export set, 0 is looked up
    // by name like any other place.
    if (place == 0 && !isExport) {
        return folder + "NumPlate_Place_Default.qot";
    }
    const char* name = isExport ? getRegionCountryName(place) : getPrefectureName(place);
    return folder + "place_" + getPlateKindName(plateKind) + "_" + name + ".qot";
}

std::string Frame(int frame) {
    const std::string folder = "data/Car/numberPlate/flame/";
    if (frame == 0) {
        return folder + "NumPlate_Flame_Default" + ".qot";
    }
    // The colours of a lit frame differ in their light alone.
    const int color = getPlateFrameIllumination(frame) == -1 ? getPlateFrameColor(frame) : 0;
    // Colours count from 0 and files from 1, so design 3 in colour 1 is "flame_03_c2.qot". A lit
    // frame always takes c1.
    return folder + FormatMessageText("flame_%02d_c%d.qot", {getPlateFrameDesign(frame), color + 1});
}

// The car's name serves as both folder and file prefix. The type is first turned into its file
// type, whereas VinylColorScript() puts the type in unchanged.
std::string Vinyl(int carId, bool isBonnet, int type, int fileNumber) {
    const std::string name = getCarIdName(carId);
    const char* format = isBonnet ? "_vinyl_bonnet_TYPE_%02d_c%d.tex" : "_vinyl_TYPE_%02d_c%d.tex";
    return "data/Car/vinyl/" + name + "/" + name + FormatMessageText(format, {getVinylFileType(type), fileNumber});
}

std::string VinylColorScript(int type) {
    return FormatMessageText("data/Car/color/vinyl/getVinylColor_%02d.lua", {type});
}

}  // namespace CarFile

// A single car takes its name from the US file names, whichever edition is running.
const char* getCarHightDownName(int carId) {
    return carId == kCarWithExportScripts ? getCarIdNameFile_US(carId) : getCarIdName(carId);
}
