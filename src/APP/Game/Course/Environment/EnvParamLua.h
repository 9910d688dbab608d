// Reads a course's ground plan from its scripts.
#pragma once

#include <string>

#include "APP/Game/Course/Environment/EnvParamSurface.h"
#include "APP/System/Lua/LuaObject.h"

namespace Game {

class EnvParamLua;

struct EnvParamSectionSurface {
    /// Builds the sections from the script, in its order; none when it counts no sections or no polygons.
    void create_poly(EnvParamLua& lua);

    struct Section {
        int id = 0;
        int stage = 0;
        EnvParamSurface surface;
    };

    /// 0 when no section has the id.
    int FindIndex(int id) const;

    std::vector<Section> sections;  ///< The first has the index 1.
};

/// A tunnel, a shadow or an effect.
struct EnvParamZone {
    static constexpr float kNearDrop = 80.0f;
    static constexpr float kFarDrop = 3000.0f;

    bool IsUnder(const qoVector3& point, int inSection) const {
        return section == inSection && surface.Drop(point, dropDistance).has_value();
    }

    int section = 0;
    std::string name;  ///< Of an effect.
    float dropDistance = kNearDrop;
    EnvParamSurface surface;
};

struct EnvParamFogSurfaceList {
    struct Corner {
        qoVector3 color;
        float nearValue = 0.0f;
        float farValue = 0.0f;
    };

    EnvParamSurface surface;
    std::vector<std::array<Corner, 3>> corners;  ///< By polygon.
    float nearDistance = 100.0f;
    float farDistance = 10000.0f;
};

class EnvParamLua : public LuaObject {
public:
    /// Runs the tool script and the map's six files; false, with an error line, when one of them fails.
    bool load(int map, bool night, const std::string& dataPath);

    std::vector<EnvParamZone> ReadEffects(const EnvParamSectionSurface& sections);
    EnvParamFogSurfaceList ReadFog();

    /// The script's functions that describe one kind of zone.
    struct ZoneFunctions {
        const char* totalSect;
        const char* calcMemberSect;
        const char* globalSectId;
        const char* data;
    };
    static constexpr ZoneFunctions kTunnelFunctions = {"TunnelGetTotalSect", "TunnelCalcMemberSect",
                                                       "TunnelGetGlobalSectID", "TunnelGetData"};
    static constexpr ZoneFunctions kShadowFunctions = {"ShadowGetTotalSect", "ShadowCalcMemberSect",
                                                       "ShadowGetGlobalSectID", "ShadowGetData"};

    std::vector<EnvParamZone> ReadZones(const ZoneFunctions& functions, const EnvParamSectionSurface& sections);

private:
    friend struct EnvParamSectionSurface;

    int getTotalSect();
    int calcMember();
    int FindStage(int sectionId);

    template <class... Numbers>
    int Count(const std::string& function, Numbers... arguments);
    template <class... Numbers>
    qoVector3 ReadVector(const std::string& function, int first, Numbers... arguments);
    template <class... Numbers>
    EnvParamSurface ReadSurface(int count, const std::string& function, Numbers... arguments);
};

}  // namespace Game
