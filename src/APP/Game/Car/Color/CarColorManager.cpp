/*
 * Turns colour requests into a kind and an index for the shared BodyColorReader, and picks the
 * light on a car from constant tables. The state lives in s_instance, which exists from Initialize
 * to Finalize; paint is handed out only once IsLoading has been called in between. For the ambient
 * colour, a caller clears the zone names, adds those around one car and then asks GetZoneColor,
 * since there is a single list for all cars. GetPaintLight and GetEnvMapParam use their arguments
 * alone and work without the instance.
 */
#include "APP/Game/Car/Color/CarColorManager.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "APP/Game/Car/Color/BodyColorReader.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"

namespace Game::CarColorManager {
namespace {

constexpr std::size_t kZoneCapacity = 8;
constexpr std::size_t kZoneNameLength = 63;
constexpr std::size_t kZonePrefixLength = 11;  ///< The course's own, in front of each name.

/// A zone's name, cut to kZoneNameLength, kept in place: the cars name their zones every frame.
struct ZoneName {
    std::array<char, kZoneNameLength> text{};
    std::size_t length = 0;

    std::string_view View() const { return {text.data(), length}; }
};

struct Instance {
    std::array<ZoneName, kZoneCapacity> zoneNames;
    std::size_t zoneCount = 0;
    bool isReady = false;
};

// Empty means not initialized, so every use must test it before reaching inside. The reader stands
// apart and survives Finalize.
std::optional<Instance> s_instance;
BodyColorReader s_reader;

struct Lighting {
    // The order is that of the colour columns in kZones and of the rows in kOpenAir; a new place
    // needs an entry in both.
    enum Place { kNagoyaDay, kNagoyaNight, kHakone, kElsewhere, kPlaceCount };

    const char* zone;
    qoVector3 colors[kPlaceCount];
};

// No name here is the beginning of another, as "_00" ends each one, so the order of the rows does
// not affect the match.
constexpr Lighting kZones[] = {
    {"SET_CA_Orange_00", {{0.32f, 0.25f, 0.15f}, {1, 0.8f, 0}, {1, 0.8f, 0.5f}, {0.32f, 0.25f, 0.15f}}},
    {"SET_CA_Yellow_00", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0.5f}, {0.32f, 0.29f, 0.15f}}},
    {"SET_CA_White_00", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0.5f}, {0.3f, 0.3f, 0.3f}}},
    {"SET_CA_WhiteNonRoof_00", {{0, 1, 1}, {0, 1, 1}, {0.5f, 1, 1}, {0.35f, 0.35f, 0.35f}}},
    {"SET_CA_OrangeNGK_00", {{0.45f, 0.35f, 0.2f}, {0.85f, 0.55f, 0.2f}, {0, 0, 0}, {0, 0, 0}}},
};

/// Outside every zone, by place: by day, and at night.
constexpr qoVector3 kOpenAir[Lighting::kPlaceCount][2] = {
    {{0.33f, 0.3f, 0.28f}, {0.34f, 0.34f, 0.34f}},
    {{0.33f, 0.3f, 0.28f}, {0.34f, 0.34f, 0.34f}},
    {{0.44f, 0.44f, 0.44f}, {0.3f, 0.3f, 0.3f}},
    {{0.38f, 0.38f, 0.38f}, {0.34f, 0.34f, 0.34f}},
};

// Numbers the columns of kPaintLights, so the two must keep the same order. Night has no shaded
// entry.
enum PaintLightRow { kDayCovered, kDayShaded, kDayOpen, kNightCovered, kNightOpen, kPaintLightRowCount };

/// For most finishes, and for feel type 1.
constexpr qoVector3 kPaintLights[2][kPaintLightRowCount] = {
    {{3, 0.14f, 2.34f}, {3, 0.14f, 1.34f}, {3, 0.14f, 2.34f}, {2, 0.04f, 2}, {2, 0.04f, 0}},
    {{3, 0.45f, 2.34f}, {3, 0.45f, 1.34f}, {3, 0.45f, 2.34f}, {2, 0.45f, 2}, {2, 0.45f, 0}},
};

constexpr qoVector4 kDayEnvMap = {0.605f, -0.305f, 0.595f, 1};
constexpr qoVector4 kNagoyaDayEnvMap = {0.605f, -0.305f, 0.6f, 0.55f};
constexpr qoVector4 kNightEnvMap = {1.445f, 0.27f, 1.5f, 0.7f};

/// Logs the caller's whole line when there is none.
bool Exists(const char* missingText) {
    if (!s_instance) {
        Sys::Printf(Sys::kLogWarning, "%s", missingText);
    }
    return s_instance.has_value();
}

// A custom colour above 0 wins over defColor; zero and negative values fall back to the default
// colour.
int GetKind(const CarColorRequest& request) {
    return request.cusColor > 0 ? kCustomColors : kDefaultColors;
}

// Custom colours count from 1 in a request but from 0 in the file: cusColor 3 gives index 2. It
// must use the same test as GetKind, or the index would go to the wrong list.
int GetIndex(const CarColorRequest& request) {
    return request.cusColor > 0 ? request.cusColor - 1 : request.defColor;
}

// Only Nagoya has separate places for day and night. Elsewhere a zone's colour is the same at any
// hour, though the open-air colour still changes.
Lighting::Place GetPlace(bool isNight) {
    switch (Mode::GameInfo::GetInstance().GetMapIndex()) {
    case Mode::kMapNagoya:
        return isNight ? Lighting::kNagoyaNight : Lighting::kNagoyaDay;
    case Mode::kMapHakone:
        return Lighting::kHakone;
    default:
        return Lighting::kElsewhere;
    }
}

// Needs a live s_instance. Names are tried in the order they were added, so the first one with a
// row wins, whatever the order of the table.
const Lighting* FindZone() {
    for (std::size_t zone = 0; zone < s_instance->zoneCount; ++zone) {
        const std::string_view name = s_instance->zoneNames[zone].View();
        for (const Lighting& row : kZones) {
            // substr throws when it starts past the end, so the start is held to the name's size;
            // a name shorter than the prefix becomes empty and matches nothing. Text after the
            // row's name is ignored.
            if (name.substr(std::min(kZonePrefixLength, name.size())).starts_with(row.zone)) {
                return &row;
            }
        }
    }
    return nullptr;
}

}  // namespace

bool Initialize() {
    // Calling it again drops the zone names and the readiness of the earlier instance.
    s_instance = Instance();
    Sys::Printf(Sys::kLogInfo, "Game::CarColorManager::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (Exists("Game::CarColorManager::Finalize() : It has not been generated yet\n")) {
        s_instance.reset();
    }
}

bool IsLoading() {
    if (Exists("Game::CarColorManager::IsLoading() : It has not been generated yet\n")) {
        s_instance->isReady = true;
    }
    return false;
}

bool GetCarBodyColor(CarShaderParam* param, const CarColorRequest* request) {
    // The order of the tests matters: Exists guards the access to s_instance, and the null checks
    // guard the dereferences in the last one.
    return Exists("Game::CarColorManager::GetCarBodyColor() : It has not been generated yet\n") &&
           s_instance->isReady && param != nullptr && request != nullptr &&
           s_reader.GetBodyColorParam(*param, GetKind(*request), GetIndex(*request), request->carId);
}

bool GetCarBodyColor2D(CarShaderParam* param, const CarColorRequest* request) {
    // Repeats the checks of GetCarBodyColor because the special paint below never gets there.
    if (!Exists("Game::CarColorManager::GetCarBodyColor2D() : It has not been generated yet\n") ||
        !s_instance->isReady || param == nullptr || request == nullptr) {
        return false;
    }
    // This one paint gets its colour from its sheen, which a flat chip cannot show.
    constexpr int kSheenCar = 4;
    if (request->carId != kSheenCar || request->defColor != 0 || request->cusColor != 0) {
        return GetCarBodyColor(param, request);
    }
    param->bodyColor1 = {63 / 255.0f, 2 / 255.0f, 63 / 255.0f, 1.0f};
    param->bodyColor2 = param->bodyColor1;
    // With these at zero only the flat colour is left. The other scalars stay as the caller had
    // them.
    for (const int scalar : {kPaintSpecular, kPaintReflect, kPaintCosinePower, kPaintFresnel}) {
        param->scalars[scalar] = 0.0f;
    }
    return true;
}

int GetColorMax(const CarColorRequest* request) {
    // Of the request only the car and the kind count, and isReady is not asked for.
    return Exists("Game::CarColorManager::GetColorMax() : It has not been generated yet\n") && request != nullptr
               ? getCarColorMaxLua(GetKind(*request), request->carId)
               : 0;
}

int GetShaderInt(const CarColorRequest* request, int which) {
    if (!Exists("Game::CarColorManager::GetShaderInt() : It has not been generated yet\n") || request == nullptr) {
        return 0;
    }
    if (which == kIconId) {
        return s_reader.GetIconId(GetKind(*request), GetIndex(*request), request->carId);
    }
    // Any selector other than the two named ones gives 0, the same answer as a refused request.
    return which == kFeelType ? s_reader.GetFeelType(GetKind(*request), GetIndex(*request), request->carId) : 0;
}

const char* GetColorName(const CarColorRequest* request) {
    if (!Exists("Game::CarColorManager::GetColorName() : It has not been generated yet\n") || request == nullptr) {
        return "";
    }
    return s_reader.GetColorName(GetKind(*request), GetIndex(*request), request->carId);
}

bool ClearZoneNames() {
    if (s_instance) {
        // Resetting the count is enough, as AddZoneName overwrites the old entries and FindZone
        // reads no further than the count.
        s_instance->zoneCount = 0;
    }
    return s_instance.has_value();
}

void AddZoneName(std::string_view name) {
    // Once eight names are held, further ones are dropped without a log line.
    if (s_instance && s_instance->zoneCount < kZoneCapacity) {
        ZoneName& zone = s_instance->zoneNames[s_instance->zoneCount++];
        // copy takes at most 63 characters, adds no terminator and returns how many it took, so
        // View relies on length. After the 11 skipped characters 52 remain, more than the longest
        // name in kZones.
        zone.length = name.copy(zone.text.data(), kZoneNameLength);
    }
}

bool GetZoneColor(bool isNight, qoVector4& color) {
    if (!s_instance) {
        return false;
    }
    const Lighting::Place place = GetPlace(isNight);
    const Lighting* zone = FindZone();
    // isNight serves as the column, 0 by day and 1 at night. A black zone colour still counts as
    // found.
    const qoVector3& found = zone != nullptr ? zone->colors[place] : kOpenAir[place][isNight];
    color = {found.x, found.y, found.z, color.w};
    return zone != nullptr;
}

bool GetPaintLight(bool isNight, unsigned surfaceFlags, float& a, float& b, float& c, int mode) {
    constexpr unsigned kShaded = 1;
    constexpr unsigned kCovered = 2;
    PaintLightRow row = isNight ? kNightOpen : kDayOpen;
    // Cover outranks shade: flags 3 by day give kDayCovered. Shade alone counts only by day, so
    // flags 1 at night give kNightOpen.
    if ((surfaceFlags & kCovered) != 0) {
        row = isNight ? kNightCovered : kDayCovered;
    } else if (!isNight && (surfaceFlags & kShaded) != 0) {
        row = kDayShaded;
    }
    // The comparison picks the table: 1 for feel type 1, 0 for any other value.
    const qoVector3& light = kPaintLights[mode == 1][row];
    a = light.x;
    b = light.y;
    c = light.z;
    return true;
}

bool GetEnvMapParam(int mapIndex, bool isNight, qoVector4& param) {
    if (isNight) {
        // The Western map keeps the day values at night.
        param = mapIndex == Mode::kMapWestern ? kDayEnvMap : kNightEnvMap;
    } else {
        param = mapIndex == Mode::kMapNagoya ? kNagoyaDayEnvMap : kDayEnvMap;
    }
    return true;
}

}  // namespace Game::CarColorManager
