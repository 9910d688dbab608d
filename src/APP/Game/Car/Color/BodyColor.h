// The cars' paints, and the Lua files that hold them: a car's default colours, its custom colours, and a library that
// all cars share. Each file holds the values and the functions that look them up.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "APP/Shader/Params.h"

class LuaObject;

using CarShaderParam = Sys::Shader::CarBlock;

/// Where a paint's numbers stand in CarShaderParam::scalars.
enum CarPaintScalar : int {
    kPaintSpecular = 0,
    kPaintVinylSpecular = 1,
    kPaintReflect = 2,
    kPaintCosinePower = 3,
    kPaintFresnelPower = 4,
    kPaintFresnelConstant = 5,
    kPaintFresnel = 6,  ///< The fresnel colour's share.
};

enum BodyColorKind : int { kDefaultColors, kCustomColors, kLibraryColors };

inline constexpr int kDefaultColorMax = 8;
inline constexpr int kCustomColorMax = 20;

struct BodyColor {
    /// Leaves the other members of the material alone.
    void CopyTo(CarShaderParam& param) const;

    bool operator==(const BodyColor&) const = default;

    qoVector4 bodycolor0 = {0.87f, 0.87f, 0.93f, 1.0f};
    qoVector4 bodycolor1 = {0.87f, 0.87f, 0.93f, 1.0f};
    qoVector4 specColor = {0.6f, 0.6f, 0.6f, 1.0f};
    float specular = 1.0f;
    float reflect = 0.5f;
    float cosinepower = 0.4f;
    float fresnelColDef = 0.04f;
    int iconId = 0;      ///< 0 to 2: how menus draw the colour's chip.
    int libraryNum = 0;  ///< The library colour that it was taken from, and whose name it has.
    int feelType = 0;    ///< The kind of finish.
};

/// The stem of a car's colour files in the running edition.
const char* getCarColorFileName(int carId);

/// From the root of the data tree. The library's path ignores the name.
std::string getBodyColorPath(BodyColorKind kind, const char* fileName);
std::string getColorNamePath(const char* fileName);

// Of an open colour file. What the script does not answer is 0.

int readBodyColorCount(LuaObject& file);
BodyColor readBodyColor(LuaObject& file, int index);

enum BodyColorInt : int { kColorIconId, kColorLibraryNum, kColorFeelType };
int readBodyColorInt(LuaObject& file, int index, BodyColorInt which);

inline constexpr int kLibraryColorNameCount = 162;
inline constexpr int kDefaultColorNameCount = 330;

/// Message ids; that of a blank for a number without a name.
int getLibraryColorNameMessage(int libraryNum);
int getDefaultColorNameMessage(int nameId);

using LibraryNameSource = std::function<std::string(int)>;

/// The whole text of a colour file. `getLibraryName` is asked for the comments, with a library number; a line break in
/// a name is dropped, so that a comment stays one line.
std::string formatBodyColorFile(BodyColorKind kind, std::span<const BodyColor> colors,
                                const LibraryNameSource& getLibraryName, bool isDebug = false);

// The file's blocks in their order, for writers that emit it piece by piece. The whole file is these three and one
// further line feed.

std::string formatBodyColorHeader(BodyColorKind kind, bool isDebug);
std::string formatBodyColorVariables(BodyColorKind kind, std::span<const BodyColor> colors,
                                     const LibraryNameSource& getLibraryName);
std::string formatBodyColorFunctions();
/// One row of a ListVec4, without tabs or line feed.
std::string formatBodyColorRow(float x, float y, float z, float w);
