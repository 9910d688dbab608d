// A car's paint for 3D and for menus, and the small tables by which cars are lit. Main thread only.
#pragma once

#include <string_view>

#include "APP/Game/Car/Color/BodyColor.h"

struct CarColorRequest {
    int maker = 0;  ///< Not read.
    int carId = 0;
    int defColor = 0;
    int cusColor = 0;  ///< From 1; 0 takes the default colour.
};

namespace Game::CarColorManager {

bool Initialize();
void Finalize();

/// Always false. The first call makes the manager ready; until then the two below fill nothing.
bool IsLoading();

bool GetCarBodyColor(CarShaderParam* param, const CarColorRequest* request);
/// For colour chips.
bool GetCarBodyColor2D(CarShaderParam* param, const CarColorRequest* request);

/// How many colours the car has of the request's kind.
int GetColorMax(const CarColorRequest* request);

enum ShaderInt : int { kIconId = 0, kFeelType = 2 };
int GetShaderInt(const CarColorRequest* request, int which);

/// Valid until the next call.
const char* GetColorName(const CarColorRequest* request);

/// The course's zones around a car, eight at most.
bool ClearZoneNames();
void AddZoneName(std::string_view name);

/// The ambient colour of the first zone that has one, or else the map's own and false. Leaves w alone.
bool GetZoneColor(bool isNight, qoVector4& color);

/// `surfaceFlags` are the course's under the car, `mode` is the paint's feel type. Always true.
bool GetPaintLight(bool isNight, unsigned surfaceFlags, float& a, float& b, float& c, int mode);

/// Always true.
bool GetEnvMapParam(int mapIndex, bool isNight, qoVector4& param);

}  // namespace Game::CarColorManager
