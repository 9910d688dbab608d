// The editable copy of one car's colours, default and custom, and of the colour library, with their loads and saves.
// The car display mode owns one and its pages drive it. Main thread only.
#pragma once

#include <array>

#include "APP/Mode/Debug/Car/BodyColorFileWrite.h"

/// Every `kind` is a BodyColorKind. A bad kind, index or car answers false, 0 or nothing and changes nothing.
class BodyColorData {
public:
    static constexpr int kLibrarySlots = 162;

    BodyColorData();
    BodyColorData(const BodyColorData&) = delete;
    BodyColorData& operator=(const BodyColorData&) = delete;
    ~BodyColorData();

    /// No car, no colours in use, every record at the default paint. The library stays.
    void Clear();
    /// Both files of the car; true only when both were read.
    bool Load(int carId);
    /// A car's file without colours is given one; a file that is there but does not load is left alone. Both answer
    /// false.
    bool LoadColors(int carId, int kind);
    /// The custom colours of the car, each taken whole from the library record of its library number. Answers false,
    /// and changes no record, when the library is not loaded or lacks a number used.
    bool LoadCustomFromLibrary(int carId);
    void LoadLibrary();
    void ReleaseLibrary();
    void AddLibraryColor();
    bool IsLibraryLoaded() const { return m_isLibraryLoaded; }

    int GetCarId() const { return m_carId; }
    int GetColorCount(int kind) const;
    bool SetColorCount(int kind, int count);

    bool GetColor(CarShaderParam* param, int kind, int index) const;
    /// The paint only: iconId, libraryNum and feelType stay.
    bool SetColor(const CarShaderParam* param, int kind, int index);
    const BodyColor* GetRecord(int kind, int index) const;

    int GetIconId(int kind, int index) const;
    int GetLibraryNum(int kind, int index) const;
    int GetFeelType(int kind, int index) const;
    /// Icons are 0 to 2.
    bool SetIconId(int value, int kind, int index);
    /// A custom colour's number must name a colour of the loaded library.
    bool SetLibraryNum(int value, int kind, int index);
    bool SetFeelType(int value, int kind, int index);

    /// Plain white, or plain black.
    static bool GetPlainColor(CarShaderParam* param, bool isWhite);
    /// The library file's own count; 0 when it is missing or broken. Reads nothing into the copy.
    static int GetLibraryColorMax();

    /// The file of the set. 1 when written; 0 when nothing was, and then the old file stands.
    int Write(int kind);

private:
    BodyColor* Find(int kind, int index);
    const BodyColor* Find(int kind, int index) const;

    bool m_isLibraryLoaded = false;
    int m_libraryCount = 0;
    int m_carId = -1;
    int m_defaultCount = 0;
    int m_customCount = 0;
    std::array<BodyColor, kDefaultColorMax> m_defaults;
    std::array<BodyColor, kCustomColorMax> m_customs;
    BodyColorLibrary m_library;
};
