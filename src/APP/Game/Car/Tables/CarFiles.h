// Where the cars' data lie in the data tree, how the entries of their containers are numbered, and the global indices
// under which they are loaded. Paths start at the root of the tree, without "sim:".
#pragma once

#include <cstdint>
#include <string>

namespace CarFile {

inline constexpr const char* kShadow = "data/Car/shadow/PLC_BNR34_shado.ACT";  ///< Serves every car.
inline constexpr const char* kCommonTextures = "data/Car/tex/CommonCarTex.qot";
inline constexpr const char* kShadowTextures = "data/Car/tex/shadow_O_OBJ_O_HIR.qot";
inline constexpr const char* kMenuCubeMap = "data/Car/tex/CubeTest.qot";
/// Each car's first paint, which the car viewer compares its edits with.
inline constexpr const char* kReferenceColors = "data/Car/getBodyColor.lua";
inline constexpr const char* kClearVinyl = "data/Car/vinyl/CarClearVinyl.qot";
inline constexpr const char* kTireTexture = "data/Car/tire/TIRE.qot";
inline constexpr const char* kTireModels = "data/Car/tire/tire_data.mdl";
inline constexpr const char* kDefaultNumber = "data/Car/numberPlate/number/NumPlate_Num_Default.qot";

/// Whether the running edition uses the export data set.
bool IsExportSet();

// `name` is one of the catalogue's names for the car.

std::string Models(const char* name);
std::string Textures(const char* name);
std::string TextureBank(const char* name);
std::string TireScript(const char* name);
std::string HeightScript(const char* name);

std::string WheelModels(int wheel);
std::string WheelTextures(int wheel);
std::string Logo(int logo, int size, bool isExport);
std::string Place(int place, int plateKind, bool isExport);
std::string Frame(int frame);
std::string Vinyl(int carId, bool isBonnet, int type, int fileNumber);
std::string VinylColorScript(int type);

/// The id of an entry in a model or vinyl container.
struct EntryId {
    static constexpr int kTypeShift = 8;
    static constexpr int kMaskShift = 16;
    static constexpr std::uint32_t kAllVariants = 0x7F;

    // In place of a part id, in a vinyl container.
    static constexpr int kVinylBody = 1;
    static constexpr int kVinylBonnet = 2;

    static constexpr std::uint32_t Make(int part, std::uint32_t variantMask) {
        return variantMask << kMaskShift | part;
    }

    constexpr int GetPart() const { return value & 0xFF; }
    constexpr int GetVinylType() const { return value >> kTypeShift & 0xFF; }
    constexpr int GetLowHalf() const { return value & 0xFFFF; }
    constexpr bool HasMask() const { return value >> kMaskShift != 0; }
    /// Bit k: the entry serves variant k of its part.
    constexpr std::uint32_t GetMask() const { return value >> kMaskShift & kAllVariants; }
    constexpr bool Serves(int variant) const { return variant >= 0 && variant < 7 && (GetMask() >> variant & 1) != 0; }

    std::uint32_t value;
};

/// In a car's texture container: the set that keeps the indices written in its file.
inline constexpr std::uint32_t kBodyTexturesId = 0xFFFFFFFF;

}  // namespace CarFile

/// The name under which the car's height script is found.
const char* getCarHightDownName(int carId);

namespace CarIndex {

inline constexpr int kBase = 0x30000000;

// Textures.

inline constexpr int kClearVinyl = kBase + 50000;  ///< Also stands for a vinyl that is not loaded.
inline constexpr int kTire = kBase + 50100;
inline constexpr int kCommon = kBase + 50130;
inline constexpr int kSpotNeon = kCommon;
inline constexpr int kStraightNeon = kCommon + 1;
inline constexpr int kFrameIllumination = kCommon + 2;  ///< One for each illumination slot.

constexpr int Wheel(int wheel, int color) {
    return kBase + 50300 + 10 * (6 * wheel + color);
}
constexpr int StockWheel(int carId) {
    return kBase + 150300 + 20 * carId;
}
constexpr int Brake(int carId) {
    return StockWheel(carId) + 10;
}
constexpr int Logo(int carId, int size, int variant, bool isMenu) {
    return kBase + (isMenu ? 350300 : 355970) + 30 * carId + 6 * size + 3 * variant;
}
constexpr int PlateNumber(int carId) {
    return kBase + 2050000 + 10 * carId;
}
constexpr int PlatePlace(int place, int plateKind) {
    return kBase + 3050000 + 5000 * plateKind + 10 * place;
}
constexpr int PlateFrame(int frame) {
    return kBase + 4050000 + 10 * frame;
}

// From a car's texture base. A paint source is three textures: colour, specular and mask. Each aero or bonnet variant
// has its own, followed by one for every vinyl slot.

inline constexpr int kSourceSize = 3;
inline constexpr int kVariantStride = 348;
inline constexpr int kBonnetOffset = 174;

constexpr int PaintSource(bool isBonnet, int variant) {
    return variant * kVariantStride + (isBonnet ? kBonnetOffset : 0);
}
constexpr int VinylSource(bool isBonnet, int variant, int slot) {
    return PaintSource(isBonnet, variant) + kSourceSize * (1 + slot);
}

// From a car's model base, at which its parts lie by part id.

inline constexpr int kVinylModels = 243;
inline constexpr int kWheelModels = 761;

}  // namespace CarIndex
